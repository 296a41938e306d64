// The one walk of statement code: the order of the callbacks, what kSkip and kStop do, and that
// a visitor never meets any part of a malformed unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "language/code_walker.h"
#include "language/code_writer.h"

namespace lumo::test {
namespace {

const char* PlaceName(CodePlace p) {
  switch (p) {
    case CodePlace::kLine: return "line";
    case CodePlace::kArgument: return "arg";
    case CodePlace::kSetItem: return "item";
    case CodePlace::kTarget: return "target";
    case CodePlace::kIndex: return "index";
  }
  return "?";
}

// Writes every callback as a short word; answers kSkip or kStop where told to.
class Trace : public CodeVisitor {
 public:
  std::vector<std::string> events;
  std::string skipAt, stopAt;  // the event at which to answer kSkip / kStop

  WalkStep Line(int32_t, uint8_t kind) override { return Note("line " + Hex(kind)); }
  WalkStep EnterCall(const CallRecord& c, CodePlace p) override {
    return Note("call " + std::to_string(c.command) + " " + PlaceName(p));
  }
  void LeaveCall(const CallRecord& c, CodePlace) override {
    events.push_back("/call " + std::to_string(c.command));
  }
  WalkStep EnterElement(int32_t, uint8_t kind, CodePlace p) override {
    return Note("elem " + Hex(kind) + " " + PlaceName(p));
  }
  void LeaveElement(int32_t, uint8_t kind, CodePlace) override { events.push_back("/elem " + Hex(kind)); }
  WalkStep EnterVariable(int32_t, uint32_t id, CodePlace p) override {
    return Note("var " + std::to_string(id) + " " + PlaceName(p));
  }
  void LeaveVariable(int32_t, CodePlace) override { events.push_back("/var"); }
  WalkStep EnterSuffix(const VariableSuffix& s) override {
    if (s.kind == kVarMember) return Note("member " + std::to_string(s.member));
    if (s.itemKind == kVarIndexNumber) return Note("index #" + std::to_string(s.number));
    return Note("index " + Hex(s.itemKind));
  }
  void LeaveSuffix(const VariableSuffix&) override { events.push_back("/suffix"); }

