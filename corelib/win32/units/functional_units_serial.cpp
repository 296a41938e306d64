// 端口: a serial port. 打开端口 opens COM<端口号> (0 is COM1 as well) with 波特率, 8 data bits,
// 校验 and one stop bit; a port that does not exist or is in use gives 假 and leaves the unit
// closed. A reader thread waits for incoming bytes and queues them (at most kSerialQueueLimit
// bytes; it waits while the queue is full), and the unit's hidden window fires 数据到达 for
// each piece on the thread that owns the unit. 发送 writes with a bounded wait.
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>

#include "records/core_library.h"
#include "win32/units/functional_units.h"

namespace lumo::units::win32 {

namespace {

constexpr size_t kSerialQueueLimit = 1u << 20;
constexpr DWORD kSerialReadPiece = 4096;
constexpr DWORD kSerialWriteTimeoutMs = 2000;
constexpr DWORD kReaderStopWaitMs = 5000;

// What the reader thread and the unit share; owned by whoever lets go of it last, so a
// reader that does not stop in time never touches freed memory.
struct SerialLine {
  HANDLE port = INVALID_HANDLE_VALUE;
  HANDLE stop = nullptr;   // set: the reader ends
  HANDLE space = nullptr;  // set whenever the unit takes data off the queue
  HWND window = nullptr;
  std::mutex lock;
  std::deque<std::string> queue;
  size_t queued = 0;
  bool failed = false;  // the port stopped working (unplugged, ...)

  ~SerialLine() {
    if (port != INVALID_HANDLE_VALUE) CloseHandle(port);
    if (stop) CloseHandle(stop);
    if (space) CloseHandle(space);
  }
};

struct SerialState {
  std::shared_ptr<SerialLine> line;  // null while the port is closed
  HANDLE reader = nullptr;
  std::string last;  // what the latest 数据到达 received
};

SerialState* StateOf(LiveUnit& unit) { return static_cast<SerialState*>(unit.extra); }

DWORD WINAPI ReadSerial(void* parameter) {
  std::shared_ptr<SerialLine> line(*static_cast<std::shared_ptr<SerialLine>*>(parameter));
  delete static_cast<std::shared_ptr<SerialLine>*>(parameter);
  OVERLAPPED overlapped{};
  overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::string piece(kSerialReadPiece, '\0');
  bool failed = overlapped.hEvent == nullptr;
  while (!failed && WaitForSingleObject(line->stop, 0) != WAIT_OBJECT_0) {
    bool full;
    {
      std::lock_guard<std::mutex> guard(line->lock);
      full = line->queued >= kSerialQueueLimit;
    }
    if (full) {
      HANDLE waits[2] = {line->stop, line->space};
      if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) break;
      continue;
    }
    ResetEvent(overlapped.hEvent);
    DWORD got = 0;
    if (!ReadFile(line->port, piece.data(), kSerialReadPiece, &got, &overlapped)) {
      if (GetLastError() != ERROR_IO_PENDING) {
        failed = true;
        break;
      }
      HANDLE waits[2] = {overlapped.hEvent, line->stop};
      if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
        CancelIo(line->port);
        GetOverlappedResult(line->port, &overlapped, &got, TRUE);
        break;
      }
      if (!GetOverlappedResult(line->port, &overlapped, &got, FALSE)) {
        failed = true;
        break;
      }
    }
    if (got == 0) continue;  // the read's time ran out with nothing
    {
      std::lock_guard<std::mutex> guard(line->lock);
      line->queue.emplace_back(piece.data(), got);
      line->queued += got;
    }
    PostMessageW(line->window, kMsgSerial, 0, 0);
  }
  if (failed) {
    {
      std::lock_guard<std::mutex> guard(line->lock);
      line->failed = true;
    }
    PostMessageW(line->window, kMsgSerial, 0, 0);
  }
  if (overlapped.hEvent) CloseHandle(overlapped.hEvent);
  return 0;
}

void ClosePort(SerialState& s) {
  if (!s.line) return;
  SetEvent(s.line->stop);
  if (s.reader) {
    WaitForSingleObject(s.reader, kReaderStopWaitMs);
    CloseHandle(s.reader);
    s.reader = nullptr;
  }
  s.line.reset();
}

// 波特率 as a number; 0 when it is not a positive whole number. Empty: 9600.
DWORD BaudRateOf(const std::string& text) {
  if (text.empty()) return 9600;
  char* end = nullptr;
  const unsigned long rate = std::strtoul(text.c_str(), &end, 10);
  return end && *end == '\0' && text[0] >= '1' && text[0] <= '9' && rate <= 4000000 ? DWORD(rate) : 0;
}

