// The network units' shared part (addresses, bounded stream sending and receiving) and
// 数据报: a UDP socket bound to 绑定端口 (0: a port the system picks) that receives datagrams
// into 数据到达 and sends them with 发送数据.
#include "win32/units/functional_units_net.h"

#include <algorithm>
#include <climits>

#include "records/core_library.h"

namespace lumo::units::win32 {

bool ResolveIpv4(const std::string& host, int32_t port, sockaddr_in* out) {
  if (host.empty() || port < 1 || port > 65535) return false;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Dotted numbers never ask a name server; names do (only if they are not numbers).
  hints.ai_flags = AI_NUMERICHOST;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) {
    hints.ai_flags = 0;
    found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return false;
  }
  bool ok = false;
  for (addrinfo* a = found; a; a = a->ai_next) {
    if (a->ai_family == AF_INET && a->ai_addrlen >= sizeof(sockaddr_in)) {
      *out = *reinterpret_cast<const sockaddr_in*>(a->ai_addr);
      out->sin_port = htons(uint16_t(port));
      ok = true;
      break;
    }
  }
  freeaddrinfo(found);
  return ok;
}

std::string AddressText(const sockaddr_in& address) {
  if (address.sin_family != AF_INET) return {};
  const uint32_t a = ntohl(address.sin_addr.s_addr);
  return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 0xFF) + "." + std::to_string((a >> 8) & 0xFF) +
         "." + std::to_string(a & 0xFF);
}

int32_t PortOf(const sockaddr_in& address) {
  return address.sin_family == AF_INET ? ntohs(address.sin_port) : 0;
}

int32_t LocalPort(SOCKET socket) {
  sockaddr_in address{};
  int length = sizeof address;
  if (socket == INVALID_SOCKET || getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return PortOf(address);
}

namespace {

bool WouldBlock() { return WSAGetLastError() == WSAEWOULDBLOCK; }

// Sends from `data` until the network takes no more; false when the connection failed.
bool SendSome(SOCKET s, const char* data, size_t size, size_t* sent) {
  *sent = 0;
  while (*sent < size) {
    const int n = send(s, data + *sent, int(std::min<size_t>(size - *sent, INT_MAX)), 0);
    if (n > 0) {
      *sent += size_t(n);
    } else {
      return n == SOCKET_ERROR && WouldBlock();
    }
  }
  return true;
}

bool FlushQueue(StreamConnection& c) {
  if (c.socket == INVALID_SOCKET) return false;
  size_t sent = 0;
  const bool ok = SendSome(c.socket, c.queued.data() + c.queuedAt, c.queued.size() - c.queuedAt, &sent);
  c.queuedAt += sent;
  if (c.queuedAt == c.queued.size()) {
    c.queued.clear();
    c.queuedAt = 0;
  }
  return ok;
}

enum class Received { kData, kNothing, kEnded };

// One receive of at most kReceiveChunk bytes.
Received ReceiveChunk(SOCKET s, std::string* data) {
  data->resize(kReceiveChunk);
  const int n = recv(s, data->data(), int(kReceiveChunk), 0);
  if (n > 0) {
    data->resize(size_t(n));
    return Received::kData;
  }
  data->clear();
  return n == SOCKET_ERROR && WouldBlock() ? Received::kNothing : Received::kEnded;
}

// Pieces read at most for one close report; what is left comes with further FD_READ reports.
constexpr int kChunksPerClose = 64;

}  // namespace

bool SendOrQueue(StreamConnection& c, const std::string& data) {
  if (c.socket == INVALID_SOCKET) return false;
  const size_t waiting = c.queued.size() - c.queuedAt;
  if (data.size() > kSendQueueLimit - waiting) return false;
  if (waiting > 0) {
    // FD_WRITE follows the send that could not go on; the data waits behind the queue.
    c.queued.append(data);
    return true;
  }
  size_t sent = 0;
  if (!SendSome(c.socket, data.data(), data.size(), &sent)) return false;
  c.queued.assign(data, sent, std::string::npos);
  c.queuedAt = 0;
  return true;
}

void CloseStream(StreamConnection& c) {
  if (c.socket == INVALID_SOCKET) return;
  if (c.queued.size() > c.queuedAt) FlushQueue(c);
  shutdown(c.socket, SD_SEND);
  closesocket(c.socket);
  c.socket = INVALID_SOCKET;
  c.queued.clear();
  c.queuedAt = 0;
}

StreamOutcome HandleStreamMessage(StreamConnection& c, LPARAM lParam,
                                  const std::function<bool(std::string&)>& deliver) {
  const SOCKET s = c.socket;
  if (s == INVALID_SOCKET) return StreamOutcome::kStop;
  const int error = WSAGETSELECTERROR(lParam);
  std::string data;
  switch (WSAGETSELECTEVENT(lParam)) {
    case FD_WRITE:
      return error == 0 && FlushQueue(c) ? StreamOutcome::kOpen : StreamOutcome::kEnded;
    case FD_READ:
      switch (ReceiveChunk(s, &data)) {
        case Received::kData: return deliver(data) && c.socket == s ? StreamOutcome::kOpen : StreamOutcome::kStop;
        case Received::kNothing: return StreamOutcome::kOpen;
        case Received::kEnded: return StreamOutcome::kEnded;
      }
      return StreamOutcome::kOpen;
    case FD_CLOSE:
      // What arrived before the close is delivered first. A close report with nothing to read
      // and no error belongs to an earlier socket that had the same handle: the connection
      // goes on.
      for (int i = 0; i < kChunksPerClose; ++i) {
        switch (ReceiveChunk(s, &data)) {
          case Received::kData:
            if (!deliver(data) || c.socket != s) return StreamOutcome::kStop;
            break;
          case Received::kNothing: return error != 0 ? StreamOutcome::kEnded : StreamOutcome::kOpen;
          case Received::kEnded: return StreamOutcome::kEnded;
        }
      }
      return StreamOutcome::kOpen;
    default:
      return StreamOutcome::kOpen;
  }
}

// ---- 数据报 ------------------------------------------------------------------------------------

namespace {

// The largest payload of an IPv4 datagram.
constexpr size_t kMaxDatagram = 65507;

struct DatagramState {
  WinsockUse winsock;
  SOCKET socket = INVALID_SOCKET;
  std::string last;  // the latest datagram received
  sockaddr_in lastFrom{};
};

DatagramState* StateOf(LiveUnit& unit) { return static_cast<DatagramState*>(unit.extra); }

// A UDP socket bound to `port` on every local address, reporting to `window`.
SOCKET OpenDatagramSocket(HWND window, int32_t port, std::string* error) {
  if (port < 0 || port > 65535) {
    if (error) *error = "绑定端口必须在 0 到 65535 之间。";
    return INVALID_SOCKET;
  }
  SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (s == INVALID_SOCKET) {
    if (error) *error = "不能建立网络数据报套接字。";
    return INVALID_SOCKET;
  }
  BOOL on = TRUE;
  setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on), sizeof on);
  setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(uint16_t(port));
  if (bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      WSAAsyncSelect(s, window, kMsgSocket, FD_READ) != 0) {
    closesocket(s);
    if (error) *error = "不能绑定到端口 " + std::to_string(port) + "，它可能已被其它程序占用。";
    return INVALID_SOCKET;
  }
  return s;
}

