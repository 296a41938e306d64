/*
 * Checks the low-level readers of statement code against bytes that CodeWriter writes or that a
 * case spells out by hand. It covers stored strings, element and unit lengths, call records, empty
 * and draft lines, and row classes with expansion states. Most cases also feed cut-short or
 * malformed input. For these they expect a length of 0 or a refusal, never a partial result. A
 * line's call record is read one byte past the line start, which is why ReadCallRecord,
 * ArgumentsStart, CallRecordLength and ArgumentCount are given offset 1.
 */
#include <gtest/gtest.h>

#include <functional>

#include "code_fixture.h"
#include "language/code_reader.h"
#include "language/code_rows.h"
#include "language/code_writer.h"
#include "sample_code.h"

namespace lumo::test {
namespace {

// The view only points into the vector. It is valid while the vector is left unchanged.
CodeView ViewOf(const std::vector<uint8_t>& b) { return CodeView{b.data(), int32_t(b.size())}; }

TEST(CodeReader, StoredStringsCountTheirNulAndSizesBelowTwoAreEmpty) {
  // Each expected length is the four size bytes plus the stored size: size 3 gives 4 + 3 = 7, and
  // size 0 gives 4. When the stated size runs past the buffer, the length is 0 and the text empty.
  // That happens with size 4 followed by only three bytes, and when the size field itself is cut
  // short.
  struct Case {
    std::vector<uint8_t> bytes;
    int32_t length;
    std::string text;
  } cases[] = {
      {{0, 0, 0, 0}, 4, ""},
      {{1, 0, 0, 0, 0}, 5, ""},
      {{3, 0, 0, 0, 'a', 'b', 0}, 7, "ab"},
      {{3, 0, 0, 0, 'a', 0, 'c'}, 7, "a"},      // text ends at the first NUL
      {{3, 0, 0, 0, 'a', 'b', 'c'}, 7, "abc"},  // no NUL: the size still bounds it
      {{4, 0, 0, 0, 'a', 'b', 0}, 0, ""},       // runs past the end
      {{0xFF, 0xFF, 0xFF, 0xFF, 'a'}, 0, ""},   // a huge size is no offset arithmetic
      {{2, 0, 0}, 0, ""},
  };
  for (const Case& c : cases) {
    CodeView v = ViewOf(c.bytes);
    EXPECT_EQ(StoredStringLength(v, 0), c.length);
    EXPECT_EQ(StoredStringText(v, 0), c.text);
  }
}

TEST(CodeReader, ElementLengthsOfEveryKind) {
  CodeFixture f;
  struct Case {
    const char* what;
    // Appends exactly one element; the test then measures what was written.
    std::function<void(CodeWriter&)> write;
  } cases[] = {
      {"end of list", [](CodeWriter& w) { w.EndCall(); }},
      {"empty", [](CodeWriter& w) { w.Empty(); }},
      {"number", [](CodeWriter& w) { w.Number(1.5); }},
      {"logic", [](CodeWriter& w) { w.Logic(true); }},
      {"date", [](CodeWriter& w) { w.DateTime(2.0); }},
      {"text", [](CodeWriter& w) { w.Text("文本"); }},
      {"text size 1", [](CodeWriter& w) { w.Byte(kElemText).U32(1).Byte(0); }},
      {"constant", [&](CodeWriter& w) { w.Constant(f.constant); }},
      {"library constant", [](CodeWriter& w) { w.LibConstant(0, 2); }},
      {"variable", [&](CodeWriter& w) { w.Variable().VarBegin(f.counter).IndexNumber(3).VarEnd(); }},
      {"pointer", [&](CodeWriter& w) { w.SubPointer(f.other); }},
      {"nested set", [](CodeWriter& w) { w.SetBegin().Number(1).SetBegin().Text("a").SetEnd().SetEnd(); }},
      {"nested call", [&](CodeWriter& w) {
         // The two EndCall calls close the inner negation first and then the outer addition.
         w.NestedCall(kCmdAdd, 0).NoTarget().Number(1).NestedCall(kCmdNegate, 0).NoTarget()
             .Variable().Var(f.local).EndCall().EndCall();
       }},
      {"raw", [](CodeWriter& w) { w.Raw("\x01\x02"); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b;
    CodeWriter w(b);
    c.write(w);
    // n is taken before the extra byte is pushed, so ElementLength must stop at the element's own
    // end rather than at the buffer's end.
    int32_t n = int32_t(b.size());
    b.push_back(0xEE);  // whatever follows is not part of the element
    EXPECT_EQ(ElementLength(ViewOf(b), 0), n) << c.what;
    // Cut short anywhere, the element has no length.
    for (int32_t cut = 0; cut < n; ++cut) {
      std::vector<uint8_t> part(b.begin(), b.begin() + cut);
      EXPECT_EQ(ElementLength(ViewOf(part), 0), 0) << c.what << " cut " << cut;
    }
  }
}

TEST(CodeReader, UnknownBytesWhereAnElementOrReferencePartIsExpectedAreMalformed) {
  std::vector<uint8_t> b;
  // An unknown byte after a whole first argument makes the unit length 0, not the length up to
  // that byte.
  CodeWriter(b).Line(kLineStatement, kCmdAdd, 0).NoTarget().Number(1).Byte(0x99).EndCall();
  EXPECT_EQ(UnitLength(ViewOf(b), 0), 0);
  b.clear();
  // The same holds for an unknown byte inside a variable reference.
  CodeWriter(b).Line(kLineStatement, kCmdAdd, 0).Byte(kVarBegin).U32(5).Byte(0x3C).VarEnd().EndCall();
  EXPECT_EQ(UnitLength(ViewOf(b), 0), 0);
  b.clear();
  // A set end inside an argument list and a list end inside a set are malformed.
  CodeWriter(b).Line(kLineStatement, kCmdAdd, 0).NoTarget().SetEnd().EndCall();
  EXPECT_EQ(UnitLength(ViewOf(b), 0), 0);
  b.clear();
  CodeWriter(b).Line(kLineStatement, kCmdAdd, 0).NoTarget().SetBegin().EndCall().EndCall();
  EXPECT_EQ(UnitLength(ViewOf(b), 0), 0);
  // Offsets before the start or at the end also give 0.
  EXPECT_EQ(UnitLength(ViewOf(b), -1), 0);
  EXPECT_EQ(UnitLength(ViewOf(b), int32_t(b.size())), 0);
}

TEST(CodeReader, NestingDeeperThanTheBoundIsMalformedNotFollowed) {
  // Half the bound must be measured in full; four times the bound must be refused.
  for (int depth : {kMaxCodeNesting / 2, kMaxCodeNesting * 4}) {
    std::vector<uint8_t> b;
    CodeWriter w(b);
    w.Line(kLineStatement, kCmdNegate, 0).NoTarget();
    for (int i = 0; i < depth; ++i) w.NestedCall(kCmdNegate, 0).NoTarget();
    w.Number(1);
    // The <= closes the depth nested calls plus the line's own call.
    for (int i = 0; i <= depth; ++i) w.EndCall();
    int32_t n = UnitLength(ViewOf(b), 0);
    if (depth < kMaxCodeNesting) EXPECT_EQ(n, int32_t(b.size()));
    else EXPECT_EQ(n, 0);
  }
}

TEST(CodeReader, CallRecordFieldsTargetAndArguments) {
  CodeFixture f;
  std::vector<uint8_t> b;
  CodeWriter w(b);
  w.Line(kLineStatement, 7, 0, kCallExpanded | kCallBreakpoint, "备注");
  // The target reference starts right after the line header, and the arguments start right after
  // the target.
  int32_t target = w.size();
  w.VarBegin(f.window).Member(f.button, f.window).VarEnd();
  int32_t args = w.size();
  w.Number(1).Text("x").EndCall();
  CodeView v = ViewOf(b);
  CallRecord call;
  ASSERT_TRUE(ReadCallRecord(v, 1, &call));
  EXPECT_EQ(call.command, 7u);
  EXPECT_EQ(call.library, 0);
  EXPECT_EQ(call.flags, kCallExpanded | kCallBreakpoint);
  EXPECT_EQ(call.draft, "");
  EXPECT_EQ(call.comment, "备注");
  EXPECT_EQ(call.target, target);
  EXPECT_TRUE(call.HasTarget(v));
  EXPECT_EQ(call.arguments, args);
  EXPECT_EQ(ArgumentsStart(v, 1), args);
  EXPECT_EQ(call.end, int32_t(b.size()));
  // The record starts at offset 1, so its length is the buffer size minus one.
  EXPECT_EQ(CallRecordLength(v, 1), int32_t(b.size()) - 1);
  EXPECT_EQ(VariableReferenceLength(v, target), args - target);
  // Counts the number and the text; the closing EndCall is not an argument.
  EXPECT_EQ(ArgumentCount(v, 1), 2);
}

TEST(CodeReader, EmptyAndDraftLines) {
  std::vector<uint8_t> b;
  CodeWriter w(b);
  w.EmptyLine(kCallBreakpoint);
  // The exact bytes of an empty line (with the breakpoint flag).
  std::vector<uint8_t> expect = {0x6A, 0, 0, 0, 0, 0xFF, 0xFF, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x36, 0x01};
  EXPECT_EQ(b, expect);
  EXPECT_TRUE(IsEmptyLineAt(ViewOf(b), 0));

  // Strings of size 1 are empty too.
  std::vector<uint8_t> one = {0x6A, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0x36, 0x01};
  EXPECT_TRUE(IsEmptyLineAt(ViewOf(one), 0));

  std::vector<uint8_t> d;
  CodeWriter(d).DraftLine("半行", "说明", kCallBreakpoint | kCallExpanded);
  EXPECT_FALSE(IsEmptyLineAt(ViewOf(d), 0));
  CallRecord call;
  ASSERT_TRUE(ReadCallRecord(ViewOf(d), 1, &call));
  EXPECT_TRUE(call.IsDraft());
  EXPECT_EQ(call.draft, "半行");

  // Replacing the draft's text keeps the breakpoint and the comment, nothing else.
  std::vector<uint8_t> replaced;
  ASSERT_TRUE(DraftLineReplacing(ViewOf(d), 0, "新文本", &replaced));
  ASSERT_TRUE(ReadCallRecord(ViewOf(replaced), 1, &call));
  EXPECT_EQ(call.draft, "新文本");
  EXPECT_EQ(call.comment, "说明");
  EXPECT_EQ(call.flags, kCallBreakpoint);
  // The rebuilt bytes measure as exactly one unit.
  EXPECT_EQ(UnitLength(ViewOf(replaced), 0), int32_t(replaced.size()));
  // Given offset 1 instead of the line start, replacing returns false.
  EXPECT_FALSE(DraftLineReplacing(ViewOf(d), 1, "x", &replaced));
}

TEST(CodeRows, RowClassesAndExpansionStates) {
  CodeFixture f;
  SampleCode s = MakeSampleCode(f);
  CodeView v = ViewOf(s.bytes);
  EXPECT_EQ(RowClassAt(v, s.message), kRowStatement);
  EXPECT_EQ(RowClassAt(v, s.loopTail), kRowStatement);
  // Block markers such as the switch start and the then-end are not rows.
  EXPECT_EQ(RowClassAt(v, s.switchStart), kRowNone);
  EXPECT_EQ(RowClassAt(v, s.thenEnd), kRowNone);
  // An expanded line gives rows to its nested call and to that call's arguments.
  EXPECT_EQ(RowClassAt(v, s.expandedRows[0]), kRowNestedCall);
  EXPECT_EQ(RowClassAt(v, s.expandedRows[1]), kRowArgument);
  // Offsets outside the code give kRowNone.
  EXPECT_EQ(RowClassAt(v, -1), kRowNone);
  EXPECT_EQ(RowClassAt(v, int32_t(s.bytes.size())), kRowNone);

  // The expanded line and its first nested row are expanded; a plain line with arguments is
  // collapsed.
  EXPECT_EQ(ExpansionStateAt(v, s.expanded), kExpanded);
  EXPECT_EQ(ExpansionStateAt(v, s.expandedRows[0]), kExpanded);
  EXPECT_EQ(ExpansionStateAt(v, s.expandedRows[2]), kCollapsed);
  EXPECT_EQ(ExpansionStateAt(v, s.message), kCollapsed);
  // A line or row with no arguments reports kNoArguments whatever its flag.
  EXPECT_EQ(ExpansionStateAt(v, s.loopTail), kNoArguments);
  EXPECT_EQ(ExpansionStateAt(v, s.expandedRows[1]), kNoArguments);

  // Bit 0 set without arguments: state 0.
  std::vector<uint8_t> b;
  CodeWriter(b).Line(kLineStatement, kCmdDebugOut, 0, kCallExpanded).NoTarget().EndCall();
  EXPECT_EQ(ExpansionStateAt(ViewOf(b), 0), kNoArguments);
}

}  // namespace
}  // namespace lumo::test
