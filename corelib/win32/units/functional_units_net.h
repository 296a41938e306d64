#pragma once
// What the network units (数据报, 客户, 服务器) share: Winsock for the life of a unit, IPv4
// addresses from texts, and the bounded sending and receiving of a stream connection whose
// socket reports to a unit's hidden window with WSAAsyncSelect.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdint>
#include <functional>
#include <string>

#include "win32/units/functional_units.h"

namespace lumo::units::win32 {

// WSAStartup counts its users: each network unit starts Winsock and cleans it up again.
class WinsockUse {
 public:
  WinsockUse() { WSADATA data; ok_ = WSAStartup(MAKEWORD(2, 2), &data) == 0; }
  ~WinsockUse() { if (ok_) WSACleanup(); }
  WinsockUse(const WinsockUse&) = delete;
  WinsockUse& operator=(const WinsockUse&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

// The IPv4 address of a host (GBK text: dotted numbers, or a name the system resolves) with
// `port`. False for an empty host, a port outside 1 ... 65535 or a host that does not resolve.
bool ResolveIpv4(const std::string& host, int32_t port, sockaddr_in* out);
// "a.b.c.d" and the port of an address (empty and 0 for none).
std::string AddressText(const sockaddr_in& address);
int32_t PortOf(const sockaddr_in& address);
// The port a socket is bound to (0 for none).
int32_t LocalPort(SOCKET socket);

// A stream socket's sending side keeps what the network did not take yet (at most
// kSendQueueLimit bytes) and sends it when Winsock reports FD_WRITE.
struct StreamConnection {
  SOCKET socket = INVALID_SOCKET;
  sockaddr_in peer{};
  std::string queued;
  size_t queuedAt = 0;  // what of `queued` is sent already
};

// Sends `data` as far as the network takes it now and queues the rest. False, with nothing
// sent, when the connection is closed or the data would not fit the queue; false when the
// connection failed.
bool SendOrQueue(StreamConnection& c, const std::string& data);
// Closes the connection: what is queued is tried once more, then the socket is shut down.
void CloseStream(StreamConnection& c);

// Handles one WSAAsyncSelect message about connection `c`. Each piece of data received (at
// most kReceiveChunk bytes) goes to `deliver`, which fires the unit's event and answers false
// when the unit is gone. kOpen: the connection goes on; kEnded: the other side closed it or it
// failed (the caller closes it and fires its event); kStop: the unit is gone or the program
// closed the connection in its handler (the caller touches nothing more).
enum class StreamOutcome { kOpen, kEnded, kStop };
StreamOutcome HandleStreamMessage(StreamConnection& c, LPARAM lParam, const std::function<bool(std::string&)>& deliver);

}  // namespace lumo::units::win32