 private:
  static std::string Hex(uint8_t b) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", b);
    return buf;
  }
  WalkStep Note(std::string e) {
    events.push_back(e);
    if (e == stopAt) return WalkStep::kStop;
    if (e == skipAt) return WalkStep::kSkip;
    return WalkStep::kContinue;
  }
};

// A line with every kind of part: a target with a member and three kinds of index, an argument
// that is a nested call, a constant set, an omitted argument; then a marker and a second line.
std::vector<uint8_t> Sample() {
  std::vector<uint8_t> b;
  CodeWriter w(b);
  w.Line(kLineIfTrue, 1, 0)
      .VarBegin(10).Member(11, 0x00010002).IndexNumber(3).Index().Var(12)
      .Index().NestedCall(2, 0).NoTarget().Number(1).EndCall().VarEnd()
      .NestedCall(3, 0).NoTarget().Variable().Var(13).EndCall()
      .SetBegin().Number(1).SubPointer(0x04000001).SetEnd()
      .Empty()
      .EndCall();
  w.Marker(kEndIfTrue).Marker(kLineIfTrueEnd);
  w.Line(kLineStatement, 4, 0).NoTarget().EndCall();
  return b;
}

TEST(CodeWalker, VisitsEveryPartInProgramOrder) {
  std::vector<uint8_t> b = Sample();
  Trace t;
  EXPECT_EQ(CodeWalker(CodeView{b.data(), int32_t(b.size())}, &t).Units(), WalkStatus::kDone);
  std::vector<std::string> expected = {
      "line 6C", "call 1 line",
      "var 10 target", "member 11", "/suffix", "index #3", "/suffix",
      "index 38", "var 12 index", "/var", "/suffix",
      "index 21", "call 2 index", "elem 17 arg", "/elem 17", "/call 2", "/suffix", "/var",
      "elem 21 arg", "call 3 arg", "elem 1D arg", "var 13 arg", "/var", "/elem 1D", "/call 3",
      "/elem 21",
      "elem 1F arg", "elem 17 item", "/elem 17", "elem 1E item", "/elem 1E", "/elem 1F",
      "elem 16 arg", "/elem 16",
      "/call 1",
      "line 52", "line 73",
      "line 6A", "call 4 line", "/call 4"};
  EXPECT_EQ(t.events, expected);
}

TEST(CodeWalker, SkipPassesOverContentsAndStillLeaves) {
  std::vector<uint8_t> b = Sample();
  CodeView v{b.data(), int32_t(b.size())};
  struct Case {
    const char* skipAt;
    const char* next;                 // the event that directly follows
    std::vector<std::string> absent;  // events that must not come
  } cases[] = {
      {"line 6C", "line 52", {"call 1 line", "/call 1"}},
      {"call 1 line", "/call 1", {"var 10 target", "elem 1F arg"}},
      {"var 10 target", "/var", {"member 11", "var 12 index"}},
      {"index 21", "/suffix", {"call 2 index"}},
      {"elem 21 arg", "/elem 21", {"call 3 arg", "var 13 arg"}},
      {"elem 1F arg", "/elem 1F", {"elem 17 item", "elem 1E item"}},
  };
  for (const Case& c : cases) {
    Trace t;
    t.skipAt = c.skipAt;
    EXPECT_EQ(CodeWalker(v, &t).Units(), WalkStatus::kDone) << c.skipAt;
    auto at = std::find(t.events.begin(), t.events.end(), c.skipAt);
    ASSERT_TRUE(at != t.events.end() && at + 1 != t.events.end()) << c.skipAt;
    EXPECT_EQ(at[1], c.next) << c.skipAt;
    for (const std::string& e : c.absent)
      EXPECT_EQ(std::count(t.events.begin(), t.events.end(), e), 0) << c.skipAt << ": " << e;
    EXPECT_EQ(t.events.back(), "/call 4") << c.skipAt;  // the walk goes on to the end
  }
}

TEST(CodeWalker, StopEndsTheWalkAtTheUnit) {
  std::vector<uint8_t> b = Sample();
  Trace t;
  t.stopAt = "var 13 arg";
  CodeWalker w(CodeView{b.data(), int32_t(b.size())}, &t);
  EXPECT_EQ(w.Units(), WalkStatus::kStopped);
  EXPECT_EQ(w.failedAt(), 0);
  EXPECT_EQ(t.events.back(), "var 13 arg");  // nothing after the stop, no Leave either
}

TEST(CodeWalker, AMalformedUnitIsNotVisitedAtAll) {
  std::vector<uint8_t> b;
  CodeWriter w(b);
  w.Line(kLineStatement, 1, 0).NoTarget().Number(1).EndCall();
  int32_t second = int32_t(b.size());
  // A call whose second argument is a byte that is no element: its first argument is whole,
  // but the visitor must not see it.
  w.Line(kLineStatement, 2, 0).NoTarget().Number(2).Byte(0x45).EndCall();
  Trace t;
  CodeWalker walker(CodeView{b.data(), int32_t(b.size())}, &t);
  EXPECT_EQ(walker.Units(), WalkStatus::kMalformed);
  EXPECT_EQ(walker.failedAt(), second);
  std::vector<std::string> expected = {"line 6A", "call 1 line", "elem 17 arg", "/elem 17", "/call 1"};
  EXPECT_EQ(t.events, expected);
}

TEST(CodeWalker, EntryPointsMeasureBeforeVisiting) {
  std::vector<uint8_t> b;
  CodeWriter w(b);
  w.Variable().VarBegin(5).IndexNumber(2).Member(6, 7).VarEnd();
  CodeView v{b.data(), int32_t(b.size())};
  Trace t;
  CodeWalker walker(v, &t);
  EXPECT_EQ(walker.ElementAt(0, CodePlace::kArgument), WalkStatus::kDone);
  EXPECT_EQ(walker.ElementEnd(0), int32_t(b.size()));
  // The same reference cut short: the entry reports it and visits nothing.
  Trace cut;
  CodeWalker short_(CodeView{b.data(), v.size - 1}, &cut);
  EXPECT_EQ(short_.VariableAt(1, CodePlace::kArgument), WalkStatus::kMalformed);
  EXPECT_EQ(short_.failedAt(), 1);
  EXPECT_TRUE(cut.events.empty());
}

// Every call record handed to EnterCall, and the one ReadCallRecord reads at the same place.
class CallCheck : public CodeVisitor {
 public:
  explicit CallCheck(CodeView code) : code_(code) {}
  WalkStep EnterCall(const CallRecord& c, CodePlace) override {
    ++calls;
    CallRecord read;
    EXPECT_TRUE(ReadCallRecord(code_, c.start, &read)) << c.start;
    EXPECT_EQ(c.command, read.command) << c.start;
    EXPECT_EQ(c.library, read.library) << c.start;
    EXPECT_EQ(c.flags, read.flags) << c.start;
    EXPECT_EQ(c.draft, read.draft) << c.start;
    EXPECT_EQ(c.comment, read.comment) << c.start;
    EXPECT_EQ(c.target, read.target) << c.start;
    EXPECT_EQ(c.arguments, read.arguments) << c.start;
    EXPECT_EQ(c.end, read.end) << c.start;
    return WalkStep::kContinue;
  }
  int calls = 0;

