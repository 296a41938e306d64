// Built executables under Wine, end to end: programs imported from text, built by the real
// builder (hx1.lmx packing what a standalone program stores), started as processes of their
// own, with the loader stub finding or unpacking the real core library. Every run has a
// temporary directory of its own, so what a standalone program unpacks can be checked.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "builder/executable_builder.h"
#include "builder/executable_image.h"
#include "child_process.h"
#include "install_key.h"
#include "program_image.h"
#include "image/compressed_image.h"
#include "libraries/library_manager.h"
#include "native/runtime/run_support.h"
#include "platform/files.h"
#include "platform/module_loader.h"
#include "platform/text_codec.h"
#include "platform/win32/code_page_text.h"
#include "programfile/model_payloads.h"
#include "programfile/new_program.h"
#include "programfile/program_payload.h"
#include "runtime/rt_check.h"
#include "template/stub_template.h"
#include "test_directory.h"

namespace lumo {
namespace {

const char kInitError[] = "Lumo语言运行时系统初始化错误！";

std::string Gbk(const std::wstring& w) { return GbkTextFromWide(w); }
std::wstring Wide(const std::string& gbk) { return WideFromGbkText(gbk); }

class CollectingBuildHost : public BuildHost {
 public:
  std::string text;
  void OutputLine(const std::string& gbk) override {
    if (gbk.empty())
      text.clear();  // the tab is cleared
    else
      text += gbk + "\n";
  }
  bool ChooseDlls(const std::vector<std::string>&, std::vector<bool>&) override { return true; }
  bool AskOutputName(const std::string&, std::string&) override { return false; }
};



class ExecutableTest : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    static int serial = 0;
    dir_ = std::wstring(temp) + L"lumo_exe_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
           std::to_wstring(++serial) + L"\\";
    ASSERT_TRUE(CreateDirectoryW(dir_.c_str(), nullptr));
    libDir_ = Gbk(test::TestExeDirectory()) + "lib\\";
    manager_ = std::make_unique<LibraryManager>(SystemModuleLoader(), libDir_);
  }
  void TearDown() override {
    models_.clear();
    RemoveDirectoryTree(Gbk(dir_));
  }

  // A new directory under the test's own.
  std::wstring Directory(const wchar_t* name) {
    std::wstring d = dir_ + name + L"\\";
    CreateDirectoryW(d.c_str(), nullptr);
    return d;
  }

  // The program of a text, with the real core library as library 0, saved beside `source`.
  ProgramModel& Program(const char* text, const std::wstring& sourceDirectory = {}) {
    models_.push_back(std::make_unique<ProgramModel>());
    ProgramModel& model = *models_.back();
    std::string error;
    EXPECT_TRUE(EnsureCoreLibrary(model, *manager_, error)) << GbkToUtf8(error);
    EXPECT_TRUE(rt::ImportInto(model, text, &error)) << GbkToUtf8(error);
    model.state |= ProgramModel::kStateComplete;
    if (!sourceDirectory.empty()) model.filePath = Gbk(sourceDirectory) + "程序.lumo";
    return model;
  }

  // Builds `model` into `exe`; the output tab's lines are kept in lines_.
  bool Build(ProgramModel& model, const std::wstring& exe, bool standalone) {
    ErrorList errors;
    CollectingBuildHost host;
    rt::RunTimeCheck check;
    ExecutableBuilder builder(*manager_, ProgramFileOptions{}, errors, host, check);
    std::string output = Gbk(exe);
    BuildSettings settings;
    settings.standalone = standalone;
    const bool built = builder.CompileProgram(model, output, settings);
    lines_ = host.text;
    return built;
  }

  // Runs an executable from its own directory with a temporary directory of the run's own.
  test::ChildResult Start(const std::wstring& exe, const std::wstring& arguments,
                          const std::wstring& tempDirectory) {
    test::ChildOptions options;
    options.directory = exe.substr(0, exe.find_last_of(L'\\') + 1);
    options.environment = test::EnvironmentWith({L"TMP=" + tempDirectory, L"TEMP=" + tempDirectory});
    return test::RunChild(exe, arguments, options);
  }

