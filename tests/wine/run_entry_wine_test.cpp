// The run entry of the real core library, driven the way a built program's loader drives it:
// a small executable (run_entry_host.exe) loads tamrin.lmr from its own directory and calls
// GetLibSock(1000)'s entry with the program data these tests place in its resource 200. Each
// case runs as its own process; what it prints, its exit code and the windows it shows (error
// boxes, the start window) are checked from outside.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "libraries/model_library_lookup.h"
#include "platform/text_codec.h"
#include "platform/win32/code_page_text.h"
#include "programfile/model_payloads.h"
#include "programfile/program_file.h"
#include "programfile/program_import.h"
#include "programfile/program_payload.h"
#include "records/core_library.h"
#include "child_process.h"
#include "program_image.h"
#include "test_directory.h"

namespace lumo {
namespace {

std::wstring ExeDirectory() { return test::TestExeDirectory(); }

using test::ProgramImage;

using Finished = test::ChildResult;

class RunEntryTest : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    dir_ = std::wstring(temp) + L"lumo_run_entry_" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(dir_.c_str(), nullptr);
    ASSERT_TRUE(CopyFileW((ExeDirectory() + L"lib\\tamrin.lmr").c_str(),
                          (dir_ + L"tamrin.lmr").c_str(), FALSE));
  }
  void TearDown() override {
    // Only the files this fixture made, by name.
    for (const std::wstring& f : made_) DeleteFileW(f.c_str());
    DeleteFileW((dir_ + L"tamrin.lmr").c_str());
    RemoveDirectoryW(dir_.c_str());
  }

  // A copy of the host executable named `name` carrying `payload` as resource 200.
  std::wstring MakeProgram(const wchar_t* name, const std::vector<uint8_t>& payload) {
    std::wstring exe = dir_ + name;
    made_.push_back(exe);
    EXPECT_TRUE(CopyFileW((ExeDirectory() + L"testlib\\runhost\\run_entry_host.exe").c_str(),
                          exe.c_str(), FALSE));
    HANDLE update = BeginUpdateResourceW(exe.c_str(), FALSE);
    EXPECT_NE(update, nullptr);
    EXPECT_TRUE(UpdateResourceW(update, MAKEINTRESOURCEW(10), MAKEINTRESOURCEW(200),
                                MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                const_cast<uint8_t*>(payload.data()), DWORD(payload.size())));
    EXPECT_TRUE(EndUpdateResourceW(update, FALSE));
    return exe;
  }

  // Runs the program with these arguments; message boxes are read and answered with OK, and
  // `onWindow` is called once with the program's start window when it shows one.
  Finished Run(const std::wstring& exe, const std::wstring& args,
               const std::function<void(HWND)>& onWindow = nullptr) {
    test::ChildOptions options;
    options.directory = dir_;
    options.windowClass = L"LumoWindow";
    bool windowSeen = false;
    options.onWindow = [&](HWND window) {
      windowSeen = true;
      if (onWindow) onWindow(window);
    };
    Finished result = test::RunChild(exe, args, options);
    EXPECT_TRUE(result.ended) << "the program did not end";
    if (onWindow) {
      EXPECT_TRUE(windowSeen) << "no start window";
    }
    return result;
  }

  std::wstring dir_;
  std::vector<std::wstring> made_;
};


TEST_F(RunEntryTest, RunsTheProgramInResource200InstalledOrStandalone) {
  const std::vector<uint8_t> image = ProgramImage(test::kCountingProgram);
  // A standalone payload carries stored files before the program; the run entry skips them
  // (the loader has unpacked them already).
  std::vector<FileToStore> files = {{"@other.lmr", {1, 2, 3, 4, 5, 6, 7, 8, 9}}};
  struct Case {
    const wchar_t* name;
    std::vector<uint8_t> payload;
  } cases[] = {
      {L"installed.exe", BuildProgramPayload(image, 1, nullptr)},
      {L"standalone.exe", BuildProgramPayload(image, 1, &files)},
  };
  for (const Case& c : cases) {
    Finished run = Run(MakeProgram(c.name, c.payload), L"");
    EXPECT_EQ(run.exitCode, 42u) << c.name;
    EXPECT_EQ(run.output, "和是55\r\n") << c.name;
    EXPECT_TRUE(run.boxes.empty()) << c.name;
  }
}

TEST_F(RunEntryTest, TheCommandLineAfterTheProgramsNameReachesTheProgram) {
  const std::vector<uint8_t> image = ProgramImage(test::kArgumentsProgram);
  Finished run = Run(MakeProgram(L"args.exe", BuildProgramPayload(image, 1, nullptr)),
                     L"a \"b c\" \u7532");
  EXPECT_EQ(run.exitCode, 43u);
  EXPECT_EQ(run.output, "[a][b c][甲]");
}