HWND CreateDatagram(LiveUnit& unit, HWND, int32_t, const RECT&) {
  auto* s = new DatagramState;
  unit.extra = s;
  unit.hwnd = CreateHiddenWindow(unit);
  if (unit.hwnd && !unit.designMode) {
    if (s->winsock.ok()) s->socket = OpenDatagramSocket(unit.hwnd, IntValue(unit, kUdpPort), nullptr);
    if (s->socket == INVALID_SOCKET) {
      DestroyWindow(unit.hwnd);
      unit.hwnd = nullptr;
    }
  }
  if (!unit.hwnd) {
    delete s;
    unit.extra = nullptr;
  }
  return unit.hwnd;
}

bool ApplyDatagram(LiveUnit& unit, int32_t property, std::string* error) {
  DatagramState* s = StateOf(unit);
  if (!s || unit.designMode || property != kUdpPort) return true;
  const int32_t port = IntValue(unit, kUdpPort);
  if (port != 0 && port == LocalPort(s->socket)) return true;
  // The new socket first: when it cannot be bound the unit keeps receiving on the old port.
  SOCKET fresh = OpenDatagramSocket(unit.hwnd, port, error);
  if (fresh == INVALID_SOCKET) return false;
  if (s->socket != INVALID_SOCKET) closesocket(s->socket);
  s->socket = fresh;
  return true;
}

bool NotifyDatagram(LiveUnit& unit, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  DatagramState* s = StateOf(unit);
  if (message != kMsgSocket || !s) return false;
  *result = 0;
  if (SOCKET(wParam) != s->socket || WSAGETSELECTEVENT(lParam) != FD_READ) return true;
  std::string data(kReceiveChunk, '\0');
  sockaddr_in from{};
  int fromLength = sizeof from;
  const int n = recvfrom(s->socket, data.data(), int(data.size()), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
  // Errors (a port that was unreachable for an earlier send, nothing left to read) end no
  // datagram: the socket goes on receiving.
  if (n < 0) return true;
  data.resize(size_t(n));
  s->last = std::move(data);
  s->lastFrom = from;
  FireUnitEvent(unit, kDataArrived, {});
  return true;
}

bool MethodDatagram(LiveUnit& unit, int32_t command, const std::vector<Value>& args, Value* result,
                    std::string* error) {
  DatagramState* s = StateOf(unit);
  Value answer;
  switch (command) {
    case corelib::kMcSendDatagram: {
      const std::string data = BytesArg(args, 2);
      sockaddr_in to{};
      bool sent = s && s->socket != INVALID_SOCKET && data.size() <= kMaxDatagram &&
                  ResolveIpv4(BytesArg(args, 0), IntArg(args, 1, 0), &to);
      if (sent)
        sent = sendto(s->socket, data.data(), int(data.size()), 0, reinterpret_cast<const sockaddr*>(&to),
                      sizeof to) == int(data.size());
      answer = Value::Bool(sent);
      break;
    }
    case corelib::kMcGetData: answer = Value::Bytes(s ? s->last : std::string()); break;
    case corelib::kMcPeerAddress: answer = Value::Text(s ? AddressText(s->lastFrom) : std::string()); break;
    case corelib::kMcPeerPort: answer = Value::Int(s ? PortOf(s->lastFrom) : 0); break;
    default: return NotThisUnitsCommand(error);
  }
  if (result) *result = std::move(answer);
  return true;
}

void DestroyDatagram(LiveUnit& unit) {
  DatagramState* s = StateOf(unit);
  if (!s) return;
  if (s->socket != INVALID_SOCKET) closesocket(s->socket);
  delete s;
  unit.extra = nullptr;
}

}  // namespace

const UnitClass kDatagramClass = {corelib::kTypeDatagram, CreateDatagram, ApplyDatagram, nullptr, NotifyDatagram,
                                  MethodDatagram, nullptr, DestroyDatagram};

}  // namespace lumo::units::win32
