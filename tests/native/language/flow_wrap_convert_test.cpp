// Wrapping selected rows into a block, converting a block into another kind and inserting a
// 判断 branch.
#include <gtest/gtest.h>

#include "flow_test_support.h"
#include "language/flow_blocks.h"

namespace lumo::test {
namespace {

// Each test gets a fresh fixture: Set writes the notation into the subprogram under test, rebuilds
// its tables, keeps the bytes in `before` and clears the recorded operations, so every later check
// compares against that starting point.
class Wrap : public ::testing::Test, public FlowFixture {};

// Wrapping rows first..last into a new block whose head command is given by its flow code. For
// example "s1 s2 s3" with rows 1..1 and kCodeIf puts s2 into the then part of an IF_ with default
// arguments and adds an empty row as the else part. Heads always come out with `_` arguments, and
// only tails carry no generated flag here.
TEST_F(Wrap, BuildsTheBlockAroundTheWholeStatements) {
  struct Case {
    const char* code;
    // first and last are 0-based indices into the line table, turned into offsets by Row; command
    // is a flow code looked up in library 0, not a command index.
    int32_t first, last, command;
    const char* expect;
  } cases[] = {
      {"s1 s2 s3", 1, 1, kCodeIf, "s1 IF_ s2 50 e 51 72 s3"},
      {"s1 s2 s3", 0, 1, kCodeIfTrue, "IFT_ s1 s2 52 73 s3"},
      {"s1 s2 s3", 0, 1, kCodeSwitch, "6D CASE_ s1 s2 53 6F e 54 74 s3"},
      {"s1 s2 s3", 0, 1, kCodeWhileHead, "WH_ s1 s2 55 WT_ s3"},
      {"s1 s2 s3", 1, 2, kCodeCountHead, "s1 CH_ s2 s3 55 CT_"},
      {"s1 s2 s3", 0, 2, kCodeDoHead, "DH_ s1 s2 s3 55 DT_"},
      {"s1 s2 s3", 2, 2, kCodeForEachHead, "s1 s2 FH_ s3 55 FT_"},
      // The last thing of the code or of a branch gets an empty row behind the new block.
      {"s1 s2", 1, 1, kCodeIf, "s1 IF_ s2 50 e 51 72 e"},
      {"s1 s2", 1, 1, kCodeIfTrue, "s1 IFT_ s2 52 73 e"},
      {"s1 s2", 1, 1, kCodeSwitch, "s1 6D CASE_ s2 53 6F e 54 74 e"},
      {"IFT1 s1 s2 52 73", 2, 2, kCodeIf, "IFT1 s1 IF_ s2 50 e 51 72 e 52 73"},
      {"IF1 s1 50 s2 51 72 s3", 1, 1, kCodeIfTrue, "IF1 IFT_ s1 52 73 e 50 s2 51 72 s3"},
      {"WH1 s1 55 WT_", 1, 1, kCodeIfTrue, "WH1 IFT_ s1 52 73 e 55 WT_"},
      // A selection beginning at the first branch of a 判断 takes its 0x6D along.
      {"s0 6D CASE1 s1 53 6F s2 54 74 s3", 1, 3, kCodeIfTrue,
       "s0 IFT_ 6D CASE1 s1 53 6F s2 54 74 52 73 s3"},
      // Complete blocks inside the selection, and a selection inside one branch.
      {"IF1 s1 IFT2 s2 52 73 s3 50 s4 51 72", 1, 4, kCodeWhileHead,
       "IF1 WH_ s1 IFT2 s2 52 73 s3 55 WT_ 50 s4 51 72"},
      {"6D CASE1 s1 53 CASE2 s2 s3 53 6F s4 54 74", 3, 4, kCodeIf,
       "6D CASE1 s1 53 CASE2 IF_ s2 s3 50 e 51 72 e 53 6F s4 54 74"},
      {"WH1 s1 55 WT_ s2", 0, 2, kCodeIf, "IF_ WH1 s1 55 WT_ 50 e 51 72 s2"},
      // A selection ending at the last row of whole blocks takes their closing markers along.
      {"IF1 s1 50 s2 51 72 s3", 0, 2, kCodeWhileHead, "WH_ IF1 s1 50 s2 51 72 55 WT_ s3"},
      {"IF1 s1 50 s2 51 72", 0, 2, kCodeIfTrue, "IFT_ IF1 s1 50 s2 51 72 52 73 e"},
      {"s0 IFT1 s1 IFT2 s2 52 73 52 73 s3", 3, 4, kCodeIf,
       "s0 IFT1 s1 IF_ IFT2 s2 52 73 50 e 51 72 e 52 73 s3"},
      {"s0 IFT1 s1 IFT2 s2 52 73 52 73 s3", 1, 4, kCodeSwitch,
       "s0 6D CASE_ IFT1 s1 IFT2 s2 52 73 52 73 53 6F e 54 74 s3"},
  };
  // Each case starts from its own code, so operations recorded by one case never reach the replay
  // of the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " | rows " + std::to_string(c.first) + ".." +
                 std::to_string(c.last) + " code " + std::to_string(c.command));
    Set(c.code);
    // Starting from a non-empty status shows that a successful wrap clears it rather than leaving
    // it untouched.
    std::string status = "old";
    // The subprogram is passed once per end because the two ends may name different subprograms,
    // which OtherRefusals refuses.
    EXPECT_TRUE(WrapRows(f.model, f.sub, Row(c.first), f.sub, Row(c.last), c.command, libs, edits,
                         &status));
    EXPECT_EQ(status, "");
    // The notation is compared first for a readable failure; the byte comparison after it also
    // catches flags and details the notation does not show.
    EXPECT_EQ(Text(), Expect(c.expect));
    EXPECT_EQ(Bytes(), CodeOfText(c.expect, libs));
    // WellFormed proves the tables equal a full rebuild, and EditsReplay proves every byte change
    // went through the recording layer and can be undone.
    EXPECT_TRUE(WellFormed(*f.code, libs));
    EXPECT_TRUE(EditsReplay());
  }
}

