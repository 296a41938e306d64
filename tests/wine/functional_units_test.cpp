// The functional units as live objects under Wine: each class created directly with a LiveUnit
// of the test's own and a recording UnitEvents, events observed by pumping messages with a
// bounded wait. Datagrams and TCP connections run over 127.0.0.1; the common dialog's mapping
// from properties to the dialog is checked without showing a dialog.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/win32/code_page_text.h"
#include "records/core_library.h"
#include "units/unit_values.h"
#include "win32/units/functional_units.h"

namespace lumo::units::win32 {
namespace {

// ---- fixture ---------------------------------------------------------------------------------

struct Fired {
  // The unit that fired; Count, Last and Received compare it by address.
  LiveUnit* unit;
  int32_t event;
  // The event's arguments, for example the server's 客户地址 number in its client and data events.
  std::vector<int32_t> args;
  std::string data;  // what 取回数据 gave inside a data event's handler
};

// Each class has its own event number for arriving data; the datagram and serial port share
// kDataArrived. Any other type or event gives false, so Received skips it.
bool IsDataEvent(const LiveUnit& unit, int32_t event) {
  switch (unit.cls->typeIndex) {
    case corelib::kTypeDatagram: case corelib::kTypeSerialPort: return event == kDataArrived;
    case corelib::kTypeClient: return event == kClientDataArrived;
    case corelib::kTypeServer: return event == kServerDataArrived;
    default: return false;
  }
}

// Records every event; a data event's handler fetches the data as a program does. `then`
// runs after recording, as more of a handler.
class Recorder : public UnitEvents {
 public:
  // Events in the order they fired. Tests clear it between phases so that counts start from zero.
  std::vector<Fired> fired;
  // An optional extra step of the handler. It runs after the event is recorded, so an event whose
  // handler closes a connection or destroys the unit is still counted.
  std::function<void(LiveUnit&, int32_t, const std::vector<int32_t>&)> then;

  // For a data event the data is fetched with kMcGetData inside the handler, as a program would
  // fetch it, and kept with the event. The result pointer is left untouched and the event always
  // counts as handled.
  bool FireEvent(LiveUnit& unit, int32_t event, const std::vector<int32_t>& args, int32_t*) override {
    Fired f{&unit, event, args, {}};
    if (IsDataEvent(unit, event)) {
      Value v;
      std::string error;
      EXPECT_TRUE(unit.cls->method(unit, corelib::kMcGetData, {}, &v, &error)) << error;
      f.data = v.bytes;
    }
    fired.push_back(std::move(f));
    if (then) then(unit, event, args);
    return true;
  }

