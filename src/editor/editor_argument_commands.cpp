// New arguments of a call: Enter and Ins on a parameter row, 新参数 on a statement or parameter
// row. A call takes one more argument when it calls a library command that repeats its last
// parameter, or a subprogram or DLL command that has more parameters than the call has
// arguments (a parameter added to it after the call was written).
#include <vector>

#include "editor/editor_commands.h"
#include "language/code_bytes.h"
#include "language/code_reader.h"
#include "language/code_rows.h"
#include "language/code_walker.h"
#include "language/index_rebuild.h"

namespace lumo {

namespace {

// The call record that holds the argument element at `element`, found by walking its line.
class ArgumentOwnerFinder : public CodeVisitor {
 public:
  explicit ArgumentOwnerFinder(int32_t element) : element_(element) {}
  WalkStep EnterCall(const CallRecord& call, CodePlace) override {
    stack_.push_back(call);
    return WalkStep::kContinue;
  }
  void LeaveCall(const CallRecord&, CodePlace) override {
    if (!stack_.empty()) stack_.pop_back();
  }
  WalkStep EnterElement(int32_t offset, uint8_t, CodePlace place) override {
    if (place != CodePlace::kArgument || stack_.empty() || offset != element_) return WalkStep::kContinue;
    owner = stack_.back();
    found = true;
    return WalkStep::kStop;
  }
  CallRecord owner;
  bool found = false;

 private:
  int32_t element_;
  std::vector<CallRecord> stack_;
};

}  // namespace

bool EditorCommands::FindArgumentTarget(bool after, ArgumentTarget* target) const {
  CodeRowRef ref;
  if (readOnly_ || editing_ || !CursorCodeRow(&ref, true)) return false;
  const Subprogram* sub = model_.subprograms().Find(ref.sub);
  const CodeView code = CodeOf(*sub);
  CallRecord call;
  int32_t line = ref.offset;
  if (ref.parameter) {
    const int32_t statement = page_.ParameterOwner(ref.row);
    if (statement < 0) return false;
    line = page_.Row(statement).codeOffset;
    ArgumentOwnerFinder finder(ref.offset);
    CodeWalker(code, &finder).Unit(line);
    if (!finder.found) return false;
    call = finder.owner;
  } else {
    const int32_t pos = CallRecordOfRow(code, ref.offset);
    if (pos < 0 || !ReadCallRecord(code, pos, &call)) return false;
  }
  // Whether the called item takes one more argument.
  const int32_t arguments = ArgumentCount(code, call.start);
  bool takesMore = false;
  if (IsRealLibrary(call.library)) {
    takesMore = libs_.RepeatsLastParameter(call.library, int32_t(call.command));
  } else if (call.library == kLibSubprogram) {
    const Subprogram* callee = model_.subprograms().Find(ItemId(call.command));
    takesMore = callee && callee->parameters.Count() > arguments;
  } else if (call.library == kLibDllCommand) {
    const DllCommand* callee = model_.dllCommands().Find(ItemId(call.command));
    takesMore = callee && callee->parameters.Count() > arguments;
  }
  if (!takesMore) return false;
  target->sub = ref.sub;
  target->line = line;
  target->callStart = call.start;
  target->callFlags = call.flags;
  if (ref.parameter) {
    const int32_t length = ElementLength(code, ref.offset);
    if (length <= 0) return false;
    target->at = after ? ref.offset + length : ref.offset;
  } else {
    target->at = call.end - 1;  // in front of the closing 0x01: the last argument
  }
  return true;
}

bool EditorCommands::NewArgumentApplies() const {
  ArgumentTarget target;
  return FindArgumentTarget(true, &target);
}

bool EditorCommands::NewArgument(bool after) {
  ArgumentTarget target;
  if (!FindArgumentTarget(after, &target)) return false;
  Subprogram* sub = model_.subprograms().Find(target.sub);
  // The call shows its arguments one row each, so that the new one has a row to type into.
  if (!(target.callFlags & kCallExpanded) &&
      !edits_.Replace16(target.sub, target.callStart + 6, uint16_t(target.callFlags | kCallExpanded)))
    return false;
  const uint8_t empty = kElemEmpty;
  if (!edits_.Insert(target.sub, target.at, &empty, 1)) return false;
  SubprogramCode sc(*sub);
  RebuildIndex(sc, target.line);
  page_.Rebuild();
  view_.AfterRebuild();
  view_.ClearSelection();
  const int32_t index = page_.SubprogramOfRow(view_.cursorRow());
  const int32_t row = page_.CodeRowAtOrAfter(index, target.at);
  view_.SetCursor(row, 0);
  anchor_ = row;
  return true;
}

}  // namespace lumo
