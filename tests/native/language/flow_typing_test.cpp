// Default-argument calls and typing statements into rows: the block skeletons, the partner of
// a typed loop line, retyping that keeps a block, and replacing a row that heads a block.
#include <gtest/gtest.h>

#include "flow_test_support.h"
#include "language/default_call.h"
#include "language/flow_blocks.h"
#include "language/type_names.h"

namespace lumo::test {
namespace {

TEST(DefaultCall, EachParameterGetsItsDefaultOrAnEmptyElement) {
  FakeLibraries libs;
  FakeLibraries::Command c;
  c.name = "样例";
  c.paramNames = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
  c.paramTypes = {kTypeInt, kTypeBool,     kTypeBool, kTypeText,    kTypeDouble,
                  kTypeAll, kTypeDateTime, kTypeText, kTypeNumeric, kTypeShort};
  c.paramFlags = {1, 1, 1, 1, 0, 1, 1, 1, 1, 2};
  c.defaultNumbers = {5, 1, 0, 0, 9, -3, 7, 0, 12, 4};
  c.defaultTexts = {"", "", "", "默认文本", "", "", "", "", "", ""};
  libs.libs[0].commands.push_back(c);
  // A text default with no text behind it.
  libs.libs[0].commands.back().defaultTexts[7].clear();
  int32_t cmd = int32_t(libs.libs[0].commands.size()) - 1;
  // The record of a text parameter without a text hands out a null pointer.
  struct NullText : FakeLibraries {
    bool Parameter(int32_t lib, int32_t command, int32_t index,
                   LibraryParameter* out) const override {
      bool ok = FakeLibraries::Parameter(lib, command, index, out);
      if (ok && index == 7) out->defaultText = nullptr;
      return ok;
    }
  } nullText;
  nullText.libs = libs.libs;

  std::vector<uint8_t> want;
  CodeWriter(want)
      .CallHead(uint32_t(cmd), 0, kCallGenerated, {}, "注")
      .NoTarget()
      .Number(5)         // int with default
      .Logic(true)       // logic, non-zero
      .Logic(false)      // logic, zero
      .Text("默认文本")  // text
      .Empty()           // double without the default flag
      .Number(-3)        // 通用型 with a number default
      .Empty()           // date-time: no default form
      .Empty()           // text default without a text
      .Number(12)        // 数值型
      .Empty()           // may be omitted, no default
      .EndCall();
  EXPECT_EQ(DefaultCallRecord(nullText, 0, cmd, kCallGenerated, "注"), want);
}

TEST(DefaultCall, CommandsAreFoundByCodeInLibraryZeroOnly) {
  FlowLibraries libs;
  EXPECT_EQ(CoreCommandWithCode(libs, kCodeIfTrue), int32_t(kCmdIfTrue));
  EXPECT_EQ(CoreCommandWithCode(libs, kCodeForEachTail), int32_t(kCmdForEachTail));
  EXPECT_EQ(CoreCommandWithCode(libs, 0), -1);
  EXPECT_EQ(CoreCommandWithCode(libs, 99), -1);
  // The first command with the code wins.
  FakeLibraries::Command dup;
  dup.name = "另一个如果";
  dup.code = kCodeIf;
  libs.libs[0].commands.push_back(dup);
  EXPECT_EQ(CoreCommandWithCode(libs, kCodeIf), int32_t(kCmdIf));
  // A command with a flow code in another library is no flow command.
  libs.libs[1].commands[0].code = kCodeIf;
  EXPECT_EQ(FlowCodeOfCall(libs, 0, 1), 0);
  EXPECT_EQ(FlowCodeOfCall(libs, kCmdCountTail, 0), kCodeCountTail);
  EXPECT_EQ(FlowCodeOfCall(libs, kCmdAdd, 0), 0);
  EXPECT_EQ(FlowCodeOfCall(libs, 5000, 0), 0);
}

class Typing : public ::testing::Test, public FlowFixture {};

TEST_F(Typing, FlowCommandsBecomeBlocksAndPlainStatementsReplaceTheRow) {
  struct Case {
    const char* code;
    int32_t row;
    const char* typed;
    const char* expect;
  } cases[] = {
      // The skeletons, typed into an empty row.
      {"e", 0, "IF7", "IF7 g 50 g 51 72 g"},
      {"e", 0, "IFT7", "IFT7 g 52 73 g"},
      {"e", 0, "CASE7", "6D CASE7 g 53 6F g 54 74 g"},
      {"e", 0, "WH7", "WH7 55 WT_g"},
      {"e", 0, "CH7", "CH7 55 CT_g"},
      {"e", 0, "DH_", "DH_ 55 DT_g"},
      {"e", 0, "FH7", "FH7 55 FT_g"},
      // A typed tail gets its head above it.
      {"s1 e s2", 1, "WT_", "s1 WH_g 55 WT_ s2"},
      {"e", 0, "DT7", "DH_g 55 DT7"},
      // Inside a branch.
      {"IF1 s1 50 e 51 72", 2, "WH7", "IF1 s1 50 WH7 55 WT_g 51 72"},
      // Retyping a row of the same kind overwrites its call only.
      {"s1 s2", 1, "s9", "s1 s9"},
      {"IF1 s1 50 s2 51 72", 0, "IF9", "IF9 s1 50 s2 51 72"},
      {"IFT1 s1 52 73", 0, "IFT9!", "IFT9! s1 52 73"},
      {"6D CASE1 s1 53 CASE2 s2 53 6F s3 54 74", 2, "CASE9",
       "6D CASE1 s1 53 CASE9 s2 53 6F s3 54 74"},
      {"6D CASE1 s1 53 CASE2 s2 53 6F s3 54 74", 0, "CASE9",
       "6D CASE9 s1 53 CASE2 s2 53 6F s3 54 74"},
      {"WH1 s1 55 WT_g", 0, "WH9", "WH9 s1 55 WT_g"},
      {"WH1 s1 55 WT_g", 2, "WT_", "WH1 s1 55 WT_"},
      // A different kind, or another loop command: the old row goes with the repair.
      {"WH1 s1 55 WT_", 0, "CH9", "CH9 55 CT_g s1 wt_"},
      {"WH1 s1 55 WT_", 2, "s9", "wh1 s1 s9"},
      {"WH1 s1 55 WT_", 2, "CT_", "wh1 s1 CH_g 55 CT_"},
      {"s0 IF1 s1 50 s2 51 72 s3", 1, "s9", "s0 s9 s1 s2 s3"},
      {"IFT1 s1 52 73", 0, "IF9", "IF9 g 50 g 51 72 g s1"},
      {"IF1 s1 50 s2 51 72", 0, "CASE9", "6D CASE9 g 53 6F g 54 74 g s1 s2"},
      {"s1", 0, "IF9", "IF9 g 50 g 51 72 g"},
      // 判断 branch rows: the first takes the 0x6D along, the others join their statements to
      // the branch in front.
      {"6D CASE1 s1 53 CASE2 s2 53 CASE3 s3 53 6F s4 54 74", 0, "s9",
       "s9 s1 6D CASE2 s2 53 CASE3 s3 53 6F s4 54 74"},
      {"6D CASE1 s1 53 CASE2 s2 53 CASE3 s3 53 6F s4 54 74", 2, "s9",
       "6D CASE1 s1 s9 s2 53 CASE3 s3 53 6F s4 54 74"},
      {"6D CASE1 s1 53 6F s2 54 74", 0, "s9", "s9 s1 s2"},
      {"6D CASE1 s1 53 CASE2 s2 53 6F s3 54 74", 2, "IFT9",
       "6D CASE1 s1 IFT9 g 52 73 g s2 53 6F s3 54 74"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " | row " + std::to_string(c.row) + " ← " + c.typed);
    Set(c.code);
    EXPECT_TRUE(ReplaceRowWithStatement(f.model, f.sub, Row(c.row), Call(c.typed), libs, edits));
    EXPECT_EQ(Text(), Expect(c.expect));
    EXPECT_EQ(Bytes(), CodeOfText(c.expect, libs));
    EXPECT_TRUE(WellFormed(*f.code, libs));
    EXPECT_TRUE(EditsReplay());
  }
}

TEST_F(Typing, RetypingKeepsTheBlockAndChangesOnlyTheCallBytes) {
  Set("IF1 s1 50 s2 51 72 s3");
  ReplaceRowWithStatement(f.model, f.sub, Row(0), Call("IF2"), libs, edits);
  ASSERT_EQ(edits.ops.size(), 1u);
  EXPECT_EQ(edits.ops[0].pos, 1);  // behind the line kind
  EXPECT_EQ(Text(), Expect("IF2 s1 50 s2 51 72 s3"));
}

TEST_F(Typing, RetypingTheSameStatementMakesNoEdit) {
  Set("s0 IF1 s1 50 s2 51 72");
  EXPECT_TRUE(ReplaceRowWithStatement(f.model, f.sub, Row(1), Call("IF1"), libs, edits));
  EXPECT_TRUE(ReplaceRowWithStatement(f.model, f.sub, Row(0), Call("s0"), libs, edits));
  EXPECT_EQ(Bytes(), before);
  EXPECT_TRUE(edits.ops.empty());
}

TEST_F(Typing, CommentsAndExpansionOfTheTypedCallAreStoredAsGiven) {
  Set("e s1");
  std::vector<uint8_t> call;
  CodeWriter(call)
      .CallHead(kCmdIf, 0, kCallBreakpoint | kCallExpanded, {}, "条件说明")
      .NoTarget()
      .Logic(true)
      .EndCall();
  ASSERT_TRUE(ReplaceRowWithStatement(f.model, f.sub, Row(0), call, libs, edits));
  std::vector<uint8_t> want;
  CodeWriter w(want);
  w.Byte(kLineIf);
  want.insert(want.end(), call.begin(), call.end());
  w.EmptyLine(kCallGenerated)
      .Marker(kEndThen)
      .EmptyLine(kCallGenerated)
      .Marker(kEndElse)
      .Marker(kLineIfEnd);
  w.EmptyLine(kCallGenerated);
  w.Line(kLineStatement, kCmdDebugOut, 0).NoTarget().Number(1).EndCall();
  EXPECT_EQ(Bytes(), want);
  EXPECT_TRUE(WellFormed(*f.code, libs));
  // The expanded head has a parameter row below it.
  SubprogramCode sc = f.Code();
  EXPECT_EQ(RowClassAt(f.View(), sc.lines.At(1)), kRowArgument);
}

TEST_F(Typing, NothingChangesWhenTheRowOrTheCallIsNotUsable) {
  Set("IF1 s1 50 s2 51 72");
  std::vector<uint8_t> good = Call("s9");
  std::vector<uint8_t> longer = good;
  longer.push_back(kArgListEnd);
  std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  int32_t marker = Row(1) + UnitLength(f.View(), Row(1));  // the 0x50
  struct Case {
    int32_t row;
    std::vector<uint8_t> call;
  } cases[] = {
      {marker, good},   {Row(0) + 1, good}, {-1, good},   {int32_t(before.size()), good},
      {Row(0), longer}, {Row(0), cut},      {Row(0), {}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ReplaceRowWithStatement(f.model, f.sub, c.row, c.call, libs, edits));
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(edits.ops.empty());
  }
  EXPECT_FALSE(ReplaceRowWithStatement(f.model, ItemId(0x04000999), Row(0), good, libs, edits));
}

TEST_F(Typing, ALoopWithoutItsPartnerInTheLibraryIsNotTyped) {
  Set("e");
  libs.libs[0].commands[kCmdWhileTail].code = 0;  // the head's successor is no tail
  EXPECT_FALSE(ReplaceRowWithStatement(f.model, f.sub, Row(0), Call("WH7"), libs, edits));
  EXPECT_EQ(Bytes(), before);
  EXPECT_TRUE(edits.ops.empty());
  // The other pairs still work.
  EXPECT_TRUE(ReplaceRowWithStatement(f.model, f.sub, Row(0), Call("DT7"), libs, edits));
  EXPECT_EQ(Text(), Expect("DH_g 55 DT7"));
}

TEST_F(Typing, MalformedCodeIsLeftAlone) {
  for (const char* code :
       {"IF1 s1 50 s2 51", "s1 75 s2", "s1 52", "WH1 55 s1 WT_", "6D 6F 54 74"}) {
    Set(code);
    EXPECT_FALSE(ReplaceRowWithStatement(f.model, f.sub, 0, Call("s9"), libs, edits)) << code;
    EXPECT_EQ(Bytes(), before) << code;
  }
}

}  // namespace
}  // namespace lumo::test