  // The number of times `event` fired on `unit`; PumpUntil conditions compare it with an expected
  // count.
  size_t Count(const LiveUnit& unit, int32_t event) const {
    size_t n = 0;
    for (const Fired& f : fired) n += f.unit == &unit && f.event == event;
    return n;
  }
  // Searches from the newest event and gives nullptr when there is none. Callers dereference the
  // result only after a wait has seen the event arrive.
  const Fired* Last(const LiveUnit& unit, int32_t event) const {
    for (auto it = fired.rbegin(); it != fired.rend(); ++it)
      if (it->unit == &unit && it->event == event) return &*it;
    return nullptr;
  }
  // Everything the data events of `unit` received, in order.
  std::string Received(const LiveUnit& unit) const {
    std::string all;
    for (const Fired& f : fired)
      if (f.unit == &unit && IsDataEvent(unit, f.event)) all += f.data;
    return all;
  }
};

// Handles messages until `done` holds or `ms` have passed.
bool PumpUntil(const std::function<bool()>& done, DWORD ms = 5000) {
  // GetTickCount differences are unsigned, so the elapsed time stays right across a wrap of the
  // counter.
  const DWORD start = GetTickCount();
  for (;;) {
    MSG m;
    // All waiting messages are dispatched before `done` is checked, so a condition met by a
    // dispatched message ends the wait at once.
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    if (done()) return true;
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= ms) return false;
    // With no handles, this waits only for new input, up to the time left, instead of spinning.
    // With `done` always false and a short `ms`, PumpUntil is a brief message-handling pause.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
  }
}

// A live unit as the framework holds one: destroyed through its class, then its window.
struct TestUnit {
  // The unit's state, including its class, window, values and event sink. A null cls marks the
  // unit as destroyed.
  LiveUnit live;
  TestUnit() = default;
  // Copying is refused because the destructor destroys the unit.
  TestUnit(const TestUnit&) = delete;
  ~TestUnit() { Destroy(); }
  // The class releases its sockets, handles or icon first, and then the window goes. Clearing cls
  // makes further calls do nothing, so a handler may destroy a unit and the destructor later skips
  // it.
  void Destroy() {
    if (!live.cls) return;
    live.cls->destroy(live);
    if (live.hwnd) DestroyWindow(live.hwnd);
    live.hwnd = nullptr;
    live.cls = nullptr;
  }
  // A failing method is an expected-true failure of the test. The default Value comes back in that
  // case.
  Value Call(int32_t command, std::vector<Value> args = {}) {
    Value result;
    std::string error;
    EXPECT_TRUE(live.cls->method(live, command, args, &result, &error)) << error;
    return result;
  }
  // The new value is written into the unit's values before the class applies it. The result is
  // whatever apply answers, with its message in `error`.
  bool Set(int32_t property, Value v, std::string* error) {
    live.values.values[size_t(property)] = std::move(v);
    return live.cls->apply(live, property, error);
  }
};

class FunctionalUnits : public testing::Test {
 protected:
  // Winsock 2.2 is started for the socket units and for the test's own sockets. The parent is a
  // popup that is never shown; it only owns the units' windows.
  void SetUp() override {
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &wsa_), 0);
    parent_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
  }
  // Units go before the parent window and before WSACleanup, since destroying them closes their
  // windows and sockets.
  void TearDown() override {
    units_.clear();
    DestroyWindow(parent_);
    WSACleanup();
  }

  // A unit of `type` with its default values changed by `set`, created as the window would.
  TestUnit* Make(int32_t type, const std::function<void(UnitValues&)>& set = {}, bool design = false) {
    // Default values are changed by `set` before create, so create already sees the chosen ports
    // and settings. A design-mode unit has no event sink.
    auto u = std::make_unique<TestUnit>();
    u->live.cls = FunctionalUnitClass(type);
    EXPECT_NE(u->live.cls, nullptr) << type;
    if (!u->live.cls) return nullptr;
    u->live.values = DefaultValues(type);
    u->live.designMode = design;
    u->live.events = design ? nullptr : &events_;
    if (set) set(u->live.values);
    const RECT rect{10, 10, 36, 36};
    // Each unit gets its own child id, 1000 plus its index. If create fails, for example because
    // the port is taken, cls is cleared so the discarded unit's destructor does nothing, and
    // nullptr is returned.
    if (!u->live.cls->create(u->live, parent_, 1000 + int32_t(units_.size()), rect)) {
      u->live.cls = nullptr;
      return nullptr;
    }
    units_.push_back(std::move(u));
    return units_.back().get();
  }

  // A port nobody uses now, for TCP (SOCK_STREAM) or UDP (SOCK_DGRAM).
  static int32_t FreePort(int kind) {
    // Binding port 0 lets the system pick a free port, and getsockname reads which one. The socket
    // is closed again, so the port is free when the number is returned.
    SOCKET s = socket(AF_INET, kind, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int length = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
    closesocket(s);
    return ntohs(a.sin_port);
  }
  // Whether a socket of the test can take `port` (TCP: and listen on it).
  static bool CanTake(int kind, int32_t port) {
    // Binding to INADDR_ANY conflicts with a unit bound to any local address. For TCP, listen is
    // also required to succeed, so a port a server already listens on gives false.
    SOCKET s = socket(AF_INET, kind, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(uint16_t(port));
    const bool ok = bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && (kind != SOCK_STREAM || listen(s, 1) == 0);
    closesocket(s);
    return ok;
  }

  // Whether something accepts connections on `port` of 127.0.0.1.
  static bool Listens(int32_t port) {
    // A blocking connect: a refused connection gives false.
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    closesocket(s);
    return ok;
  }
  // Sends all of `data` on a socket of the test, handling messages whenever the network
  // takes no more (the units read only while messages are handled).
  static bool SendPumping(SOCKET s, const std::string& data) {
    // The socket is made non-blocking so that a full network buffer gives WSAEWOULDBLOCK instead
    // of hanging. Each such refusal is answered with a 10 ms pump, letting the units read and make
    // room. Any other error, or more than 10 s in all, gives false. Empty data sends nothing and
    // gives true.
    u_long nonBlocking = 1;
    ioctlsocket(s, FIONBIO, &nonBlocking);
    const DWORD start = GetTickCount();
    for (size_t at = 0; at < data.size();) {
      const int n = send(s, data.data() + at, int(data.size() - at), 0);
      if (n > 0) {
        at += size_t(n);
      } else if (WSAGetLastError() != WSAEWOULDBLOCK || GetTickCount() - start > 10000) {
        return false;
      } else {
        PumpUntil([] { return false; }, 10);
      }
    }
    // Blocking mode is restored, so the caller's later close and linger settings behave as on an
    // ordinary blocking socket.
    nonBlocking = 0;
    ioctlsocket(s, FIONBIO, &nonBlocking);
    return true;
  }

  // The same seed always gives the same bytes. Each char keeps the low byte of a 32-bit draw, so
  // zero and high bytes occur and the data is checked as binary.
  static std::string Pattern(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::string s(size, '\0');
    for (char& c : s) c = char(random());
    return s;
  }

  WSADATA wsa_{};
  HWND parent_ = nullptr;
  Recorder events_;
  std::vector<std::unique_ptr<TestUnit>> units_;
};

// ---- the classes and the records -------------------------------------------------------------

TEST_F(FunctionalUnits, NumbersOfPropertiesEventsAndCommandsAreThoseOfTheRecords) {
  // The unit property numbers, event numbers and command lists used by the classes are checked
  // against the core library's records by name.
  const LibraryInfo* lib = corelib::Library();
  struct Named {
    int32_t type, number;
    const char* name;
  };
  const Named properties[] = {
      {corelib::kTypeCommonDialog, kDlgKind, "类型"},        {corelib::kTypeCommonDialog, kDlgTitle, "标题"},
      {corelib::kTypeCommonDialog, kDlgFilter, "过滤器"},    {corelib::kTypeCommonDialog, kDlgFilterIndex, "初始过滤器"},
      {corelib::kTypeCommonDialog, kDlgDefaultExt, "默认文件后缀"}, {corelib::kTypeCommonDialog, kDlgFileName, "文件名"},
      {corelib::kTypeCommonDialog, kDlgMustExist, "文件必须存在"}, {corelib::kTypeCommonDialog, kDlgInitialDir, "初始目录"},
      {corelib::kTypeCommonDialog, kDlgColour, "颜色"},      {corelib::kTypeCommonDialog, kDlgFont, "字体"},
      {corelib::kTypeTrayIcon, kTrayIcon, "图标"},           {corelib::kTypeTrayIcon, kTrayTip, "提示文本"},
      {corelib::kTypeDatagram, kUdpPort, "绑定端口"},        {corelib::kTypeServer, kServerPort, "端口"},
      {corelib::kTypeSerialPort, kSerialPortNumber, "端口号"}, {corelib::kTypeSerialPort, kSerialBaudRate, "波特率"},
      {corelib::kTypeSerialPort, kSerialParity, "校验"},
  };
  // A unit's property number sits eight places before its entry in the record's property list, so
  // kDlgKind 0 is entry 8.
  for (const Named& p : properties) {
    const DataTypeDesc& t = lib->types[p.type];
    ASSERT_LT(p.number + 8, t.propertyCount) << p.name;
    EXPECT_STREQ(t.properties[p.number + 8].name, p.name);
  }
  const Named events[] = {
      {corelib::kTypeTrayIcon, kTrayEventAction, "托盘事件"}, {corelib::kTypeDatagram, kDataArrived, "数据到达"},
      {corelib::kTypeSerialPort, kDataArrived, "数据到达"},   {corelib::kTypeClient, kClientDataArrived, "数据到达"},
      {corelib::kTypeClient, kClientDisconnected, "连接被断开"}, {corelib::kTypeServer, kServerClientIn, "客户进入"},
      {corelib::kTypeServer, kServerDataArrived, "数据到达"}, {corelib::kTypeServer, kServerClientOut, "客户离开"},
  };
  // Event numbers index the record's event list directly.
  for (const Named& e : events) {
    const DataTypeDesc& t = lib->types[e.type];
    ASSERT_LT(e.number, t.eventCount) << e.name;
    EXPECT_STREQ(t.events[e.number].name, e.name);
  }
  // Every command a class carries out is one of its type's member commands, and a command of
  // another type is refused with a message.
  struct Commands {
    int32_t type;
    std::vector<int32_t> commands;
  };
  using namespace corelib;
  // The record's member commands must equal these lists exactly, in this order. The tray icon has
  // none.
  const Commands owned[] = {
      {kTypeCommonDialog, {kMcDialogOpen}},
      {kTypeDatagram, {kMcSendDatagram, kMcGetData, kMcPeerAddress, kMcPeerPort}},
      {kTypeClient, {kMcConnect, kMcDisconnect, kMcSendData, kMcGetData, kMcPeerAddress, kMcPeerPort}},
      {kTypeServer, {kMcGetData, kMcPeerAddress, kMcPeerPort, kMcSendToClient, kMcDisconnectClient}},
      {kTypeSerialPort, {kMcOpenPort, kMcClosePort, kMcSendData, kMcGetData}},
      {kTypeTrayIcon, {}},
  };
  for (const Commands& c : owned) {
    const DataTypeDesc& t = lib->types[c.type];
    EXPECT_TRUE(t.flags & kTypeFlagFunctional) << t.name;
    std::vector<int32_t> listed(t.memberCommands, t.memberCommands + t.memberCommandCount);
    EXPECT_EQ(listed, c.commands) << t.name;
    // Design mode makes creation bind, connect and add nothing. kMcAddItem belongs to no
    // functional type, so every class must refuse it and say why.
    TestUnit* u = Make(c.type, {}, /*design=*/true);
    ASSERT_NE(u, nullptr) << t.name;
    EXPECT_EQ(u->live.cls->typeIndex, c.type);
    Value result;
    std::string error;
    EXPECT_FALSE(u->live.cls->method(u->live, kMcAddItem, {}, &result, &error)) << t.name;
    EXPECT_FALSE(error.empty());
  }
  // Types without a functional class get none, and so do -1 and kTypeCount, which are outside the
  // range of types.
  const int32_t others[] = {kTypeWindow, kTypeButton, kTypeTimer, kTypeListView, kTypeExternalDatabase, -1, kTypeCount};
  for (int32_t other : others)
    EXPECT_EQ(FunctionalUnitClass(other), nullptr) << other;
}

TEST_F(FunctionalUnits, InDesignModeNothingListensConnectsOrOpens) {
  // Ports are given to the server and the datagram unit, yet CanTake still succeeds on both
  // afterwards, so nothing was bound.
  const int32_t tcp = FreePort(SOCK_STREAM), udp = FreePort(SOCK_DGRAM);
  TestUnit* server = Make(corelib::kTypeServer, [&](UnitValues& v) { v.values[kServerPort].i = tcp; }, true);
  TestUnit* datagram = Make(corelib::kTypeDatagram, [&](UnitValues& v) { v.values[kUdpPort].i = udp; }, true);
  TestUnit* client = Make(corelib::kTypeClient, {}, true);
  TestUnit* tray = Make(corelib::kTypeTrayIcon, {}, true);
  TestUnit* serial = Make(corelib::kTypeSerialPort, {}, true);
  ASSERT_TRUE(server && datagram && client && tray && serial);
  EXPECT_TRUE(CanTake(SOCK_STREAM, tcp));
  EXPECT_TRUE(CanTake(SOCK_DGRAM, udp));
  // Changing the port in the designer does not start listening either.
  std::string error;
  EXPECT_TRUE(server->Set(kServerPort, Value::Int(tcp), &error));
  EXPECT_TRUE(CanTake(SOCK_STREAM, tcp));
  EXPECT_FALSE(client->Call(corelib::kMcConnect, {Value::Text("127.0.0.1"), Value::Int(tcp)}).i);
  EXPECT_FALSE(serial->Call(corelib::kMcOpenPort).i);
  // NIM_MODIFY fails for an icon that was never added, which shows the design-mode tray unit added
  // none.
  NOTIFYICONDATAW nid{};
  nid.cbSize = sizeof nid;
  nid.hWnd = tray->live.hwnd;
  nid.uID = 1;
  EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &nid));
}

