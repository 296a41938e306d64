// The application object as lumo.exe runs it, on real windows under the display: start-up with
// the real registry (a test branch of HKCU) and the real support libraries (the test libraries
// beside the real core library), the frame placed from the stored settings, the reset of the
// recent files, the refusal to start without the core library, the automatic-backup tick, and
// the library settings dialog changing the excluded list for this and the next run.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <functional>
#include <string>

#include "libraries/library_walk.h"
#include "platform/files.h"
#include "platform/win32/registry_settings_store.h"
#include "shell/config_store.h"
#include "shell/startup_rules.h"
#include "shell/win32/library_settings_ids.h"
#include "shell/win32/lumo_app.h"
#include "shell/win32/wide_text.h"
#include "ui_support.h"

namespace lumo {
namespace {

using uitest::PumpMessages;

constexpr const char* kTestRoot = "Software\\Tervala\\LumoUiTest";

std::string TestLibDirectory(const char* which) {
  return ExecutableDirectory() + "testlib\\" + which + "\\";
}

using uitest::FindThreadDialog;
using uitest::WindowText;

// Runs `action` on the dialog titled `title` once it is open inside a modal loop that the
// test's own call is running (a thread timer fires inside every modal loop of the thread).
class WhenDialogOpens {
 public:
  WhenDialogOpens(std::wstring title, std::function<void(HWND)> action)
      : title_(std::move(title)), action_(std::move(action)) {
    active_ = this;
    timer_ = SetTimer(nullptr, 0, 100, &WhenDialogOpens::OnTimer);
  }
  ~WhenDialogOpens() {
    KillTimer(nullptr, timer_);
    active_ = nullptr;
  }
  bool ran() const { return ran_; }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    WhenDialogOpens* self = active_;
    if (!self || self->ran_) return;
    HWND dialog = FindThreadDialog(self->title_);
    if (!dialog) return;
    self->ran_ = true;
    self->action_(dialog);
  }
  static inline WhenDialogOpens* active_ = nullptr;
  std::wstring title_;
  std::function<void(HWND)> action_;
  UINT_PTR timer_ = 0;
  bool ran_ = false;
};

void SaveScreenshot(const wchar_t* name) {
  uitest::ScreenImage shot;
  ASSERT_TRUE(uitest::CaptureScreen(&shot));
  const std::wstring dir = uitest::ScreenshotDirectory();
  ASSERT_FALSE(dir.empty());
  ASSERT_TRUE(uitest::SaveBmp(shot, dir + L"\\" + name));
}

bool Installed(CLumoApp& app, const char* libraryName) {
  for (const InstalledLibrary& lib : app.libraries()->installed()) {
    if (std::string(SafeText(lib.info->name)) == libraryName) return true;
  }
  return false;
}

class LumoAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::DrainMessages();
    ASSERT_EQ(FindWindowW(CMainFrame::kClassName, nullptr), nullptr);
    RegDeleteTreeW(HKEY_CURRENT_USER, WideFromGbk(kTestRoot).c_str());
  }
  void TearDown() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, WideFromGbk(kTestRoot).c_str());
    uitest::DrainMessages();
  }

  static LumoAppOptions Options(const char* libs = "lib") {
    LumoAppOptions o;
    o.registryRoot = kTestRoot;
    o.libDirectory = TestLibDirectory(libs);
    o.useArguments = true;
    return o;
  }

  // Closes the frame as the user does and runs exit.
  static void Close(CLumoApp& app) {
    SendMessageW(app.frame().hwnd(), WM_CLOSE, 0, 0);
    PumpMessages(200);
    EXPECT_FALSE(IsWindow(app.frame().hwnd()));
    app.Exit(false);
    uitest::DrainMessages();
  }

  RegistrySettingsStore store_{kTestRoot};
};

TEST_F(LumoAppTest, FrameAppearsAtAValidStoredPlacementAndMaximisedOtherwise) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  struct Case {
    std::string stored;
    bool maximised;
  } cases[] = {
      {"0\r40\r30\r840\r630", false},
      // top below three quarters of the screen height: ignored
      {"0\r40\r" + std::to_string(h - h / 4 + 1) + "\r840\r" + std::to_string(h), true},
  };
  for (const Case& c : cases) {
    SystemConfig config;
    config.SetWindowPlacementText(c.stored);
    ASSERT_TRUE(SaveSystemConfig(store_, config, RememberedLists{}, 99));

    CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
    ASSERT_TRUE(app.Start());
    PumpMessages(300);
    HWND frame = app.frame().hwnd();
    ASSERT_TRUE(IsWindowVisible(frame));
    EXPECT_EQ(bool(IsZoomed(frame)), c.maximised) << c.stored;
    RECT rc{};
    GetWindowRect(frame, &rc);
    if (c.maximised) {
      RECT work{};
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
      EXPECT_LE(rc.left, work.left);
      EXPECT_GE(rc.right, work.right);
      EXPECT_LE(rc.right - rc.left, w + 16);
    } else {
      EXPECT_EQ(rc.left, 40);
      EXPECT_EQ(rc.top, 30);
      EXPECT_EQ(rc.right, 840);
      EXPECT_EQ(rc.bottom, 630);
      SaveScreenshot(L"lumo_app_placed_frame.bmp");
    }
    Close(app);
    // Exit keeps the frame's last placement for the next start.
    SystemConfig saved;
    RememberedLists lists;
    ASSERT_TRUE(LoadSystemConfig(store_, saved, lists));
    WindowPlacementValues v;
    ASSERT_TRUE(ParseWindowPlacement(saved.WindowPlacementText(), v));
    EXPECT_EQ(v.maximised, c.maximised);
    if (!c.maximised) {
      EXPECT_EQ(saved.WindowPlacementText(), c.stored);
    }
  }
}