// Selections that cut a block or a branch. The refusal message depends only on what is cut, so
// every block-making command is tried on each selection and must give the same message with no
// byte changed and no operation recorded.
TEST_F(Wrap, CutBlocksAndBranchesAreRefusedWithTheirMessage) {
  struct Case {
    const char* code;
    int32_t first, last;
    const char* message;
  } cases[] = {
      {"s1 WH1 s2 55 WT_ s3", 0, 2, kWrapCutsLoop},  // the head inside, the tail behind
      {"s1 WH1 s2 55 WT_ s3", 2, 4, kWrapCutsLoop},  // the head in front, the tail inside
      {"s1 WH1 s2 55 WT_ s3", 3, 3, kWrapCutsLoop},  // the tail alone
      {"s1 WH1 s2 55 WT_ s3", 1, 1, kWrapCutsLoop},  // the head alone
      {"s1 IF1 s2 50 s3 51 72 s4", 0, 2, kWrapCutsBlock},
      {"s1 IF1 s2 50 s3 51 72 s4", 3, 4, kWrapCutsBlock},
      {"s1 IFT1 s2 52 73 s3", 2, 3, kWrapCutsBlock},
      {"6D CASE1 s1 53 6F s2 54 74", 0, 1, kWrapCutsBlock},
      {"IF1 s1 s2 50 s3 51 72", 2, 3, kWrapCutsBranch},  // then rows and the first else row
      {"6D CASE1 s1 53 CASE2 s2 53 6F s3 54 74", 1, 2, kWrapCutsBranch},
      {"6D CASE1 s1 53 CASE2 s2 53 6F s3 54 74", 3, 4, kWrapCutsBranch},
      // A further branch row on its own would leave its branch without a head.
      {"6D CASE1 s1 53 CASE2 s2 53 6F s3 54 74", 2, 2, kWrapCutsBranch},
      // A loop cut inside an enclosing 如果 is reported as a loop.
      {"IF1 WH1 s1 55 WT_ s2 50 s3 51 72", 2, 3, kWrapCutsLoop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " | rows " + std::to_string(c.first) + ".." +
                 std::to_string(c.last));
    Set(c.code);
    // The loop tries each head code once per selection; a refused wrap must leave the code as Set
    // wrote it, so no second Set is needed.
    for (int32_t command : {kCodeIf, kCodeIfTrue, kCodeSwitch, kCodeWhileHead, kCodeCountHead}) {
      // A fresh empty status each time, so only a message set by WrapRows can match.
      std::string status;
      EXPECT_FALSE(WrapRows(f.model, f.sub, Row(c.first), f.sub, Row(c.last), command, libs, edits,
                            &status));
      EXPECT_EQ(status, c.message);
      EXPECT_EQ(Bytes(), before);
      EXPECT_TRUE(edits.ops.empty());
    }
  }
}