// ---- 数据报 -----------------------------------------------------------------------------------

TEST_F(FunctionalUnits, DatagramsGoBothWaysOnLoopbackWithTheSendersAddress) {
  // B is bound to a fixed free port. A is bound to a port the system picks, and B learns that port
  // only from the datagram it receives.
  const int32_t portB = FreePort(SOCK_DGRAM);
  // A binds a port the system picks; B's 取对方端口 tells it, and B answers there.
  TestUnit* a = Make(corelib::kTypeDatagram);
  TestUnit* b = Make(corelib::kTypeDatagram, [&](UnitValues& v) { v.values[kUdpPort].i = portB; });
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(CanTake(SOCK_DGRAM, portB));

  // 4 bytes, 8 bytes with a zero and high bytes, and 65507 bytes, the largest UDP payload over
  // IPv4 (65535 less 8 bytes of UDP header and 20 of IP header).
  const std::string payloads[] = {"ping", std::string("\0\xFF\x7F zero", 8), Pattern(65507, 1)};
  for (const std::string& payload : payloads) {
    events_.fired.clear();
    EXPECT_TRUE(a->Call(corelib::kMcSendDatagram, {Value::Text("127.0.0.1"), Value::Int(portB), Value::Bytes(payload)}).i);
    ASSERT_TRUE(PumpUntil([&] { return events_.Count(b->live, kDataArrived) == 1; })) << payload.size();
    EXPECT_EQ(events_.Last(b->live, kDataArrived)->data, payload);
    EXPECT_EQ(b->Call(corelib::kMcPeerAddress).bytes, "127.0.0.1");
    const int32_t portA = b->Call(corelib::kMcPeerPort).i;
    EXPECT_GT(portA, 0);

    const std::string answer = "re:" + payload.substr(0, 100);
    // The answer goes to "localhost", so the host is resolved by name here. Only the first 100
    // bytes of the payload are echoed, keeping each answer small.
    EXPECT_TRUE(b->Call(corelib::kMcSendDatagram, {Value::Text("localhost"), Value::Int(portA), Value::Bytes(answer)}).i);
    ASSERT_TRUE(PumpUntil([&] { return events_.Count(a->live, kDataArrived) == 1; }));
    EXPECT_EQ(a->Call(corelib::kMcGetData).bytes, answer);
    EXPECT_EQ(a->Call(corelib::kMcPeerPort).i, portB);
  }

  // Sends that cannot be made answer 假 and send nothing.
  struct Bad {
    const char* host;
    int32_t port;
    size_t size;
  } bad[] = {{"", portB, 4}, {"127.0.0.1", 0, 4}, {"127.0.0.1", 70000, 4}, {"127.0.0.1", -1, 4},
             {"127.0.0.1", portB, 65508}};
  events_.fired.clear();
  for (const Bad& x : bad)
    EXPECT_FALSE(a->Call(corelib::kMcSendDatagram, {Value::Text(x.host), Value::Int(x.port), Value::Bytes(Pattern(x.size, 2))}).i)
        << x.host << " " << x.port << " " << x.size;
  // One good send after the bad ones: if B received only "last", none of the refused sends
  // delivered anything.
  EXPECT_TRUE(a->Call(corelib::kMcSendDatagram, {Value::Text("127.0.0.1"), Value::Int(portB), Value::Bytes("last")}).i);
  ASSERT_TRUE(PumpUntil([&] { return events_.Count(b->live, kDataArrived) == 1; }));
  EXPECT_EQ(events_.Received(b->live), "last");
}