// What a built program reaches outside itself goes to the real system: a DLL command, the
// clipboard, the screen, and the input box (answered with OK, keeping its initial text).
TEST_F(RunEntryTest, ProgramsReachTheSystemThroughTheWindowsHost) {
  const std::vector<uint8_t> image = ProgramImage(
      "程序集：程序集1\r\n\r\n"
      "子程序：_启动子程序     返回值类型：整数型\r\n"
      "局部容器：t       数据类型：文本型\r\n"
      "置剪辑板文本(“剪辑板里的字”)\r\n"
      "标准输出(, 取剪辑板文本(), “|”, 剪辑板中可有文本(), “|”, 取屏幕宽度() ＞ 0, “|”)\r\n"
      "标准输出(, 输入框(“请输入名字”, “问”, “初始”, t, ), “|”, t, “|”)\r\n"
      "返回(文本长度(“甲乙丙”))\r\n"
      "\r\n"
      "Dll命令：文本长度  返回值类型：整数型  Dll库文件名：kernel32.dll  在Dll库中的命令名：lstrlenA\r\n"
      "参数：文本  数据类型：文本型\r\n");
  Finished run = Run(MakeProgram(L"system.exe", BuildProgramPayload(image, 1, nullptr)), L"");
  EXPECT_EQ(run.exitCode, 6u);
  EXPECT_EQ(run.output, "剪辑板里的字|真|真|真|初始|");
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(GbkTextFromWide(run.boxes[0]), "请输入名字");
}

TEST_F(RunEntryTest, FailuresEndWithAMessageBoxAndExitCodeOne) {
  const std::vector<uint8_t> failing = ProgramImage(
      "程序集：程序集1\r\n\r\n"
      "子程序：_启动子程序     返回值类型：整数型\r\n"
      "局部容器：t       数据类型：整数型  数组：3\r\n"
      "局部容器：i       数据类型：整数型\r\n"
      "i ＝ 4\r\n"
      "t[i] ＝ 1\r\n");
  std::vector<uint8_t> damaged = BuildProgramPayload(ProgramImage(test::kCountingProgram), 1, nullptr);
  damaged[0] = 7;
  std::vector<uint8_t> cut = BuildProgramPayload(ProgramImage(test::kCountingProgram), 1, nullptr);
  cut.resize(cut.size() / 2);
  struct Case {
    const wchar_t* name;
    std::vector<uint8_t> payload;
    const char* message;  // the start of the box's text
  } cases[] = {
      {L"index.exe", BuildProgramPayload(failing, 1, nullptr),
       "运行时错误：数组下标超出范围：下标为 4，有效范围为 1 到 3。"},
      {L"mode.exe", damaged, "程序不能运行：程序数据的类型无法识别。"},
      {L"cut.exe", cut, "程序数据无法读入。"},
  };
  for (const Case& c : cases) {
    Finished run = Run(MakeProgram(c.name, c.payload), L"");
    EXPECT_EQ(run.exitCode, 1u) << c.name;
    ASSERT_EQ(run.boxes.size(), 1u) << c.name;
    std::string box = GbkTextFromWide(run.boxes[0]);
    EXPECT_EQ(box.substr(0, std::strlen(c.message)), c.message) << GbkToUtf8(box);
    // The same description on the standard error output.
    EXPECT_NE(run.output.find(c.message), std::string::npos) << GbkToUtf8(run.output);
  }
}

TEST_F(RunEntryTest, AStartWindowOpensWhereItsRecordSaysAndTheProgramEndsWhenItCloses) {
  const std::vector<uint8_t> image = ProgramImage(
      "窗口：_启动窗口   左边：60    顶边：70    宽度：320   高度：240\r\n");
  RECT rect{};
  std::wstring title;
  Finished run = Run(MakeProgram(L"window.exe", BuildProgramPayload(image, 1, nullptr)), L"",
                     [&](HWND window) {
                       GetWindowRect(window, &rect);
                       wchar_t buf[256] = {};
                       GetWindowTextW(window, buf, 256);
                       title = buf;
                       PostMessageW(window, WM_CLOSE, 0, 0);
                     });
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(run.boxes.empty());
  EXPECT_EQ(rect.left, 60);
  EXPECT_EQ(rect.top, 70);
  EXPECT_EQ(rect.right - rect.left, 320);
  EXPECT_EQ(rect.bottom - rect.top, 240);
  // The title comes from the window's property data; this window has none, so it is titled
  // with its name, which this program image (written as a source file) still holds.
  EXPECT_EQ(GbkTextFromWide(title), "_启动窗口");
}

}  // namespace
}  // namespace lumo
