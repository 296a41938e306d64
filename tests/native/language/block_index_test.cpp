/*
 * Checks the scans that find where flow blocks end in encoded code, and the index tables a
 * subprogram keeps beside its code: row offsets, block records, and call, constant and variable
 * references. Most cases use MakeSampleCode, whose named offsets mark each row of interest. A full
 * RebuildIndex is the reference; a rebuild from any offset, and ShiftTables after bytes are
 * inserted or erased, must agree with it. Stored tables from a file are never relied on.
 */
#include <gtest/gtest.h>

#include "code_fixture.h"
#include "language/block_scans.h"
#include "language/code_reader.h"
#include "language/index_rebuild.h"
#include "language/table_shift.h"
#include "sample_code.h"

namespace lumo::test {
namespace {

// The offset just past the unit at `line`, which for a block head is where its body begins; the
// scans are started there.
int32_t Behind(CodeView v, int32_t line) { return line + UnitLength(v, line); }

// Members are initialised in declaration order, so `v` is built from `s.bytes` only after
// MakeSampleCode has filled them.
class BlockScans : public ::testing::Test {
 protected:
  CodeFixture f;
  SampleCode s = MakeSampleCode(f);
  CodeView v{s.bytes.data(), int32_t(s.bytes.size())};
};

// A scan starts inside a branch and must return the end marker that closes that branch, skipping
// the complete blocks nested in it. It returns -1 when the start is not inside any branch.
TEST_F(BlockScans, EndOfEnclosingBranch) {
  struct Case {
    int32_t from, expect;
  } cases[] = {
      {Behind(v, s.ifHead), s.thenEnd},        // skips the nested 如果真 (one pending end)
      {Behind(v, s.increment), s.thenEnd},
      {Behind(v, s.ifTrueHead), s.ifTrueBodyEnd},
      {Behind(v, s.loopHead), s.loopBodyEnd},
      {s.thenEnd + 1, s.elseEnd},               // the else-branch: a loop (one pending) inside
      {Behind(v, s.case1), s.case1End},
      {s.defaultMarker + 1, s.defaultEnd},
      {s.message, -1},  // top level: no enclosing branch
  };
  for (const Case& c : cases) EXPECT_EQ(FindBranchEnd(v, c.from), c.expect) << c.from;
}

// The same scans one at a time: the else marker closes the then-branch, and FindNextSwitchBranch
// steps from one case's end to the next case, then to the default marker, then to the switch end.
TEST_F(BlockScans, IfTrueBodyElseMarkerAndSwitchBranches) {
  EXPECT_EQ(FindIfTrueBodyEnd(v, Behind(v, s.ifTrueHead)), s.ifTrueBodyEnd);
  EXPECT_EQ(FindElseMarker(v, Behind(v, s.ifHead)), s.thenEnd);
  EXPECT_EQ(FindElseMarker(v, s.thenEnd + 1), s.elseEnd);
  EXPECT_EQ(FindNextSwitchBranch(v, Behind(v, s.case1)), s.case1End);
  EXPECT_EQ(FindNextSwitchBranch(v, s.case1End + 1), s.case2);
  EXPECT_EQ(FindNextSwitchBranch(v, s.case2End + 1), s.defaultMarker);
  EXPECT_EQ(FindNextSwitchBranch(v, s.defaultEnd + 1), s.switchEnd);
}

// Each outer block holds an inner block of the same kind, so a scan that stopped at the first
// matching end marker would return the inner end. The scan has to count the heads still open.
TEST(BlockScansNested, InnerBlocksOfTheSameKindAreCounted) {
  // 如果真 { 如果真 { } } ; 判断 { 判断 { } 默认 { } } 默认 { } ; 如果 { 如果 {} else {} } else {}
  std::vector<uint8_t> b;
  CodeWriter w(b);
  // w.size() is taken before writing, so it is the offset of the row about to be written.
  int32_t outerIfTrue = w.size();
  w.Line(kLineIfTrue, kCmdIfTrue, 0).NoTarget().Logic(true).EndCall();
  w.Line(kLineIfTrue, kCmdIfTrue, 0).NoTarget().Logic(true).EndCall();
  w.Marker(kEndIfTrue).Marker(kLineIfTrueEnd);
  int32_t outerIfTrueEnd = w.size();
  w.Marker(kEndIfTrue).Marker(kLineIfTrueEnd);

  // A switch opens with a kLineSwitch marker before its first case row.
  w.Marker(kLineSwitch);
  int32_t outerCase = w.size();
  w.Line(kLineCase, kCmdSwitch, 0).NoTarget().Logic(true).EndCall();
  w.Marker(kLineSwitch);
  w.Line(kLineCase, kCmdSwitch, 0).NoTarget().Logic(true).EndCall();
  w.Marker(kEndCase).Marker(kLineDefault).Marker(kEndDefault).Marker(kLineSwitchEnd);
  int32_t outerCaseEnd = w.size();
  w.Marker(kEndCase);
  int32_t outerDefault = w.size();
  w.Marker(kLineDefault).Marker(kEndDefault).Marker(kLineSwitchEnd);

  int32_t outerIf = w.size();
  w.Line(kLineIf, kCmdIf, 0).NoTarget().Logic(true).EndCall();
  w.Line(kLineIf, kCmdIf, 0).NoTarget().Logic(true).EndCall();
  w.Marker(kEndThen).Marker(kEndElse).Marker(kLineIfEnd);
  int32_t outerThen = w.size();
  w.Marker(kEndThen).Marker(kEndElse).Marker(kLineIfEnd);

  CodeView v{b.data(), int32_t(b.size())};
  EXPECT_EQ(FindIfTrueBodyEnd(v, Behind(v, outerIfTrue)), outerIfTrueEnd);
  EXPECT_EQ(FindBranchEnd(v, Behind(v, outerIfTrue)), outerIfTrueEnd);
  EXPECT_EQ(FindNextSwitchBranch(v, Behind(v, outerCase)), outerCaseEnd);
  EXPECT_EQ(FindNextSwitchBranch(v, outerCaseEnd + 1), outerDefault);
  EXPECT_EQ(FindBranchEnd(v, Behind(v, outerCase)), outerCaseEnd);
  EXPECT_EQ(FindElseMarker(v, Behind(v, outerIf)), outerThen);
  EXPECT_EQ(FindBranchEnd(v, Behind(v, outerIf)), outerThen);
  // Cut before the closing marker: not found, and nothing beyond the end is read.
  CodeView cut{b.data(), outerThen};
  // The view ends at the outer then-end, so only the inner markers are visible; both scans must
  // return -1 rather than read past the view.
  EXPECT_EQ(FindElseMarker(cut, Behind(v, outerIf)), -1);
  EXPECT_EQ(FindBranchEnd(cut, Behind(v, outerIf)), -1);
}

class Index : public ::testing::Test {
 protected:
  // Stores the sample bytes as the subprogram's code, so f.Code() works on them.
  void SetUp() override { f.SetCode(s.bytes); }
  CodeFixture f;
  SampleCode s = MakeSampleCode(f);
};

// Reference result for the tests below: row offsets in code order (the expanded rows included),
// one record per block, and each reference table in code order.
TEST_F(Index, FullRebuildFindsRowsBlocksAndReferences) {
  SubprogramCode sc = f.Code();
  ASSERT_TRUE(RebuildIndex(sc));
  std::vector<int32_t> rows = {s.message, s.ifHead,  s.increment, s.ifTrueHead, s.emptyInIfTrue,
                               s.loopHead, s.draft,  s.loopTail,  s.case1,      s.subCall,
                               s.case2,   s.dllCall, s.expanded};
  rows.insert(rows.end(), s.expandedRows.begin(), s.expandedRows.end());
  rows.push_back(s.pointer);
  EXPECT_EQ(Offsets(sc.lines), rows);

  std::vector<BlockRecord> blocks = {{kBlockIf, s.ifHead, s.ifEnd},
                                     {kBlockIfTrue, s.ifTrueHead, s.ifTrueEnd},
                                     {kBlockLoop, s.loopHead, s.loopTail},
                                     {kBlockSwitch, s.switchStart, s.switchEnd}};
  EXPECT_EQ(Blocks(sc.blocks), blocks);
  // The four block records take 4 × 9 = 36 bytes in the stored block.
  EXPECT_EQ(f.code->Block(kBlockBlocks).size(), 4 * 9);

  // Call references: the subprogram call line, the &计算 inside it, the DLL call, the pointer
  // inside the nested constant set.
  CodeView v = f.View();
  ASSERT_EQ(sc.callRefs.Count(), 4);
  EXPECT_EQ(sc.callRefs.At(0), s.subCall);
  EXPECT_EQ(v.At(sc.callRefs.At(1)), kElemSubPointer);
  EXPECT_EQ(sc.callRefs.At(2), s.dllCall);
  EXPECT_EQ(v.At(sc.callRefs.At(3)), kElemSubPointer);
  // Constant references: #最大值 in the call and in the set.
  ASSERT_EQ(sc.constantRefs.Count(), 2);
  for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(v.At(sc.constantRefs.At(i)), kElemConstant);
  // Variable references point at their 0x38, in code order, index references included.
  std::vector<uint32_t> ids;
  for (int32_t i = 0; i < sc.variableRefs.Count(); ++i) {
    int32_t at = sc.variableRefs.At(i);
    ASSERT_EQ(v.At(at), kVarBegin);
    if (i > 0) {
      EXPECT_GT(at, sc.variableRefs.At(i - 1));
    }
    // The variable id is the little-endian 32-bit value right after the kVarBegin byte.
    ids.push_back(LoadLE32(v.data + at + 1));
  }
  std::vector<uint32_t> expectIds = {f.local,  f.local,   f.local,  f.global, f.localOfType,
                                     f.counter, f.local, f.window, f.setVar, f.global};
  EXPECT_EQ(ids, expectIds);
}

// Depth counts the blocks enclosing an offset, and a head row counts as inside its own block:
// ifHead is at 1, and the rows of the loop inside it are at 2.
TEST_F(Index, DepthOfRows) {
  SubprogramCode sc = f.Code();
  ASSERT_TRUE(RebuildIndex(sc));
  struct Case {
    int32_t offset, depth;
  } cases[] = {{s.message, 0},  {s.ifHead, 1},   {s.increment, 1}, {s.emptyInIfTrue, 2},
               {s.draft, 2},    {s.loopTail, 2}, {s.ifEnd, 1},     {s.case1, 1},
               {s.dllCall, 1},  {s.expanded, 0}};
  for (const Case& c : cases) EXPECT_EQ(DepthAt(sc.blocks, c.offset), c.depth) << c.offset;
}

// Starting points run from -1 to two past the end of the code, so out-of-range starts are checked
// as well. Every start must leave every index table byte-equal to the full rebuild copied into
// `full`.
TEST_F(Index, RebuildFromAnyOffsetEqualsAFullRebuild) {
  SubprogramCode sc = f.Code();
  ASSERT_TRUE(RebuildIndex(sc));
  Subprogram full(&f.model);
  for (int i = 0; i < kCodeBlockCount; ++i) full.code[size_t(i)] = f.code->code[size_t(i)];
  for (int32_t a = -1; a <= int32_t(s.bytes.size()) + 1; ++a) {
    ASSERT_TRUE(RebuildIndex(sc, a)) << a;
    for (int block = kBlockLines; block <= kBlockConstantRefs; ++block)
      ASSERT_EQ(f.code->Block(block), full.Block(block)) << "from " << a << " block " << block;
  }
}

// Only the code grows here. The stored ends of the loop and of the 如果 around it, and the switch
// after them, are stale by n bytes. The 如果真 ends before the insertion point and must stay
// unchanged.
TEST_F(Index, RebuildFromARowInsideABlockRefindsTheEnclosingEnd) {
  SubprogramCode sc = f.Code();
  ASSERT_TRUE(RebuildIndex(sc));
  // Insert an empty line inside the loop body, shift nothing: the stored loop and 如果 ends are
  // now stale, and the rebuild from the inserted row must find them again.
  std::vector<uint8_t> line;
  CodeWriter(line).EmptyLine();
  ASSERT_TRUE(sc.code.Insert(s.draft, line.data(), int32_t(line.size())));
  ASSERT_TRUE(RebuildIndex(sc, s.draft));
  int32_t n = int32_t(line.size());
  std::vector<BlockRecord> blocks = {{kBlockIf, s.ifHead, s.ifEnd + n},
                                     {kBlockIfTrue, s.ifTrueHead, s.ifTrueEnd},
                                     {kBlockLoop, s.loopHead, s.loopTail + n},
                                     {kBlockSwitch, s.switchStart + n, s.switchEnd + n}};
  EXPECT_EQ(Blocks(sc.blocks), blocks);
  EXPECT_EQ(sc.lines.At(sc.lines.IndexOf(s.loopHead) + 1), s.draft);
  EXPECT_EQ(sc.lines.At(sc.lines.IndexOf(s.loopHead) + 2), s.draft + n);
}

// ShiftTables moves entries at or after the offset by n, but it cannot add the new line's own row
// and references. Those are expected only after the rebuild from the inserted row.
TEST_F(Index, ShiftAfterInsertAndDeleteMatchesARebuild) {
  SubprogramCode sc = f.Code();
  ASSERT_TRUE(RebuildIndex(sc));
  Subprogram before(&f.model);
  for (int i = 0; i < kCodeBlockCount; ++i) before.code[size_t(i)] = f.code->code[size_t(i)];

  std::vector<uint8_t> line;
  CodeWriter(line).Line(kLineStatement, f.other, kLibSubprogram).NoTarget().Constant(f.constant).EndCall();
  int32_t n = int32_t(line.size());

  // Insert before the draft and shift: the tables equal a rebuild except for the new line's own
  // row and references.
  ASSERT_TRUE(sc.code.Insert(s.draft, line.data(), n));
  ShiftTables(sc, s.draft, n);
  EXPECT_EQ(Blocks(sc.blocks)[2], (BlockRecord{kBlockLoop, s.loopHead, s.loopTail + n}));
  EXPECT_EQ(Blocks(sc.blocks)[1], (BlockRecord{kBlockIfTrue, s.ifTrueHead, s.ifTrueEnd}));
  Subprogram rebuilt(&f.model);
  rebuilt.Block(kBlockStatements) = f.code->Block(kBlockStatements);
  SubprogramCode rc(rebuilt);
  ASSERT_TRUE(RebuildIndex(rc));
  EXPECT_EQ(Blocks(sc.blocks), Blocks(rc.blocks));
  // Copies `v` and drops the entries in [lo, hi), which is the inserted line's range.
  auto without = [](std::vector<int32_t> v, int32_t lo, int32_t hi) {
    std::erase_if(v, [&](int32_t x) { return x >= lo && x < hi; });
    return v;
  };
  EXPECT_EQ(Offsets(sc.lines), without(Offsets(rc.lines), s.draft, s.draft + n));
  EXPECT_EQ(Offsets(sc.callRefs), without(Offsets(rc.callRefs), s.draft, s.draft + n));
  EXPECT_EQ(Offsets(sc.constantRefs), without(Offsets(rc.constantRefs), s.draft, s.draft + n));
  // The inserted line holds no variable, so the variable references differ only by the shift.
  EXPECT_EQ(Offsets(sc.variableRefs), Offsets(rc.variableRefs));

  // Rebuilding from the inserted row completes them.
  ASSERT_TRUE(RebuildIndex(sc, s.draft));
  for (int block = kBlockLines; block <= kBlockConstantRefs; ++block)
    EXPECT_EQ(f.code->Block(block), rebuilt.Block(block)) << block;

  // Delete it again and shift: entries inside the deleted range go, the tables are as before.
  ASSERT_TRUE(sc.code.Erase(s.draft, n));
  ShiftTables(sc, s.draft, -n);
  for (int block = kBlockLines; block <= kBlockConstantRefs; ++block)
    EXPECT_EQ(f.code->Block(block), before.Block(block)) << block;
}

// Only the tables are shifted; the code bytes stay as they are. The loop record goes because its
// head lies in the removed range. The rows loopHead and draft go with it. Later rows, the 如果 end
// and the switch move back by n.
TEST_F(Index, DeletingABlockHeadDropsItsRecordAndAnEndInsideBecomesUnknown) {
  SubprogramCode sc = f.Code();
  ASSERT_TRUE(RebuildIndex(sc));
  // Delete from the loop head up to (not including) the loop tail.
  int32_t n = s.loopTail - s.loopHead;
  std::vector<int32_t> rows = Offsets(sc.lines);
  ShiftTables(sc, s.loopHead, -n);
  std::erase_if(rows, [&](int32_t r) { return r == s.loopHead || r == s.draft; });
  for (int32_t& r : rows)
    if (r > s.loopHead) r -= n;
  EXPECT_EQ(Offsets(sc.lines), rows);
  std::vector<BlockRecord> blocks = {{kBlockIf, s.ifHead, s.ifEnd - n},
                                     {kBlockIfTrue, s.ifTrueHead, s.ifTrueEnd},
                                     {kBlockSwitch, s.switchStart - n, s.switchEnd - n}};
  EXPECT_EQ(Blocks(sc.blocks), blocks);
  // Deleting the range holding only the 如果真 end byte leaves its end unknown.
  ShiftTables(sc, s.ifTrueEnd, -1);
  EXPECT_EQ(Blocks(sc.blocks)[1].end, -1);
}

// Every index block is filled with junk, and the code bytes stay valid.
TEST(IndexStored, TablesFromAFileAreNotTrusted) {
  CodeFixture f;
  SampleCode s = MakeSampleCode(f);
  f.SetCode(s.bytes);
  // Garbage tables: offsets outside the code, a partial block record, an unsorted line table.
  uint8_t junk[] = {0xFF, 0xFF, 0xFF, 0x7F, 5, 0, 0, 0, 1, 0, 0, 0x80, 9};
  for (int block = kBlockLines; block <= kBlockConstantRefs; ++block)
    f.code->Block(block).Assign(junk, int32_t(sizeof junk));
  SubprogramCode sc = f.Code();
  // DepthAt must cope with a garbage block table and report depth 0.
  EXPECT_EQ(DepthAt(sc.blocks, 5), 0);
  // A rebuild that starts part way, at offset 100, still has to produce the same tables as a clean
  // subprogram holding the same code.
  ASSERT_TRUE(RebuildIndex(sc, 100));
  Subprogram clean(&f.model);
  clean.Block(kBlockStatements) = f.code->Block(kBlockStatements);
  SubprogramCode cc(clean);
  ASSERT_TRUE(RebuildIndex(cc));
  EXPECT_EQ(Offsets(sc.lines), Offsets(cc.lines));
  EXPECT_EQ(Blocks(sc.blocks), Blocks(cc.blocks));
}

}  // namespace
}  // namespace lumo::test
