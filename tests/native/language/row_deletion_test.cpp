// Deleting rows repairs every block the deletion cuts.
#include <gtest/gtest.h>

#include "flow_test_support.h"
#include "language/edit_plan.h"
#include "language/row_deletion.h"

namespace lumo::test {
namespace {

class Deletion : public ::testing::Test, public FlowFixture {};

TEST_F(Deletion, CutBlocksAreRepaired) {
  struct Case {
    const char* code;
    int32_t first, last;
    const char* expect;
  } cases[] = {
      {"s1 s2 s3", 1, 1, "s1 s3"},
      // A head deleted alone: the branches stay as plain statements.
      {"s0 IF1 s1 50 s2 51 72 s3", 1, 1, "s0 s1 s2 s3"},
      {"IFT1 s1 52 73 s2", 0, 0, "s1 s2"},
      {"6D CASE1 s1 53 6F s2 54 74", 0, 0, "s1 s2"},
      // The head stays, the closing markers were inside: written again behind the range.
      {"IF1 s1 s2 50 s3 51 72 s4 s5", 2, 4, "IF1 s1 50 51 72 s5"},
      {"IF1 s1 50 s2 s3 51 72 s4 s5", 3, 4, "IF1 s1 50 s2 51 72 s5"},
      {"IF1 s1 s2 50 s3 s4 51 72", 2, 3, "IF1 s1 50 s4 51 72"},
      {"IFT1 s1 s2 52 73 s3 s4", 2, 3, "IFT1 s1 52 73 s4"},
      // Loops lose their head or their tail: the survivor becomes a plain line.
      {"WH1 s1 55 WT_ s2", 0, 0, "s1 wt_ s2"},
      {"WH1 s1 55 WT_ s2", 2, 2, "wh1 s1 s2"},
      {"s0 WH1 s1 s2 55 WT_ s3", 0, 2, "s2 wt_ s3"},
      {"s0 WH1 s1 s2 55 WT_ s3", 3, 5, "s0 wh1 s1"},
      {"IF1 WH2 s1 55 WT_ 50 s2 51 72", 2, 4, "IF1 wh2 50 51 72"},
      // Blocks truncated at two levels: the inner block's markers come first.
      {"IF1 s1 IFT2 s2 52 73 50 s3 51 72 s4", 3, 5, "IF1 s1 IFT2 52 73 50 51 72"},
      {"6D CASE1 IFT2 s1 52 73 53 CASE2 s2 53 6F s3 54 74", 2, 3,
       "6D CASE1 IFT2 52 73 s2 53 6F s3 54 74"},
      // One deletion through two blocks.
      {"IF1 s1 s2 50 s3 51 72 WH2 s4 s5 55 WT_", 2, 5, "IF1 s1 50 51 72 s5 wt_"},
      // 判断: the first branch row takes the 0x6D along, the surviving branches get a new one.
      {"6D CASE1 s1 53 CASE2 s2 53 6F s3 54 74", 0, 0, "s1 6D CASE2 s2 53 6F s3 54 74"},
      // A further branch row: its statements join the branch in front.
      {"6D CASE1 s1 53 CASE2 s2 53 6F s3 54 74", 2, 2, "6D CASE1 s1 s2 53 6F s3 54 74"},
      {"6D CASE1 s1 53 CASE2 s2 53 6F s3 54 74", 1, 2, "6D CASE1 s2 53 6F s3 54 74"},
      {"6D CASE1 s1 53 CASE2 s2 53 6F s3 54 74", 1, 4, "6D CASE1 53 6F 54 74"},
      {"6D CASE1 s1 53 CASE2 s2 53 6F s3 54 74 s4", 3, 5, "6D CASE1 s1 53 CASE2 53 6F 54 74"},
      {"6D CASE1 s1 53 CASE2 s2 53 6F s3 54 74 s4", 2, 5, "6D CASE1 s1 53 6F 54 74"},
      {"6D CASE1 s1 53 CASE2 s2 53 CASE3 s3 53 6F s4 54 74", 2, 4, "6D CASE1 s1 s3 53 6F s4 54 74"},
      {"6D CASE1 s1 53 CASE2 s2 53 6F s3 54 74", 2, 4, "6D CASE1 s1 53 6F 54 74"},
      // The head inside, the rest behind.
      {"s0 6D CASE1 s1 53 CASE2 s2 53 6F s3 54 74", 0, 2, "6D CASE2 s2 53 6F s3 54 74"},
      {"s0 6D CASE1 s1 53 CASE2 s2 53 6F s3 54 74", 0, 4, "s3"},
      {"s0 6D CASE1 s1 53 CASE2 s2 53 CASE3 s3 53 6F s4 54 74", 0, 3,
       "s2 6D CASE3 s3 53 6F s4 54 74"},
      {"s0 6D CASE1 s1 53 CASE2 s2 53 CASE3 s3 53 6F s4 54 74", 0, 4, "6D CASE3 s3 53 6F s4 54 74"},
      {"s0 IF1 s1 50 s2 51 72", 0, 2, "s2"},
      {"s0 IF1 s1 IFT2 s2 52 73 50 s3 51 72", 0, 3, "s2 s3"},
      // Whole blocks go with the range.
      {"s0 6D CASE1 s1 53 6F s2 54 74 s3", 1, 3, "s0 s3"},
      {"s0 IF1 s1 50 s2 51 72 s3", 1, 3, "s0 s3"},
      {"s0 WH1 s1 55 WT_ s3", 1, 3, "s0 s3"},
      // Nothing left: one empty row.
      {"IF1 s1 50 s2 51 72", 0, 2, "e"},
      {"s1", 0, 0, "e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " | rows " + std::to_string(c.first) + ".." +
                 std::to_string(c.last));
    Set(c.code);
    EXPECT_TRUE(DeleteRows(f.model, f.sub, Row(c.first), Row(c.last), libs, edits));
    EXPECT_EQ(Text(), Expect(c.expect));
    EXPECT_EQ(Bytes(), CodeOfText(c.expect, libs));
    EXPECT_TRUE(WellFormed(*f.code, libs));
    EXPECT_TRUE(EditsReplay());
  }
}

TEST_F(Deletion, DoomedBytesAreMarkedWith0x75BeforeTheyGo) {
  Set("s0 IF1 s1 50 s2 51 72 s3");
  ASSERT_TRUE(DeleteRows(f.model, f.sub, Row(1), Row(1), libs, edits));
  // The three markers of the dissolved 如果 are overwritten first, then deleted.
  int32_t marked = 0;
  for (const RecordingEdits::Op& op : edits.ops)
    if (op.newBytes == std::vector<uint8_t>{kLineUnused}) ++marked;
  EXPECT_EQ(marked, 3);
  for (uint8_t b : Bytes()) EXPECT_NE(b, kLineUnused);
}

// An expanded call 输出调试文本(1, 相加(2, 3), "文本", 4): 输出调试文本 repeats its last
// parameter, so its arguments from the second on are added ones.
std::vector<uint8_t> ExpandedCall() {
  std::vector<uint8_t> b;
  CodeWriter w(b);
  w.Line(kLineStatement, kCmdDebugOut, 0, kCallExpanded).NoTarget().Number(1);
  w.NestedCall(kCmdMessageBox, 0, kCallExpanded).NoTarget().Number(2).Number(3).Empty().EndCall();
  w.Text("文本").Number(4).EndCall();
  return b;
}

TEST_F(Deletion, ParameterRowsAreEmptiedOrRemoved) {
  std::vector<uint8_t> s0 = CodeOfText("s0", libs), s9 = CodeOfText("s9", libs);
  std::vector<uint8_t> code = lumo::Bytes({s0, ExpandedCall(), s9});
  // Rows: s0, the call, 1, 信息框, 2, 3, (empty), 文本, 4, s9.
  struct Case {
    int32_t first, last;
    std::vector<uint8_t> expect;
  };
  auto call = [&](auto build) {
    std::vector<uint8_t> b;
    CodeWriter w(b);
    w.Line(kLineStatement, kCmdDebugOut, 0, kCallExpanded).NoTarget();
    build(w);
    w.EndCall();
    return lumo::Bytes({s0, b, s9});
  };
  std::vector<Case> cases = {
      // The first argument is declared: emptied.
      {2, 2, call([](CodeWriter& w) {
         w.Empty()
             .NestedCall(kCmdMessageBox, 0, kCallExpanded)
             .NoTarget()
             .Number(2)
             .Number(3)
             .Empty()
             .EndCall();
         w.Text("文本").Number(4);
       })},
      // An argument of the nested call (信息框 repeats nothing): emptied.
      {4, 4, call([](CodeWriter& w) {
         w.Number(1)
             .NestedCall(kCmdMessageBox, 0, kCallExpanded)
             .NoTarget()
             .Empty()
             .Number(3)
             .Empty()
             .EndCall();
         w.Text("文本").Number(4);
       })},
      // Added arguments of 输出调试文本 are removed; the nested call goes whole with its row.
      {3, 8, call([](CodeWriter& w) { w.Number(1); })},
      {7, 7, call([](CodeWriter& w) {
         w.Number(1)
             .NestedCall(kCmdMessageBox, 0, kCallExpanded)
             .NoTarget()
             .Number(2)
             .Number(3)
             .Empty()
             .EndCall();
         w.Number(4);
       })},
      // Parameter rows of the first statement, then whole statements.
      {8, 9, call([](CodeWriter& w) {
         w.Number(1)
             .NestedCall(kCmdMessageBox, 0, kCallExpanded)
             .NoTarget()
             .Number(2)
             .Number(3)
             .Empty()
             .EndCall();
         w.Text("文本");
       })},
  };
  // The last selection took s9 too.
  cases.back().expect.resize(cases.back().expect.size() - s9.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
    SetBytes(code);
    ASSERT_EQ(f.Code().lines.Count(), 10);
    EXPECT_TRUE(DeleteRows(f.model, f.sub, Row(c.first), Row(c.last), libs, edits));
    EXPECT_EQ(Bytes(), c.expect);
    EXPECT_TRUE(WellFormed(*f.code, libs));
    EXPECT_TRUE(EditsReplay());
  }
  // An empty argument deleted again changes nothing.
  SetBytes(code);
  EXPECT_FALSE(DeleteRows(f.model, f.sub, Row(6), Row(6), libs, edits));
  EXPECT_EQ(Bytes(), before);
}

TEST_F(Deletion, NothingChangesForRowsThatAreNoRows) {
  Set("IF1 s1 50 s2 51 72");
  int32_t marker = Row(1) + UnitLength(f.View(), Row(1));  // the 0x50
  struct Case {
    int32_t first, last;
  } cases[] = {{marker, marker}, {Row(2), Row(1)}, {-1, Row(0)}, {Row(0), int32_t(before.size())}};
  for (const Case& c : cases) {
    EXPECT_FALSE(DeleteRows(f.model, f.sub, c.first, c.last, libs, edits));
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(edits.ops.empty());
  }
  Set("IF1 s1 50 s2 51");
  EXPECT_FALSE(DeleteRows(f.model, f.sub, 0, 0, libs, edits));
  EXPECT_EQ(Bytes(), before);
}

}  // namespace
}  // namespace lumo::test
