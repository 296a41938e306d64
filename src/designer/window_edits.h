#pragma once
// WindowEdits: every change the window designer makes to a window's units in the program model.
// Each operation changes the unit records in place and, while the undo recorder records a step,
// appends a field-level record (kinds 400 to 407 of editor/undo_records.h) that undo and redo
// apply in either direction. A change to the value a field already has records nothing.
//
// Coordinates are those stored in the unit records: left and top relative to the parent's client
// area (below the menu bar for units on the window). Positions are clamped to -32767...32767,
// sizes to 0...32767. Windows and units are named by their ItemIds; an operation on a window or
// unit that does not exist fails and changes nothing.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "designer/unit_index.h"
#include "model/data_type.h"
#include "model/item_id.h"

namespace lumo {

class ProgramModel;
class UndoRecorder;
class WindowDef;

// What the designer knows of a window-unit type: its name and type flags (library records).
struct UnitTypeFacts {
  std::string name;
  uint32_t flags = 0;
};
// The facts of a library unit type through the program's library list; false when the code
// names no loaded library's window-unit type.
bool FindUnitTypeFacts(const ProgramModel& model, DataTypeCode type, UnitTypeFacts* facts);

// A unit to add: its type, its rectangle (as the control took it), the container it goes into
// (0: the window) and, for a tab-page container, the page it shows.
struct NewUnitSpec {
  DataTypeCode type = 0;
  int32_t left = 0, top = 0, width = 0, height = 0;
  ItemId parent;
  int32_t page = 0;
  uint32_t windowHandle = 0;          // the live control while the designer runs
  std::vector<uint8_t> properties;    // the unit type's property data (may be empty)
};

// Whether renaming the window or a unit renames its event handlers (designer/event_binding.h)
// with it: the system configuration's switch, on in a new configuration.
enum class HandlerRenaming { kFollow, kKeep };

// Units are found through a UnitIndex, so an edit of k units costs O(k) while the table keeps
// its order; an object kept from one edit to the next keeps its index.
class WindowEdits {
 public:
  // Renames follow the handlers, as with a new configuration.
  WindowEdits(ProgramModel& model, UndoRecorder& recorder) : WindowEdits(model, recorder, HandlerRenaming::kFollow) {}
  WindowEdits(ProgramModel& model, UndoRecorder& recorder, HandlerRenaming handlers)
      : model_(model), recorder_(recorder), handlers_(handlers) {}
  // The configuration's switch may change between two edits of a kept object.
  void SetHandlerRenaming(HandlerRenaming handlers) { handlers_ = handlers; }

  // Adds a unit: named by the type's name and "1" made unique among the window's units, a new id
  // of kind 6 with tag 1, inserted directly after the window's own record, its entry appended to
  // the parent's child list (for a tab-page container at the end of `page`'s run, separators
  // added when that page has no run yet), flags word from the type flags. A type with flag
  // 0x100000 always goes onto the window. Returns the new id, or 0 when the type is unknown, the
  // parent is no container unit of the window or the window does not exist.
  ItemId AddUnit(ItemId window, const NewUnitSpec& spec);
  // The name AddUnit gives the next unit of a type named `typeName` in the window.
  std::string NewUnitName(ItemId window, const std::string& typeName) const;

  // Deletes each top-level unit of `selection` (one not inside another selected unit) and, depth
  // first, every unit inside it; their child entries leave their parents' lists and their names
  // go into the removed-name registry. The window's own record and menu items are not deleted.
  // True when a unit was deleted.
  bool DeleteUnits(ItemId window, std::span<const ItemId> selection);

  // Moves the units by (dx, dy), each coordinate clamped; units not in the window are skipped.
  bool MoveUnits(ItemId window, std::span<const ItemId> units, int32_t dx, int32_t dy);
  // Sets one unit's rectangle (left and top clamped to -32767...32767, width and height to
  // 0...32767).
  bool SetUnitRect(ItemId window, ItemId unit, int32_t left, int32_t top, int32_t width, int32_t height);
  // Sets the window's own width and height (properties -5 and -6 of its record), clamped.
  bool SetWindowSize(ItemId window, int32_t width, int32_t height);

  // The basic properties by number (model/unit_fields.h). `unit` may be the window's own record
  // (its first unit id) except for 名称 and 备注, which belong to the window item itself.
  //   -3..-6 geometry (clamped as above), -8/-9/-11 (0 clears, anything else sets the bit),
  //   -12 tab order.
  bool SetWord(ItemId window, ItemId unit, int32_t property, int32_t value);
  //   -1 name (must be a valid name no other unit of the window bears), -2 remark, -7 tag.
  // A new name renames the unit's event handlers with it (recorded in the same step).
  bool SetText(ItemId window, ItemId unit, int32_t property, std::string_view text);
  // The window's own name (名称 of the window item): a valid name that no other window, user
  // data type or report bears. Its event handlers are renamed with it (recorded as table edits).
  bool SetWindowName(ItemId window, std::string_view name);
  //   kUnitDataBlock (0): the unit type's property data; -10: the mouse pointer.
  bool SetDataBlock(ItemId window, ItemId unit, int32_t block, std::span<const uint8_t> bytes);

  // Z-order: moves a unit to position 1 of the unit list (the top) or behind the window's last
  // unit (the bottom; menu items stay behind the units). Nothing is recorded when it already is
  // there. False when the unit is not a unit of the window.
  bool BringToTop(ItemId window, ItemId unit) { return MoveInList(window, unit, true); }
  bool SendToBottom(ItemId window, ItemId unit) { return MoveInList(window, unit, false); }

  // The units of `selection` that lie inside no other unit of `selection`, in selection order,
  // each once; ids that are no unit of the window are left out.
  std::vector<ItemId> TopLevelUnits(ItemId window, std::span<const ItemId> selection) const;
  // A unit and every unit inside it, depth first in unit-list order.
  std::vector<ItemId> UnitAndDescendants(ItemId window, ItemId unit) const;

 private:
  bool MoveInList(ItemId window, ItemId unit, bool toTop);
  WindowDef* Window(ItemId window) const;
  // Whether `unit` is a designer unit of the window (not its own record, not a menu item).
  bool IsDesignerUnit(const WindowDef& window, ItemId unit) const;
  // The position of a unit in the window's table, -1 when it is not there.
  int32_t PositionOf(const WindowDef& window, ItemId unit) const;
  // Writes a geometry word of the unit at `position` (clamping is the caller's) and records it.
  bool PutGeometry(ItemId window, WindowDef& def, ItemId unit, int32_t position, int32_t property, int32_t value);
  bool recording() const;

  ProgramModel& model_;
  UndoRecorder& recorder_;
  HandlerRenaming handlers_;
  mutable UnitIndex index_;
};

}  // namespace lumo
