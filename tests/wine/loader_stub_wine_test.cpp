// The loader stub (loaderstub/lumo_stub.exe in the build tree) started as a real process: how
// it finds the core library (the /lib option, the normal search, the install key, the files
// stored in a standalone program) and hands the process over to its run entry, and the
// initialisation error when no core library can be had.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"
#include "program_image.h"
#include "install_key.h"
#include "image/compressed_image.h"
#include "libraries/model_library_lookup.h"
#include "platform/text_codec.h"
#include "platform/win32/code_page_text.h"
#include "programfile/model_payloads.h"
#include "programfile/program_file.h"
#include "programfile/program_import.h"
#include "programfile/program_payload.h"
#include "records/core_library.h"
#include "template/stub_template.h"
#include "test_directory.h"

namespace lumo {
namespace {

constexpr DWORD kStubFailed = DWORD(-1);
const char kInitError[] = "Lumo语言运行时系统初始化错误！";

std::vector<uint8_t> ReadFileBytes(const std::wstring& path) {
  std::vector<uint8_t> bytes;
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  if (f == INVALID_HANDLE_VALUE) return bytes;
  bytes.resize(GetFileSize(f, nullptr));
  DWORD n = 0;
  if (!bytes.empty() && (!ReadFile(f, bytes.data(), DWORD(bytes.size()), &n, nullptr) ||
                         n != bytes.size())) {
    bytes.clear();
  }
  CloseHandle(f);
  return bytes;
}

bool WriteFileBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD n = 0;
  const bool ok = WriteFile(f, bytes.data(), DWORD(bytes.size()), &n, nullptr) && n == bytes.size();
  CloseHandle(f);
  return ok;
}

using test::ProgramImage;


class LoaderStubTest : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
    root_ = std::wstring(temp) + L"lumo_stub_test_" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    dir_ = root_ + L"program\\";
    tempDir_ = root_ + L"temp\\";
    for (const std::wstring& d : {root_, dir_, tempDir_}) {
      CreateDirectoryW(d.c_str(), nullptr);
      made_.insert(made_.begin(), d);
    }
    stub_ = test::TestExeDirectory() + L"loaderstub\\lumo_stub.exe";
    const std::vector<uint8_t> image = ReadFileBytes(stub_);
    ASSERT_EQ(image.size(), kStubImageSize);
    ASSERT_TRUE(CheckStubTemplate(image, &layout_));
  }
  void TearDown() override {
    // Only what this fixture made, by name; directories last, inner ones first.
    for (const std::wstring& f : files_) DeleteFileW(f.c_str());
    for (const std::wstring& d : made_) RemoveDirectoryW(d.c_str());
  }

  std::wstring Made(const std::wstring& path) {
    files_.push_back(path);
    return path;
  }

  // A copy of the stub in the program directory; its resource 200 replaced when given.
  std::wstring Program(const wchar_t* name, const std::vector<uint8_t>* payload = nullptr) {
    const std::wstring exe = Made(dir_ + name);
    EXPECT_TRUE(CopyFileW(stub_.c_str(), exe.c_str(), FALSE));
    if (payload) {
      HANDLE update = BeginUpdateResourceW(exe.c_str(), FALSE);
      EXPECT_NE(update, nullptr);
      EXPECT_TRUE(UpdateResourceW(update, MAKEINTRESOURCEW(10), MAKEINTRESOURCEW(200),
                                  MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED),
                                  const_cast<uint8_t*>(payload->data()), DWORD(payload->size())));
      EXPECT_TRUE(EndUpdateResourceW(update, FALSE));
    }
    return exe;
  }

  // A copy of the stub whose payload's mode byte is 0 (the installed support libraries),
  // patched in place at resource 200's data.
  std::wstring InstalledModeProgram(const wchar_t* name) {
    const std::wstring exe = Program(name);
    std::vector<uint8_t> image = ReadFileBytes(exe);
    image[layout_.rsrcRawOffset + kStubPayloadOffset] = 0;
    EXPECT_TRUE(WriteFileBytes(exe, image));
    return exe;
  }

  test::ChildResult Run(const std::wstring& exe, const std::wstring& arguments) {
    test::ChildOptions options;
    options.directory = dir_;
    // Files of a standalone program go to this test's own temporary directory.
    options.environment = test::EnvironmentWith({L"TMP=" + tempDir_, L"TEMP=" + tempDir_});
    test::ChildResult run = test::RunChild(exe, arguments, options);
    EXPECT_TRUE(run.started);
    EXPECT_TRUE(run.ended) << "the program did not end";
    return run;
  }

  static bool IsInitError(const std::wstring& box) { return GbkTextFromWide(box) == kInitError; }

  // No installation path while a test runs unless it sets one; the prefix's own comes back.
  test::InstallPathOverride installPath_;
  std::wstring root_, dir_, tempDir_, stub_;
  StubLayout layout_;
  std::vector<std::wstring> files_, made_;
};