TEST_F(FunctionalUnits, DatagramPortChangesAndATakenPortIsAClearFailure) {
  // The second unit on `first` fails when it binds, so Make returns nullptr and the receiver is
  // unaffected.
  const int32_t first = FreePort(SOCK_DGRAM);
  TestUnit* receiver = Make(corelib::kTypeDatagram, [&](UnitValues& v) { v.values[kUdpPort].i = first; });
  TestUnit* sender = Make(corelib::kTypeDatagram);
  ASSERT_TRUE(receiver && sender);
  // A second unit on the same port is not created.
  EXPECT_EQ(Make(corelib::kTypeDatagram, [&](UnitValues& v) { v.values[kUdpPort].i = first; }), nullptr);

  auto sendTo = [&](int32_t port, const char* text) {
    return sender->Call(corelib::kMcSendDatagram, {Value::Text("127.0.0.1"), Value::Int(port), Value::Bytes(text)}).i;
  };
  const int32_t second = FreePort(SOCK_DGRAM);
  std::string error;
  // Moving to a new port must release the old one; CanTake on `first` checks that.
  EXPECT_TRUE(receiver->Set(kUdpPort, Value::Int(second), &error)) << error;
  EXPECT_TRUE(CanTake(SOCK_DGRAM, first));  // the old port was let go
  EXPECT_TRUE(sendTo(second, "moved"));
  ASSERT_TRUE(PumpUntil([&] { return events_.Count(receiver->live, kDataArrived) == 1; }));
  EXPECT_EQ(events_.Received(receiver->live), "moved");

  // A port another socket holds is refused with a message; the unit keeps the port it had.
  SOCKET holder = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(first));
  ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  error.clear();
  EXPECT_FALSE(receiver->Set(kUdpPort, Value::Int(first), &error));
  EXPECT_NE(error.find(std::to_string(first)), std::string::npos) << error;
  EXPECT_FALSE(receiver->Set(kUdpPort, Value::Int(65536), &error));
  closesocket(holder);
  // After both refusals the receiver still gets data on `second`, so a failed change keeps the
  // port it had.
  EXPECT_TRUE(sendTo(second, "still"));
  ASSERT_TRUE(PumpUntil([&] { return events_.Count(receiver->live, kDataArrived) == 2; }));
  EXPECT_EQ(events_.Received(receiver->live), "movedstill");
}

// ---- 服务器 and 客户 ---------------------------------------------------------------------------

class TcpUnits : public FunctionalUnits {
 protected:
  // Every TCP test starts with a server unit listening on a free port.
  void SetUp() override {
    FunctionalUnits::SetUp();
    port_ = FreePort(SOCK_STREAM);
    server_ = Make(corelib::kTypeServer, [&](UnitValues& v) { v.values[kServerPort].i = port_; });
    ASSERT_NE(server_, nullptr);
  }
  // A connected client unit and the 客户地址 the server gave it.
  TestUnit* Connect(int32_t* id) {
    TestUnit* c = Make(corelib::kTypeClient);
    if (!c) return nullptr;
    const size_t before = events_.Count(server_->live, kServerClientIn);
    EXPECT_TRUE(c->Call(corelib::kMcConnect, {Value::Text("127.0.0.1"), Value::Int(port_)}).i);
    EXPECT_TRUE(PumpUntil([&] { return events_.Count(server_->live, kServerClientIn) == before + 1; }));
    const Fired* in = events_.Last(server_->live, kServerClientIn);
    *id = in && in->args.size() == 1 ? in->args[0] : 0;
    return c;
  }
  int32_t port_ = 0;
  TestUnit* server_ = nullptr;
};

// The server reports the client's address and port by its number. The client's peer port is the
// server's listening port.
TEST_F(TcpUnits, ServerAndClientExchangeDataBothWaysAndSeeEachOtherLeave) {
  int32_t id = 0;
  TestUnit* client = Connect(&id);
  ASSERT_NE(client, nullptr);
  EXPECT_GT(id, 0);
  EXPECT_EQ(server_->Call(corelib::kMcPeerAddress, {Value::Int(id)}).bytes, "127.0.0.1");
  EXPECT_GT(server_->Call(corelib::kMcPeerPort, {Value::Int(id)}).i, 0);
  EXPECT_EQ(client->Call(corelib::kMcPeerPort).i, port_);

  events_.fired.clear();
  // A first small exchange in each direction, with each data event of the server carrying the
  // client's number.
  EXPECT_TRUE(client->Call(corelib::kMcSendData, {Value::Bytes("hello")}).i);
  ASSERT_TRUE(PumpUntil([&] { return events_.Received(server_->live) == "hello"; }));
  EXPECT_EQ(events_.Last(server_->live, kServerDataArrived)->args, std::vector<int32_t>{id});
  EXPECT_TRUE(server_->Call(corelib::kMcSendToClient, {Value::Int(id), Value::Bytes("world")}).i);
  ASSERT_TRUE(PumpUntil([&] { return events_.Received(client->live) == "world"; }));

  // Without messages being handled, pieces of 1 MiB are sent until the network holds no more
  // and the queue is full: then a send is refused whole. Everything accepted arrives, in order,
  // in receives of at most kReceiveChunk bytes, and the sender can send again.
  auto flood = [&](const std::function<bool(const std::string&)>& send, TestUnit* to, uint32_t seed) {
    events_.fired.clear();
    std::string accepted;
    bool refused = false;
    for (uint32_t i = 0; i < 64 && !refused; ++i) {
      const std::string piece = Pattern(1u << 20, seed + i);
      if (send(piece)) accepted += piece;
      else refused = true;
    }
    EXPECT_TRUE(refused) << "the send queue has no bound";
    ASSERT_TRUE(PumpUntil([&] { return events_.Received(to->live).size() >= accepted.size(); }, 30000));
    EXPECT_TRUE(events_.Received(to->live) == accepted);
    for (const Fired& f : events_.fired) EXPECT_LE(f.data.size(), kReceiveChunk);
    EXPECT_TRUE(send("more"));
    ASSERT_TRUE(PumpUntil([&] { return events_.Received(to->live).size() == accepted.size() + 4; }));
  };
  // Seeds 10 and 100 give the two directions different pieces, so data cannot match by coming from
  // the wrong flood.
  flood([&](const std::string& d) { return client->Call(corelib::kMcSendData, {Value::Bytes(d)}).i != 0; }, server_, 10);
  for (const Fired& f : events_.fired) EXPECT_EQ(f.args, std::vector<int32_t>{id});
  flood([&](const std::string& d) {
    return server_->Call(corelib::kMcSendToClient, {Value::Int(id), Value::Bytes(d)}).i != 0;
  }, client, 100);

  // The client goes: the server sees its 客户地址 leave, and the number is not reused.
  events_.fired.clear();
  // After a disconnect by the client, the server's client-out event carries the same number. Sends
  // on the closed connection fail both ways.
  client->Call(corelib::kMcDisconnect);
  ASSERT_TRUE(PumpUntil([&] { return events_.Count(server_->live, kServerClientOut) == 1; }));
  EXPECT_EQ(events_.Last(server_->live, kServerClientOut)->args, std::vector<int32_t>{id});
  EXPECT_EQ(events_.Count(client->live, kClientDisconnected), 0u);  // it closed the connection itself
  EXPECT_FALSE(client->Call(corelib::kMcSendData, {Value::Bytes("x")}).i);
  EXPECT_FALSE(server_->Call(corelib::kMcSendToClient, {Value::Int(id), Value::Bytes("x")}).i);
  // A new connection gets a different number from the one that left.
  int32_t next = 0;
  ASSERT_NE(Connect(&next), nullptr);
  EXPECT_NE(next, id);

  // The server lets a client go: that client's 连接被断开.
  TestUnit* second = units_.back().get();
  // When the server itself drops a client, the client sees 连接被断开, but the server records no
  // client-out event; its count stays at the earlier 1.
  server_->Call(corelib::kMcDisconnectClient, {Value::Int(next)});
  ASSERT_TRUE(PumpUntil([&] { return events_.Count(second->live, kClientDisconnected) == 1; }));
  EXPECT_EQ(events_.Count(server_->live, kServerClientOut), 1u);
}

