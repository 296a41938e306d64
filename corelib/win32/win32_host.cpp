/*
 * Provides the runtime's host services on Win32: standard output, error output and input, message
 * boxes, an input box, a message pump for waiting code, the clipboard and sound playback. Texts
 * arrive and leave as GBK and are converted to wide text at each Win32 call, except on the
 * standard handles, which carry the GBK bytes as they are. Message boxes and the input box take
 * the active window as owner and the program name as the default title. Notices about damaged unit
 * data go through HostNotices, which the host creates at construction and hands to the window
 * system with the start-up show mode.
 */
#include "win32_host.h"

#include <windows.h>
#include <mmsystem.h>
// The host interface has a method of this name; the API is called by its explicit name.
#undef MessageBox

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/win32/code_page_text.h"
#include "platform/win32/dialog_template.h"
#include "win32_windows.h"
#include "win32/units/basic_window.h"

namespace lumo::rt {

namespace {

// Writes to one of the process's standard handles; nothing when it has none (a GUI program
// started without a console).
void WriteStd(DWORD which, std::string_view gbk) {
  HANDLE h = GetStdHandle(which);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  // The bytes are written unconverted.
  WriteFile(h, gbk.data(), DWORD(gbk.size()), &written, nullptr);
}

}  // namespace

void Win32Host::Output(std::string_view gbk) { WriteStd(STD_OUTPUT_HANDLE, gbk); }
void Win32Host::ErrorOutput(std::string_view gbk) { WriteStd(STD_ERROR_HANDLE, gbk); }

void Win32Host::ReportError(std::string_view gbk) {
  ErrorOutput(gbk);
  std::string text(gbk);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  ShowMessageBox(text, {}, MB_OK | MB_ICONERROR);
}

int32_t Win32Host::ShowMessageBox(std::string_view text, std::string_view title, uint32_t type) {
  return MessageBoxW(GetActiveWindow(), WideFromGbkText(text).c_str(),
                     WideFromGbkText(title.empty() ? programName_ : title).c_str(), UINT(type));
}

std::unique_ptr<WindowSystem> Win32Host::MakeWindowSystem(const ProgramModel& model, EventSink& events) {
  return MakeWin32WindowSystem(model, events, *notices_, show_);
}

// What the user should hear about damaged unit data: the standard error output and a warning
// box.
class HostNotices : public units::win32::UnitNotices {
 public:
  explicit HostNotices(Win32Host& host) : host_(host) {}
  void Notice(std::string_view gbk) override {
    // The error output gets a line break; the warning box does not.
    host_.ErrorOutput(std::string(gbk) + "\n");
    host_.ShowMessageBox(gbk, {}, MB_OK | MB_ICONWARNING);
  }

 private:
  Win32Host& host_;
};

Win32Host::Win32Host(std::string programName, int32_t show)
    : programName_(std::move(programName)), show_(show), notices_(std::make_unique<HostNotices>(*this)) {}

Win32Host::~Win32Host() = default;

int32_t Win32Host::MessageBox(std::string_view text, std::string_view title, int32_t buttons) {
  return ShowMessageBox(text, title, uint32_t(buttons));
}

bool Win32Host::ReadLine(std::string* line) {
  HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return false;
  line->clear();
  char c;
  DWORD read = 0;
  bool any = false;
  // Reads one byte at a time up to and including a line feed, which is not kept.
  while (ReadFile(h, &c, 1, &read, nullptr) && read == 1) {
    any = true;
    if (c == '\n') break;
    *line += c;
  }
  // A CR LF ending loses its CR too, so "ab\r\n" gives "ab".
  if (!line->empty() && line->back() == '\r') line->pop_back();
  // False only when the input ended before a single byte was read; an empty line still gives true.
  return any;
}

}  // namespace lumo::rt

namespace lumo::rt {

namespace {

// The input box's controls.
constexpr WORD kInputPrompt = 100;
constexpr WORD kInputEdit = 101;

struct InputBoxState {
  std::wstring title, prompt, text;
};

INT_PTR CALLBACK InputBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG stores the state; no message handled below arrives before it.
  auto* state = reinterpret_cast<InputBoxState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      state = reinterpret_cast<InputBoxState*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      SetWindowTextW(dialog, state->title.c_str());
      SetDlgItemTextW(dialog, kInputPrompt, state->prompt.c_str());
      SetDlgItemTextW(dialog, kInputEdit, state->text.c_str());
      SendDlgItemMessageW(dialog, kInputEdit, EM_SETSEL, 0, -1);
      SetFocus(GetDlgItem(dialog, kInputEdit));
      // Returning FALSE keeps the focus on the edit box with its text selected, instead of the
      // dialog's default focus.
      return FALSE;  // the focus is set
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        HWND edit = GetDlgItem(dialog, kInputEdit);
        std::wstring text(size_t(GetWindowTextLengthW(edit)) + 1, L'\0');
        // The buffer has room for the terminating zero; the string is cut to the characters read.
        text.resize(size_t(GetWindowTextW(edit, text.data(), int(text.size()))));
        state->text = text;
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      break;
  }
  return FALSE;
}


}  // namespace

