// The TCP units. 客户: 连接 to a server (waiting at most kConnectTimeoutMs), 发送, 断开连接;
// 数据到达 for what arrives and 连接被断开 when the server closes the connection or it fails.
// 服务器: listens on 端口 (0: not listening) and keeps a table of its clients, each known to
// the program by a 客户地址 number that is never reused; 客户进入, 数据到达 and 客户离开 carry
// it. A peer that closes, resets or sends anything at all ends at most its own connection.
#include <algorithm>
#include <memory>
#include <vector>

#include "records/core_library.h"
#include "win32/units/functional_units_net.h"

namespace lumo::units::win32 {

namespace {

// Turns off send coalescing so short writes leave at once. A failure is ignored and leaves the
// default.
void NoDelay(SOCKET s) {
  BOOL on = TRUE;
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

// ---- 客户 ----------------------------------------------------------------------------------------

struct ClientState {
  WinsockUse winsock;
  // DestroyClient sets it to false. NotifyClient keeps its own copy so it can still read it after
  // an event handler has run.
  AliveToken alive = NewAliveToken();
  // Its socket is INVALID_SOCKET while not connected. The peer methods test exactly that.
  StreamConnection connection;
  std::string last;  // what the latest 数据到达 received
};

// Null when CreateClient failed or after DestroyClient, so every caller checks.
ClientState* ClientOf(LiveUnit& unit) { return static_cast<ClientState*>(unit.extra); }

// Connects a non-blocking socket to `to`, waiting at most kConnectTimeoutMs.
SOCKET ConnectWithin(const sockaddr_in& to) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return s;
  // Non-blocking, connect returns at once with WSAEWOULDBLOCK, and select can bound the wait.
  u_long nonBlocking = 1;
  bool ok = ioctlsocket(s, FIONBIO, &nonBlocking) == 0;
  if (ok && connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
    // Any other error fails at once.
    ok = WSAGetLastError() == WSAEWOULDBLOCK;
    if (ok) {
      fd_set writable, failed;
      FD_ZERO(&writable);
      FD_ZERO(&failed);
      FD_SET(s, &writable);
      FD_SET(s, &failed);
      // Splits milliseconds into seconds and microseconds. For example, 2500 ms gives {2, 500000}.
      timeval wait{long(kConnectTimeoutMs / 1000), long(kConnectTimeoutMs % 1000) * 1000};
      int error = 0, length = sizeof error;
      // Winsock ignores select's first argument. Success needs the socket writable before the wait
      // ends and SO_ERROR 0. A timeout returns 0, and a socket only in `failed` fails.
      ok = select(0, nullptr, &writable, &failed, &wait) > 0 && FD_ISSET(s, &writable) &&
           getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) == 0 && error == 0;
    }
  }
  // Every failure closes the socket, so callers see either a connected socket or INVALID_SOCKET.
  if (!ok) {
    closesocket(s);
    return INVALID_SOCKET;
  }
  // The socket stays non-blocking afterwards.
  NoDelay(s);
  return s;
}

// Any current connection is closed first, so a failed Connect leaves the client disconnected. It
// refuses in design mode, without the hidden window that receives socket messages, without
// Winsock, or when the host does not resolve.
bool Connect(LiveUnit& unit, ClientState& c, const std::string& host, int32_t port) {
  CloseStream(c.connection);
  sockaddr_in to{};
  if (unit.designMode || !unit.hwnd || !c.winsock.ok() || !ResolveIpv4(host, port, &to)) return false;
  SOCKET s = ConnectWithin(to);
  if (s == INVALID_SOCKET) return false;
  // kMsgSocket messages for read, write and close go to unit.hwnd, where NotifyClient handles
  // them. A socket whose events would never arrive is not kept.
  if (WSAAsyncSelect(s, unit.hwnd, kMsgSocket, FD_READ | FD_WRITE | FD_CLOSE) != 0) {
    closesocket(s);
    return false;
  }
  // The connection is stored only after every step has succeeded.
  c.connection.socket = s;
  c.connection.peer = to;
  return true;
}

// No socket is made here; Connect makes one. When the window cannot be made, the state is freed
// again, so extra is null exactly when the unit is unusable.
HWND CreateClient(LiveUnit& unit, HWND, int32_t, const RECT&) {
  auto* c = new ClientState;
  unit.extra = c;
  unit.hwnd = CreateHiddenWindow(unit);
  if (!unit.hwnd) {
    delete c;
    unit.extra = nullptr;
  }
  return unit.hwnd;
}

// The client has no property of its own to push anywhere, so every change is accepted.
bool ApplyNothing(LiveUnit&, int32_t, std::string*) { return true; }

// Answers false for other messages so they can be handled elsewhere.
bool NotifyClient(LiveUnit& unit, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  ClientState* c = ClientOf(unit);
  if (message != kMsgSocket || !c) return false;
  *result = 0;
  if (SOCKET(wParam) != c->connection.socket) return true;  // a socket closed before
  // Copied before any event fires, because a handler may destroy the unit and free c.
  AliveToken alive = c->alive;
  // The callback answers whether the unit still lives after the 数据到达 handler.
  const StreamOutcome outcome = HandleStreamMessage(c->connection, lParam, [&](std::string& data) {
    c->last = std::move(data);
    FireUnitEvent(unit, kClientDataArrived, {});
    return *alive;
  });
  // The stream is closed before the event, so in the handler the peer methods already answer empty
  // and a Connect starts afresh.
  if (outcome == StreamOutcome::kEnded) {
    CloseStream(c->connection);
    FireUnitEvent(unit, kClientDisconnected, {});
  }
  return true;
}

// Without state (c null) the commands answer false, empty data or 0.
bool MethodClient(LiveUnit& unit, int32_t command, const std::vector<Value>& args, Value* result, std::string* error) {
  ClientState* c = ClientOf(unit);
  Value answer;
  switch (command) {
    // A missing port argument is 0.
    case corelib::kMcConnect: answer = Value::Bool(c && Connect(unit, *c, BytesArg(args, 0), IntArg(args, 1, 0))); break;
    // Closes without firing 连接被断开; only NotifyClient fires it.
    case corelib::kMcDisconnect:
      if (c) CloseStream(c->connection);
      if (result) *result = Value();
      return true;
    case corelib::kMcSendData: answer = Value::Bool(c && SendOrQueue(c->connection, BytesArg(args, 0))); break;
    // last is not cleared on disconnect, so the latest data stays readable.
    case corelib::kMcGetData: answer = Value::Bytes(c ? c->last : std::string()); break;
    case corelib::kMcPeerAddress:
      answer = Value::Text(c && c->connection.socket != INVALID_SOCKET ? AddressText(c->connection.peer) : std::string());
      break;
    case corelib::kMcPeerPort:
      answer = Value::Int(c && c->connection.socket != INVALID_SOCKET ? PortOf(c->connection.peer) : 0);
      break;
    default: return NotThisUnitsCommand(error);
  }
  if (result) *result = std::move(answer);
  return true;
}

// The alive flag goes false before delete, so a NotifyClient further up the stack sees that the
// unit is gone.
void DestroyClient(LiveUnit& unit) {
  ClientState* c = ClientOf(unit);
  if (!c) return;
  CloseStream(c->connection);
  *c->alive = false;
  delete c;
  unit.extra = nullptr;
}

// ---- 服务器 --------------------------------------------------------------------------------------

struct ServerClient : StreamConnection {
  // Starts from ServerState::nextId, which never hands out 0, so 0 is free to mean the latest
  // event in MethodServer.
  int32_t id = 0;
};

struct ServerState {
  WinsockUse winsock;
  AliveToken alive = NewAliveToken();
  // INVALID_SOCKET when 端口 is 0, in design mode, or after listening failed.
  SOCKET listener = INVALID_SOCKET;
  // Shared, so that a connection the program closes inside a handler stays valid for the code
  // that called the handler.
  std::vector<std::shared_ptr<ServerClient>> clients;
  // After INT32_MAX it wraps to 1, so no id is ever 0 or negative.
  int32_t nextId = 1;
  // The client of the latest event and what its 数据到达 received.
  std::string last;
  int32_t lastClient = 0;
  sockaddr_in lastPeer{};
};

ServerState* ServerOf(LiveUnit& unit) { return static_cast<ServerState*>(unit.extra); }

// Port 0 is handled by the callers, which never call Listen with it.
SOCKET Listen(HWND window, int32_t port, std::string* error) {
  if (port < 1 || port > 65535) {
    if (error) *error = "服务器的端口必须在 1 到 65535 之间（0 为不接受连接）。";
    return INVALID_SOCKET;
  }
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) {
    if (error) *error = "不能建立网络套接字。";
    return s;
  }
  BOOL on = TRUE;
  // Keeps other sockets from binding the same port; its result is ignored.
  setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on), sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(uint16_t(port));
  // Only FD_ACCEPT is asked for here; each accepted socket is registered on its own in Accept.
  if (bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(s, SOMAXCONN) != 0 ||
      WSAAsyncSelect(s, window, kMsgSocket, FD_ACCEPT) != 0) {
    closesocket(s);
    if (error) *error = "不能在端口 " + std::to_string(port) + " 上接受连接，它可能已被其它程序占用。";
    return INVALID_SOCKET;
  }
  return s;
}