// Raw sockets play misbehaving clients: each must give one client-in and one client-out event on
// the server, and the good client must be unaffected.
TEST_F(TcpUnits, GarbageResetsAndQuickClosesEndOnlyTheirOwnConnection) {
  int32_t id = 0;
  TestUnit* good = Connect(&id);
  ASSERT_NE(good, nullptr);
  struct Peer {
    const char* what;
    size_t garbage;
    bool reset;
  } peers[] = {{"closes at once", 0, false}, {"sends garbage and closes", 200000, false},
               {"sends garbage and resets", 100000, true}, {"resets at once", 0, true}};
  for (const Peer& p : peers) {
    const size_t came = events_.Count(server_->live, kServerClientIn);
    const size_t left = events_.Count(server_->live, kServerClientOut);
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port_));
    ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << p.what;
    ASSERT_TRUE(PumpUntil([&] { return events_.Count(server_->live, kServerClientIn) == came + 1; })) << p.what;
    // The pattern's seed is its size; with 0 bytes nothing is sent and the loop returns at once.
    ASSERT_TRUE(SendPumping(s, Pattern(p.garbage, uint32_t(p.garbage)))) << p.what;
    if (p.reset) {
      // SO_LINGER on with a zero timeout makes closesocket end the connection with a reset instead
      // of an orderly close.
      linger hardClose{1, 0};
      setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hardClose), sizeof hardClose);
    }
    closesocket(s);
    EXPECT_TRUE(PumpUntil([&] { return events_.Count(server_->live, kServerClientOut) == left + 1; })) << p.what;
  }
  // The good client is still connected both ways.
  events_.fired.clear();
  EXPECT_TRUE(good->Call(corelib::kMcSendData, {Value::Bytes("still here")}).i);
  ASSERT_TRUE(PumpUntil([&] { return events_.Received(server_->live) == "still here"; }));
  EXPECT_EQ(events_.Last(server_->live, kServerDataArrived)->args, std::vector<int32_t>{id});
  EXPECT_TRUE(server_->Call(corelib::kMcSendToClient, {Value::Int(id), Value::Bytes("yes")}).i);
  ASSERT_TRUE(PumpUntil([&] { return events_.Received(good->live) == "yes"; }));
  EXPECT_EQ(events_.Count(good->live, kClientDisconnected), 0u);
}

// The first handler drops the client on its first data event. Of 300000 bytes sent, the server
// reports just one data event, and no client-out event for a client it dropped itself.
TEST_F(TcpUnits, HandlersMayCloseConnectionsAndTheServerItself) {
  int32_t id = 0;
  TestUnit* client = Connect(&id);
  ASSERT_NE(client, nullptr);
  // The server's handler lets the client go as soon as it sends anything.
  events_.then = [&](LiveUnit& unit, int32_t event, const std::vector<int32_t>& args) {
    if (&unit == &server_->live && event == kServerDataArrived) server_->Call(corelib::kMcDisconnectClient, {Value::Int(args[0])});
  };
  EXPECT_TRUE(client->Call(corelib::kMcSendData, {Value::Bytes(Pattern(300000, 3))}).i);
  ASSERT_TRUE(PumpUntil([&] { return events_.Count(client->live, kClientDisconnected) == 1; }));
  EXPECT_EQ(events_.Count(server_->live, kServerDataArrived), 1u);
  EXPECT_EQ(events_.Count(server_->live, kServerClientOut), 0u);

  // A handler that closes the whole unit (its window closed) while data is still coming.
  TestUnit* other = Connect(&id);
  ASSERT_NE(other, nullptr);
  // The second handler destroys the whole server while data is still arriving. The client must see
  // its connection end, and nothing may listen on the port any more. TestUnit::Destroy clears cls,
  // so TearDown does not destroy the server again.
  events_.then = [&](LiveUnit& unit, int32_t event, const std::vector<int32_t>&) {
    if (&unit == &server_->live && event == kServerDataArrived) server_->Destroy();
  };
  EXPECT_TRUE(other->Call(corelib::kMcSendData, {Value::Bytes(Pattern(300000, 4))}).i);
  ASSERT_TRUE(PumpUntil([&] { return events_.Count(other->live, kClientDisconnected) == 1; }));
  EXPECT_FALSE(Listens(port_));
}