// Refusals that carry no cut message, on a three-row code where any two rows could otherwise be
// wrapped.
TEST_F(Wrap, OtherRefusals) {
  Set("s1 s2 s3");
  SubprogramCode sc = f.Code();
  // The row offsets before any attempt, compared at the end to show the line table was left as it
  // was.
  std::vector<int32_t> rows = Offsets(sc.lines);
  std::string status;
  // Ends in two subprograms.
  EXPECT_FALSE(WrapRows(f.model, f.sub, Row(0), f.other, 0, kCodeIf, libs, edits, &status));
  EXPECT_EQ(status, kWrapSpansSubprograms);
  // Not a block-making command, first after last, no row, no such command in library 0.
  for (int32_t command : {0, int32_t(kCodeWhileTail), int32_t(kCodeCountTail), int32_t(kCodeAdd)}) {
    status = "x";
    EXPECT_FALSE(WrapRows(f.model, f.sub, Row(0), f.sub, Row(1), command, libs, edits, &status));
    EXPECT_EQ(status, "");
  }
  // The first row lies behind the last row.
  EXPECT_FALSE(WrapRows(f.model, f.sub, Row(2), f.sub, Row(1), kCodeIf, libs, edits, &status));
  // A negative offset is no row.
  EXPECT_FALSE(WrapRows(f.model, f.sub, -5, f.sub, Row(1), kCodeIf, libs, edits, &status));
  // An offset at the end of the code lies behind the last unit, so it starts no row.
  EXPECT_FALSE(WrapRows(f.model, f.sub, Row(0), f.sub, int32_t(before.size()), kCodeIf, libs, edits,
                        &status));
  // With its code cleared, 如果真 can no longer be found by code in library 0, so the wrap has no
  // head command to write.
  libs.libs[0].commands[kCmdIfTrue].code = 0;
  EXPECT_FALSE(WrapRows(f.model, f.sub, Row(0), f.sub, Row(1), kCodeIfTrue, libs, edits, &status));
  EXPECT_EQ(status, "");
  EXPECT_EQ(Bytes(), before);
  EXPECT_TRUE(edits.ops.empty());
  EXPECT_EQ(Offsets(f.Code().lines), rows);
}

