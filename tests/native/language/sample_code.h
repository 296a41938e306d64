#pragma once
// Sample statement code with every block shape nested, expressions, variable references with
// members and indexes, constant sets, references of all three kinds and expanded calls. The
// offsets of the interesting units are recorded while writing.
#include <vector>

#include "code_fixture.h"
#include "fake_library.h"

namespace lumo::test {

struct SampleCode {
  std::vector<uint8_t> bytes;
  // Statement lines in order.
  int32_t message, ifHead, increment, ifTrueHead, emptyInIfTrue, loopHead, draft, loopTail,
      case1, subCall, case2, dllCall, expanded, pointer;
  // Markers.
  int32_t ifTrueBodyEnd, ifTrueEnd, thenEnd, loopBodyEnd, elseEnd, ifEnd, switchStart, case1End,
      case2End, defaultMarker, defaultEnd, switchEnd;
  // Parameter rows of the expanded line, and of its expanded nested call.
  std::vector<int32_t> expandedRows;
};

inline SampleCode MakeSampleCode(const CodeFixture& f) {
  SampleCode s;
  CodeWriter w(s.bytes);
  auto mark = [&](int32_t& at) { at = w.size(); };

  mark(s.message);
  w.Line(kLineStatement, kCmdMessageBox, 0).NoTarget().Text("你好").Number(0).Empty().EndCall();

  mark(s.ifHead);
  w.Line(kLineIf, kCmdIf, 0, kCallGenerated).NoTarget();
  w.NestedCall(kCmdGreater, 0).NoTarget().Variable().Var(f.local).Number(1).EndCall();
  w.EndCall();
  mark(s.increment);  // 甲 ＝ 甲 ＋ 1, with a comment
  w.Line(kLineStatement, kCmdAssign, 0, 0, "加一").NoTarget().Variable().Var(f.local);
  w.NestedCall(kCmdAdd, 0).NoTarget().Variable().Var(f.local).Number(1).EndCall();
  w.EndCall();
  mark(s.ifTrueHead);
  w.Line(kLineIfTrue, kCmdIfTrue, 0).NoTarget().Logic(true).EndCall();
  mark(s.emptyInIfTrue);
  w.EmptyLine(kCallBreakpoint);
  mark(s.ifTrueBodyEnd);
  w.Marker(kEndIfTrue);
  mark(s.ifTrueEnd);
  w.Marker(kLineIfTrueEnd);
  mark(s.thenEnd);
  w.Marker(kEndThen);
  mark(s.loopHead);
  w.Line(kLineLoopHead, kCmdWhileHead, 0).NoTarget().Logic(false).EndCall();
  mark(s.draft);
  w.DraftLine("甲 ＝ （", "未完成", kCallBreakpoint);
  mark(s.loopBodyEnd);
  w.Marker(kEndLoop);
  mark(s.loopTail);
  w.Line(kLineLoopTail, kCmdWhileTail, 0, kCallGenerated).NoTarget().EndCall();
  mark(s.elseEnd);
  w.Marker(kEndElse);
  mark(s.ifEnd);
  w.Marker(kLineIfEnd);

  mark(s.switchStart);
  w.Marker(kLineSwitch);
  mark(s.case1);
  w.Line(kLineCase, kCmdSwitch, 0).NoTarget();
  w.NestedCall(kCmdEqual, 0).NoTarget().Variable().Var(f.global).Number(1).EndCall();
  w.EndCall();
  mark(s.subCall);  // 计算 (点.横坐标, 数组[甲][2], #最大值, &计算)
  w.Line(kLineStatement, f.other, kLibSubprogram).NoTarget();
  w.Variable().VarBegin(f.localOfType).Member(f.member, f.userType).VarEnd();
  w.Variable().VarBegin(f.counter).Index().Var(f.local).IndexNumber(2).VarEnd();
  w.Constant(f.constant).SubPointer(f.other).EndCall();
  mark(s.case1End);
  w.Marker(kEndCase);
  mark(s.case2);
  w.Line(kLineCase, kCmdSwitch, 0).NoTarget().Logic(false).EndCall();
  mark(s.case2End);
  w.Marker(kEndCase);
  mark(s.defaultMarker);
  w.Marker(kLineDefault);
  mark(s.dllCall);
  w.Line(kLineStatement, f.dll, kLibDllCommand).NoTarget().Text("").EndCall();
  mark(s.defaultEnd);
  w.Marker(kEndDefault);
  mark(s.switchEnd);
  w.Marker(kLineSwitchEnd);

  // An expanded call: its arguments get rows; the nested expanded call's arguments too; the
  // collapsed nested call's do not.
  mark(s.expanded);
  w.Line(kLineStatement, kCmdDebugOut, 0, kCallExpanded).NoTarget();
  s.expandedRows.push_back(w.size());
  w.NestedCall(kCmdAdd, 0, kCallExpanded).NoTarget();
  s.expandedRows.push_back(w.size());
  w.Number(1);
  s.expandedRows.push_back(w.size());
  w.NestedCall(kCmdMultiply, 0).NoTarget().Number(2).Number(3).EndCall();
  w.EndCall();
  s.expandedRows.push_back(w.size());
  w.SetBegin().Number(1).Constant(f.constant).SetBegin().SubPointer(f.sub).SetEnd().SetEnd();
  s.expandedRows.push_back(w.size());
  w.LibConstant(1, 0);
  s.expandedRows.push_back(w.size());
  w.Variable().VarBegin(f.window).Member(f.button, f.window).VarEnd();
  w.EndCall();

  mark(s.pointer);  // a pointer call with an index expression in its target
  w.Line(kLineStatement, 0, kLibPointerCall).VarBegin(f.setVar).Index();
  w.NestedCall(kCmdAdd, 0).NoTarget().Variable().Var(f.global).Number(1).EndCall();
  w.VarEnd().DateTime(45000.5).Raw("xyz").EndCall();
  return s;
}

}  // namespace lumo::test