// A client unit that never connects is tried against each case; every failed connect must come
// back within kConnectTimeoutMs plus 1 s.
TEST_F(TcpUnits, ConnectingWhereNobodyListensFailsWithinItsBound) {
  TestUnit* client = Make(corelib::kTypeClient);
  ASSERT_NE(client, nullptr);
  const int32_t nobody = FreePort(SOCK_STREAM);
  struct Case {
    const char* host;
    int32_t port;
  } cases[] = {{"127.0.0.1", nobody}, {"", port_}, {"127.0.0.1", 0}, {"127.0.0.1", 65536}};
  for (const Case& c : cases) {
    const DWORD start = GetTickCount();
    EXPECT_FALSE(client->Call(corelib::kMcConnect, {Value::Text(c.host), Value::Int(c.port)}).i) << c.host << c.port;
    EXPECT_LE(GetTickCount() - start, kConnectTimeoutMs + 1000);
  }
  EXPECT_FALSE(client->Call(corelib::kMcSendData, {Value::Bytes("x")}).i);
  EXPECT_EQ(client->Call(corelib::kMcPeerAddress).bytes, "");
  // Without a connection nothing arrives and nothing breaks.
  EXPECT_FALSE(PumpUntil([&] { return !events_.fired.empty(); }, 200));
}

TEST_F(TcpUnits, ServerPortChangesAndATakenPortIsAClearFailure) {
  // A second server on the same port is not created.
  EXPECT_EQ(Make(corelib::kTypeServer, [&](UnitValues& v) { v.values[kServerPort].i = port_; }), nullptr);
  std::string error;
  const int32_t fresh = FreePort(SOCK_STREAM);
  // After the move the old port no longer accepts connections, and port_ follows the server so
  // Connect reaches it.
  EXPECT_TRUE(server_->Set(kServerPort, Value::Int(fresh), &error)) << error;
  EXPECT_FALSE(Listens(port_));
  port_ = fresh;
  int32_t id = 0;
  ASSERT_NE(Connect(&id), nullptr);

  // A socket of the test listens on a free port. The server's move there is refused with a message
  // naming the port, and a connection afterwards shows the server is still on `fresh`.
  SOCKET holder = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  const int32_t taken = FreePort(SOCK_STREAM);
  a.sin_port = htons(uint16_t(taken));
  ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(holder, 1), 0);
  EXPECT_FALSE(server_->Set(kServerPort, Value::Int(taken), &error));
  EXPECT_NE(error.find(std::to_string(taken)), std::string::npos) << error;
  closesocket(holder);
  ASSERT_NE(Connect(&id), nullptr);  // still on the port it had

  // 0 stops listening; the clients stay.
  TestUnit* client = units_.back().get();
  // Port 0 stops listening, but the connected client's data still reaches the server.
  EXPECT_TRUE(server_->Set(kServerPort, Value::Int(0), &error));
  EXPECT_FALSE(Listens(fresh));
  events_.fired.clear();
  EXPECT_TRUE(client->Call(corelib::kMcSendData, {Value::Bytes("on")}).i);
  ASSERT_TRUE(PumpUntil([&] { return events_.Received(server_->live) == "on"; }));
}

// ---- 托盘图标 ----------------------------------------------------------------------------------

// An icon file with one 16 x 16 image of 32 bits.
std::string SmallIconFile() {
  // Built from little-endian fields: a 6-byte header for 1 image, then a 16-byte entry giving 16 x
  // 16 at 32 bits, the image size and offset 22 (6 + 16).
  std::string f;
  auto u16 = [&](uint16_t v) { f += char(v & 0xFF); f += char(v >> 8); };
  auto u32 = [&](uint32_t v) { u16(uint16_t(v)); u16(uint16_t(v >> 16)); };
  // 40 header bytes, 16 x 16 pixels of 4 bytes (1024), and a 1-bit mask of 16 rows padded to 4
  // bytes each (64), so 1128 bytes, and 1150 with the headers.
  const uint32_t image = 40 + 16 * 16 * 4 + 16 * 4;
  u16(0); u16(1); u16(1);
  f += char(16); f += char(16); f += char(0); f += char(0);
  u16(1); u16(32); u32(image); u32(22);
  // The image's own header gives height 32, as icon files do, counting both the colour image and
  // the mask; one plane, 32 bits, then zeros for the remaining fields.
  u32(40); u32(16); u32(32); u16(1); u16(32); u32(0); u32(0); u32(0); u32(0); u32(0); u32(0);
  for (int i = 0; i < 16 * 16; ++i) u32(0xFF2080C0);
  f.append(16 * 4, '\0');
  return f;
}

// The unit adds its icon under id 1 on its own window. NIM_MODIFY on that window and id succeeds
// only while the icon exists.
TEST_F(FunctionalUnits, TrayIconIsAddedChangedAndRemovedAndReportsClicks) {
  TestUnit* tray = Make(corelib::kTypeTrayIcon, [](UnitValues& v) {
    v.values[kTrayIcon].bytes = SmallIconFile();
    v.values[kTrayTip].bytes = "托盘提示";
  });
  ASSERT_NE(tray, nullptr);
  const HWND window = tray->live.hwnd;
  NOTIFYICONDATAW nid{};
  nid.cbSize = sizeof nid;
  nid.hWnd = window;
  nid.uID = 1;
  nid.uFlags = NIF_TIP;
  lstrcpyW(nid.szTip, L"x");
  EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &nid)) << "no icon in the notification area";
  std::string error;
  EXPECT_TRUE(tray->Set(kTrayTip, Value::Text("新的提示"), &error));
  EXPECT_TRUE(tray->Set(kTrayIcon, Value::Bytes(""), &error));  // the application icon then

  // Each case sends the unit's notification message with the icon id and a mouse message, the form
  // the shell uses. Only button-up, left double-click and right button-up give 托盘事件, with the kind
  // as its one argument.
  const struct {
    UINT mouse;
    int32_t action;  // 0: no event
  } clicks[] = {{WM_LBUTTONUP, kTrayLeftClick}, {WM_LBUTTONDBLCLK, kTrayLeftDoubleClick},
                {WM_RBUTTONUP, kTrayRightClick}, {WM_MOUSEMOVE, 0}, {WM_LBUTTONDOWN, 0}};
  for (const auto& c : clicks) {
    events_.fired.clear();
    SendMessageW(window, kMsgTray, 1, c.mouse);
    if (c.action) {
      ASSERT_EQ(events_.fired.size(), 1u) << c.mouse;
      EXPECT_EQ(events_.fired[0].event, kTrayEventAction);
      EXPECT_EQ(events_.fired[0].args, std::vector<int32_t>{c.action});
    } else {
      EXPECT_TRUE(events_.fired.empty()) << c.mouse;
    }
  }
  // The class removes the icon when destroyed, so NIM_MODIFY fails afterwards. cls is cleared and
  // the window destroyed here, so TearDown's destroy does nothing for this unit.
  tray->live.cls->destroy(tray->live);
  tray->live.cls = nullptr;
  EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &nid));
  DestroyWindow(window);
}