  // No installation path while a test runs unless it sets one; the prefix's own comes back.
  test::InstallPathOverride installPath_;
  std::wstring dir_;
  std::string libDir_;
  std::unique_ptr<LibraryManager> manager_;
  std::vector<std::unique_ptr<ProgramModel>> models_;  // after the manager: they release through it
  std::string lines_;
};

TEST_F(ExecutableTest, AnInstalledProgramFindsTheLibrariesThroughTheRegistryOrSaysItCannot) {
  const std::wstring exe = Directory(L"installed") + L"counting.exe";
  ASSERT_TRUE(Build(Program(test::kCountingProgram), exe, false)) << GbkToUtf8(lines_);
  EXPECT_EQ(lines_,
            "正在编译现行Lumo程序...\n正在进行名称连接...\n正在写出可执行文件\n写出可执行文件成功\n"
            "编译现行Lumo程序成功\n");

  // No core library anywhere: the initialisation error, exit code -1.
  test::ChildResult alone = Start(exe, L"", Directory(L"tmp1"));
  ASSERT_TRUE(alone.ended);
  EXPECT_EQ(alone.exitCode, DWORD(-1));
  ASSERT_EQ(alone.boxes.size(), 1u);
  EXPECT_EQ(Gbk(alone.boxes[0]), kInitError);

  // The installation's lib directory, as the environment writes it (with a trailing backslash).
  ASSERT_TRUE(test::InstallPathOverride::Set(Wide(libDir_)));
  test::ChildResult installed = Start(exe, L"", Directory(L"tmp2"));
  ASSERT_TRUE(installed.ended);
  EXPECT_EQ(installed.exitCode, 42u);
  EXPECT_EQ(installed.output, "和是55\r\n");
  EXPECT_TRUE(installed.boxes.empty());
}

TEST_F(ExecutableTest, ARunTimeErrorOfAReleaseProgramNamesTheSubprogramAndTheStatement) {
  const std::wstring exe = Directory(L"failing") + L"failing.exe";
  ASSERT_TRUE(Build(Program("程序集：程序集1\r\n\r\n子程序：_启动子程序  返回值类型：整数型\r\n"
                            "标准输出(, “前”)\r\n返回(计算(0))\r\n\r\n"
                            "子程序：计算  返回值类型：整数型\r\n参数：n  数据类型：整数型\r\n"
                            "返回(10 ＼ n)\r\n"),
                    exe, true))
      << GbkToUtf8(lines_);
  test::ChildResult run = Start(exe, L"", Directory(L"tmp"));
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 1u);
  const std::string description = "运行时错误：除数为零。\n子程序：计算\n语句：返回(10 ＼ n)";
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(Gbk(run.boxes[0]), description) << GbkToUtf8(Gbk(run.boxes[0]));
  // The same on the standard error output, after what the program printed.
  std::string output;
  for (char c : run.output)
    if (c != '\r') output += c;
  EXPECT_NE(output.find("前" + description), std::string::npos) << GbkToUtf8(run.output);
}

TEST_F(ExecutableTest, TheLibOptionNamesTheCoreLibraryAndIsNotHandedOn) {
  const std::wstring exe = Directory(L"lib_option") + L"args.exe";
  ASSERT_TRUE(Build(Program(test::kArgumentsProgram), exe, false)) << GbkToUtf8(lines_);
  test::ChildResult run = Start(exe, L"  /lib\"" + Wide(libDir_) + L"tamrin.lmr\"  x \"y z\"", Directory(L"tmp"));
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.output, "[x][y z]");
  EXPECT_EQ(run.exitCode, 42u);
}

