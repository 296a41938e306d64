// The new-program template: core library as library 0, the start window or the start
// subprogram in 程序集1, and the module shape with the temporary subprogram and the interface set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/code_reader.h"
#include "language/code_writer.h"
#include "language/index_rebuild.h"
#include "native/libraries/core_library_loader.h"
#include "model/default_names.h"
#include "model/unit_record.h"
#include "programfile/new_program.h"

namespace lumo {
namespace {

// The new-window size of a default system configuration, as the callers pass it.
constexpr NewWindowSize kWindowSize{380, 250};

// Copies a buffer into a vector so that gtest can compare two buffers element by element and print
// where they differ.
std::vector<uint8_t> Bytes(const ByteBuffer& b) { return std::vector<uint8_t>(b.data(), b.data() + b.size()); }

// The tables of a subprogram equal those rebuilt from scratch from its code.
void ExpectTablesConsistent(const Subprogram& sub) {
  // The copy is built with nullptr where the model's own subprograms take their model, so
  // rebuilding its tables cannot touch the program under test.
  Subprogram copy(nullptr);
  // Every code block is copied before any table is cleared, so the rebuild reads the same
  // statement code the template wrote.
  for (int i = 0; i < kCodeBlockCount; ++i) copy.code[size_t(i)] = sub.code[size_t(i)];
  // Blocks 1 through 5 are the ones compared below, so clearing them first means any match must
  // come from RebuildIndex alone and not from the copied tables.
  for (int n = 1; n <= 5; ++n) copy.Block(n).Clear();
  SubprogramCode sc(copy);
  // An ASSERT inside this void helper only returns from the helper; the failure is still recorded
  // against the calling test.
  ASSERT_TRUE(RebuildIndex(sc));
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(Bytes(copy.Block(n)), Bytes(sub.Block(n))) << "block " << n;
}

// Returns the encoding of one empty statement. It is both the whole expected code of a plain start
// subprogram and, by its size, the offset at which a following statement begins.
std::vector<uint8_t> EmptyLineCode() {
  std::vector<uint8_t> b;
  CodeWriter(b).EmptyLine();
  return b;
}

// Each test gets a fresh loader and model; libs.loader.openCount() counts library opens, so tests
// can check that the core library is opened once and that a replaced program does not keep a
// second reference.
struct NewProgramTest : ::testing::Test {
  test::CoreLibraryLoader libs;
  ProgramModel model;
  std::string error;
};

TEST_F(NewProgramTest, CoreLibraryIsLibraryZero) {
  // false asks for an ordinary program rather than a module.
  ASSERT_TRUE(NewProgram(model, libs.manager, false, kNewProgramStartThroughWindow, kWindowSize, error)) << error;
  ASSERT_EQ(model.libraries.size(), 1u);
  // The stored library line is compared as exact text, with its fields separated by "\r".
  EXPECT_EQ(model.libraries[0], "tamrin\r70A140DBBDB707F522344EEE0E783221\r2\r0\r系统核心支持库");
  // CoreLibraryLine() must produce the same text the template stores, so both can be used to
  // recognise the core library entry.
  EXPECT_EQ(CoreLibraryLine(), model.libraries[0]);
  ASSERT_EQ(model.libraryStates.size(), 1u);
  EXPECT_EQ(model.libraryStates[0].info, corelib::Library());
  EXPECT_EQ(LibraryManager::ProgramCore(model), corelib::Library());
  EXPECT_TRUE(model.state & ProgramModel::kStateComplete);
  // One open for one template: the loader was not asked twice while the line and its state were
  // filled in.
  EXPECT_EQ(libs.loader.openCount(), 1);

  // A list that already holds libraries is left alone.
  ASSERT_TRUE(EnsureCoreLibrary(model, libs.manager, error));
  // Neither the list nor the open count grows, so calling EnsureCoreLibrary again on a program
  // that already has library 0 adds no duplicate.
  EXPECT_EQ(model.libraries.size(), 1u);
  EXPECT_EQ(libs.loader.openCount(), 1);
}

TEST_F(NewProgramTest, OrdinaryProgramStartedThroughTheWindowHoldsOnlyTheWindow) {
  ASSERT_TRUE(NewProgram(model, libs.manager, false, kNewProgramStartThroughWindow, {380, 250}, error));
  EXPECT_EQ(model.programSets().Count(), 0);
  EXPECT_EQ(model.subprograms().Count(), 0);
  ASSERT_EQ(model.windows().Count(), 1);
  const WindowDef* w = model.windows().At(0);
  EXPECT_EQ(w->name, "_启动窗口");
  EXPECT_EQ(w->remark, "在程序启动后自动调入本窗口");
  // The start window has no program set linked to it in this template.
  EXPECT_FALSE(w->linkedSet.valid());
  ASSERT_EQ(w->units.Count(), 1);
  // The window's only unit is its own record, tagged kTagWindowItself; its name is empty because
  // the window's name lives in the WindowDef.
  EXPECT_EQ(w->units.IdAt(0).tag(), uint32_t(kTagWindowItself));
  int32_t length = 0;
  const uint8_t* record = w->units.At(0, &length);
  UnitRecord u;
  ASSERT_TRUE(UnitRecord::Parse(record, length, u));
  EXPECT_EQ(u.type, kWindowUnitType);
  EXPECT_EQ(u.name, "");
  // Left and top are fixed at 50 while width and height come from the caller's NewWindowSize.
  EXPECT_EQ(std::vector<int32_t>({u.left, u.top, u.width, u.height}),
            std::vector<int32_t>({50, 50, 380, 250}));
  EXPECT_EQ(u.flags, 1u);
}

TEST_F(NewProgramTest, StartWindowTakesTheSizeTheCallerGives) {
  const NewWindowSize sizes[] = {{380, 250}, {30, 30}, {2000, 1000}};
  // The same model is reused for every size, so each NewProgram must replace the previous window;
  // the count therefore stays at one. For example, {30, 30} yields a record with width 30 and
  // height 30.
  for (const NewWindowSize& size : sizes) {
    ASSERT_TRUE(NewProgram(model, libs.manager, false, kNewProgramStartThroughWindow, size, error));
    ASSERT_EQ(model.windows().Count(), 1);
    int32_t length = 0;
    const uint8_t* record = model.windows().At(0)->units.At(0, &length);
    UnitRecord u;
    ASSERT_TRUE(UnitRecord::Parse(record, length, u));
    EXPECT_EQ(u.width, size.width);
    EXPECT_EQ(u.height, size.height);
  }
}

TEST_F(NewProgramTest, ProgramStartedThroughTheStartSubprogram) {
  ASSERT_TRUE(NewProgram(model, libs.manager, false, kNewProgramStartThroughSubprogram, kWindowSize, error));
  EXPECT_EQ(model.windows().Count(), 0);
  ASSERT_EQ(model.programSets().Count(), 1);
  const ProgramSet* set = model.programSets().At(0);
  EXPECT_EQ(set->name, "程序集1");
  EXPECT_EQ(set->remark, "");
  EXPECT_EQ(model.programSets().IdAt(0).tag(), uint32_t(kTagProgramSet));
  ASSERT_EQ(set->SubprogramCount(), 1);
  ASSERT_EQ(model.subprograms().Count(), 1);
  // The start subprogram is looked up by the id the set lists, which checks that the set's list
  // and the model's subprogram table agree.
  const Subprogram* start = model.subprograms().Find(set->SubprogramIdAt(0));
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->name, "_启动子程序");
  EXPECT_EQ(start->remark, "本子程序在程序启动后最先执行");
  EXPECT_EQ(start->attributes, 0u);
  EXPECT_EQ(start->returnType, 0x80000301u);
  // ownerSet points back to the one set, the reverse of the set's subprogram list.
  EXPECT_EQ(start->ownerSet, model.programSets().IdAt(0));
  EXPECT_EQ(start->locals.Count() + start->parameters.Count(), 0);
  EXPECT_EQ(Bytes(start->Block(kBlockStatements)), EmptyLineCode());
  ExpectTablesConsistent(*start);
  // The line table holds one entry per statement, and the code is one empty line, so there is
  // exactly one entry.
  EXPECT_EQ(OffsetTable::View(start->Block(kBlockLines)).Count(), 1);
}

TEST_F(NewProgramTest, ModuleTemplate) {
  // A module starts through its start subprogram whatever the configured start mode.
  ASSERT_TRUE(NewProgram(model, libs.manager, true, kNewProgramStartThroughWindow, kWindowSize, error));
  EXPECT_EQ(model.windows().Count(), 0);
  // Order matters: 程序集1 is at index 0 and the interface set at index 1.
  ASSERT_EQ(model.programSets().Count(), 2);
  const ProgramSet* set = model.programSets().At(0);
  const ProgramSet* iface = model.programSets().At(1);
  EXPECT_EQ(set->name, "程序集1");
  EXPECT_EQ(iface->name, "_接口程序集");
  EXPECT_EQ(iface->remark,
            "在本程序集中定义的子程序可被模块外部程序访问，注意如果不存在本程序集就不能作为Lumo模块编译。");
  EXPECT_EQ(iface->SubprogramCount(), 0);
  EXPECT_EQ(iface->variables.Count(), 0);

  ASSERT_EQ(set->SubprogramCount(), 2);
  ASSERT_EQ(model.subprograms().Count(), 2);
  const Subprogram* start = model.subprograms().Find(set->SubprogramIdAt(0));
  const Subprogram* temp = model.subprograms().Find(set->SubprogramIdAt(1));
  ASSERT_TRUE(start && temp);
  EXPECT_EQ(start->name, "_启动子程序");
  EXPECT_EQ(start->remark, "请在本子程序中放置Lumo模块初始化代码");
  EXPECT_EQ(start->returnType, 0x80000301u);
  EXPECT_EQ(temp->name, "_临时子程序");
  EXPECT_EQ(temp->remark, "");
  EXPECT_EQ(temp->attributes, 0u);
  EXPECT_EQ(temp->returnType, 0u);
  EXPECT_EQ(temp->ownerSet, model.programSets().IdAt(0));

  // _临时子程序: an empty statement carrying the comment, then an empty line.
  std::vector<uint8_t> expectTemp;
  // The temporary subprogram holds two statements, a no-call statement carrying the comment and an
  // empty line, which is why its line table below counts 2.
  CodeWriter(expectTemp)
      .Line(kLineStatement, 0, kLibNoCall, 0,
            "本名称子程序用作测试程序用，仅在开发及调试环境中有效，编译发布程序前将被系统自动清空，"
            "请将所有用作测试的临时代码放在本子程序中。 ***注意不要修改本子程序的参数及返回值类型。")
      .NoTarget()
      .EndCall()
      .EmptyLine();
  EXPECT_EQ(Bytes(temp->Block(kBlockStatements)), expectTemp);
  ExpectTablesConsistent(*temp);
  EXPECT_EQ(OffsetTable::View(temp->Block(kBlockLines)).Count(), 2);

  // _启动子程序: the line for the initialisation code, then the call of _临时子程序.
  std::vector<uint8_t> expectStart = EmptyLineCode();
  // Appended to the empty line: a call whose target is the temporary subprogram's id value with
  // kLibSubprogram, so the start subprogram's code refers to the second subprogram by id and not
  // by name.
  CodeWriter(expectStart)
      .Line(kLineStatement, set->SubprogramIdAt(1).value, kLibSubprogram, 0,
            "在模块初始化代码执行完毕后调用模块测试代码")
      .NoTarget()
      .EndCall();
  EXPECT_EQ(Bytes(start->Block(kBlockStatements)), expectStart);
  ExpectTablesConsistent(*start);
  const OffsetTable calls = OffsetTable::View(start->Block(kBlockCallRefs));
  ASSERT_EQ(calls.Count(), 1);
  // The single call reference points at the call statement, which begins right after the leading
  // empty line, so its offset equals the size of that encoding.
  EXPECT_EQ(calls.At(0), int32_t(EmptyLineCode().size()));
  EXPECT_TRUE(model.state & ProgramModel::kStateComplete);
}

TEST_F(NewProgramTest, ReplacesWhatTheModelHeld) {
  ASSERT_TRUE(NewProgram(model, libs.manager, true, kNewProgramStartThroughSubprogram, kWindowSize, error));
  // A second template into the same model must discard the module's two sets and two subprograms.
  ASSERT_TRUE(NewProgram(model, libs.manager, false, kNewProgramStartThroughWindow, kWindowSize, error));
  EXPECT_EQ(model.programSets().Count(), 0);
  EXPECT_EQ(model.subprograms().Count(), 0);
  EXPECT_EQ(model.windows().Count(), 1);
  EXPECT_EQ(model.libraries.size(), 1u);
  EXPECT_EQ(libs.loader.openCount(), 1);  // the first program's reference was released
}

TEST(NewProgramFailure, WithoutTheCoreLibraryNothingIsBuilt) {
  test::CoreLibraryLoader libs(/*withCore=*/false);
  ProgramModel model;
  // A window is added before the failing calls, so the later zero counts show that a failed
  // NewProgram leaves the model empty rather than keeping what it held.
  model.windows().Add(std::make_unique<WindowDef>(&model));
  std::string error;
  EXPECT_FALSE(EnsureCoreLibrary(model, libs.manager, error));
  EXPECT_TRUE(model.libraries.empty());
  for (bool module : {false, true}) {
    for (int32_t mode : {kNewProgramStartThroughWindow, kNewProgramStartThroughSubprogram}) {
      error.clear();
      EXPECT_FALSE(NewProgram(model, libs.manager, module, mode, kWindowSize, error));
      // The message names the missing core library file, whichever of the four module and
      // start-mode combinations was asked for.
      EXPECT_NE(error.find("tamrin.lmx"), std::string::npos) << error;
      EXPECT_TRUE(model.libraries.empty());
      EXPECT_EQ(model.windows().Count() + model.programSets().Count() + model.subprograms().Count(), 0);
      EXPECT_EQ(model.state & ProgramModel::kStateComplete, 0u);
    }
  }
  // No library was ever opened, so a failed attempt holds no reference.
  EXPECT_EQ(libs.loader.openCount(), 0);
}

}  // namespace
}  // namespace lumo