// Returns a shared copy, so the caller keeps the client even if it is removed meanwhile. Id 0
// finds nothing.
std::shared_ptr<ServerClient> FindClient(ServerState& s, int32_t id) {
  for (const auto& c : s.clients)
    if (c->id == id) return c;
  return nullptr;
}

// An unknown id does nothing. No 客户离开 is fired here.
void RemoveClient(ServerState& s, int32_t id) {
  auto it = std::find_if(s.clients.begin(), s.clients.end(), [&](const auto& c) { return c->id == id; });
  if (it == s.clients.end()) return;
  CloseStream(**it);
  s.clients.erase(it);
}

void Remember(ServerState& s, const ServerClient& c) {
  s.lastClient = c.id;
  s.lastPeer = c.peer;
}

// Takes the connections waiting on the listener; each gets a 客户进入.
void Accept(LiveUnit& unit, ServerState& s) {
  AliveToken alive = s.alive;
  for (int i = 0; i < 32; ++i) {
    sockaddr_in peer{};
    int length = sizeof peer;
    SOCKET accepted = accept(s.listener, reinterpret_cast<sockaddr*>(&peer), &length);
    // The listener is non-blocking under WSAAsyncSelect, so this ends the loop when none wait.
    if (accepted == INVALID_SOCKET) return;
    // A full table or a failed registration closes the connection at once, with no event and no id
    // used.
    if (s.clients.size() >= kMaxServerClients ||
        WSAAsyncSelect(accepted, unit.hwnd, kMsgSocket, FD_READ | FD_WRITE | FD_CLOSE) != 0) {
      closesocket(accepted);
      continue;
    }
    NoDelay(accepted);
    auto c = std::make_shared<ServerClient>();
    c->socket = accepted;
    c->peer = peer;
    c->id = s.nextId;
    s.nextId = s.nextId == INT32_MAX ? 1 : s.nextId + 1;
    s.clients.push_back(c);
    // Remembered before the event, so inside the handler id 0 names this client.
    Remember(s, *c);
    FireUnitEvent(unit, kServerClientIn, {c->id});
    // A handler may destroy the unit or set 端口 to 0; either way this state must not be touched
    // further.
    if (!*alive || s.listener == INVALID_SOCKET) return;
  }
}

