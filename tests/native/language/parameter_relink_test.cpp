/*
 * Tests two lookups over a CodeFixture model. DescribeParameter fills a ParameterDescription with
 * the name, description and bracketed type text of one parameter of a library command, a
 * subprogram or a DLL command, and returns false when there is no such parameter. The Relink
 * fixture writes one statement line behind an empty line, installs it as the fixture's code and
 * calls RelinkStatements. The tests check that existing ids stay byte-identical, that removed
 * items are found again by name or through the moved-variable table, and that each failure reports
 * a code, a name and a line offset.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "code_fixture.h"
#include "fake_library.h"
#include "language/code_reader.h"
#include "language/parameter_description.h"
#include "language/relink.h"

namespace lumo::test {
namespace {

// Arguments are model, libraries, command or item id, library number or kind, parameter index, and
// the output; a false return leaves the test free to reuse `d` for the next lookup.
TEST(ParameterDescription, LibrarySubprogramAndDllParameters) {
  CodeFixture f;
  FakeLibraries libs;
  ParameterDescription d;
  ASSERT_TRUE(DescribeParameter(f.model, libs, kCmdMessageBox, 0, 2, &d));
  EXPECT_EQ(d.name, "窗口标题");
  EXPECT_EQ(d.description, "参数说明");
  EXPECT_EQ(d.typeText, "（文本型）");
  ASSERT_TRUE(DescribeParameter(f.model, libs, kCmdMessageBox, 0, 0, &d));
  EXPECT_EQ(d.typeText, "（通用型）");
  // Index 3 is past the last parameter of the fake 信息框, and it does not repeat its last parameter,
  // so the lookup fails.
  EXPECT_FALSE(DescribeParameter(f.model, libs, kCmdMessageBox, 0, 3, &d));
  // The repeated last parameter describes every further argument.
  ASSERT_TRUE(DescribeParameter(f.model, libs, kCmdDebugOut, 0, 5, &d));
  EXPECT_EQ(d.name, "准备输出的调试信息");
  // A library type written inside the library's own records means that library.
  ASSERT_TRUE(DescribeParameter(f.model, libs, 0, 1, 0, &d));
  EXPECT_EQ(d.typeText, "（音乐）");

  // Subprogram parameters: the unnamed second one is skipped when counting.
  ASSERT_TRUE(DescribeParameter(f.model, libs, f.sub, kLibSubprogram, 0, &d));
  EXPECT_EQ(d.name, "参数一");
  EXPECT_EQ(d.description, "第一个参数");
  EXPECT_EQ(d.typeText, "（文本型）");
  ASSERT_TRUE(DescribeParameter(f.model, libs, f.sub, kLibSubprogram, 1, &d));
  EXPECT_EQ(d.name, "参数三");
  EXPECT_EQ(d.typeText, "（逻辑型）");
  // Index 2 would be the third named parameter, but the subprogram has only two named ones after
  // the skip.
  EXPECT_FALSE(DescribeParameter(f.model, libs, f.sub, kLibSubprogram, 2, &d));
  ASSERT_TRUE(DescribeParameter(f.model, libs, f.dll, kLibDllCommand, 0, &d));
  EXPECT_EQ(d.name, "窗口名");
  // A pointer call names no item, so there is nothing to describe.
  EXPECT_FALSE(DescribeParameter(f.model, libs, 0, kLibPointerCall, 0, &d));
  EXPECT_FALSE(DescribeParameter(f.model, libs, 0x04FFFFFF, kLibSubprogram, 0, &d));
}

// Each Run rebuilds the code from scratch, so one fixture can serve a loop of cases.
class Relink : public ::testing::Test {
 protected:
  // One statement line; returns the relink result.
  bool Run(const std::function<void(CodeWriter&)>& write, const std::vector<MovedVariable>* moved = nullptr) {
    // Cleared so that bytes from an earlier Run do not precede the new line.
    bytes.clear();
    CodeWriter w(bytes);
    // The statement under test therefore never starts at offset 0, which makes the reported
    // lineOffset meaningful.
    w.EmptyLine();
    write(w);
    f.SetCode(bytes);
    // Reset so that a failing case cannot see the code or text left by the previous one.
    error = RelinkError{};
    return RelinkStatements(f.model, *f.code, moved, &error);
  }
  // Reads the 32-bit little-endian id stored at `pos` in the relinked statements block; tests
  // record `pos` while writing.
  uint32_t IdAt(int32_t pos) const { return LoadLE32(f.code->Block(kBlockStatements).data() + pos); }

  CodeFixture f;
  std::vector<uint8_t> bytes;
  RelinkError error;
};

TEST_F(Relink, ExistingItemsPassUnchanged) {
  std::vector<uint8_t> before;
  ASSERT_TRUE(Run([&](CodeWriter& w) {
    w.Line(kLineStatement, f.other, kLibSubprogram).VarBegin(f.window).Member(f.button, f.window).VarEnd()
        .Constant(f.constant).SubPointer(f.sub)
        .Variable().VarBegin(f.localOfType).Member(f.member, f.userType).VarEnd()
        .Variable().VarBegin(f.window).Member(f.setVar, f.window).VarEnd()
        .Variable().Var(f.button).Variable().Var(f.global).Variable().Var(f.param)
        .SetBegin().Constant(f.constant).SetEnd().EndCall();
    w.Line(kLineStatement, f.dll, kLibDllCommand).NoTarget().EndCall();
  }));
  // Relinking must not touch any byte when every referenced item still exists.
  EXPECT_EQ(f.code->Block(kBlockStatements), ByteBuffer(bytes.data(), int32_t(bytes.size())));
}

TEST_F(Relink, RemovedItemsAreRelinkedByTheirRegisteredNames) {
  // Remove items and re-create items of the same names (different ids).
  ItemId oldOther = f.other, oldConstant = f.constant, oldGlobal = f.global, oldDll = f.dll;
  // The old ids stay in the line, while their names stay registered as removed, so relink has to
  // map each one to the new item with the same name.
  f.model.subprograms().Remove(oldOther, true);
  auto s = std::make_unique<Subprogram>(&f.model);
  s->name = "计算";
  ItemId newOther = f.model.AddSubprogramToSet(f.set, std::move(s));
  f.model.constants().RemoveRange(0, 0);
  ItemId newConstant = AddNewConstant(f.model.constants(), kTagConstant, "最大值");
  f.model.globals().RemoveRange(0, 0);
  ItemId newGlobal = AddContainer(f.model.globals(), CodeFixture::Container("全局甲", kTypeInt), 0);
  f.model.dllCommands().Remove(oldDll, true);
  auto d = std::make_unique<DllCommand>(&f.model);
  d->name = "取窗口句柄";
  ItemId newDll = f.model.dllCommands().Add(std::move(d));

  // Each offset is taken before writing and skips the one or two element bytes in front of the id,
  // so IdAt lands exactly on the stored id.
  int32_t call = 0, constant = 0, global = 0, pointer = 0, dll = 0;
  ASSERT_TRUE(Run([&](CodeWriter& w) {
    call = w.size() + 1;
    w.Line(kLineStatement, oldOther, kLibSubprogram).NoTarget();
    constant = w.size() + 2;
    w.SetBegin().Constant(oldConstant).SetEnd();
    global = w.size() + 2;
    w.Variable().Var(oldGlobal);
    pointer = w.size() + 1;
    w.SubPointer(oldOther).EndCall();
    dll = w.size() + 1;
    w.Line(kLineStatement, oldDll, kLibDllCommand).NoTarget().EndCall();
  })) << error.code;
  EXPECT_EQ(IdAt(call), newOther.value);
  EXPECT_EQ(IdAt(constant), newConstant.value);
  EXPECT_EQ(IdAt(global), newGlobal.value);
  EXPECT_EQ(IdAt(pointer), newOther.value);
  EXPECT_EQ(IdAt(dll), newDll.value);
}

TEST_F(Relink, MovedStaticLocalsAreRewrittenFirst) {
  // Same serial as the local but with the set-variable tag, as if the static local had moved into
  // the program set.
  ItemId moved = ItemId::Make(kTagSetVariable, kKindContainer, f.local.serial());
  ProgramSet* set = f.model.programSets().Find(f.set);
  std::vector<uint8_t> rec = CodeFixture::Container("甲", kTypeInt).Build();
  ASSERT_TRUE(set->variables.Insert(0, moved, rec.data(), int32_t(rec.size())));
  // With the local gone from the code's locals, only the moved table can resolve it; the relink
  // must apply the table before any name lookup.
  f.code->locals.Remove(f.code->locals.IndexOf(f.local));
  std::vector<MovedVariable> table = {{f.local, moved}};
  int32_t at = 0;
  ASSERT_TRUE(Run([&](CodeWriter& w) {
    w.Line(kLineStatement, kCmdAssign, 0).NoTarget();
    at = w.size() + 2;
    w.Variable().Var(f.local).Number(1).EndCall();
  }, &table));
  EXPECT_EQ(IdAt(at), moved.value);
}

TEST_F(Relink, FailuresReportTheirCodeNameAndLine) {
  // Items that were removed and have no item of the same name any more.
  f.model.subprograms().Remove(f.other, true);
  f.model.dllCommands().Remove(f.dll, true);
  f.model.constants().RemoveRange(0, 0);
  f.model.globals().RemoveRange(0, 0);
  // These ids exist only in the removed-names registry, never in the model, so each lookup by name
  // must fail.
  ItemId goneWindow = ItemId::Make(kTagWindow, kKindWindow, 0x77777);
  f.model.removedNames().Register(goneWindow, "旧窗口");
  ItemId goneUnit = ItemId::Make(kTagUnit, kKindUnit, 0x77778);
  f.model.removedNames().Register(goneUnit, "旧按钮");
  ItemId goneMember = ItemId::Make(kTagMember, kKindContainer, 0x77779);
  f.model.removedNames().Register(goneMember, "纵坐标");
  ItemId unnamedConstant = ItemId::Make(kTagConstant, kKindConstant, 0x7777A);

  struct Case {
    std::function<void(CodeWriter&)> write;
    int32_t code;
    const char* text;
  } cases[] = {
      {[&](CodeWriter& w) { w.Line(kLineStatement, f.other, kLibSubprogram).NoTarget().EndCall(); },
       kErrSubprogramNotFound, "计算"},
      {[&](CodeWriter& w) { w.Line(kLineStatement, f.dll, kLibDllCommand).NoTarget().EndCall(); },
       kErrDllCommandNotFound, "取窗口句柄"},
      {[&](CodeWriter& w) { w.Line(kLineStatement, kCmdDebugOut, 0).NoTarget().Constant(f.constant).EndCall(); },
       kErrConstantNotFound, "最大值"},
      {[&](CodeWriter& w) { w.Line(kLineStatement, kCmdDebugOut, 0).NoTarget().Constant(unnamedConstant).EndCall(); },
       kErrConstantNotFound, ""},  // an empty registered name fails like a failed lookup
      {[&](CodeWriter& w) {
         // The global sits inside a nested call's arguments, so relinking has to descend into
         // nested calls.
         w.Line(kLineStatement, kCmdDebugOut, 0).NoTarget().NestedCall(kCmdAdd, 0).NoTarget()
             .Variable().Var(f.global).EndCall().EndCall();
       }, kErrVariableNotFound, "全局甲"},
      {[&](CodeWriter& w) { w.Line(kLineStatement, kCmdDebugOut, 0).NoTarget().SubPointer(f.other).EndCall(); },
       kErrSubprogramNotFound, "计算"},
      {[&](CodeWriter& w) { w.Line(kLineStatement, kCmdDebugOut, 0).Var(goneWindow).EndCall(); },
       kErrWindowNotFound, "旧窗口"},
      {[&](CodeWriter& w) { w.Line(kLineStatement, kCmdDebugOut, 0).Var(goneUnit).EndCall(); },
       kErrWindowUnitNotFound, "旧按钮"},
      {[&](CodeWriter& w) {
         w.Line(kLineStatement, kCmdDebugOut, 0).NoTarget().Variable().VarBegin(f.localOfType)
             .Member(goneMember, f.userType).VarEnd().EndCall();
       }, kErrMemberNotFound, "纵坐标"},
      {[&](CodeWriter& w) {
         // The global is an index expression of another variable, so relinking has to descend into
         // indexes too.
         w.Line(kLineStatement, kCmdDebugOut, 0).NoTarget().Variable().VarBegin(f.counter)
             .Index().Var(f.global).VarEnd().EndCall();
       }, kErrVariableNotFound, "全局甲"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Run(c.write)) << c.text;
    EXPECT_EQ(error.code, c.code) << c.text;
    EXPECT_EQ(error.text, c.text);
    EXPECT_EQ(error.lineOffset, 19) << c.text;  // behind the leading empty line
  }
}

TEST_F(Relink, UnitsNeedAProgramSetLinkedToAWindow) {
  ProgramSet* set = f.model.programSets().Find(f.set);
  // Without a linked window, a reference to a unit of that window cannot be resolved.
  set->linkedItem = ItemId();
  EXPECT_FALSE(Run([&](CodeWriter& w) { w.Line(kLineStatement, kCmdDebugOut, 0).Var(f.button).EndCall(); }));
  EXPECT_EQ(error.code, kErrNoWindowOrReport);
  // Malformed code fails with code 0.
  EXPECT_FALSE(Run([&](CodeWriter& w) { w.Byte(0x99); }));
  EXPECT_EQ(error.code, 0);
}

}  // namespace
}  // namespace lumo::test