TEST_F(LumoAppTest, StartWritesInstallPathAndShellTypeAndExitWritesTheGeneration) {
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  ASSERT_TRUE(app.Start());
  std::string path;
  ASSERT_TRUE(store_.ReadText("Install", "Path", path));
  EXPECT_EQ(path, ExecutableDirectory() + "lib\\");
  EXPECT_NE(app.clipboardFormat(), 0u);
  EXPECT_EQ(app.clipboardFormat(), RegisterClipboardFormatW(L"LumoClipFormat"));
  EXPECT_TRUE(app.startup().firstInstance());
  EXPECT_FALSE(app.startup().debugChannelName().empty());

  wchar_t icon[MAX_PATH * 2] = {};
  LONG size = sizeof icon;
  ASSERT_EQ(RegQueryValueW(HKEY_CURRENT_USER, L"Software\\Classes\\Lumo.Document\\DefaultIcon",
                           icon, &size),
            ERROR_SUCCESS);
  wchar_t exe[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  EXPECT_EQ(std::wstring(icon), std::wstring(exe) + L",-127");

  int32_t value = 0;
  EXPECT_FALSE(store_.ReadInt("LumoInf", "Ver", value));  // written at exit only
  Close(app);
  ASSERT_TRUE(store_.ReadInt("LumoInf", "Ver", value));
  EXPECT_EQ(value, 0x50002);
  ASSERT_TRUE(store_.ReadInt("LumoInf", "Type", value));
  EXPECT_EQ(value, 1);
  ASSERT_TRUE(store_.ReadInt("LumoInf", "Language", value));
  EXPECT_EQ(value, 1);
}

// The environment's icon is icon resource 127: lumo.exe carries it (the shell shows it for the
// executable and, through "lumo.exe,-127", for program files), and the frame and its child
// frames show it instead of the system's default application icon.
TEST_F(LumoAppTest, TheIconIsResource127OfLumoExeAndShowsOnTheFrameAndItsChildren) {
  for (const std::string& exe : {ExecutableDirectory() + "lumo.exe", ExecutablePath()}) {
    HICON large = nullptr, small = nullptr;
    EXPECT_GT(ExtractIconExW(WideFromGbk(exe).c_str(), -127, &large, &small, 1), 0u) << exe;
    EXPECT_NE(large, nullptr);
    EXPECT_NE(small, nullptr);
    if (large) DestroyIcon(large);
    if (small) DestroyIcon(small);
  }

  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  ASSERT_TRUE(app.Start());
  PumpMessages(300);
  app.frame().splash().Close();
  CChildFrame* child = app.frame().OpenView(nullptr, "程序集1");
  ASSERT_NE(child, nullptr);
  ShowWindow(child->hwnd(), SW_SHOWNORMAL);
  PumpMessages(200);
  const HICON systemDefault = LoadIconW(nullptr, IDI_APPLICATION);
  for (HWND window : {app.frame().hwnd(), child->hwnd()}) {
    const HICON icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON));
    const HICON smallIcon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM));
    EXPECT_NE(icon, nullptr);
    EXPECT_NE(icon, systemDefault);
    EXPECT_NE(smallIcon, nullptr);
    EXPECT_NE(smallIcon, systemDefault);
  }
  SaveScreenshot(L"lumo_app_icon.bmp");
  Close(app);
}

TEST_F(LumoAppTest, AnotherGenerationsSettingsEmptyTheRecentFiles) {
  for (int32_t version : {0x50002, 0x40001}) {
    store_.WriteInt("LumoInf", "Ver", version);
    store_.WriteText("Recent File List", "File1", "C:\\程序\\甲.lumo");
    CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
    ASSERT_TRUE(app.Start());
    const bool reset = version != 0x50002;
    EXPECT_EQ(app.startup().resetRequested(), reset);
    std::string file;
    EXPECT_EQ(store_.ReadText("Recent File List", "File1", file), !reset) << std::hex << version;
    EXPECT_EQ(app.startup().recentFiles().size(), reset ? 0u : 1u);
    Close(app);
  }
}