// An expanded call shows one row per argument; wrapping from a parameter row must take the whole
// statement those rows belong to, and the new head must get its parameters' defaults.
TEST_F(Wrap, ParameterRowsMoveToTheirStatementsAndTheHeadCarriesDefaults) {
  // s1, then an expanded call with a nested expanded call (five parameter rows), then s3.
  std::vector<uint8_t> code = CodeOfText("s1", libs);
  CodeWriter w(code);
  w.Line(kLineStatement, kCmdDebugOut, 0, kCallExpanded).NoTarget().Number(1);
  w.NestedCall(kCmdAdd, 0, kCallExpanded).NoTarget().Number(2).Number(3).EndCall();
  w.Text("文本").EndCall();
  std::vector<uint8_t> s3 = CodeOfText("s3", libs);
  code.insert(code.end(), s3.begin(), s3.end());
  SetBytes(code);
  // Two statements plus six rows of the expanded call: the call row, one per argument (1, 相加, 文本)
  // and one per nested argument (2, 3).
  ASSERT_EQ(f.Code().lines.Count(), 8);  // s1, the call, 1, 相加, 2, 3, 文本, s3
  // 计次循环首 gets a default for its count.
  libs.libs[0].commands[kCmdCountHead].paramFlags = {1, 0};
  libs.libs[0].commands[kCmdCountHead].defaultNumbers = {10, 0};
  std::string status;
  // From a parameter row of the nested call to the last parameter row: the one statement.
  ASSERT_TRUE(
      WrapRows(f.model, f.sub, Row(4), f.sub, Row(6), kCodeCountHead, libs, edits, &status));
  // The expected code starts with s1 unchanged, then the new 计次循环首 with its default 10 and an
  // empty second argument.
  std::vector<uint8_t> want = CodeOfText("s1", libs);
  CodeWriter x(want);
  x.Line(kLineLoopHead, kCmdCountHead, 0).NoTarget().Number(10).Empty().EndCall();
  // s1 and s3 encode to the same length (one debug call with one 8-byte number), so skipping s3's
  // length at the front drops s1 and at the back drops s3, leaving the expanded statement bytes
  // exactly as written.
  want.insert(want.end(), code.begin() + int32_t(s3.size()), code.end() - int32_t(s3.size()));
  // No empty row is added behind the tail because s3 still follows the new loop.
  x.Marker(kEndLoop).Line(kLineLoopTail, kCmdCountTail, 0).NoTarget().EndCall();
  want.insert(want.end(), s3.begin(), s3.end());
  EXPECT_EQ(Bytes(), want);
  EXPECT_TRUE(WellFormed(*f.code, libs));
  EXPECT_TRUE(EditsReplay());
}

// Conversion tests use the same fixture, so each case also starts from fresh recorded operations.
class Convert : public ::testing::Test, public FlowFixture {};