bool Win32Host::InputBox(std::string_view prompt, std::string_view title, std::string_view initial,
                         std::string* text) {
  InputBoxState state{WideFromGbkText(title.empty() ? programName_ : title), WideFromGbkText(prompt),
                      WideFromGbkText(initial)};
  // The dialog is built in memory; its sizes are dialog units.
  DialogTemplate t(DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 240, 80, 4);
  // 0x0082, 0x0081 and 0x0080 are the predefined class atoms of a static, an edit box and a
  // button.
  t.Control(kInputPrompt, 0x0082, SS_LEFT, 7, 7, 226, 28, L"");
  t.Control(kInputEdit, 0x0081, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 38, 226, 14, L"");
  t.Control(IDOK, 0x0080, BS_DEFPUSHBUTTON | WS_TABSTOP, 126, 59, 50, 14, L"确定");
  t.Control(IDCANCEL, 0x0080, BS_PUSHBUTTON | WS_TABSTOP, 183, 59, 50, 14, L"取消");
  INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.get(), GetActiveWindow(),
                                           InputBoxProc, reinterpret_cast<LPARAM>(&state));
  // Cancel, closing the box and a failed dialog all give false and leave *text unchanged.
  if (result != IDOK) return false;
  *text = GbkTextFromWide(state.text);
  return true;
}

void Win32Host::DoEvents() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Posting the quit message again leaves it in the queue for the outer message loop, which
      // then ends as asked.
      PostQuitMessage(int(msg.wParam));  // left for the loop that owns it
      break;
    }
    // Menu shortcuts are handled before key messages are translated, and a handled one is not
    // dispatched.
    if (units::win32::TranslateMenuShortcut(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void Win32Host::Beep() { MessageBeep(MB_OK); }
int32_t Win32Host::ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int32_t Win32Host::ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

std::string Win32Host::ClipboardText() {
  if (!OpenClipboard(nullptr)) return {};
  std::string text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* w = static_cast<const wchar_t*>(GlobalLock(data))) {
      // The length is bounded by the block's size, so text without a terminating zero is not read
      // past the block.
      text = GbkTextFromWide(std::wstring_view(w, wcsnlen(w, GlobalSize(data) / sizeof(wchar_t))));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

bool Win32Host::SetClipboardText(std::string_view gbk) {
  std::wstring w = WideFromGbkText(gbk);
  // Room for the terminating zero that CF_UNICODETEXT needs.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (w.size() + 1) * sizeof(wchar_t));
  if (!block) return false;
  auto* p = static_cast<wchar_t*>(GlobalLock(block));
  std::copy(w.begin(), w.end(), p);
  p[w.size()] = L'\0';
  GlobalUnlock(block);
  if (!OpenClipboard(nullptr)) {
    GlobalFree(block);
    return false;
  }
  EmptyClipboard();
  const bool set = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
  CloseClipboard();
  // Once SetClipboardData succeeds the clipboard owns the block, so it is freed here only on
  // failure.
  if (!set) GlobalFree(block);
  return set;
}

bool Win32Host::ClipboardHasText() { return IsClipboardFormatAvailable(CF_UNICODETEXT) != 0; }

void Win32Host::ClearClipboard() {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  CloseClipboard();
}

bool Win32Host::PlayMusic(std::string_view data, bool isFile, bool loop) {
  const DWORD flags = SND_ASYNC | SND_NODEFAULT | (loop ? SND_LOOP : 0);
  // Any earlier sound stops first, so playing_ is not replaced while PlaySound still reads it.
  StopMusic();
  if (isFile) return PlaySoundW(WideFromGbkText(data).c_str(), nullptr, flags | SND_FILENAME) != 0;
  // Data in memory must begin as a RIFF WAVE file: "RIFF" at offset 0 and "WAVE" at offset 8.
  if (data.size() < 12 || data.substr(0, 4) != "RIFF" || data.substr(8, 4) != "WAVE") return false;
  playing_.assign(data);  // PlaySound reads the bytes while it plays
  // With SND_ASYNC the call returns at once and the sound plays from playing_, which must stay
  // unchanged until the next stop.
  return PlaySoundW(reinterpret_cast<LPCWSTR>(playing_.data()), nullptr, flags | SND_MEMORY) != 0;
}

void Win32Host::StopMusic() {
  // The sound is stopped before its buffer is cleared.
  PlaySoundW(nullptr, nullptr, 0);
  playing_.clear();
}

}  // namespace lumo::rt
