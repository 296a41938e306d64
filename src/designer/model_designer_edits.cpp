/*
 * Carries out the window designer's requests on the program model, each as one step of the shared
 * editing session. Apply opens the step and hands the work to Run, which checks the window and
 * then chooses a branch by the request's action. A branch either changes fields through the kept
 * WindowEdits or goes on to Arrange or SetProperties. The selection saved in the step's
 * after-snapshot comes from the designer's encoded state and is adjusted for adds and deletes.
 * Edits re-reads the handler-renaming switch on each use, so a configuration change applies from
 * the next request.
 */
#include "designer/model_designer_edits.h"

#include "base/le.h"

#include "designer/designer_actions.h"
#include "designer/designer_state.h"
#include "designer/event_binding.h"
#include "designer/menu_edits.h"
#include "designer/window_edits.h"
#include "editor/recording_table_edits.h"
#include "model/unit_fields.h"
#include "model/window_def.h"
#include "model/unit_record.h"

namespace lumo::designer {

namespace {

// The size nudges: the request carries the change of width (dx) and height (dy).
bool IsSizeNudge(uint32_t a) {
  // Only these eight actions count as size nudges. Each carries its change in dx and dy, which Run
  // adds to the stored width and height.
  return a == action::kShrinkWidth || a == action::kGrowWidth || a == action::kShrinkHeight ||
         a == action::kGrowHeight || a == action::kShrinkWidthStep || a == action::kGrowWidthStep ||
         a == action::kShrinkHeightStep || a == action::kGrowHeightStep;
}

// The moving nudges and the mouse drag: the request carries the displacement.
bool IsMove(uint32_t a) {
  // This relies on the nudge actions being numbered from kNudgeLeft to kStepDown with no other
  // action between them.
  return a == action::kMoveUnits || (a >= action::kNudgeLeft && a <= action::kStepDown);
}

// The stored geometry of the units (those that are no units of the window are left out).
std::vector<ArrangedUnit> StoredGeometry(const WindowDef& window, const std::vector<ItemId>& units) {
  // The result is in the order of `units`. Ids with no record, or with a record that does not
  // parse, are dropped, so the result can be shorter than the input.
  std::vector<ArrangedUnit> arranged;
  for (ItemId id : units) {
    int32_t length = 0;
    const uint8_t* bytes = window.units.Find(id, &length);
    UnitRecord r;
    if (!bytes || !UnitRecord::Parse(bytes, length, r)) continue;
    arranged.push_back(ArrangedUnit{id.value, r.parent, r.left, r.top, r.width, r.height});
  }
  return arranged;
}

}  // namespace

// The selection for the after-snapshot comes from the request's encoded view state when it decodes
// and names this window. Otherwise it falls back to the request's units.
bool ModelDesignerEdits::Apply(const DesignerRequest& request, DesignerResult* result) {
  ItemId window;
  std::vector<ItemId> selection;
  if (!DecodeDesignerState(request.viewState.data(), request.viewState.size(), &window, &selection) ||
      window != request.window)
    selection = request.units;
  // Run writes into a local result. The caller's result is overwritten only when the step
  // succeeds, so a refused request leaves it untouched.
  DesignerResult made;
  const bool done = session_.ExecuteStep(
      request.viewState, [&] { return Run(request, &made); },
      [&] {
        // This lambda builds the after-snapshot once Run has made its changes. An added unit
        // becomes the whole selection, and an empty selection after a delete means the window
        // itself is selected.
        if (request.action == action::kAddUnit) selection = {made.addedUnit};
        if (request.action == action::kDelete) selection.clear();
        return EncodeDesignerState(request.window, selection);
      });
  if (done && result) *result = made;
  return done;
}

WindowEdits& ModelDesignerEdits::Edits() {
  // The switch is re-applied on every call, so a change to the configuration affects the next
  // request without rebuilding the edits.
  edits_.SetHandlerRenaming(config_.renameHandlers != 0 ? HandlerRenaming::kFollow : HandlerRenaming::kKeep);
  return edits_;
}

bool ModelDesignerEdits::Run(const DesignerRequest& request, DesignerResult* result) {
  WindowEdits& edits = Edits();
  const ItemId window = request.window;
  const WindowDef* def = model_.windows().Find(window);
  // Every later branch assumes the window's own unit record exists at index 0. Arrange and
  // SetProperties also rely on this check, because Run has made it before calling them.
  if (!def || def->units.Count() < 1) return false;
  const uint32_t a = request.action;
  if (a == action::kAddUnit) {
    // Negative indices are refused here, before they are cast to unsigned when the type code is
    // built.
    if (request.library < 0 || request.typeIndex < 0) return false;
    NewUnitSpec spec;
    spec.type = LibraryTypeCode(uint32_t(request.library), uint32_t(request.typeIndex));
    UnitTypeFacts facts;
    if (!FindUnitTypeFacts(model_, spec.type, &facts)) return false;
    spec.left = request.rect.left;
    spec.top = request.rect.top;
    spec.width = request.rect.Width();
    spec.height = request.rect.Height();
    spec.parent = request.parent;
    spec.page = request.page;
    // The type's name from its facts seeds the new unit's unique name. The defaults then supply
    // the starting property data for that name and type.
    spec.properties = defaults_.NewUnitData(model_, spec.type, edits.NewUnitName(window, facts.name));
    result->addedUnit = edits.AddUnit(window, spec);
    return result->addedUnit.valid();
  }
  // A whole replacement of unit data is accepted for exactly one unit. Otherwise kSetProperties
  // falls through to the per-property path in the switch.
  if (a == action::kSetProperties && request.replacesUnitData)
    return request.units.size() == 1 && edits.SetDataBlock(window, request.units[0], kUnitDataBlock, request.unitData);
  if (a == action::kMenuEditor) {
    MenuRecordsResult menu = MenuRecords(request.menuRows, int32_t(request.menuRows.size()), def->units);
    result->menuRenames = menu.renames;
    if (!ReplaceWindowMenu(model_, session_.undo().recorder(), window, std::move(menu.items), menu.renames))
      return false;
    // Renamed items take their handlers along, in the same step, while the switch is on.
    if (config_.renameHandlers != 0) {
      RecordingTableEdits tables(model_, session_.undo().recorder());
      for (const auto& [oldName, newName] : menu.renames) RenameHandlers(model_, tables, window, oldName, newName);
    }
    return true;
  }
  if (IsMove(a)) return !request.units.empty() && edits.MoveUnits(window, request.units, request.dx, request.dy);
  if (IsSizeNudge(a)) {
    // An empty unit list means the nudge resizes the window. Its size is read from its own record
    // at index 0.
    if (request.units.empty()) {  // the window itself is selected
      const ItemId self = def->units.IdAt(0);
      int32_t width = 0, height = 0;
      if (!ReadUnitWord(def->units, self, kUnitPropWidth, &width) ||
          !ReadUnitWord(def->units, self, kUnitPropHeight, &height))
        return false;
      // The sum is taken in 64 bits before ClampSize, so a large dx cannot overflow 32 bits. For
      // example, a width of 100 with dx -5 gives 95.
      return edits.SetWindowSize(window, ClampSize(int64_t(width) + request.dx), ClampSize(int64_t(height) + request.dy));
    }
    // Each unit keeps its left and top and only its size changes. The loop stops at the first unit
    // that fails and reports false.
    for (const ArrangedUnit& u : StoredGeometry(*def, request.units))
      if (!edits.SetUnitRect(window, ItemId(u.id), u.left, u.top, ClampSize(int64_t(u.width) + request.dx),
                             ClampSize(int64_t(u.height) + request.dy)))
        return false;
    return true;
  }
  switch (a) {
    case action::kSetUnitRect:
      return request.units.size() == 1 &&
             edits.SetUnitRect(window, request.units[0], request.rect.left, request.rect.top, request.rect.Width(),
                               request.rect.Height());
    case action::kSetWindowSize:
      return edits.SetWindowSize(window, request.width, request.height);
    case action::kDelete:
      return edits.DeleteUnits(window, request.units);
    // Changing the stacking order needs exactly one selected unit.
    case action::kToTop:
      return request.units.size() == 1 && edits.BringToTop(window, request.units[0]);
    case action::kToBottom:
      return request.units.size() == 1 && edits.SendToBottom(window, request.units[0]);
    case action::kSetProperties:
      return SetProperties(request);
    default:
      break;
  }
  // Any action still unhandled is tried as an arrangement. If ArrangementOf has none for it, the
  // request is refused.
  if (std::optional<Arrangement> arrangement = ArrangementOf(a)) return Arrange(request, *arrangement);
  return false;  // an action the edits do not know
}

bool ModelDesignerEdits::Arrange(const DesignerRequest& request, Arrangement arrangement) {
  WindowEdits& edits = Edits();
  const WindowDef* def = model_.windows().Find(request.window);
  // Units missing from the window are dropped from this list, so the count test below sees only
  // real units.
  const std::vector<ArrangedUnit> selected = StoredGeometry(*def, request.units);
  if (int32_t(selected.size()) < UnitsNeeded(arrangement)) return false;
  // Group centring moves the whole alignment set by one common offset. Other arrangements compute
  // a new rectangle for each unit.
  if (arrangement == Arrangement::kCentreGroupHorizontally || arrangement == Arrangement::kCentreGroupVertically) {
    const Point offset = GroupCentringOffset(arrangement, selected, request.parentSize);
    std::vector<ItemId> moving;
    for (const ArrangedUnit& u : AlignmentSet(selected)) moving.push_back(ItemId(u.id));
    return edits.MoveUnits(request.window, moving, offset.x, offset.y);
  }
  for (const ArrangedUnit& u : designer::Arrange(arrangement, selected, request.parentSize))
    if (!edits.SetUnitRect(request.window, ItemId(u.id), u.left, u.top, u.width, u.height)) return false;
  return true;
}

bool ModelDesignerEdits::SetProperties(const DesignerRequest& request) {
  WindowEdits edits(model_, session_.undo().recorder());
  const WindowDef* def = model_.windows().Find(request.window);
  // Objects and properties are parallel arrays, with entry i naming the property to set on object
  // i.
  if (!def || request.objects.empty() || request.properties.size() != request.objects.size()) return false;
  for (size_t i = 0; i < request.objects.size(); ++i) {
    const ItemId object = request.objects[i];
    const int32_t property = request.properties[i];
    const bool isWindow = object == request.window;
    // The window's own unit record holds its basic properties but 名称 and 备注, which are the
    // window item's (renamed through the program, not here).
    const ItemId record = isWindow ? def->units.IdAt(0) : object;
    // A unit must sit at index 1 or later. Index 0 is the window's own record, and a negative
    // index means the unit is not in the window.
    if (!isWindow && def->units.IndexOf(object) < 1) return false;
    bool done = false;
    if (property >= 0) {
      // A property number of 0 or more is a library property. Its new value is the object's whole
      // data block, taken from the matching entry of propertyData.
      done = i < request.propertyData.size() && edits.SetDataBlock(request.window, record, kUnitDataBlock, request.propertyData[i]);
    } else if (property == kUnitPropName || property == kUnitPropRemark || property == kUnitPropTag) {
      // On the window only the tag may be set here. Its name and remark belong to the window item,
      // so those requests fail.
      done = !(isWindow && property != kUnitPropTag) && request.value.kind == PropertyCell::Kind::kBytes &&
             edits.SetText(request.window, record, property, request.value.text());
    } else if (property == kUnitPropMousePointer) {
      // A standard cursor is its 4-byte code; a custom one the code -1 and the file's bytes.
      std::vector<uint8_t> bytes = request.value.bytes;
      if (request.value.kind == PropertyCell::Kind::kInteger) {
        // An integer cursor code becomes a 4-byte little-endian block, which is the same layout a
        // custom cursor's block starts with.
        bytes.assign(4, 0);
        StoreLE32(bytes.data(), uint32_t(request.value.integer));
      }
      done = edits.SetDataBlock(request.window, record, kUnitPropMousePointer, bytes);
    } else {
      // The remaining negative numbers are word properties and need an integer value.
      done = request.value.kind == PropertyCell::Kind::kInteger &&
             edits.SetWord(request.window, record, property, request.value.integer);
    }
    // The first property that fails stops the loop. Those already set stay in the open step.
    if (!done) return false;
  }
  return true;
}

bool ModelDesignerEdits::CanStep(bool redo) const {
  // A read-only program refuses undo and redo even when history exists.
  return !session_.readOnly() && (redo ? session_.CanRedo() : session_.CanUndo());
}

bool ModelDesignerEdits::Step(bool redo) {
  if (!CanStep(redo)) return false;
  return redo ? session_.Redo(nullptr) : session_.Undo(nullptr);
}

}  // namespace lumo::designer