// Converting the block headed at a row into each other kind. For example "IF1 s1 50 s2 51 72" to
// 如果真 joins the else rows into the body; heads that take the old single argument keep it (WH1),
// while 计次循环首 and 循环判断首 get their defaults (CH_, DH_). A 判断 is converted at its first branch only,
// and its remaining branches stay as a shorter 判断 behind the new block.
TEST_F(Convert, EveryPairOfKinds) {
  struct Case {
    const char* code;
    int32_t row, command;
    const char* expect;
  } cases[] = {
      // 如果
      {"IF1 s1 50 s2 51 72", 0, kCodeIfTrue, "IFT1 s1 s2 52 73"},
      {"IF1 s1 50 s2 51 72", 0, kCodeSwitch, "6D CASE1 s1 53 6F s2 54 74"},
      {"IF1 s1 50 s2 51 72", 0, kCodeWhileHead, "WH1 s1 s2 55 WT_"},
      {"IF1 s1 50 s2 51 72", 0, kCodeCountHead, "CH_ s1 s2 55 CT_"},
      {"IF1 s1 50 s2 51 72", 0, kCodeDoHead, "DH_ s1 s2 55 DT_"},
      {"IF1 s1 50 51 72", 0, kCodeSwitch, "6D CASE1 s1 53 6F e 54 74"},
      {"IF1 50 s2 51 72", 0, kCodeSwitch, "6D CASE1 e 53 6F s2 54 74"},
      // 如果真
      {"IFT1 s1 52 73", 0, kCodeIf, "IF1 s1 50 e 51 72"},
      {"IFT1 52 73", 0, kCodeIf, "IF1 e 50 e 51 72"},
      {"IFT1 s1 52 73", 0, kCodeSwitch, "6D CASE1 s1 53 6F e 54 74"},
      {"IFT1 52 73", 0, kCodeSwitch, "6D CASE1 e 53 6F e 54 74"},
      {"IFT1 s1 52 73", 0, kCodeWhileHead, "WH1 s1 55 WT_"},
      {"IFT1 52 73", 0, kCodeForEachHead, "FH_ 55 FT_"},
      // loops
      {"WH1 s1 55 WT_", 0, kCodeIf, "IF1 s1 50 e 51 72"},
      {"WH1 55 WT_", 0, kCodeIf, "IF1 e 50 e 51 72"},
      {"WH1 s1 55 WT_", 0, kCodeIfTrue, "IFT1 s1 52 73"},
      {"WH1 s1 55 WT_ s2", 0, kCodeSwitch, "6D CASE1 s1 53 6F e 54 74 s2"},
      {"WH1 s1 55 WT_", 0, kCodeSwitch, "6D CASE1 s1 53 6F e 54 74 e"},
      {"IFT1 WH1 s1 55 WT_ 52 73", 1, kCodeSwitch, "IFT1 6D CASE1 s1 53 6F e 54 74 e 52 73"},
      {"WH1 s1 55 WT_ s2", 0, kCodeCountHead, "CH_ s1 55 CT_ s2"},
      {"CH1 s1 55 CT_", 0, kCodeWhileHead, "WH1 s1 55 WT_"},
      {"DH_ s1 55 DT1", 0, kCodeWhileHead, "WH_ s1 55 WT_"},
      {"WH1 s1 55 WT_", 0, kCodeDoHead, "DH_ s1 55 DT_"},
      // 判断, at its first branch
      {"6D CASE1 s1 53 CASE2 s2 53 CASE3 s3 53 6F s4 54 74", 0, kCodeIf,
       "IF1 s1 50 e 51 72 6D CASE2 s2 53 CASE3 s3 53 6F s4 54 74"},
      {"6D CASE1 s1 53 CASE2 s2 53 CASE3 s3 53 6F s4 54 74", 0, kCodeWhileHead,
       "WH1 s1 55 WT_ 6D CASE2 s2 53 CASE3 s3 53 6F s4 54 74"},
      {"6D CASE1 s1 53 CASE2 s2 53 6F s3 54 74", 0, kCodeIfTrue,
       "IFT1 s1 52 73 6D CASE2 s2 53 6F s3 54 74"},
      {"6D CASE1 s1 53 6F s2 54 74", 0, kCodeIfTrue, "IFT1 s1 52 73 s2"},
      {"6D CASE1 s1 53 6F s2 54 74 s3", 0, kCodeIf, "IF1 s1 50 e 51 72 s2 s3"},
      {"6D CASE1 s1 53 6F 54 74", 0, kCodeCountHead, "CH_ s1 55 CT_"},
      {"6D CASE1 53 6F s2 54 74", 0, kCodeIf, "IF1 e 50 e 51 72 s2"},
      // Nested: the block converted lies inside another.
      {"IF1 s0 IFT2 s1 52 73 50 s2 51 72", 2, kCodeWhileHead, "IF1 s0 WH2 s1 55 WT_ 50 s2 51 72"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " | row " + std::to_string(c.row) + " → " +
                 std::to_string(c.command));
    Set(c.code);
    // The predicate must agree with ConvertBlock: every case here converts.
    EXPECT_TRUE(IsConvertibleHead(f.View(), Row(c.row)));
    EXPECT_TRUE(ConvertBlock(f.model, f.sub, Row(c.row), c.command, libs, edits));
    EXPECT_EQ(Text(), Expect(c.expect));
    EXPECT_EQ(Bytes(), CodeOfText(c.expect, libs));
    EXPECT_TRUE(WellFormed(*f.code, libs));
    EXPECT_TRUE(EditsReplay());
  }
}

