#pragma once
// Event binding: the events of a window, its units and its menu items are handled by ordinary
// subprograms of the window's program set, tied to their object by name alone:
// "_" + object name + "_" + event name, the object name being the window's name for the window
// itself and the unit's (menu item's) name otherwise. A built program binds them by that name
// (programfile/event_completion.h); nothing else records the binding.
//
// Going to a handler finds the window's program set (creating "窗口程序集1", or the next free
// name, linked with the window, when it has none) and the subprogram of the handler's name in it
// (compared case-insensitively), creating it with the event's parameters and return type when it
// is missing. Creating is one undo step of the editing session. Renaming the window or a unit
// renames the handlers with it (RenameHandlers, inside the rename's own step).
//
//   EventBinding binding(model, session);
//   HandlerTarget target;
//   if (binding.GoTo(window, unit, kDefaultEvent, viewStateBefore, &target))
//     open target.programSet's page with the cursor on target.handler's first body row
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/data_type.h"
#include "model/item_id.h"

namespace lumo {
class EditingSession;
class ProgramModel;
class TableEdits;
}  // namespace lumo

namespace lumo::designer {

// Event numbers: n >= 0 is event n of the unit type's own events, -1 ... -11 the common unit
// events in their order, kDefaultEvent the type's event 0 (common event -1, 鼠标左键被按下, for a
// type without own events).
inline constexpr int32_t kDefaultEvent = INT32_MIN;

// The handler of one event of one object, as it is created.
struct HandlerShape {
  struct Parameter {
    std::string name;
    DataTypeCode type = 0;
  };
  std::string name;             // "_" + object + "_" + event (GBK)
  int32_t event = 0;            // the event number, the default resolved
  DataTypeCode returnType = 0;  // 整数型, 逻辑型 or none, by the event's flags
  std::vector<Parameter> parameters;  // 逻辑型 or 整数型 by each argument's flag
};

// "_" + object + "_" + event.
std::string HandlerName(std::string_view objectName, std::string_view eventName);

// The handler of `event` of `object` of `window`: `object` is a unit or menu item of the
// window's unit table, the window's own unit record, or the window's id (the window itself).
// False when the window, the object or its type is missing, the object has no name, or the type
// has no such event (a common event, or the default of a type without own events, of a type of
// flag 0x8000 included).
bool DescribeHandler(const ProgramModel& model, ItemId window, ItemId object, int32_t event, HandlerShape* shape);

// The window's program set when it links to one that exists, else 0.
ItemId WindowProgramSet(const ProgramModel& model, ItemId window);
// The subprogram of `set` named `name` (compared case-insensitively), or 0.
ItemId FindSetSubprogram(const ProgramModel& model, ItemId set, std::string_view name);

// Renames the handlers of an object whose name changed from `oldName` to `newName`: every
// occurrence of "_" + old + "_" in the names of the subprograms of the window's program set
// becomes "_" + new + "_", each change through `edits` (recorded when the edits record). A
// subprogram whose new name another subprogram of the set already bears keeps its name. Returns
// the number of subprograms renamed; a window without program set renames nothing.
int32_t RenameHandlers(ProgramModel& model, TableEdits& edits, ItemId window, std::string_view oldName,
                       std::string_view newName);

// Where a handler was found or made.
struct HandlerTarget {
  ItemId programSet;  // the window's program set
  ItemId handler;     // the subprogram
  bool created = false;
};

// The one way to go to an event handler, for every place that offers it: a double click on a
// unit or the window in the designer, the property table's event chooser, a click on an item of
// the designed window's menu bar. Finds or creates the handler of `event` of `object` (a unit or
// menu item of `window`, the window's own unit record, or the window's id for the window
// itself; `event` as described above, kDefaultEvent for the object's default event) and opens
// it in the program editor, the cursor on the first row of its body. False (nothing happens)
// when the object has no such event.
class EventHandlers {
 public:
  virtual ~EventHandlers() = default;
  virtual bool GoToHandler(ItemId window, ItemId object, int32_t event) = 0;
};

class EventBinding {
 public:
  EventBinding(ProgramModel& model, EditingSession& session) : model_(model), session_(session) {}

  // Finds the handler of `event` of `object` (see DescribeHandler), creating what is missing:
  // the window's program set, appended to the program's sets and linked with the window, and
  // the handler, appended to the set with one empty body row. Whatever is created is one undo
  // step from the snapshot `before` to the program-set page with the cursor on the handler's
  // first body row. A read-only program only finds existing handlers. False when there is no
  // such event or the handler is missing and cannot be created.
  bool GoTo(ItemId window, ItemId object, int32_t event, std::span<const uint8_t> before, HandlerTarget* target);

 private:
  // Inside the step: creates the set (when missing) and the handler.
  bool Create(ItemId window, const HandlerShape& shape, HandlerTarget* target);

  ProgramModel& model_;
  EditingSession& session_;
};

}  // namespace lumo::designer
