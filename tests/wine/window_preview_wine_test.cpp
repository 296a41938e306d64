// The core library's CreateWin, loaded from the real DLL as the environment loads it: a window of
// a program shown running, owned by the given window, one at a time; Esc typed into one of its
// units closes it and the environment hears 1000 and then 1001, after which nothing of the
// preview is left. A window the program does not have is refused without a call.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "designer/window_edits.h"
#include "editor/undo_recorder.h"
#include "libraries/library_records.h"
#include "libraries/preview_calls.h"
#include "model/program_model.h"
#include "model/window_def.h"
#include "records/core_library.h"
#include "test_directory.h"

namespace lumo {
namespace {

std::vector<int32_t> g_codes;
HWND g_windowAtEnable = nullptr;  // whether the window still existed when 1000 came
HWND g_preview = nullptr;

LibArg LUMO_STDCALL RecordingCallback(int32_t code, LibArg, LibArg) {
  g_codes.push_back(code);
  if (code == kCallbackEnableMainFrame) g_windowAtEnable = IsWindow(g_preview) ? g_preview : nullptr;
  return 0;
}

void Pump(DWORD ms) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    Sleep(10);
  }
}

BOOL CALLBACK CollectVisible(HWND w, LPARAM p) {
  if (IsWindowVisible(w)) reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
  return TRUE;
}
std::vector<HWND> VisibleTopWindows() {
  std::vector<HWND> found;
  EnumThreadWindows(GetCurrentThreadId(), &CollectVisible, reinterpret_cast<LPARAM>(&found));
  return found;
}

TEST(WineWindowPreview, ShowsTheWindowRunningAndEscEndsItWithBothCallbacks) {
  HMODULE dll = LoadLibraryW(test::TestLibPath(L"tamrin.lmx").c_str());
  ASSERT_NE(dll, nullptr);
  auto getLibInf = reinterpret_cast<GetLibInfFn>(reinterpret_cast<void*>(GetProcAddress(dll, "GetLibInf")));
  auto createWin = reinterpret_cast<CreateWinFn>(reinterpret_cast<void*>(GetProcAddress(dll, "CreateWin")));
  ASSERT_NE(getLibInf, nullptr);
  ASSERT_NE(createWin, nullptr);
  getLibInf()->notify(kNotifyEnvironmentCallback, reinterpret_cast<LibArg>(&RecordingCallback), 0);

  ProgramModel model;
  model.libraries.push_back("tamrin");
  model.libraryStates.emplace_back();
  model.libraryStates[0].info = corelib::Library();
  model.libraryStates[0].dataTypeCount = corelib::kTypeCount;
  const ItemId window = model.windows().Add(std::make_unique<WindowDef>(&model, 300, 200));
  model.windows().Find(window)->name = "预览窗口";
  UndoRecorder untracked;
  NewUnitSpec button;
  button.type = LibraryTypeCode(0, corelib::kTypeButton);
  button.left = 20, button.top = 20, button.width = 90, button.height = 30;
  ASSERT_TRUE(WindowEdits(model, untracked).AddUnit(window, button).valid());

  HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  // A window the program does not have: refused, no callback.
  g_codes.clear();
  EXPECT_EQ(createWin(&model, 0x52FFFFFF, owner), 0);
  EXPECT_EQ(createWin(nullptr, window.value, owner), 0);

  ASSERT_EQ(createWin(&model, window.value, owner), 1);
  Pump(200);
  std::vector<HWND> shown = VisibleTopWindows();
  std::erase(shown, owner);
  ASSERT_EQ(shown.size(), 1u);
  g_preview = shown[0];
  EXPECT_EQ(GetWindow(g_preview, GW_OWNER), owner);
  HWND unit = FindWindowExW(g_preview, nullptr, L"Button", nullptr);
  ASSERT_NE(unit, nullptr);
  // One preview at a time.
  EXPECT_EQ(createWin(&model, window.value, owner), 0);
  EXPECT_TRUE(g_codes.empty());

  // Esc reaching a unit of the preview closes the whole window.
  PostMessageW(unit, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  Pump(300);
  EXPECT_FALSE(IsWindow(g_preview));
  EXPECT_EQ(g_codes, (std::vector<int32_t>{kCallbackEnableMainFrame, kCallbackEndPreview}));
  EXPECT_EQ(g_windowAtEnable, g_preview);  // 1000 came while the window was still there

  // The next preview can open again, and closing it any other way ends it the same.
  g_codes.clear();
  ASSERT_EQ(createWin(&model, window.value, owner), 1);
  shown = VisibleTopWindows();
  std::erase(shown, owner);
  ASSERT_EQ(shown.size(), 1u);
  SendMessageW(shown[0], WM_CLOSE, 0, 0);
  Pump(200);
  EXPECT_EQ(g_codes, (std::vector<int32_t>{kCallbackEnableMainFrame, kCallbackEndPreview}));

  DestroyWindow(owner);
  getLibInf()->notify(kNotifyEnvironmentCallback, 0, 0);
  FreeLibrary(dll);
}

}  // namespace
}  // namespace lumo