 private:
  CodeView code_;
};

// The walk hands each call record over whole without measuring it again: what a visitor gets
// is what reading the record on its own gives, nested records and their texts included, from
// whichever entry point the walk starts.
TEST(CodeWalker, EachCallRecordArrivesWhole) {
  std::vector<uint8_t> b = Sample();
  CodeWriter w(b);
  const int32_t commented = int32_t(b.size());
  w.Line(kLineStatement, 5, 0, 0, "行注释")
      .NoTarget()
      .NestedCall(6, 0, 0, "内层注释").VarBegin(20).Index().NestedCall(7, 0).NoTarget().EndCall().VarEnd()
      .Text("参数").EndCall()
      .EndCall();
  w.DraftLine("草稿", "草稿注释");
  CodeView v{b.data(), int32_t(b.size())};
  CallCheck all(v);
  EXPECT_EQ(CodeWalker(v, &all).Units(), WalkStatus::kDone);
  EXPECT_EQ(all.calls, 8);
  CallCheck one(v);
  EXPECT_EQ(CodeWalker(v, &one).Unit(commented), WalkStatus::kDone);
  EXPECT_EQ(one.calls, 3);
  CallCheck nested(v);
  EXPECT_EQ(CodeWalker(v, &nested).CallRecordAt(commented + 1, CodePlace::kLine), WalkStatus::kDone);
  EXPECT_EQ(nested.calls, 3);
}

TEST(SuffixCursor, StepsThroughMembersAndEveryKindOfIndex) {
  std::vector<uint8_t> b;
  CodeWriter w(b);
  w.VarBegin(10).Member(11, 0x00010002).IndexNumber(3).Index().Var(12)
      .Index().NestedCall(2, 0).NoTarget().Number(1).EndCall().VarEnd();
  CodeView v{b.data(), int32_t(b.size())};
  std::vector<std::pair<uint8_t, uint8_t>> seen;
  SuffixCursor c(v, 0);
  for (; c.Valid(); c.Next()) seen.push_back({c.Suffix().kind, c.Suffix().itemKind});
  std::vector<std::pair<uint8_t, uint8_t>> expected = {
      {kVarMember, 0}, {kVarIndex, kVarIndexNumber}, {kVarIndex, kVarBegin}, {kVarIndex, kElemCall}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(c.Offset(), v.size - 1);  // at the closing 0x37
  EXPECT_EQ(v.data[c.Offset()], kVarEnd);
  // Cut inside the index expression: the cursor stops before it.
  SuffixCursor cut(CodeView{b.data(), v.size - 3}, 0);
  int n = 0;
  for (; cut.Valid(); cut.Next()) ++n;
  EXPECT_EQ(n, 3);
}

}  // namespace
}  // namespace lumo::test
