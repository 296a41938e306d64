// The executable builder on programs imported from text, with the core library in-process and
// a lib directory of real files in a temporary directory: what the output tab says, what the
// executable carries, and that the program in it runs.
#include "builder/executable_builder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "builder/build_texts.h"
#include "native/builder/pe_fields.h"
#include "image/compressed_image.h"
#include "native/libraries/core_library_loader.h"
#include "model/default_names.h"
#include "model/unit_record.h"
#include "platform/files.h"
#include "programfile/model_payloads.h"
#include "programfile/new_program.h"
#include "programfile/program_payload.h"
#include "runtime/rt_check.h"
#include "runtime/rt_launch.h"
#include "native/runtime/run_support.h"

namespace lumo {
namespace {


// Copies the characters of a string byte for byte, so file contents and inflated images can be
// compared with plain text.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Collects the output tab's lines and answers the dialogs as told.
class RecordingHost : public BuildHost {
 public:
  // Every line the builder sends to the output tab, in the order sent, including empty ones.
  std::vector<std::string> lines;
  bool dllAnswer = true;
  std::vector<bool> dllTicks;  // empty: leave every box ticked
  std::vector<std::string> dllOffered;
  std::string outputAnswer;  // empty: the save dialog is cancelled
  std::vector<std::string> outputOffered;