// Listens only in a running program with a non-zero 端口. When it cannot listen, including without
// Winsock, the unit is not created; no message is given (error is null).
HWND CreateServer(LiveUnit& unit, HWND, int32_t, const RECT&) {
  auto* s = new ServerState;
  unit.extra = s;
  unit.hwnd = CreateHiddenWindow(unit);
  const int32_t port = IntValue(unit, kServerPort);
  if (unit.hwnd && !unit.designMode && port != 0) {
    if (s->winsock.ok()) s->listener = Listen(unit.hwnd, port, nullptr);
    if (s->listener == INVALID_SOCKET) {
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

bool ApplyServer(LiveUnit& unit, int32_t property, std::string* error) {
  ServerState* s = ServerOf(unit);
  if (!s || unit.designMode || property != kServerPort) return true;
  const int32_t port = IntValue(unit, kServerPort);
  // For example, while listening on 8080, setting 8080 again changes nothing. Setting 0 closes
  // only the listener, and connected clients stay.
  if (port != 0 && port == LocalPort(s->listener)) return true;
  SOCKET fresh = INVALID_SOCKET;
  if (port != 0) {
    // The new listener first: when the port is taken the server keeps the one it had.
    fresh = Listen(unit.hwnd, port, error);
    // The error goes back so the caller restores the old port.
    if (fresh == INVALID_SOCKET) return false;
  }
  if (s->listener != INVALID_SOCKET) closesocket(s->listener);
  s->listener = fresh;
  return true;
}

bool NotifyServer(LiveUnit& unit, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  ServerState* s = ServerOf(unit);
  if (message != kMsgSocket || !s) return false;
  *result = 0;
  const SOCKET socket = SOCKET(wParam);
  if (socket == s->listener && s->listener != INVALID_SOCKET) {
    if (WSAGETSELECTEVENT(lParam) == FD_ACCEPT) Accept(unit, *s);
    return true;
  }
  auto found = std::find_if(s->clients.begin(), s->clients.end(), [&](const auto& c) { return c->socket == socket; });
  if (found == s->clients.end()) return true;  // a connection closed before
  // found may be invalidated when a handler erases from clients, so the rest works through c.
  std::shared_ptr<ServerClient> c = *found;
  AliveToken alive = s->alive;
  const StreamOutcome outcome = HandleStreamMessage(*c, lParam, [&](std::string& data) {
    s->last = std::move(data);
    Remember(*s, *c);
    FireUnitEvent(unit, kServerDataArrived, {c->id});
    return *alive;
  });
  if (outcome == StreamOutcome::kEnded) {
    // The client is removed before 客户离开 fires, so a send to its id fails, but id 0 still gives its
    // address through Remember.
    RemoveClient(*s, c->id);
    Remember(*s, *c);
    FireUnitEvent(unit, kServerClientOut, {c->id});
  }
  return true;
}

bool MethodServer(LiveUnit& unit, int32_t command, const std::vector<Value>& args, Value* result, std::string* error) {
  ServerState* s = ServerOf(unit);
  Value answer;
  // 0 (or nothing) names the client of the latest event.
  const int32_t id = IntArg(args, 0, 0);
  sockaddr_in peer{};
  // An unknown id leaves peer zeroed.
  if (s && (command == corelib::kMcPeerAddress || command == corelib::kMcPeerPort)) {
    if (id == 0) {
      peer = s->lastPeer;
    } else if (auto c = FindClient(*s, id)) {
      peer = c->peer;
    }
  }
  switch (command) {
    // The data of the latest 数据到达 of any client; the id is not used.
    case corelib::kMcGetData: answer = Value::Bytes(s ? s->last : std::string()); break;
    case corelib::kMcPeerAddress: answer = Value::Text(AddressText(peer)); break;
    case corelib::kMcPeerPort: answer = Value::Int(PortOf(peer)); break;
    // Id 0 matches no client, so a send needs a real id.
    case corelib::kMcSendToClient: {
      std::shared_ptr<ServerClient> c = s ? FindClient(*s, id) : nullptr;
      answer = Value::Bool(c && SendOrQueue(*c, BytesArg(args, 1)));
      break;
    }
    // No 客户离开 is fired for a disconnect the program asks for.
    case corelib::kMcDisconnectClient:
      if (s) RemoveClient(*s, id);
      if (result) *result = Value();
      return true;
    default: return NotThisUnitsCommand(error);
  }
  if (result) *result = std::move(answer);
  return true;
}

// Clears the alive flag so an Accept or NotifyServer further up the stack stops using the state.
void DestroyServer(LiveUnit& unit) {
  ServerState* s = ServerOf(unit);
  if (!s) return;
  for (const auto& c : s->clients) CloseStream(*c);
  if (s->listener != INVALID_SOCKET) closesocket(s->listener);
  *s->alive = false;
  delete s;
  unit.extra = nullptr;
}

}  // namespace

// Fields in order: type, create, apply, read (none; values stay in unit.values), notify, method,
// editDialog (none), destroy.
const UnitClass kClientClass = {corelib::kTypeClient, CreateClient, ApplyNothing, nullptr, NotifyClient, MethodClient,
                                nullptr, DestroyClient};
const UnitClass kServerClass = {corelib::kTypeServer, CreateServer, ApplyServer, nullptr, NotifyServer, MethodServer,
                                nullptr, DestroyServer};

}  // namespace lumo::units::win32
