#pragma once
// The one collaborator through which the window designer changes a window: every gesture and
// command that changes the model becomes a DesignerRequest. The designer itself only shows the
// live window, keeps the selection and tracks the mouse; after a request succeeds it rebuilds or
// moves its live controls from the model.
#include <cstdint>
#include <vector>

#include "designer/design_geometry.h"
#include "designer/property_values.h"
#include "designer/menu_rows.h"
#include "model/item_id.h"

namespace lumo::designer {

// Coordinates in requests are stored coordinates: relative to the parent container's client
// area, and for a unit directly on the window measured below the window's menu bar.
struct DesignerRequest {
  uint32_t action = 0;  // designer::action::k...
  ItemId window;        // the window designed
  // The units acted on: the selection in selection order (the last is the reference of the
  // alignments), the top-level selected units for moves and nudges, the one unit of kSetUnitRect.
  // Empty: the window itself is selected.
  std::vector<ItemId> units;
  Rect rect;           // kSetUnitRect: the unit's new rectangle; kAddUnit: the new unit's
  int32_t dx = 0;      // kMoveUnits and the moving nudges: the displacement; the size nudges:
  int32_t dy = 0;      //   the change of width (dx) and height (dy)
  int32_t width = 0;   // kSetWindowSize
  int32_t height = 0;
  // kAddUnit: the unit type (library index and type index in the program's library list), the
  // parent container (0: the window), and whether it was placed by a click (default size).
  int32_t library = -1;
  int32_t typeIndex = -1;
  ItemId parent;
  bool byClick = false;
  // The arrangement commands: the client size of the selection's parent (for the window: below
  // its menu bar), which centring and distributing refer to.
  Size parentSize;
  // kAddUnit into a tab-page container: the page the container shows (the unit joins its run).
  int32_t page = 0;
  // kSetProperties after a property's own dialog changed the one unit of `units`: the unit
  // type's property data as the live unit now holds it, replacing the stored data block.
  bool replacesUnitData = false;
  std::vector<uint8_t> unitData;
  // The designer's edit-state block before the action (page kind 5, window, selection), for the
  // undo step. The state after it is the same block with the selection the designer then shows:
  // unchanged, except kAddUnit (only the new unit) and kDelete (none: the window).
  std::vector<uint8_t> viewState;
  // kSetProperties: the objects (units, or the window's own id for the window) and each one's
  // property number, the new value, and for library properties (numbers >= 0) each object's
  // whole new property data block, in the order of `objects` (made by its unit type).
  std::vector<ItemId> objects;
  std::vector<int32_t> properties;
  PropertyCell value;
  std::vector<std::vector<uint8_t>> propertyData;
  // kMenuEditor: the window's whole menu as the menu editor confirmed it (checked rows, those
  // not to be stored already left out); it replaces the window's menu items.
  std::vector<MenuRow> menuRows;
};

struct DesignerResult {
  ItemId addedUnit;  // kAddUnit: the new unit
  // kMenuEditor: the existing menu items whose names changed (old name, new name).
  std::vector<std::pair<std::string, std::string>> menuRenames;
};

class DesignerEdits {
 public:
  virtual ~DesignerEdits() = default;
  // Carries out the request as one undo step. False when it was refused or failed; nothing of
  // the model changed then.
  virtual bool Apply(const DesignerRequest& request, DesignerResult* result) = 0;
  // Whether the program may be changed now (open and not read-only).
  virtual bool Editable() const = 0;
  // Undo (redo) of the program's last (next) step, whichever view made it: the windows it
  // changed follow, and the view of its snapshot shows the state of the step. CanStep tells
  // whether there is a step to take.
  virtual bool CanStep(bool redo) const = 0;
  virtual bool Step(bool redo) = 0;
};

}  // namespace lumo::designer