// Refusals: the block already has the requested kind, the row is not a convertible head, or the
// code is no head command; each must leave the bytes and the recorded operations untouched.
TEST_F(Convert, NothingHappensOffAHeadOrForTheSameCommand) {
  struct Case {
    const char* code;
    int32_t row, command;
  } cases[] = {
      {"IF1 s1 50 s2 51 72", 0, kCodeIf},
      {"IFT1 s1 52 73", 0, kCodeIfTrue},
      {"WH1 s1 55 WT_", 0, kCodeWhileHead},
      {"6D CASE1 s1 53 6F s2 54 74", 0, kCodeSwitch},
      {"6D CASE1 s1 53 CASE2 s2 53 6F s3 54 74", 2, kCodeIf},  // not the first branch
      {"WH1 s1 55 WT_", 2, kCodeIf},                           // a loop tail
      {"IF1 s1 50 s2 51 72", 1, kCodeIfTrue},                  // a plain row
      {"IF1 s1 50 s2 51 72", 0, kCodeWhileTail},               // not a head command
      {"IF1 s1 50 s2 51 72", 0, kCodeAdd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " | row " + std::to_string(c.row));
    Set(c.code);
    EXPECT_FALSE(ConvertBlock(f.model, f.sub, Row(c.row), c.command, libs, edits));
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(edits.ops.empty());
  }
  // Row 0 is the plain s1 and Row(0) + 1 lies inside its unit, so neither is a convertible head.
  Set("s1 IF1 s1 50 s2 51 72");
  EXPECT_FALSE(IsConvertibleHead(f.View(), Row(0)));
  EXPECT_FALSE(IsConvertibleHead(f.View(), Row(0) + 1));
  // One byte behind the 如果 line's kind is inside that unit, not at a row start.
  EXPECT_FALSE(ConvertBlock(f.model, f.sub, Row(1) + 1, kCodeIfTrue, libs, edits));
}

// A rebuilt head keeps its comment and breakpoint, and a converted loop tail keeps the comment and
// breakpoint it already had.
TEST_F(Convert, ARebuiltHeadKeepsItsCommentAndBreakpointAndALoopTailItsOwn) {
  std::vector<uint8_t> code;
  CodeWriter w(code);
  // The head carries both the breakpoint and the generated flag, a comment and one logic argument.
  w.Line(kLineLoopHead, kCmdWhileHead, 0, kCallBreakpoint | kCallGenerated, "头注")
      .NoTarget()
      .Logic(true)
      .EndCall();
  w.Line(kLineStatement, kCmdDebugOut, 0).NoTarget().Number(1).EndCall();
  w.Marker(kEndLoop);
  w.Line(kLineLoopTail, kCmdWhileTail, 0, kCallBreakpoint, "尾注").NoTarget().EndCall();
  SetBytes(code);
  // 计次循环首 takes two parameters, not one, so the old condition cannot stay.
  ASSERT_TRUE(ConvertBlock(f.model, f.sub, Row(0), kCodeCountHead, libs, edits));
  std::vector<uint8_t> want;
  CodeWriter x(want);
  // The rebuilt head keeps only the breakpoint flag and the comment; the generated flag is
  // dropped, and both arguments come out empty because the fake library gives them no defaults.
  x.Line(kLineLoopHead, kCmdCountHead, 0, kCallBreakpoint, "头注")
      .NoTarget()
      .Empty()
      .Empty()
      .EndCall();
  x.Line(kLineStatement, kCmdDebugOut, 0).NoTarget().Number(1).EndCall();
  x.Marker(kEndLoop);
  // The tail keeps its own breakpoint and comment with only its command swapped.
  x.Line(kLineLoopTail, kCmdCountTail, 0, kCallBreakpoint, "尾注").NoTarget().EndCall();
  EXPECT_EQ(Bytes(), want);
  EXPECT_TRUE(WellFormed(*f.code, libs));

  // One argument and one parameter: the condition stays, with its flags and comment.
  code.clear();
  // A 如果 with the generated flag, a comment, a logic argument and empty then and else parts.
  CodeWriter(code)
      .Line(kLineIf, kCmdIf, 0, kCallGenerated, "条件")
      .NoTarget()
      .Logic(true)
      .EndCall()
      .Marker(kEndThen)
      .Marker(kEndElse)
      .Marker(kLineIfEnd);
  SetBytes(code);
  // 如果真 has one parameter like 如果, so the whole call record stays, generated flag and comment
  // included; the empty parts leave an empty body.
  ASSERT_TRUE(ConvertBlock(f.model, f.sub, Row(0), kCodeIfTrue, libs, edits));
  want.clear();
  CodeWriter(want)
      .Line(kLineIfTrue, kCmdIfTrue, 0, kCallGenerated, "条件")
      .NoTarget()
      .Logic(true)
      .EndCall()
      .Marker(kEndIfTrue)
      .Marker(kLineIfTrueEnd);
  EXPECT_EQ(Bytes(), want);
}