// IconFromIconFile must refuse every prefix of a valid file, including the empty one, since the
// image no longer fits. Fixed seed 5 makes the 3000 single-bit changes the same on every run; any
// icon they yield is destroyed.
TEST_F(FunctionalUnits, IconDataIsCheckedBeforeUse) {
  const std::string icon = SmallIconFile();
  HICON made = IconFromIconFile(icon, 16);
  EXPECT_NE(made, nullptr);
  if (made) DestroyIcon(made);
  // Cut short anywhere, the image no longer fits: no icon.
  for (size_t size = 0; size < icon.size(); ++size) EXPECT_EQ(IconFromIconFile(icon.substr(0, size), 16), nullptr) << size;
  // Any byte changed: an icon or none, never a fault.
  std::mt19937 random(5);
  for (int i = 0; i < 3000; ++i) {
    std::string damaged = icon;
    damaged[random() % damaged.size()] ^= char(1u << (random() % 8));
    if (HICON h = IconFromIconFile(damaged, 16)) DestroyIcon(h);
  }
}

// ---- 通用对话框 --------------------------------------------------------------------------------

UnitValues DialogValues(int32_t kind, const char* filter, int32_t index, const char* title, const char* ext,
                        const char* name, bool mustExist, const char* dir) {
  // Starts from the dialog's defaults, so properties not set here keep their default values.
  UnitValues v = DefaultValues(corelib::kTypeCommonDialog);
  v.values[kDlgKind].i = kind;
  v.values[kDlgFilter].bytes = filter;
  v.values[kDlgFilterIndex].i = index;
  v.values[kDlgTitle].bytes = title;
  v.values[kDlgDefaultExt].bytes = ext;
  v.values[kDlgFileName].bytes = name;
  v.values[kDlgMustExist].i = mustExist;
  v.values[kDlgInitialDir].bytes = dir;
  return v;
}

// Zero-ended parts and a final zero, as a dialog's filter list.
std::wstring Zeros(std::initializer_list<const wchar_t*> parts) {
  std::wstring s;
  for (const wchar_t* p : parts) s += std::wstring(p) + L'\0';
  return s + L'\0';
}

// Walks the zero-ended parts up to the empty one. The copy keeps the final zero, so it compares
// with Zeros' result; with "a\0b\0\0", p stops at offset 4 and 5 characters are copied.
std::wstring FilterList(const wchar_t* filter) {
  if (!filter) return L"(none)";
  const wchar_t* p = filter;
  while (*p) p += wcslen(p) + 1;
  return std::wstring(filter, size_t(p - filter) + 1);
}

TEST_F(FunctionalUnits, FileDialogIsSetUpFromTheProperties) {
  struct Case {
    UnitValues values;
    std::wstring filter;  // with its zeros; L"(none)" for no filter
    DWORD index;
    const wchar_t *title, *ext, *file, *dir;
    DWORD on, off;  // flags that must be set, and not set
  };
  // The property's filter index counts from 0 and the dialog's from 1, so 1 becomes 2. A leading
  // dot is dropped from the default extension, and an empty title, extension or directory gives no
  // pointer at all. An empty filter gives no filter list and index 0.
  const Case cases[] = {
      {DialogValues(kDlgOpenFile, "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*", 1, "打开文本", ".txt", "a.txt", true, "C:\\temp"),
       Zeros({L"文本文件(*.txt)", L"*.txt", L"所有文件(*.*)", L"*.*"}), 2, L"打开文本", L"txt", L"a.txt", L"C:\\temp",
       OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER, OFN_OVERWRITEPROMPT},
      {DialogValues(kDlgSaveFile, "", 5, "", "", "", false, ""), L"(none)", 0, nullptr, nullptr, L"", nullptr,
       OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR, OFN_FILEMUSTEXIST},
      // A description without a pattern filters by itself; an index out of range is the first.
      {DialogValues(kDlgOpenFile, "图片|*.bmp;*.png|*.lumo", 9, "", "..", "", false, ""),
       Zeros({L"图片", L"*.bmp;*.png", L"*.lumo", L"*.lumo"}), 1, nullptr, nullptr, L"", nullptr, 0,
       OFN_FILEMUSTEXIST},
      // In GBK the bar's byte is also the second byte of 磡: the text is split as characters.
      {DialogValues(kDlgOpenFile, "红磡|*.x", -1, "", "", "", false, ""), Zeros({L"红磡", L"*.x"}), 1, nullptr,
       nullptr, L"", nullptr, 0, 0},
  };
  // Only the mapping is checked: PrepareFileDialog fills `setup`, and no dialog is shown.
  for (const Case& c : cases) {
    FileDialogSetup setup;
    PrepareFileDialog(c.values, parent_, &setup);
    const OPENFILENAMEW& ofn = setup.ofn;
    const std::string what = c.values.values[kDlgFilter].bytes;
    EXPECT_EQ(ofn.lStructSize, sizeof(OPENFILENAMEW));
    EXPECT_EQ(ofn.hwndOwner, parent_);
    EXPECT_EQ(FilterList(ofn.lpstrFilter), c.filter) << what;
    EXPECT_EQ(ofn.nFilterIndex, c.index) << what;
    EXPECT_EQ(ofn.lpstrTitle ? std::wstring(ofn.lpstrTitle) : L"(none)", c.title ? c.title : L"(none)") << what;
    EXPECT_EQ(ofn.lpstrDefExt ? std::wstring(ofn.lpstrDefExt) : L"(none)", c.ext ? c.ext : L"(none)") << what;
    EXPECT_EQ(ofn.lpstrInitialDir ? std::wstring(ofn.lpstrInitialDir) : L"(none)", c.dir ? c.dir : L"(none)") << what;
    EXPECT_EQ(std::wstring(ofn.lpstrFile), c.file) << what;
    EXPECT_EQ(ofn.nMaxFile, kFileNameBuffer);
    EXPECT_EQ(ofn.Flags & c.on, c.on) << what;
    EXPECT_EQ(ofn.Flags & c.off, 0u) << what;
  }

  // What the user chose goes back into 文件名 and 初始过滤器.
  UnitValues values = cases[0].values;
  FileDialogSetup setup;
  PrepareFileDialog(values, parent_, &setup);
  const std::wstring chosen = L"C:\\文档\\选中的.txt";
  std::copy(chosen.begin(), chosen.end(), setup.file.begin());
  setup.file[chosen.size()] = L'\0';
  setup.ofn.nFilterIndex = 1;
  TakeFileDialogResult(setup, &values);
  EXPECT_EQ(values.values[kDlgFileName].bytes, "C:\\文档\\选中的.txt");
  EXPECT_EQ(values.values[kDlgFilterIndex].i, 0);

  // A very long name is cut to the buffer, which stays terminated.
  values.values[kDlgFileName].bytes = std::string(3 * kFileNameBuffer, 'n');
  FileDialogSetup longName;
  PrepareFileDialog(values, nullptr, &longName);
  EXPECT_EQ(wcslen(longName.ofn.lpstrFile), kFileNameBuffer - 1);
}