TEST_F(ExecutableTest, AStandaloneProgramRunsAloneFromAnEmptyDirectory) {
  const std::wstring built = Directory(L"built") + L"counting.exe";
  ASSERT_TRUE(Build(Program(test::kCountingProgram), built, true)) << GbkToUtf8(lines_);
  const std::wstring exe = Directory(L"empty") + L"counting.exe";
  ASSERT_TRUE(CopyFileW(built.c_str(), exe.c_str(), TRUE));
  const std::wstring temp = Directory(L"tmp");
  test::ChildResult run = Start(exe, L"", temp);
  ASSERT_TRUE(run.ended);
  EXPECT_TRUE(run.boxes.empty()) << GbkToUtf8(Gbk(run.boxes.empty() ? L"" : run.boxes[0]));
  EXPECT_EQ(run.output, "和是55\r\n");
  EXPECT_EQ(run.exitCode, 42u);
  // The core library was unpacked into the temporary directory, byte for byte.
  std::vector<uint8_t> unpacked, original;
  ASSERT_TRUE(ReadWholeFile(Gbk(temp) + "tamrin.lmr", unpacked));
  ASSERT_TRUE(ReadWholeFile(libDir_ + "tamrin.lmr", original));
  EXPECT_EQ(unpacked, original);
}

TEST_F(ExecutableTest, ASecondStartWhileTheFirstRunsUsesTheLibraryAlreadyUnpacked) {
  const std::wstring exe = Directory(L"twice") + L"slow.exe";
  ASSERT_TRUE(Build(Program("程序集：程序集1\r\n\r\n子程序：_启动子程序  返回值类型：整数型\r\n"
                            "延时(2000)\r\n返回(5)\r\n"),
                    exe, true))
      << GbkToUtf8(lines_);
  const std::wstring temp = Directory(L"tmp");
  test::ChildResult first;
  std::thread running([&] { first = Start(exe, L"", temp); });
  Sleep(700);  // the first has unpacked and loaded the core library by now
  test::ChildResult second = Start(exe, L"", temp);
  running.join();
  for (const test::ChildResult* run : {&first, &second}) {
    EXPECT_TRUE(run->ended);
    EXPECT_TRUE(run->boxes.empty());
    EXPECT_EQ(run->exitCode, 5u);
  }
}

TEST_F(ExecutableTest, AStoredDllIsLoadedFromWhereTheStubUnpackedIt) {
  // The DLL sits beside the program's source file; the executable runs where it is not.
  const std::wstring source = Directory(L"source");
  ASSERT_TRUE(CopyFileW((test::TestExeDirectory() + L"testlib\\commands\\cmdlib.lmx").c_str(),
                        (source + L"cmdlib.lmx").c_str(), FALSE));
  ProgramModel& model = Program(
      "程序集：程序集1\r\n\r\n子程序：_启动子程序  返回值类型：整数型\r\n"
      "标准输出(, 取库信息() ≠ 0)\r\n返回(3)\r\n\r\n"
      "Dll命令：取库信息  返回值类型：整数型  Dll库文件名：cmdlib.lmx  在Dll库中的命令名：GetLibInf\r\n",
      source);
  const std::wstring exe = Directory(L"run") + L"dll.exe";
  ASSERT_TRUE(Build(model, exe, true)) << GbkToUtf8(lines_);
  test::ChildResult run = Start(exe, L"", Directory(L"tmp"));
  ASSERT_TRUE(run.ended);
  EXPECT_TRUE(run.boxes.empty()) << GbkToUtf8(Gbk(run.boxes.empty() ? L"" : run.boxes[0]));
  EXPECT_EQ(run.output, "真");
  EXPECT_EQ(run.exitCode, 3u);
}