TEST_F(LoaderStubTest, TheLibOptionLoadsThatCoreLibraryAndCallsItsRunEntry) {
  // The template's payload "LUMO" is no program: the run entry reports that itself and returns
  // its own failure code, not the stub's.
  const test::ChildResult run =
      Run(Program(L"template.exe"), L"/lib\"" + test::TestLibPath(L"tamrin.lmx") + L"\" arg");
  EXPECT_NE(run.exitCode, kStubFailed);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_FALSE(IsInitError(run.boxes[0]));
}

TEST_F(LoaderStubTest, WithTheLibOptionTheRestOfTheLineReachesTheProgram) {
  const std::vector<uint8_t> payload = BuildProgramPayload(ProgramImage(test::kArgumentsProgram), 1, nullptr);
  const test::ChildResult run = Run(
      Program(L"args.exe", &payload),
      L"/lib\"" + test::TestLibPath(L"tamrin.lmx") + L"\"   a \"b c\"");
  EXPECT_EQ(run.exitCode, 42u);
  EXPECT_EQ(run.output, "[a][b c]");
  EXPECT_TRUE(run.boxes.empty());
}

TEST_F(LoaderStubTest, ALibOptionPathInChineseLoadsWhateverTheAnsiCodePage) {
  // The path comes from the wide command line; the narrow one may have lost its characters.
  const std::wstring chinese = root_ + L"编程目录";
  CreateDirectoryW(chinese.c_str(), nullptr);
  made_.insert(made_.begin(), chinese);
  const std::wstring core = Made(chinese + L"\\核心.lmx");
  ASSERT_TRUE(CopyFileW(test::TestLibPath(L"tamrin.lmx").c_str(), core.c_str(), FALSE));
  const std::vector<uint8_t> payload = BuildProgramPayload(ProgramImage(test::kArgumentsProgram), 1, nullptr);
  const test::ChildResult run = Run(Program(L"chinese.exe", &payload), L"/lib\"" + core + L"\" q");
  EXPECT_EQ(run.exitCode, 41u) << "ANSI code page " << GetACP();
  EXPECT_EQ(run.output, "[q]");
}

TEST_F(LoaderStubTest, NoCoreLibraryReachableShowsTheInitialisationError) {
  // Installed mode, no tamrin beside the program or on the search path, no install key.
  const test::ChildResult run = Run(InstalledModeProgram(L"alone.exe"), L"");
  EXPECT_EQ(run.exitCode, kStubFailed);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_TRUE(IsInitError(run.boxes[0])) << GbkToUtf8(GbkTextFromWide(run.boxes[0]));
}

TEST_F(LoaderStubTest, ABadLibOptionPathShowsTheInitialisationError) {
  const test::ChildResult run =
      Run(Program(L"badlib.exe"), L"/lib\"" + root_ + L"nothing\\tamrin.lmx\" arg");
  EXPECT_EQ(run.exitCode, kStubFailed);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_TRUE(IsInitError(run.boxes[0]));
}

