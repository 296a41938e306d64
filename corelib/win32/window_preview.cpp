#include "window_preview.h"

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "libraries/library_records.h"
#include "platform/win32/code_page_text.h"
#include "records/core_library.h"
#include "win32/units/unit_framework.h"
#include "win32_windows.h"

namespace lumo::rt {

namespace {

using units::win32::SlotOf;
using units::win32::UnitNotices;
using units::win32::UnitSlot;

constexpr UINT_PTR kPreviewSubclassId = 0x4C50;  // "LP"
constexpr UINT kFinishMessage = WM_APP + 0x50;

// A preview runs none of the program's code: every event goes unhandled, so each unit does
// what it does without a handler (the window closes when asked).
class SilentEvents : public EventSink {
 public:
  bool FireEvent(uint32_t, int32_t, const std::vector<int32_t>&, int32_t*) override { return false; }
  bool Ended() const override { return false; }
};

// Damaged unit data: the defaults are shown, and the user hears why.
class PreviewNotices : public UnitNotices {
 public:
  explicit PreviewNotices(HWND owner) : owner_(owner) {}
  void Notice(std::string_view gbk) override {
    MessageBoxW(owner_, WideFromGbkText(gbk).c_str(), WideFromGbkText(corelib::Library()->name).c_str(),
                MB_OK | MB_ICONWARNING);
  }

 private:
  HWND owner_;
};

struct Preview {
  explicit Preview(HWND owner) : notices(owner) {}
  SilentEvents events;
  PreviewNotices notices;
  std::unique_ptr<WindowSystem> system;
  HWND window = nullptr;
  HHOOK hook = nullptr;
  HWND finisher = nullptr;  // message-only: ends the preview after the window is gone
  bool ownerEnabled = false;  // code 1000 was reported
};

Preview* g_preview = nullptr;

void Report(int32_t code) {
  if (EnvironmentCallbackFn callback = corelib::EnvironmentCallback()) callback(code, 0, 0);
}

void ReportOwnerEnabled() {
  if (!g_preview || g_preview->ownerEnabled) return;
  g_preview->ownerEnabled = true;
  Report(kCallbackEnableMainFrame);
}

// The window system and the hook go after the window's last message has returned: the preview
// window posts this message to a message-only window of the preview as it is destroyed.
void FinishPreview() {
  std::unique_ptr<Preview> done(g_preview);
  g_preview = nullptr;
  if (!done) return;
  if (done->hook) UnhookWindowsHookEx(done->hook);
  if (done->finisher) DestroyWindow(done->finisher);
  done.reset();
  Report(kCallbackEndPreview);
}

LRESULT CALLBACK FinisherProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kFinishMessage) {
    FinishPreview();
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND MakeFinisher() {
  static const wchar_t* const kClass = L"LumoPreviewFinisher";
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &FinisherProc;
  wc.hInstance = units::win32::CodeModule();
  wc.lpszClassName = kClass;
  RegisterClassExW(&wc);  // fails harmlessly when the class exists
  return CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

LRESULT CALLBACK PreviewSubclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
  switch (msg) {
    case WM_CLOSE:
    case WM_DESTROY:
      ReportOwnerEnabled();
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, &PreviewSubclass, id);
      if (g_preview) g_preview->window = nullptr;
      if (g_preview && g_preview->finisher) PostMessageW(g_preview->finisher, kFinishMessage, 0, 0);
      break;
  }
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

// Esc pressed anywhere in the preview closes it (the window's own Esc rule does not apply).
LRESULT CALLBACK EscapeHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && wParam == PM_REMOVE && lParam && g_preview && g_preview->window) {
    MSG& m = *reinterpret_cast<MSG*>(lParam);
    HWND w = g_preview->window;
    if ((m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && m.wParam == VK_ESCAPE &&
        (m.hwnd == w || IsChild(w, m.hwnd))) {
      m.message = WM_NULL;
      PostMessageW(w, WM_CLOSE, 0, 0);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

struct Search {
  uint32_t window;
  HWND found;
};

BOOL CALLBACK FindRunningWindow(HWND w, LPARAM p) {
  auto& search = *reinterpret_cast<Search*>(p);
  const UnitSlot* slot = SlotOf(w);
  if (slot && !slot->unit.designMode && slot->unit.windowId == search.window && slot->unit.cls &&
      slot->unit.cls->typeIndex == corelib::kTypeWindow) {
    search.found = w;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

bool ShowWindowPreview(const ProgramModel& model, uint32_t window, HWND owner) {
  if (g_preview) return false;
  auto preview = std::make_unique<Preview>(owner);
  preview->system = MakeWin32WindowSystem(model, preview->events, preview->notices, SW_SHOWNORMAL);
  std::string error;
  if (!preview->system->LoadWindow(window, 0, false, &error)) return false;
  Search search{window, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), &FindRunningWindow, reinterpret_cast<LPARAM>(&search));
  if (!search.found) return false;  // the window system closes what it made
  HWND w = search.found;
  preview->window = w;
  if (owner) SetWindowLongPtrW(w, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  preview->finisher = MakeFinisher();
  if (!preview->finisher) return false;  // the window system closes what it made
  if (!SetWindowSubclass(w, &PreviewSubclass, kPreviewSubclassId, 0)) {
    DestroyWindow(preview->finisher);
    return false;
  }
  preview->hook = SetWindowsHookExW(WH_GETMESSAGE, &EscapeHook, nullptr, GetCurrentThreadId());
  g_preview = preview.release();
  // A window whose 可视 is off is shown all the same: the preview is there to see it.
  if (!IsWindowVisible(w)) ShowWindow(w, SW_SHOWNORMAL);
  SetForegroundWindow(w);
  return true;
}

HWND PreviewWindow() { return g_preview ? g_preview->window : nullptr; }

}  // namespace lumo::rt