  void OutputLine(const std::string& gbk) override { lines.push_back(gbk); }
  // Records the offered names and replaces the builder's ticks only when the test set its own. The
  // return value is the dialog's answer, and false makes the build fail with kDllChoiceCancelled.
  bool ChooseDlls(const std::vector<std::string>& names, std::vector<bool>& ticks) override {
    dllOffered = names;
    if (!dllTicks.empty()) ticks = dllTicks;
    return dllAnswer;
  }
  // Every offer is recorded, empty ones too, so a test can see which name was remembered. It
  // answers true only when outputAnswer is set.
  bool AskOutputName(const std::string& offered, std::string& chosen) override {
    outputOffered.push_back(offered);
    chosen = outputAnswer;
    return !chosen.empty();
  }
  // Needs an exact whole-line match; the failure test matches prefixes itself because some of its
  // lines go on with a file or library name.
  bool Said(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

// The start subprogram prints one line and returns 7, so running it gives "你好，世界\n退出码：7". The
// second subprogram is the one the scratch test looks up through kTemporarySubprogramName.
constexpr const char* kHello =
    "程序集：程序集1\r\n"
    "\r\n"
    "子程序：_启动子程序  返回值类型：整数型\r\n"
    "输出调试文本(“你好，世界”)\r\n"
    "返回(7)\r\n"
    "\r\n"
    "子程序：_临时子程序\r\n"
    "输出调试文本(“草稿”)\r\n";

// How the run time reads the program data of an executable.
ReadRequest BuiltProgram() {
  // ReadProgram gets this request whenever a test parses the program data back out of a payload.
  ReadRequest request;
  request.builtProgram = true;
  return request;
}

class ExecutableBuilderTest : public ::testing::Test {
 public:  // the failure cases arrange the fixture through lambdas
  // SetUp runs again for each case of the failure test, so the directory name adds the process id
  // and a static serial; no case reuses an earlier case's files.
  void SetUp() override {
    static int serial = 0;
    // Resets every dialog answer and recorded line, so an arrangement made by one case cannot
    // reach the next.
    host_ = RecordingHost();
    errors_.Clear();
    dir_ = TemporaryDirectory() + "lumo_builder_test_" + std::to_string(getpid()) + "_" +
           std::to_string(++serial) + "/";
    libDir_ = dir_ + "lib/";
    ASSERT_TRUE(MakeDirectory(dir_));
    ASSERT_TRUE(MakeDirectory(libDir_));
    // The editing file has real text content because a standalone build stores it when no .lmr or
    // .cdt file is there.
    WriteFile(libDir_ + "tamrin.lmx", "the core library's editing file");
    loader_.AddDirectory(libDir_);
    // The loader resolves GetLibInf for this path to the in-process core library instead of
    // loading a module from disk.
    loader_.Register(libDir_ + "tamrin.lmx", {{"GetLibInf", reinterpret_cast<void*>(&test::CoreGetLibInf)}});
    manager_ = std::make_unique<LibraryManager>(loader_, libDir_);
    program_ = std::make_unique<ProgramModel>();
    // The builder keeps references to manager_, errors_, host_ and check_, so TearDown releases it
    // before anything it refers to.
    builder_ = std::make_unique<ExecutableBuilder>(*manager_, ProgramFileOptions{}, errors_, host_, check_);
    builder_->SetCompressFunction(&hx1::CompressCall);
  }
  // The builder goes first, then the program, and only then is the directory with the files it
  // read removed.
  void TearDown() override {
    builder_.reset();
    program_.reset();
    RemoveDirectoryTree(dir_);
  }

  void WriteFile(const std::string& path, const std::string& content) {
    ASSERT_TRUE(WriteFileReplacing(path, Bytes(content))) << path;
  }

  // The core library is ensured before import so the text can resolve its commands. Marking the
  // state complete is what lets CompileProgram act at all. The file path puts the program inside
  // dir_, where the DLL test writes the DLL files.
  void Load(const std::string& text) {
    std::string error;
    ASSERT_TRUE(EnsureCoreLibrary(*program_, *manager_, error)) << error;
    ASSERT_TRUE(rt::ImportInto(*program_, text, &error)) << error;
    program_->state |= ProgramModel::kStateComplete;
    program_->filePath = dir_ + "程序.lumo";
  }

  // An empty name stays empty so the builder asks the save dialog; any other name is placed inside
  // the test directory.
  bool Build(const std::string& name, BuildKind kind, bool standalone) {
    std::string output = name.empty() ? name : dir_ + name;
    BuildSettings settings;
    settings.kind = kind;
    settings.standalone = standalone;
    return builder_->CompileProgram(*program_, output, settings);
  }

  // The result of ReadWholeFile is not checked; callers compare the bytes or test them for
  // emptiness.
  std::vector<uint8_t> Read(const std::string& name) {
    std::vector<uint8_t> bytes;
    ReadWholeFile(dir_ + name, bytes);
    return bytes;
  }

  // The payload of a built executable, split.
  ProgramPayloadView Payload(const std::vector<uint8_t>& exe, std::vector<uint8_t>& keep) {
    // The view points into `keep`, so the caller's vector must stay alive for as long as the view
    // is used.
    keep = test::PayloadOf(exe);
    ProgramPayloadView view;
    std::string error;
    EXPECT_TRUE(ParseProgramPayload(keep.data(), keep.size(), &view, &error)) << error;
    return view;
  }

  // What the program in a payload prints and returns, run by the portable run time.
  std::string RunPayload(const ProgramPayloadView& payload) {
    rt::CapturingHost host;
    // The output and the exit code are joined into one string, so a single comparison checks both.
    const int32_t code = rt::LaunchProgramImage(payload.program, payload.programSize, dir_ + "a.exe",
                                                *manager_, host, {});
    return host.output + "退出码：" + std::to_string(code);
  }

  std::string dir_, libDir_;
  // Serves library entry points from registered function tables rather than from real modules.
  InProcessModuleLoader loader_;
  std::unique_ptr<LibraryManager> manager_;
  ErrorList errors_;
  RecordingHost host_;
  std::unique_ptr<ProgramModel> program_;
  rt::RunTimeCheck check_;
  std::unique_ptr<ExecutableBuilder> builder_;
};

TEST_F(ExecutableBuilderTest, AnInstalledBuildCarriesTheProgramThatRuns) {
  Load(kHello);
  ASSERT_TRUE(Build("a.exe", BuildKind::kRelease, false));
  // An exact sequence, with an empty line first, so any extra, missing or reordered message fails
  // the test.
  EXPECT_EQ(host_.lines, (std::vector<std::string>{"", kCompilingProgram, "正在进行名称连接...",
                                                   kWritingExecutable, kExecutableWritten,
                                                   kCompileSucceeded}));
  std::vector<uint8_t> keep;
  const ProgramPayloadView payload = Payload(Read("a.exe"), keep);
  // A build with standalone false is marked installed.
  EXPECT_EQ(payload.mode, kPayloadInstalled);
  // The program data follows the mode byte directly.
  EXPECT_EQ(payload.program, keep.data() + 1);
  // The program is run straight from the payload's bytes, not from the executable file.
  EXPECT_EQ(RunPayload(payload), "你好，世界\n退出码：7");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ExecutableBuilderTest, ReleaseBuildsEmptyTheScratchSubprogramAndDebugBuildsKeepIt) {
  Load(kHello);
  // Both kinds ask for standalone; only the mode checked below shows whether libraries went in.
  for (BuildKind kind : {BuildKind::kRelease, BuildKind::kDebug}) {
    SCOPED_TRACE(int(kind));
    // A debug build never stores libraries, even when asked to.
    ASSERT_TRUE(Build("b.exe", kind, true));
    std::vector<uint8_t> keep;
    const ProgramPayloadView payload = Payload(Read("b.exe"), keep);
    EXPECT_EQ(payload.mode, kind == BuildKind::kDebug ? kPayloadInstalled : kPayloadStandalone);
    ProgramModel built;
    ModelSectionPayloads payloads(manager_.get());
    CollectingSink sink;
    ASSERT_TRUE(ReadProgram(built, payload.program, payload.programSize, BuiltProgram(), payloads, {}, sink));
    // The file type stored in the built program equals the build kind's number.
    EXPECT_EQ(built.systemInfo.FileTypeValue(), uint32_t(kind));
    // A built program keeps ids, not names.
    const Subprogram* scratch =
        built.subprograms().Find(program_->subprograms().FindIdByName(kTemporarySubprogramName));
    ASSERT_NE(scratch, nullptr);
    // More than 20 bytes of statements counts as the scratch statement kept; an emptied block
    // stays below that.
    const bool kept = scratch->Block(kBlockStatements).size() > 20;
    EXPECT_EQ(kept, kind == BuildKind::kDebug);
  }
  // The open program is never changed by a build.
  EXPECT_GT(program_->subprograms().FindByName(kTemporarySubprogramName)->Block(kBlockStatements).size(), 20);
}

// The cases show the order of sources: a .cdt file with content first, then a .lmr copy, then the
// .lmx editing file.
TEST_F(ExecutableBuilderTest, StandaloneBuildsStoreTheLibraryFromItsBestSource) {
  Load(kHello);
  struct Case {
    const char* what;
    const char* lmr;  // null: no file
    const char* cdt;
    std::string stored;
  };
  const Case cases[] = {
      {"only the editing file", nullptr, nullptr, "the core library's editing file"},
      {"a run-time copy", "the run-time copy", nullptr, "the run-time copy"},
      {"an empty data file is passed over", "the run-time copy", "", "the run-time copy"},
      {"a data file with content wins", "the run-time copy", "the data file", "the data file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both optional files are removed before each case, so a file written for an earlier case
    // cannot win a later one.
    RemoveFile(libDir_ + "tamrin.lmr");
    RemoveFile(libDir_ + "tamrin.cdt");
    if (c.lmr) WriteFile(libDir_ + "tamrin.lmr", c.lmr);
    if (c.cdt) WriteFile(libDir_ + "tamrin.cdt", c.cdt);
    ASSERT_TRUE(Build("c.exe", BuildKind::kRelease, true));
    std::vector<uint8_t> keep;
    const ProgramPayloadView payload = Payload(Read("c.exe"), keep);
    EXPECT_EQ(payload.mode, kPayloadStandalone);
    // The payload records the core library's build number.
    EXPECT_EQ(payload.coreBuild, uint32_t(corelib::Library()->build));
    ASSERT_EQ(payload.files.size(), 1u);
    // The name stays "@tamrin.lmr" whichever of the three files supplied the bytes.
    EXPECT_EQ(payload.files[0].name, "@tamrin.lmr");
    // Files are stored compressed; inflating one must give back exactly the chosen source's bytes.
    auto file = hx1::InflateImage(payload.files[0].data, payload.files[0].size);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(*file, Bytes(c.stored));
    EXPECT_EQ(RunPayload(payload), "你好，世界\n退出码：7");
  }
}

// Counts calls across builds, so the test can see whether the builder packed a library again or
// reused its packing.
int compressCalls = 0;
int32_t LUMO_STDCALL CountingCompress(uint8_t* destination, int32_t capacity, const uint8_t* source,
                                      int32_t length) {
  ++compressCalls;
  return hx1::CompressCall(destination, capacity, source, length);
}

TEST_F(ExecutableBuilderTest, ARepeatedStandaloneBuildReusesThePackedLibrary) {
  Load(kHello);
  builder_->SetCompressFunction(&CountingCompress);
  compressCalls = 0;
  ASSERT_TRUE(Build("first.exe", BuildKind::kRelease, true));
  // Packing one file takes two calls, one for the capacity and one for the image, so 2 here means
  // the library was packed once.
  EXPECT_EQ(compressCalls, 2) << "the core library, packed once";
  ASSERT_TRUE(Build("second.exe", BuildKind::kRelease, true));
  EXPECT_EQ(compressCalls, 2);
  // A reused packing gives byte-identical executables.
  EXPECT_EQ(Read("second.exe"), Read("first.exe"));
  // A changed library is packed again, and the new bytes are what the executable stores.
  WriteFile(libDir_ + "tamrin.lmx", "the core library, rebuilt");
  ASSERT_TRUE(Build("third.exe", BuildKind::kRelease, true));
  EXPECT_EQ(compressCalls, 4);
  std::vector<uint8_t> keep;
  const ProgramPayloadView payload = Payload(Read("third.exe"), keep);
  ASSERT_EQ(payload.files.size(), 1u);
  EXPECT_EQ(*hx1::InflateImage(payload.files[0].data, payload.files[0].size),
            Bytes("the core library, rebuilt"));
}

// A program that plays MP3 needs the MP3 runtime stored after its libraries, and one with an
// external database or record set unit the ODBC runtime; only standalone builds store them.
TEST_F(ExecutableBuilderTest, StandaloneBuildsStoreTheRuntimesTheProgramNeeds) {
  // The statement calls 播放MP3, which is what makes the program need the MP3 runtime.
  Load("程序集：程序集1\r\n\r\n子程序：_启动子程序  返回值类型：整数型\r\n"
       "播放MP3 (“歌.mp3”)\r\n返回(0)\r\n");
  // A window with an external database unit (type 46 of the core library).
  auto window = std::make_unique<WindowDef>(program_.get());
  window->name = "数据窗口";
  WindowDef* added = program_->windows().Find(program_->windows().Add(std::move(window)));
  UnitRecord unit;
  // The low half, 0x2E, is the 46 named above.
  unit.type = 0x0001002E;
  unit.name = "外部数据库1";
  const std::vector<uint8_t> record = unit.Build();
  // The record built from UnitRecord goes into the window's units under kTagUnit.
  added->units.Add(record.data(), int32_t(record.size()), kTagUnit);

  struct Case {
    const char* what;
    bool mp3Run, odbcRun, standalone;
    std::vector<std::string> stored;  // empty: the build fails
    std::string said;
  };
  // A standalone build with a runtime missing fails and says which one; an installed build
  // succeeds with neither runtime present.
  const Case cases[] = {
      {"both runtimes there", true, true, true,
       {"@tamrin.lmr", "@mp3.run", "@odbcdb.run"}, kExecutableWritten},
      {"an installed build stores nothing", false, false, false, {}, kExecutableWritten},
      {"no MP3 runtime", false, true, true, {}, kMp3RuntimeNotStored},
      {"no ODBC runtime", true, false, true, {}, kOdbcRuntimeNotStored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveFile(libDir_ + "mp3.run");
    RemoveFile(libDir_ + "odbcdb.run");
    if (c.mp3Run) WriteFile(libDir_ + "mp3.run", "the MP3 runtime");
    if (c.odbcRun) WriteFile(libDir_ + "odbcdb.run", "the ODBC runtime");
    // Removed first so that a failing case cannot read the executable an earlier case wrote.
    RemoveFile(dir_ + "r.exe");
    host_.lines.clear();
    const bool built = Build("r.exe", BuildKind::kRelease, c.standalone);
    // Checked for installed builds too, which must still say kExecutableWritten.
    EXPECT_TRUE(host_.Said(c.said));
    if (!c.standalone) {
      ASSERT_TRUE(built);
      continue;
    }
    EXPECT_EQ(built, !c.stored.empty());
    if (!built) continue;
    std::vector<uint8_t> keep;
    const ProgramPayloadView payload = Payload(Read("r.exe"), keep);
    std::vector<std::string> names;
    for (const auto& file : payload.files) names.push_back(file.name);
    ASSERT_EQ(names, c.stored);
    // Direct indexing is safe here because only the success case gets this far, and ASSERT_EQ
    // above has already checked its three names.
    EXPECT_EQ(*hx1::InflateImage(payload.files[1].data, payload.files[1].size), Bytes("the MP3 runtime"));
    EXPECT_EQ(*hx1::InflateImage(payload.files[2].data, payload.files[2].size), Bytes("the ODBC runtime"));
  }
}

// Four commands name three DLL files: My.dll and MY.DLL differ only in case, and user32.dll is
// left out of the offer, as the DLL test's expected list shows.
constexpr const char* kWithDlls =
    "程序集：程序集1\r\n"
    "\r\n"
    "子程序：_启动子程序  返回值类型：整数型\r\n"
    "返回(0)\r\n"
    "\r\n"
    "Dll命令：甲  返回值类型：整数型  Dll库文件名：My.dll  在Dll库中的命令名：A\r\n"
    "Dll命令：乙  返回值类型：整数型  Dll库文件名：user32.dll  在Dll库中的命令名：B\r\n"
    "Dll命令：丙  返回值类型：整数型  Dll库文件名：MY.DLL  在Dll库中的命令名：C\r\n"
    "Dll命令：丁  返回值类型：整数型  Dll库文件名：other.dll  在Dll库中的命令名：D\r\n";

TEST_F(ExecutableBuilderTest, ChosenDllsAreStoredBesideTheLibraries) {
  Load(kWithDlls);
  WriteFile(dir_ + "My.dll", "my dll");
  WriteFile(dir_ + "other.dll", "other dll");
  // The first offered DLL, My.dll, is unticked and the second, other.dll, is ticked, so only
  // other.dll may be stored.
  host_.dllTicks = {false, true};
  ASSERT_TRUE(Build("d.exe", BuildKind::kRelease, true));
  EXPECT_EQ(host_.dllOffered, (std::vector<std::string>{"My.dll", "other.dll"}));
  std::vector<uint8_t> keep;
  const ProgramPayloadView payload = Payload(Read("d.exe"), keep);
  // The core library comes first, then the one chosen DLL.
  ASSERT_EQ(payload.files.size(), 2u);
  EXPECT_EQ(payload.files[1].name, "@other.dll");
  EXPECT_EQ(*hx1::InflateImage(payload.files[1].data, payload.files[1].size), Bytes("other dll"));
  // The stored flag travels with the program: only 丁 is marked.
  ProgramModel built;
  ModelSectionPayloads payloads(manager_.get());
  CollectingSink sink;
  ASSERT_TRUE(ReadProgram(built, payload.program, payload.programSize, BuiltProgram(), payloads, {}, sink));
  std::string stored;
  for (int32_t i = 0; i < built.dllCommands().Count(); ++i) {
    const DllCommand* dll = built.dllCommands().At(i);
    // The built program keeps ids, so each marked command is named through the open program's
    // command with the same id.
    if (dll->attributes & kDllAttributeStored) stored += program_->dllCommands().Find(built.dllCommands().IdAt(i))->name;
  }
  // 甲 and 丙 name the unticked My.dll, and 乙 was never offered, so 丁 is the only command marked.
  EXPECT_EQ(stored, "丁");
}

TEST_F(ExecutableBuilderTest, FailuresSayWhyAndLeaveAnEarlierExecutable) {
  struct Case {
    const char* what;
    const char* text;
    bool standalone;
    // Runs after Load and after the earlier executable is written, just before the build.
    std::function<void(ExecutableBuilderTest&)> arrange;
    std::vector<std::string> said;  // lines that must appear (the driver's own included)
  };
  const Case cases[] = {
      {"DLL selection cancelled", kWithDlls, true,
       [](ExecutableBuilderTest& t) { t.host_.dllAnswer = false; },
       {kDllChoiceCancelled, kCompileFailed}},
      {"DLLs of a program never saved", kWithDlls, true,
       [](ExecutableBuilderTest& t) { t.program_->filePath.clear(); },
       {kProgramNeverSaved, kCompileFailed}},
      {"a chosen DLL that is missing", kWithDlls, true, [](ExecutableBuilderTest&) {},
       {"读取或压缩欲保存进EXE文件的DLL文件“", kCompileFailed}},
      {"a library that cannot be read", kHello, true,
       [](ExecutableBuilderTest& t) { RemoveFile(t.libDir_ + "tamrin.lmx"); },
       {"将支持库“系统核心支持库”编译进EXE文件失败", kCompileFailed}},
      {"a DLL command returning a date", 
       "程序集：程序集1\r\n\r\n子程序：_启动子程序  返回值类型：整数型\r\n返回(0)\r\n\r\n"
       "Dll命令：甲  返回值类型：日期时间型  Dll库文件名：a.dll  在Dll库中的命令名：A\r\n",
       false, [](ExecutableBuilderTest&) {},
       {"错误(10016): Dll命令的返回值数据类型只能设定为无、字节、短整数、整数、逻辑及文本型。\r\n"}},
      {"no start item", "程序集：程序集1\r\n\r\n子程序：子程序1\r\n", false, [](ExecutableBuilderTest&) {},
       {"无法找到启动窗口“_启动窗口”或者启动子程序“_启动子程序”！", kCompileFailed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh fixture, because the arrangements change the host, the program or the
    // library files.
    TearDown();
    SetUp();
    Load(c.text);
    // Whatever the failure, this earlier file must survive untouched.
    WriteFile(dir_ + "e.exe", "an earlier build");
    c.arrange(*this);
    EXPECT_FALSE(Build("e.exe", BuildKind::kRelease, c.standalone));
    for (const std::string& line : c.said) {
      const bool found = std::any_of(host_.lines.begin(), host_.lines.end(), [&](const std::string& l) {
        // A prefix match, because some lines go on with a file name or a library name after the
        // quoted text.
        return l.compare(0, line.size(), line) == 0;
      });
      EXPECT_TRUE(found) << line;
    }
    EXPECT_FALSE(host_.Said(kCompileSucceeded));
    EXPECT_EQ(Read("e.exe"), Bytes("an earlier build"));
    EXPECT_TRUE(errors_.empty()) << "the driver prints and clears the error list";
  }
}

TEST_F(ExecutableBuilderTest, TheSaveDialogIsAskedWithTheRememberedName) {
  Load(kHello);
  // Cancelled: the driver says nothing more.
  EXPECT_FALSE(Build("", BuildKind::kRelease, false));
  EXPECT_EQ(host_.lines.back(), kOutputSaveCancelled);
  EXPECT_TRUE(host_.Said(kWaitingForOutputName));
  EXPECT_FALSE(host_.Said(kCompileFailed));
  // Chosen: written there and offered the next time.
  host_.outputAnswer = dir_ + "chosen.exe";
  EXPECT_TRUE(Build("", BuildKind::kRelease, false));
  EXPECT_FALSE(Read("chosen.exe").empty());
  EXPECT_TRUE(Build("", BuildKind::kRelease, false));
  // The first two calls are offered an empty name and the third the chosen path, so a name is
  // remembered only once it has been chosen.
  EXPECT_EQ(host_.outputOffered, (std::vector<std::string>{"", "", dir_ + "chosen.exe"}));
}

TEST_F(ExecutableBuilderTest, AnUnwritableTargetIsError10018) {
  Load(kHello);
  // The directory does not exist under dir_, so writing the file fails.
  EXPECT_FALSE(Build("no such directory/f.exe", BuildKind::kRelease, false));
  EXPECT_TRUE(host_.Said("错误(10018): 不能写出编译后的文件\r\n"));
}

TEST_F(ExecutableBuilderTest, AStatementTheRunTimeCannotCompileStopsTheBuildAndSaysWhere) {
  // Assigning 1 to a text local cannot be compiled; the message names the subprogram and the
  // statement.
  Load("程序集：程序集1\r\n\r\n子程序：_启动子程序  返回值类型：整数型\r\n返回(0)\r\n\r\n"
       "子程序：_按钮1_被单击\r\n局部容器：t  数据类型：文本型\r\nt ＝ 1\r\n");
  EXPECT_FALSE(Build("u.exe", BuildKind::kRelease, false));
  EXPECT_EQ(host_.lines,
            (std::vector<std::string>{"", kCompilingProgram, "正在进行名称连接...",
                                      "子程序“_按钮1_被单击”中的语句“t ＝ 1”不能编译：数据类型不匹配：不能将整数型的值用作文本型。",
                                      kCompileFailed}));
  // The build stops before writing, so no file is created.
  EXPECT_FALSE(FileExists(dir_ + "u.exe"));
  // The same program asked for a name first: the list comes before any dialog.
  host_.lines.clear();
  // With no name given, the compile error is reported before the save dialog is ever offered.
  EXPECT_FALSE(Build("", BuildKind::kRelease, false));
  EXPECT_TRUE(host_.outputOffered.empty());
  EXPECT_TRUE(host_.Said(kCompileFailed));
}

TEST_F(ExecutableBuilderTest, RunTimeErrorsOfABuiltProgramNameTheSubprogramAndTheStatement) {
  // 计算(0) divides 10 by zero. The run prints the line before it, then the error with the
  // subprogram and the statement, and ends with exit code 1.
  Load("程序集：程序集1\r\n\r\n子程序：_启动子程序  返回值类型：整数型\r\n输出调试文本(“前”)\r\n返回(计算(0))\r\n\r\n"
       "子程序：计算  返回值类型：整数型\r\n参数：n  数据类型：整数型\r\n返回(10 ＼ n)\r\n");
  for (BuildKind kind : {BuildKind::kRelease, BuildKind::kDebug}) {
    SCOPED_TRACE(int(kind));
    ASSERT_TRUE(Build("e.exe", kind, false));
    std::vector<uint8_t> keep;
    ProgramPayloadView payload = Payload(Read("e.exe"), keep);
    EXPECT_EQ(RunPayload(payload), "前\n运行时错误：除数为零。\n子程序：计算\n语句：返回(10 ＼ n)\n退出码：1");
    // Without the table (its footer cut off) the error still ends the program, unnamed.
    payload.programSize -= 16;
    const std::string unnamed = RunPayload(payload);
    EXPECT_TRUE(unnamed.starts_with("前\n运行时错误：除数为零。\n子程序：\n")) << unnamed;
    EXPECT_EQ(unnamed.find("计算"), std::string::npos) << unnamed;
    EXPECT_TRUE(unnamed.ends_with("退出码：1")) << unnamed;
  }
}

TEST_F(ExecutableBuilderTest, NothingHappensWithoutAnOpenProgram) {
  std::string output = dir_ + "g.exe";
  // Load was not called, so the program is not complete: the call fails without writing a single
  // line, not even the leading empty one.
  EXPECT_FALSE(builder_->CompileProgram(*program_, output, {}));
  EXPECT_TRUE(host_.lines.empty());
}

}  // namespace
}  // namespace lumo