TEST_F(LoaderStubTest, InstalledModeFindsTheCoreLibraryBesideTheProgramAndThroughTheInstallKey) {
  const std::vector<uint8_t> payload = BuildProgramPayload(ProgramImage(test::kArgumentsProgram), 1, nullptr);
  // tamrin.lmr through the normal search (the program's directory).
  {
    const std::wstring exe = Program(L"beside.exe", &payload);
    const std::wstring core = Made(dir_ + L"tamrin.lmr");
    ASSERT_TRUE(CopyFileW(test::TestLibPath(L"tamrin.lmr").c_str(), core.c_str(), FALSE));
    const test::ChildResult run = Run(exe, L"x");
    EXPECT_EQ(run.exitCode, 41u);
    EXPECT_EQ(run.output, "[x]");
    DeleteFileW(core.c_str());
  }
  // tamrin.lmx in the directory the install key names (given without a trailing separator).
  const std::wstring installDir = root_ + L"install";
  CreateDirectoryW(installDir.c_str(), nullptr);
  made_.insert(made_.begin(), installDir);
  ASSERT_TRUE(CopyFileW(test::TestLibPath(L"tamrin.lmx").c_str(),
                        Made(installDir + L"\\tamrin.lmx").c_str(), FALSE));
  ASSERT_TRUE(test::InstallPathOverride::Set(installDir));
  const test::ChildResult run = Run(Program(L"installed.exe", &payload), L"y z");
  EXPECT_EQ(run.exitCode, 42u);
  EXPECT_EQ(run.output, "[y][z]");
}

TEST_F(LoaderStubTest, AStandaloneProgramUnpacksItsFilesIntoTheTemporaryDirectory) {
  const std::vector<uint8_t> core = ReadFileBytes(test::TestLibPath(L"tamrin.lmr"));
  ASSERT_FALSE(core.empty());
  const std::vector<uint8_t> note = {'n', 'o', 't', 'e'};
  std::vector<FileToStore> files = {
      {"@Tamrin.lmr", hx1::CompressImage(core.data(), core.size())},
      {"note.txt", note},
      {"..\\escaped.txt", note},
      {"@broken.dat", {0x0D, 0x0F, 0x3E, 0x03, 9, 0, 0, 0, 1, 2, 3}},
      {"held.txt", note},
  };
  const std::vector<uint8_t> payload = BuildProgramPayload(ProgramImage(test::kArgumentsProgram), 1, &files);
  // held.txt is open without sharing, as another running copy of the program would hold it:
  // the stub keeps it as it is.
  const std::wstring held = Made(tempDir_ + L"held.txt");
  ASSERT_TRUE(WriteFileBytes(held, {'o', 'l', 'd'}));
  HANDLE holding = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holding, INVALID_HANDLE_VALUE);
  const std::wstring unpacked = Made(tempDir_ + L"Tamrin.lmr");
  Made(tempDir_ + L"note.txt");
  Made(tempDir_ + L"broken.dat");
  Made(root_ + L"escaped.txt");
  const test::ChildResult run = Run(Program(L"standalone.exe", &payload), L"p");
  CloseHandle(holding);
  EXPECT_EQ(run.exitCode, 41u);
  EXPECT_EQ(run.output, "[p]");
  EXPECT_TRUE(run.boxes.empty());
  EXPECT_EQ(ReadFileBytes(unpacked), core);
  EXPECT_EQ(ReadFileBytes(tempDir_ + L"note.txt"), note);
  EXPECT_EQ(ReadFileBytes(held), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_EQ(GetFileAttributesW((tempDir_ + L"broken.dat").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW((root_ + L"escaped.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(LoaderStubTest, StandalonePayloadsWithoutACoreLibraryShowTheInitialisationError) {
  std::vector<FileToStore> noCore = {{"note.txt", {1}}};
  std::vector<FileToStore> none;
  std::vector<FileToStore> hostileCore = {{"..\\tamrin.lmr", {1}}};
  struct Case {
    const wchar_t* name;
    std::vector<uint8_t> payload;
  } cases[] = {
      {L"nocore.exe", BuildProgramPayload({'X'}, 1, &noCore)},
      {L"nofiles.exe", BuildProgramPayload({'X'}, 1, &none)},
      {L"hostile.exe", BuildProgramPayload({'X'}, 1, &hostileCore)},
      {L"cut.exe", {1, 0, 0}},
  };
  Made(tempDir_ + L"note.txt");
  for (const Case& c : cases) {
    const test::ChildResult run = Run(Program(c.name, &c.payload), L"");
    EXPECT_EQ(run.exitCode, kStubFailed) << c.name;
    ASSERT_EQ(run.boxes.size(), 1u) << c.name;
    EXPECT_TRUE(IsInitError(run.boxes[0])) << c.name;
  }
}

}  // namespace
}  // namespace lumo