// A conversion needs every command it writes to be found by code in library 0; a missing one
// refuses before any byte changes.
TEST_F(Convert, MissingCommandsInLibraryZeroChangeNothing) {
  Set("IF1 s1 50 s2 51 72");
  // The count head is still found but its tail is not, so the loop pair cannot be written.
  libs.libs[0].commands[kCmdCountTail].code = 0;
  EXPECT_FALSE(ConvertBlock(f.model, f.sub, Row(0), kCodeCountHead, libs, edits));
  // 如果真 has a single line, so clearing its own code is what makes it unusable.
  libs.libs[0].commands[kCmdIfTrue].code = 0;
  EXPECT_FALSE(ConvertBlock(f.model, f.sub, Row(0), kCodeIfTrue, libs, edits));
  EXPECT_EQ(Bytes(), before);
  EXPECT_TRUE(edits.ops.empty());
}

// Branch insertion tests share the same fixture setup.
class Branch : public ::testing::Test, public FlowFixture {};

// A new CASE_ with one empty body row goes in front of the branch at the cursor; a cursor on the
// first row of the default part inserts it in front of the default. For example row 2 of "6D CASE1
// s1 53 6F s2 s3 54 74" is s2, the default's first row.
TEST_F(Branch, InsertedBeforeTheCursorsBranchOrBeforeTheDefault) {
  struct Case {
    const char* code;
    int32_t row;
    // A null expectation means both the predicate and the insertion must refuse.
    const char* expect;  // null: nothing happens
  } cases[] = {
      {"6D CASE1 s1 53 6F s2 54 74", 0, "6D CASE_ e 53 CASE1 s1 53 6F s2 54 74"},
      {"6D CASE1 s1 53 CASE2 s2 53 6F s3 54 74", 2,
       "6D CASE1 s1 53 CASE_ e 53 CASE2 s2 53 6F s3 54 74"},
      {"6D CASE1 s1 53 6F s2 s3 54 74", 2, "6D CASE1 s1 53 CASE_ e 53 6F s2 s3 54 74"},
      {"6D CASE1 s1 53 6F IF1 e 50 e 51 72 54 74", 2,
       "6D CASE1 s1 53 CASE_ e 53 6F IF1 e 50 e 51 72 54 74"},
      {"6D CASE1 s1 53 6F s2 s3 54 74", 3, nullptr},  // the default's second row
      {"6D CASE1 s1 53 6F s2 54 74", 1, nullptr},     // a row of a branch body
      {"IF1 s1 50 s2 51 72", 2, nullptr},             // the first row of an else part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " | row " + std::to_string(c.row));
    Set(c.code);
    // The predicate and the insertion must agree on every case, including the refusals.
    EXPECT_EQ(IsBranchInsertionRow(f.View(), Row(c.row)), c.expect != nullptr);
    EXPECT_EQ(InsertSwitchBranch(f.model, f.sub, Row(c.row), libs, edits), c.expect != nullptr);
    if (c.expect) {
      EXPECT_EQ(Text(), Expect(c.expect));
      EXPECT_EQ(Bytes(), CodeOfText(c.expect, libs));
      EXPECT_TRUE(WellFormed(*f.code, libs));
      EXPECT_TRUE(EditsReplay());
    } else {
      // A refused insertion leaves the bytes as Set wrote them.
      EXPECT_EQ(Bytes(), before);
    }
  }
}

}  // namespace
}  // namespace lumo::test