bool OpenPort(LiveUnit& unit, SerialState& s) {
  ClosePort(s);
  if (unit.designMode || !unit.hwnd) return false;
  const int32_t number = IntValue(unit, kSerialPortNumber);
  const DWORD rate = BaudRateOf(TextValue(unit, kSerialBaudRate));
  if (number < 0 || number > 255 || rate == 0) return false;
  const std::wstring name = L"\\\\.\\COM" + std::to_wstring(number == 0 ? 1 : number);
  auto line = std::make_shared<SerialLine>();
  line->port = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED, nullptr);
  if (line->port == INVALID_HANDLE_VALUE) return false;
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!GetCommState(line->port, &dcb)) return false;
  dcb.BaudRate = rate;
  dcb.ByteSize = 8;
  dcb.StopBits = ONESTOPBIT;
  const int32_t parity = IntValue(unit, kSerialParity);
  dcb.Parity = parity == 1 ? ODDPARITY : parity == 2 ? EVENPARITY : NOPARITY;
  dcb.fParity = dcb.Parity != NOPARITY;
  dcb.fBinary = TRUE;
  dcb.fOutxCtsFlow = dcb.fOutxDsrFlow = FALSE;
  dcb.fOutX = dcb.fInX = FALSE;
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  // A read ends as soon as bytes have come, or after a while with none.
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
  timeouts.ReadTotalTimeoutConstant = 500;
  timeouts.WriteTotalTimeoutMultiplier = 10;
  timeouts.WriteTotalTimeoutConstant = kSerialWriteTimeoutMs;
  if (!SetCommState(line->port, &dcb) || !SetCommTimeouts(line->port, &timeouts)) return false;
  line->stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  line->space = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  line->window = unit.hwnd;
  if (!line->stop || !line->space) return false;
  auto* handOver = new std::shared_ptr<SerialLine>(line);
  s.reader = CreateThread(nullptr, 0, ReadSerial, handOver, 0, nullptr);
  if (!s.reader) {
    delete handOver;
    return false;
  }
  s.line = std::move(line);
  return true;
}

bool Write(SerialState& s, const std::string& data) {
  if (!s.line) return false;
  if (data.empty()) return true;
  OVERLAPPED overlapped{};
  overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!overlapped.hEvent) return false;
  DWORD written = 0;
  bool ok = WriteFile(s.line->port, data.data(), DWORD(data.size()), &written, &overlapped);
  if (!ok && GetLastError() == ERROR_IO_PENDING) {
    // The port's write time-outs end the write; the wait is bounded once more all the same.
    const DWORD bound = kSerialWriteTimeoutMs + 10 * DWORD(data.size()) + 1000;
    if (WaitForSingleObject(overlapped.hEvent, bound) != WAIT_OBJECT_0) {
      CancelIo(s.line->port);
    }
    ok = GetOverlappedResult(s.line->port, &overlapped, &written, TRUE);
  }
  CloseHandle(overlapped.hEvent);
  return ok && written == data.size();
}

HWND Create(LiveUnit& unit, HWND, int32_t, const RECT&) {
  auto* s = new SerialState;
  unit.extra = s;
  unit.hwnd = CreateHiddenWindow(unit);
  if (!unit.hwnd) {
    delete s;
    unit.extra = nullptr;
  }
  return unit.hwnd;
}

// 波特率 and 校验 of an open port take effect at once; another 端口号 with the next 打开端口.
bool Apply(LiveUnit& unit, int32_t property, std::string* error) {
  SerialState* s = StateOf(unit);
  if (property == kSerialBaudRate && BaudRateOf(TextValue(unit, kSerialBaudRate)) == 0) {
    if (error) *error = "波特率必须是正整数。";
    return false;
  }
  if (!s || !s->line || (property != kSerialBaudRate && property != kSerialParity)) return true;
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!GetCommState(s->line->port, &dcb)) return true;
  dcb.BaudRate = BaudRateOf(TextValue(unit, kSerialBaudRate));
  const int32_t parity = IntValue(unit, kSerialParity);
  dcb.Parity = parity == 1 ? ODDPARITY : parity == 2 ? EVENPARITY : NOPARITY;
  dcb.fParity = dcb.Parity != NOPARITY;
  if (!SetCommState(s->line->port, &dcb)) {
    if (error) *error = "串行端口不接受这个设置。";
    return false;
  }
  return true;
}

bool Notify(LiveUnit& unit, UINT message, WPARAM, LPARAM, LRESULT* result) {
  SerialState* s = StateOf(unit);
  if (message != kMsgSerial || !s) return false;
  *result = 0;
  // One piece per report: the reader posts one report per piece.
  std::shared_ptr<SerialLine> line = s->line;
  if (!line) return true;
  std::string piece;
  bool failed;
  {
    std::lock_guard<std::mutex> guard(line->lock);
    failed = line->failed && line->queue.empty();
    if (!line->queue.empty()) {
      piece = std::move(line->queue.front());
      line->queue.pop_front();
      line->queued -= piece.size();
    }
  }
  if (failed) {
    ClosePort(*s);
    return true;
  }
  if (piece.empty()) return true;
  SetEvent(line->space);
  s->last = std::move(piece);
  FireUnitEvent(unit, kDataArrived, {});
  return true;
}

bool Method(LiveUnit& unit, int32_t command, const std::vector<Value>& args, Value* result, std::string* error) {
  SerialState* s = StateOf(unit);
  Value answer;
  switch (command) {
    case corelib::kMcOpenPort: answer = Value::Bool(s && OpenPort(unit, *s)); break;
    case corelib::kMcClosePort:
      if (s) ClosePort(*s);
      if (result) *result = Value();
      return true;
    case corelib::kMcSendData: answer = Value::Bool(s && Write(*s, BytesArg(args, 0))); break;
    case corelib::kMcGetData: answer = Value::Bytes(s ? s->last : std::string()); break;
    default: return NotThisUnitsCommand(error);
  }
  if (result) *result = std::move(answer);
  return true;
}

void Destroy(LiveUnit& unit) {
  SerialState* s = StateOf(unit);
  if (!s) return;
  ClosePort(*s);
  delete s;
  unit.extra = nullptr;
}

}  // namespace

const UnitClass kSerialPortClass = {corelib::kTypeSerialPort, Create, Apply, nullptr, Notify, Method, nullptr, Destroy};

}  // namespace lumo::units::win32