// Payloads no builder writes: hostile entry names, damaged and cut entries.
class CraftedPayloadTest : public ExecutableTest {
 protected:
  std::vector<uint8_t> Compressed(const std::string& text) {
    return hx1::CompressImage(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  std::vector<uint8_t> CoreImage() {
    std::vector<uint8_t> core;
    EXPECT_TRUE(ReadWholeFile(libDir_ + "tamrin.lmr", core));
    return hx1::CompressImage(core.data(), core.size());
  }
  // The program data of the counting program as a debug build writes it.
  std::vector<uint8_t> ProgramData() {
    ProgramModel& model = Program(test::kCountingProgram);
    ModelSectionPayloads payloads;
    CollectingSink sink;
    std::vector<uint8_t> data;
    WriteRequest request;
    request.fileType = 2;
    EXPECT_TRUE(WriteProgram(model, request, payloads, {}, sink, data));
    return data;
  }
  std::wstring Executable(const wchar_t* name, const std::vector<uint8_t>& payload) {
    ExecutableParts parts;
    parts.payload = {{payload.data(), payload.size()}};
    ExecutableImage image;
    EXPECT_TRUE(AssembleExecutable(EmbeddedStubTemplate(), parts, image, nullptr));
    const std::wstring exe = Directory(name) + L"crafted.exe";
    EXPECT_TRUE(WriteFileReplacing(Gbk(exe), image.Pieces()));
    return exe;
  }
};

TEST_F(CraftedPayloadTest, EntriesThatWouldLeaveTheTemporaryDirectoryAreNotWritten) {
  const std::vector<FileToStore> files = {
      {"@..\\escaped.txt", Compressed("outside")}, {"@sub\\nested.txt", Compressed("nested")},
      {"@C:drive.txt", Compressed("drive")},       {"@..", Compressed("dots")},
      {"plain.txt", {'p', 'l', 'a', 'i', 'n'}},    {"@TAMRIN.LMR", CoreImage()},
  };
  const std::wstring exe = Executable(L"hostile", BuildProgramPayload(ProgramData(), 1, &files));
  const std::wstring temp = Directory(L"tmp");
  test::ChildResult run = Start(exe, L"", temp);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.output, "和是55\r\n");
  EXPECT_EQ(run.exitCode, 42u);
  // Inside the temporary directory: the plain entry unchanged and the core library, found by its
  // name in capitals.
  std::vector<uint8_t> plain;
  ASSERT_TRUE(ReadWholeFile(Gbk(temp) + "plain.txt", plain));
  EXPECT_EQ(std::string(plain.begin(), plain.end()), "plain");
  EXPECT_TRUE(FileExists(Gbk(temp) + "TAMRIN.LMR"));
  // Nothing anywhere else.
  for (const std::wstring& path : {dir_ + L"escaped.txt", temp + L"sub\\nested.txt", temp + L"drive.txt",
                                   dir_ + L"hostile\\drive.txt", dir_ + L"hostile\\escaped.txt"})
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << Gbk(path);
}

TEST_F(CraftedPayloadTest, DamagedOrCutPayloadsEndWithTheInitialisationError) {
  std::vector<uint8_t> badMagic = CoreImage();
  badMagic[0] ^= 0xFF;
  std::vector<uint8_t> badStream = CoreImage();
  badStream[badStream.size() / 2] ^= 0x55;
  const std::vector<FileToStore> wrongMagic = {{"@tamrin.lmr", badMagic}};
  const std::vector<FileToStore> damagedStream = {{"@tamrin.lmr", badStream}};
  const std::vector<FileToStore> none = {};
  std::vector<uint8_t> cut = BuildProgramPayload(ProgramData(), 1, &damagedStream);
  cut.resize(40);  // inside the core library's data

  struct Case {
    const wchar_t* name;
    std::vector<uint8_t> payload;
  } cases[] = {
      {L"magic", BuildProgramPayload(ProgramData(), 1, &wrongMagic)},
      {L"stream", BuildProgramPayload(ProgramData(), 1, &damagedStream)},
      {L"nofiles", BuildProgramPayload(ProgramData(), 1, &none)},
      {L"cut", cut},
  };
  for (const Case& c : cases) {
    const std::wstring temp = Directory((std::wstring(c.name) + L"_tmp").c_str());
    test::ChildResult run = Start(Executable(c.name, c.payload), L"", temp);
    ASSERT_TRUE(run.ended) << Gbk(c.name);
    EXPECT_EQ(run.exitCode, DWORD(-1)) << Gbk(c.name);
    ASSERT_EQ(run.boxes.size(), 1u) << Gbk(c.name);
    EXPECT_EQ(Gbk(run.boxes[0]), kInitError);
    // A damaged entry leaves no file behind.
    EXPECT_FALSE(FileExists(Gbk(temp) + "tamrin.lmr")) << Gbk(c.name);
  }
}

}  // namespace
}  // namespace lumo
