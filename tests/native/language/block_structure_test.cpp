// Reading the block structure: the shapes it accepts, the ones it refuses, and the parts and
// nesting it reports.
#include <gtest/gtest.h>

#include "flow_test_support.h"
#include "sample_code.h"

namespace lumo::test {
namespace {

TEST(BlockStructure, AcceptsExactlyTheBlockShapes) {
  FlowLibraries libs;
  struct Case {
    const char* code;
    bool ok;
  } cases[] = {
      {"", true},
      {"s1 e", true},
      {"IF1 50 51 72", true},
      {"IF1 s1 50 s2 51 72 s3", true},
      {"IFT1 52 73", true},
      {"WH1 55 WT_", true},
      {"6D CASE1 53 6F 54 74", true},
      {"6D CASE1 s1 53 CASE2 53 6F s2 54 74", true},
      {"IF1 IFT2 WH3 6D CASE4 s1 53 6F 54 74 55 WT_ 52 73 50 51 72", true},
      {"IF1 50 51", false},              // not closed
      {"IF1 51 50 72", false},           // markers out of order
      {"IF1 s1 50 s2 51 s3 72", false},  // a statement between 51 and 72
      {"IFT1 52 s1 73", false},
      {"WH1 55 s1 WT_", false},
      {"WH1 s1 WT_", false},               // no body end
      {"6D s1 CASE1 53 6F 54 74", false},  // a statement before the first branch
      {"6D CASE1 53 s1 6F 54 74", false},  // a statement between branches
      {"6D CASE1 53 54 74", false},        // no default
      {"6D 6F 54 74", false},              // no branch
      {"6D CASE1 53 6F 54 CASE2 53 74", false},
      {"s1 75 s2", false},
      {"s1 50", false},  // a body end at the top level
      {"72", false},
      {"WT_", false},                      // a tail without head
      {"IF1 52 73", false},                // another block's markers
      {"IF1 IFT2 50 52 73 51 72", false},  // interleaved blocks
      {"IF1 50 51 72 6F", false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = CodeOfText(c.code, libs);
    BlockStructure st;
    EXPECT_EQ(st.Read(CodeView{bytes.data(), int32_t(bytes.size())}), c.ok) << c.code;
    if (!c.ok) {
      EXPECT_TRUE(st.units().empty() && st.blocks().empty()) << c.code;
    }
  }
  // A call record cut short is refused as well.
  std::vector<uint8_t> bytes = CodeOfText("s1 s2", libs);
  bytes.pop_back();
  BlockStructure st;
  EXPECT_FALSE(st.Read(CodeView{bytes.data(), int32_t(bytes.size())}));
}

TEST(BlockStructure, PartsAndNestingOfTheSampleCode) {
  CodeFixture f;
  SampleCode s = MakeSampleCode(f);
  CodeView v{s.bytes.data(), int32_t(s.bytes.size())};
  BlockStructure st;
  ASSERT_TRUE(st.Read(v));
  ASSERT_EQ(st.blocks().size(), 4u);
  auto offsets = [&](const BlockShape& b) {
    std::vector<int32_t> out;
    for (int32_t p : b.parts) out.push_back(st.units()[size_t(p)].offset);
    return out;
  };
  EXPECT_EQ(offsets(st.blocks()[0]),
            (std::vector<int32_t>{s.ifHead, s.thenEnd, s.elseEnd, s.ifEnd}));
  EXPECT_EQ(offsets(st.blocks()[1]),
            (std::vector<int32_t>{s.ifTrueHead, s.ifTrueBodyEnd, s.ifTrueEnd}));
  EXPECT_EQ(offsets(st.blocks()[2]), (std::vector<int32_t>{s.loopHead, s.loopBodyEnd, s.loopTail}));
  EXPECT_EQ(offsets(st.blocks()[3]),
            (std::vector<int32_t>{s.switchStart, s.case1, s.case1End, s.case2, s.case2End,
                                  s.defaultMarker, s.defaultEnd, s.switchEnd}));
  EXPECT_EQ(st.blocks()[1].parent, 0);
  EXPECT_EQ(st.blocks()[2].parent, 0);
  EXPECT_EQ(st.blocks()[3].parent, -1);
  // Statements know the block whose body holds them; parts know their block.
  int32_t draft = st.UnitAt(s.draft);
  ASSERT_GE(draft, 0);
  EXPECT_EQ(st.units()[size_t(draft)].parent, 2);
  EXPECT_EQ(st.units()[size_t(draft)].block, -1);
  EXPECT_EQ(st.units()[size_t(st.UnitAt(s.loopTail))].block, 2);
  EXPECT_EQ(st.units()[size_t(st.UnitAt(s.loopTail))].parent, 0);
  EXPECT_EQ(st.units()[size_t(st.UnitAt(s.message))].parent, -1);
  // Offsets inside a unit find it; UnitAt only takes unit starts.
  EXPECT_EQ(st.UnitHolding(s.increment + 3), st.UnitAt(s.increment));
  EXPECT_EQ(st.UnitAt(s.increment + 3), -1);
  EXPECT_EQ(st.UnitHolding(-1), -1);
  EXPECT_EQ(st.UnitHolding(v.size), -1);
  EXPECT_EQ(st.OffsetOf(int32_t(st.units().size())), v.size);
  EXPECT_EQ(st.StartOf(3), s.switchStart);
  EXPECT_EQ(st.EndOf(3), s.switchEnd);
}

}  // namespace
}  // namespace lumo::test