// The colour dialog starts at the colour property and gets the setup's own custom colour array. A
// non-empty title turns on the hook and travels as wide text in lCustData.
TEST_F(FunctionalUnits, ColourAndFontDialogsAreSetUpFromThePropertiesAndGiveTheChoiceBack) {
  UnitValues values = DefaultValues(corelib::kTypeCommonDialog);
  values.values[kDlgColour].i = 0x123456;
  values.values[kDlgTitle].bytes = "选一个颜色";
  {
    ColourDialogSetup setup;
    PrepareColourDialog(values, parent_, &setup);
    EXPECT_EQ(setup.cc.rgbResult, COLORREF(0x123456));
    EXPECT_EQ(setup.cc.Flags & CC_RGBINIT, DWORD(CC_RGBINIT));
    EXPECT_EQ(setup.cc.lpCustColors, setup.custom);
    ASSERT_EQ(setup.cc.Flags & CC_ENABLEHOOK, DWORD(CC_ENABLEHOOK));
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(setup.cc.lCustData), L"选一个颜色");
    setup.cc.rgbResult = 0xABCDEF;
    TakeColourDialogResult(setup, &values);
    EXPECT_EQ(values.values[kDlgColour].i, 0xABCDEF);
  }
  // With an empty title the font dialog gets no hook. The font property fills the LOGFONT: bold as
  // FW_BOLD and a negative lfHeight for a character height. Size 12 becomes 120 tenths of a point,
  // and the text colour is the colour chosen above.
  values.values[kDlgTitle].bytes = "";
  FontValue font;
  font.name = "黑体";
  font.size = 12;
  font.bold = font.italic = true;
  values.values[kDlgFont].font = font;
  {
    FontDialogSetup setup;
    PrepareFontDialog(values, parent_, &setup);
    EXPECT_STREQ(setup.font.lfFaceName, L"黑体");
    EXPECT_EQ(setup.font.lfWeight, FW_BOLD);
    EXPECT_TRUE(setup.font.lfItalic);
    EXPECT_FALSE(setup.font.lfUnderline);
    EXPECT_LT(setup.font.lfHeight, 0);
    EXPECT_EQ(setup.cf.iPointSize, 120);
    EXPECT_EQ(setup.cf.lpLogFont, &setup.font);
    EXPECT_EQ(setup.cf.rgbColors, COLORREF(0xABCDEF));
    EXPECT_EQ(setup.cf.Flags & (CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_ENABLEHOOK),
              DWORD(CF_INITTOLOGFONTSTRUCT | CF_EFFECTS));
    lstrcpyW(setup.font.lfFaceName, L"宋体");
    setup.font.lfWeight = FW_NORMAL;
    setup.font.lfItalic = FALSE;
    setup.font.lfUnderline = TRUE;
    setup.cf.iPointSize = 140;
    setup.cf.rgbColors = 0x0000FF;
    // Taking the result reverses the mapping: 140 tenths becomes size 14, weight and flags become
    // the style fields, and rgbColors becomes the colour property.
    TakeFontDialogResult(setup, &values);
  }
  const FontValue& chosen = values.values[kDlgFont].font;
  EXPECT_EQ(chosen.name, "宋体");
  EXPECT_EQ(chosen.size, 14);
  EXPECT_FALSE(chosen.bold);
  EXPECT_FALSE(chosen.italic);
  EXPECT_TRUE(chosen.underline);
  EXPECT_EQ(values.values[kDlgColour].i, 0x0000FF);

  // 打开 with a 类型 that names no dialog is refused with a message, without showing one.
  TestUnit* dialog = Make(corelib::kTypeCommonDialog, [](UnitValues& v) { v.values[kDlgKind].i = 7; });
  ASSERT_NE(dialog, nullptr);
  Value result;
  std::string error;
  EXPECT_FALSE(dialog->live.cls->method(dialog->live, corelib::kMcDialogOpen, {}, &result, &error));
  EXPECT_FALSE(error.empty());
}

// ---- 端口 ------------------------------------------------------------------------------------

TEST_F(FunctionalUnits, SerialPortThatIsMissingFailsCleanly) {
  // Port 99 is taken to be absent. Opening is tried twice, to show that a failed open leaves the
  // unit usable and that closing a port that never opened does no harm.
  TestUnit* serial = Make(corelib::kTypeSerialPort, [](UnitValues& v) {
    v.values[kSerialPortNumber].i = 99;
    v.values[kSerialBaudRate].bytes = "115200";
  });
  ASSERT_NE(serial, nullptr);
  // Each failed open must return within 2 s. Without an open port, sending fails and fetching
  // gives empty data.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD start = GetTickCount();
    EXPECT_FALSE(serial->Call(corelib::kMcOpenPort).i);
    EXPECT_LT(GetTickCount() - start, 2000u);
    EXPECT_FALSE(serial->Call(corelib::kMcSendData, {Value::Bytes("AT\r")}).i);
    EXPECT_EQ(serial->Call(corelib::kMcGetData).bytes, "");
    serial->Call(corelib::kMcClosePort);
  }
  // Settings that cannot be a port's.
  std::string error;
  // Baud rates are given as text. Text that is not a number, and a negative number, are refused
  // with a message; "9600" is accepted.
  EXPECT_FALSE(serial->Set(kSerialBaudRate, Value::Text("fast"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(serial->Set(kSerialBaudRate, Value::Text("-9600"), &error));
  EXPECT_TRUE(serial->Set(kSerialBaudRate, Value::Text("9600"), &error));
  // Port numbers -1 and 256 are written straight into the values, bypassing apply, and opening
  // must still fail.
  for (int32_t number : {-1, 256}) {
    serial->live.values.values[kSerialPortNumber].i = number;
    EXPECT_FALSE(serial->Call(corelib::kMcOpenPort).i) << number;
  }
  // Nothing in the whole test may fire an event.
  EXPECT_TRUE(events_.fired.empty());
}

}  // namespace
}  // namespace lumo::units::win32
