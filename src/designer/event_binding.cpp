/*
 * Resolves an event of a designer object into the name, parameters and return type of its handler
 * subprogram, then finds that subprogram in the window's linked program set or creates the set and
 * subprogram inside one editing-session step. DescribeHandler takes the unit's data type from the
 * first four bytes of its record and looks the event up through EventOf. GoTo searches the set by
 * the handler's name with FindSetSubprogram and calls Create through ExecuteStep only when nothing
 * matches. RenameHandlers rewrites the "_old_" part of subprogram names through TableEdits and
 * skips any rename that would collide with another name in the set.
 */
#include "designer/event_binding.h"

#include <memory>

#include "base/gbk.h"
#include "base/le.h"
#include "editor/editing_session.h"
#include "editor/page_view_state.h"
#include "language/code_writer.h"
#include "language/index_rebuild.h"
#include "language/table_edits.h"
#include "libraries/library_manager.h"
#include "libraries/library_records.h"
#include "libraries/library_walk.h"
#include "model/container_record.h"
#include "model/default_names.h"
#include "model/program_model.h"
#include "model/unique_name.h"
#include "model/window_def.h"

namespace lumo::designer {

namespace {

// The event record of `event` for a unit type (the default resolved into `resolved`), or null
// when the type offers no such event.
const EventInfo* EventOf(const DataTypeDesc& type, int32_t event, int32_t* resolved) {
  // Own events are indexed from 0. Negative numbers go to the common list unless the type carries
  // kTypeFlagFunctional. The default resolves to 0 when own events exist and to -1 otherwise: a
  // type with 3 own events gets &events[0], and a type with none gets CommonUnitEvent(-1), or null
  // when it is functional.
  const bool ownEvents = type.eventCount > 0 && type.events;
  const bool commonEvents = (type.flags & kTypeFlagFunctional) == 0;
  if (event == kDefaultEvent) event = ownEvents ? 0 : -1;
  *resolved = event;
  if (event >= 0) return ownEvents && event < type.eventCount ? &type.events[event] : nullptr;
  return commonEvents ? CommonUnitEvent(event) : nullptr;
}

// Where "_" stands as a character of its own in a GBK name (a trail byte of a double-byte
// character may have its value), from `from` on; npos when nowhere.
size_t FindAtCharacter(const std::string& text, std::string_view what, size_t from) {
  for (size_t i = 0; i < text.size();) {
    if (i >= from && text.compare(i, what.size(), what) == 0) return i;
    // Steps over both bytes of a double-byte character so a match can never start on a trail byte.
    // A trail byte that happens to equal "_" is therefore never taken as the separator, and
    // positions before `from` are still stepped in character steps.
    i += uint8_t(text[i]) >= 0x81 && i + 1 < text.size() ? 2 : 1;
  }
  return std::string::npos;
}

}  // namespace

std::string HandlerName(std::string_view objectName, std::string_view eventName) {
  std::string name = "_";
  name += objectName;
  name += '_';
  name += eventName;
  return name;
}

bool DescribeHandler(const ProgramModel& model, ItemId window, ItemId object, int32_t event, HandlerShape* shape) {
  const WindowDef* def = model.windows().Find(window);
  if (!def || def->units.Count() < 1) return false;
  // The window's id is replaced by the id of the table's first record, which is then handled like
  // any unit.
  if (object == window) object = def->units.IdAt(0);
  const int32_t index = def->units.IndexOf(object);
  int32_t length = 0;
  const uint8_t* record = index >= 0 ? def->units.At(index, &length) : nullptr;
  // The record's first four bytes are its data type code, read little-endian.
  if (!record || length < 4) return false;
  const DataTypeDesc* type = LibraryManager::ProgramDataType(model, LoadLE32(record));
  if (!type) return false;
  int32_t resolved = 0;
  const EventInfo* info = EventOf(*type, event, &resolved);
  if (!info) return false;
  // A type flagged kTypeFlagWindowItself is named after the window; any other unit is named by its
  // unit-table entry.
  const std::string_view objectName =
      (type->flags & kTypeFlagWindowItself) ? std::string_view(def->name) : def->units.NameAt(index);
  const std::string_view eventName = SafeText(info->name);
  if (objectName.empty() || eventName.empty()) return false;
  shape->name = HandlerName(objectName, eventName);
  shape->event = resolved;
  // If both flags are set, the integer return type wins. With neither flag the handler has no
  // return type.
  shape->returnType = (info->flags & kEventFlagReturnsInt)    ? DataTypeCode(kTypeInt)
                      : (info->flags & kEventFlagReturnsBool) ? DataTypeCode(kTypeBool)
                                                              : DataTypeCode(0);
  shape->parameters.clear();
  // A null argument array gives no parameters, whatever argCount says.
  for (int32_t i = 0; i < info->argCount && info->args; ++i)
    shape->parameters.push_back({std::string(SafeText(info->args[i].name)),
                                 (info->args[i].flags & kEventArgFlagBool) ? DataTypeCode(kTypeBool)
                                                                           : DataTypeCode(kTypeInt)});
  return true;
}

ItemId WindowProgramSet(const ProgramModel& model, ItemId window) {
  const WindowDef* def = model.windows().Find(window);
  return def && model.programSets().Contains(def->linkedSet) ? def->linkedSet : ItemId();
}

ItemId FindSetSubprogram(const ProgramModel& model, ItemId set, std::string_view name) {
  const ProgramSet* s = model.programSets().Find(set);
  if (!s) return ItemId();
  for (int32_t i = 0; i < s->SubprogramCount(); ++i) {
    const ItemId id = s->SubprogramIdAt(i);
    const Subprogram* sub = model.subprograms().Find(id);
    if (sub && GbkNamesEqual(sub->name, name)) return id;
  }
  return ItemId();
}

int32_t RenameHandlers(ProgramModel& model, TableEdits& edits, ItemId window, std::string_view oldName,
                       std::string_view newName) {
  const ItemId setId = WindowProgramSet(model, window);
  const ProgramSet* set = model.programSets().Find(setId);
  if (!set || oldName.empty() || newName.empty() || oldName == newName) return 0;
  // The patterns carry both underscores, so only whole object names match. For a rename from 按钮1
  // to 按钮2, "_按钮1_被单击" becomes "_按钮2_被单击", but "_按钮10_被单击" is left alone.
  const std::string from = HandlerName(oldName, "");
  const std::string to = HandlerName(newName, "");
  // The ids first: renaming does not change the set's list, but the names are looked up anew.
  std::vector<ItemId> ids;
  for (int32_t i = 0; i < set->SubprogramCount(); ++i) ids.push_back(set->SubprogramIdAt(i));
  int32_t renamed = 0;
  for (ItemId id : ids) {
    const Subprogram* sub = model.subprograms().Find(id);
    if (!sub) continue;
    std::string name = sub->name;
    bool changed = false;
    for (size_t at = FindAtCharacter(name, from, 0); at != std::string::npos;
         at = FindAtCharacter(name, from, at + to.size())) {
      name.replace(at, from.size(), to);
      changed = true;
    }
    if (!changed) continue;
    // Two subprograms of one window program set never share a name.
    const ItemId bearer = FindSetSubprogram(model, setId, name);
    // The lookup ignores case, so a clash differing only in letter case also blocks the rename.
    // Only a successful SetCellText counts toward the result.
    if (bearer.valid() && bearer != id) continue;
    if (edits.SetCellText(id, TableColumn::kName, name)) ++renamed;
  }
  return renamed;
}

bool EventBinding::GoTo(ItemId window, ItemId object, int32_t event, std::span<const uint8_t> before,
                        HandlerTarget* target) {
  HandlerShape shape;
  if (!DescribeHandler(model_, window, object, event, &shape)) return false;
  HandlerTarget found;
  found.programSet = WindowProgramSet(model_, window);
  found.handler = FindSetSubprogram(model_, found.programSet, shape.name);
  // An existing handler is returned without starting any step, and `created` stays false.
  if (found.handler.valid()) {
    *target = found;
    return true;
  }
  HandlerTarget made;
  // The first callable makes the change. The second builds the after-state from `made`, so it
  // depends on Create having filled it in; if the set cannot be found, the cursor row falls back
  // to 0.
  const bool done = session_.ExecuteStep(
      before, [&] { return Create(window, shape, &made); },
      [&] {
        const ProgramSet* set = model_.programSets().Find(made.programSet);
        return CodeRowEditState(made.programSet, set ? set->IndexOfSubprogram(made.handler) : 0, 0);
      });
  // When the step fails, `target` is left untouched.
  if (!done) return false;
  made.created = true;
  *target = made;
  return true;
}

bool EventBinding::Create(ItemId window, const HandlerShape& shape, HandlerTarget* target) {
  TableEdits& edits = session_.tableEdits();
  ItemId setId = WindowProgramSet(model_, window);
  // This also covers a link to a set that has since been removed, because WindowProgramSet returns
  // 0 for it.
  if (!setId.valid()) {
    // A link to a set that no longer exists is replaced, or the window could never get handlers.
    auto set = std::make_unique<ProgramSet>(&model_);
    set->name = UniqueName({&model_.programSets()}, kDefaultWindowProgramSetName);
    set->linkedItem = window;
    // The new set's id is the set table's tag bits for kTagWindowProgramSet combined with a fresh
    // serial. Inserting at -1 appends it.
    setId = ItemId(model_.programSets().IdBits(kTagWindowProgramSet) | model_.NextSerial());
    if (!edits.InsertProgramSet(-1, setId, std::move(set))) return false;
  }
  auto sub = std::make_unique<Subprogram>(&model_);
  sub->name = shape.name;
  sub->returnType = shape.returnType;
  for (const HandlerShape::Parameter& p : shape.parameters) {
    ContainerRecord c;
    c.type = p.type;
    c.name = p.name;
    AddContainer(sub->parameters, c, kTagLocalVariable);
  }
  // One empty row to type the first statement into, as a new subprogram of the editor has.
  std::vector<uint8_t> code;
  // The body is encoded through CodeWriter as a single empty statement line, and storing it must
  // succeed before the subprogram is inserted.
  CodeWriter(code).EmptyLine();
  if (!SetSubprogramCode(*sub, code)) return false;
  const ItemId id(model_.subprograms().IdBits(0) | model_.NextSerial());
  // The new subprogram is appended to the set, which is either the linked one or the one just
  // inserted above.
  if (!edits.InsertSubprogram(-1, setId, -1, id, std::move(sub))) return false;
  target->programSet = setId;
  target->handler = id;
  return true;
}

}  // namespace lumo::designer