TEST_F(LumoAppTest, RefusesToStartWithoutTheCoreLibrary) {
  store_.WriteInt("LumoInf", "Ver", 0x50002);
  std::wstring message;
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options("program"));
  bool started = true;
  {
    WhenDialogOpens box(WideFromGbk(kAppTitle), [&](HWND dialog) {
      message = WindowText(GetDlgItem(dialog, 0xFFFF));  // the message box's text
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    started = app.Start();
    EXPECT_TRUE(box.ran());
  }
  EXPECT_FALSE(started);
  EXPECT_EQ(message, WideFromGbk("不能载入系统核心支持库!"));
  EXPECT_EQ(FindWindowW(CMainFrame::kClassName, nullptr), nullptr);
  EXPECT_EQ(app.libraries(), nullptr);
  // A start that failed writes nothing back: no settings record appears.
  std::vector<uint8_t> record;
  EXPECT_FALSE(store_.ReadBinary("LumoInf", "SaveLumo", record));
}

TEST_F(LumoAppTest, AutomaticBackupTickPostsTheSaveCommandWhenDue) {
  bool preview = true;
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  app.previewOpen = [&] { return preview; };
  ASSERT_TRUE(app.Start());
  ASSERT_TRUE(app.startup().firstInstance());
  app.config().autoSaveInterval = 1;
  HWND frame = app.frame().hwnd();
  auto postedSave = [&] {
    MSG msg{};
    bool found = false;
    while (PeekMessageW(&msg, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
      found = found || LOWORD(msg.wParam) == kAutoSaveCommand;
    }
    return found;
  };
  SendMessageW(frame, WM_TIMER, kAutoSaveTimerId, 0);
  EXPECT_FALSE(postedSave());  // a preview is open
  preview = false;
  SendMessageW(frame, WM_TIMER, kAutoSaveTimerId, 0);
  EXPECT_TRUE(postedSave());
  Close(app);
}

TEST_F(LumoAppTest, LibrarySettingsDialogExcludesAnUncheckedLibraryForGood) {
  const std::wstring title = WideFromGbk("支持库设置");
  const std::wstring good = WideFromGbk("好测试库");
  // Finds the list entry of the good library and gives it the check state `checked`, then
  // presses `button`.
  auto setAndPress = [&](bool checked, int button, std::wstring* description) {
    return [=](HWND dialog) {
      HWND list = GetDlgItem(dialog, IDC_LIBRARY_LIST);
      const int count = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        LVITEMW item{};
        item.iSubItem = 0;
        item.pszText = text;
        item.cchTextMax = 256;
        SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
        if (text != good) continue;
        ListView_SetItemState(list, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_SetCheckState(list, i, checked);
        PumpMessages(100);
        if (description) {
          *description = WindowText(GetDlgItem(dialog, IDC_LIBRARY_DESCRIPTION));
          SaveScreenshot(L"library_settings_dialog.bmp");
        }
      }
      PostMessageW(dialog, WM_COMMAND, WPARAM(button), 0);
    };
  };

  std::wstring description;
  {
    CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
    int scans = 0;
    app.librariesChanged = [&] { ++scans; };
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(Installed(app, "好测试库"));
    ASSERT_TRUE(Installed(app, "小库"));
    EXPECT_EQ(scans, 1);
    // Every test library offers one tool item.
    const size_t tools = app.libraryTools().size();
    ASSERT_GE(tools, 2u);
    EXPECT_EQ(app.libraryTools()[1].label, "&2.测试工具");

    {  // Cancel changes nothing.
      WhenDialogOpens dialog(title, setAndPress(false, IDCANCEL, nullptr));
      EXPECT_FALSE(app.RunLibrarySettings());
      EXPECT_TRUE(dialog.ran());
    }
    EXPECT_TRUE(Installed(app, "好测试库"));
    EXPECT_TRUE(app.lists().excludedLibraries.empty());

    {
      WhenDialogOpens dialog(title, setAndPress(false, IDOK, &description));
      EXPECT_TRUE(app.RunLibrarySettings());
      EXPECT_TRUE(dialog.ran());
    }
    EXPECT_FALSE(Installed(app, "好测试库"));
    EXPECT_TRUE(Installed(app, "小库"));
    EXPECT_EQ(app.lists().excludedLibraries, std::vector<std::string>{"good"});
    EXPECT_EQ(scans, 2);
    EXPECT_EQ(app.libraryTools().size(), tools - 1);
    Close(app);
  }
  // The selected library's description is the one the manager builds for its file.
  const std::string libs = TestLibDirectory("lib");
  EXPECT_NE(description.find(WideFromGbk("版本号：")), std::wstring::npos);
  EXPECT_NE(description.find(WideFromGbk("相关文件：\r\n" + libs + "good.lmx")),
            std::wstring::npos);

  // The next run leaves it out too, and the dialog shows it unchecked.
  CLumoApp next(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  ASSERT_TRUE(next.Start());
  EXPECT_FALSE(Installed(next, "好测试库"));
  bool listedUnchecked = false;
  for (const LibraryFileEntry& e : next.libraries()->ExamineLibraryDirectory()) {
    if (e.baseName == "good") listedUnchecked = !e.checked;
  }
  EXPECT_TRUE(listedUnchecked);
  Close(next);
}

}  // namespace
}  // namespace lumo
