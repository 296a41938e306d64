// The window designer's property action (0x2020039) and the live values of its units.
#include <algorithm>

#include "designer/designer_actions.h"
#include "designer/win32/live_unit_values.h"
#include "designer/win32/window_designer.h"
#include "libraries/library_records.h"
#include "model/unit_fields.h"
#include "model/unit_record.h"
#include "shell/win32/wide_text.h"

namespace lumo::designer {

namespace {

// Looks a function up by number in the unit type's interface table and casts it to Fn. The result
// is null when the object has no type or the type has no table, so each caller treats null as "the
// unit type does not offer this".
template <typename Fn>
Fn Interface(const PropertyObject& object, int32_t number) {
  if (!object.type || !object.type->unitInterface) return nullptr;
  return reinterpret_cast<Fn>(object.type->unitInterface(number));
}

}  // namespace

HWND LiveUnitValues::ControlOf(const PropertyObject& object) const { return designer_.ControlOf(object.id); }

// The unit type's get function fills a PropertyValue from the live control, and the cell kind
// picks which member of it becomes the cell. The read fails when the function or the control is
// missing, or when the function itself returns false.
bool LiveUnitValues::Read(const PropertyObject& object, int32_t property, int16_t kind, PropertyCell* cell) {
  auto get = Interface<UnitGetPropertyFn>(object, kUnitGetProperty);
  HWND control = ControlOf(object);
  PropertyValue value{};
  if (!get || !control || !get(control, property, &value)) return false;
  switch (CellKindOf(kind)) {
    case PropertyCell::Kind::kInteger: *cell = PropertyCell::Integer(value.integer); return true;
    case PropertyCell::Kind::kNumber: *cell = PropertyCell::Number(value.number); return true;
    default:
      // A negative size, or a positive size with no data, gives no cell. A size of zero with null
      // data still gives an empty byte cell.
      if (value.block.size < 0 || (value.block.size > 0 && !value.block.data)) return false;
      *cell = PropertyCell::Bytes(std::vector<uint8_t>(value.block.data, value.block.data + value.block.size));
      return true;
  }
}

// The unit type returns the control's whole current record. Only its properties part is handed
// back, so the caller sees the values the control actually holds after an edit.
bool LiveUnitValues::StoredProperties(const PropertyObject& object, std::vector<uint8_t>* data) {
  auto stored = Interface<UnitStoredDataFn>(object, kUnitStoredData);
  HWND control = ControlOf(object);
  if (!stored || !control) return false;
  int32_t length = 0;
  const uint8_t* record = stored(control, &length);
  UnitRecord r;
  if (!record || !UnitRecord::Parse(record, length, r)) return false;
  *data = std::move(r.properties);
  return true;
}

// The value goes to the live control first. On success, data receives the control's stored
// properties re-read through StoredProperties, not the value that was passed in. If the set fails,
// a message from the unit type, when there is one, is copied into error.
bool LiveUnitValues::Write(const PropertyObject& object, int32_t property, const PropertyCell& value,
                           std::vector<uint8_t>* data, std::string* error) {
  auto set = Interface<UnitSetPropertyFn>(object, kUnitSetProperty);
  HWND control = ControlOf(object);
  if (!set || !control) return false;
  PropertyValue cell{};
  // It is declared outside the switch because cell.block points into it and must stay valid until
  // the set call below.
  std::string bytes;  // zero-terminated for texts
  switch (value.kind) {
    case PropertyCell::Kind::kInteger: cell.integer = value.integer; break;
    case PropertyCell::Kind::kNumber: cell.number = value.number; break;
    case PropertyCell::Kind::kBytes:
      bytes = value.text();
      cell.block.data = reinterpret_cast<const uint8_t*>(bytes.c_str());
      // The size leaves out the terminating zero that c_str supplies.
      cell.block.size = int32_t(bytes.size());
      break;
    case PropertyCell::Kind::kNone: return false;
  }
  const char* text = nullptr;
  if (!set(control, property, &cell, &text)) {
    if (text) *error = text;
    return false;
  }
  return StoredProperties(object, data);
}

// Selecting the window itself, its own unit, or an id that is not among the live units clears the
// selection. SelectionChanged gets the earlier set so it can report the difference.
void WindowDesigner::SelectOnly(ItemId unit) {
  if (!live_) return;
  const std::vector<uint32_t> before = selection_.units();
  if (unit == window_ || unit.value == windowUnit_ || !units_.count(unit.value)) selection_.Clear();
  else selection_.SelectOnly(unit.value);
  SelectionChanged(before);
}

bool WindowDesigner::SetProperties(const SetPropertiesArgument& argument) {
  if (!live_ || !edits_.Editable()) return false;
  // The objects must be the selection exactly: the window, or the selected units in order.
  std::vector<ItemId> selected;
  if (selection_.WindowSelected()) selected.push_back(window_);
  for (uint32_t u : selection_.units()) selected.push_back(ItemId(u));
  // Each selected object takes exactly one property number, so the two lists must be the same
  // length.
  if (argument.objects != selected || argument.properties.size() != selected.size()) return false;
  const std::vector<PropertyObject> objects = SelectedObjects(model_, window_, selection_.units());
  if (objects.size() != selected.size()) return false;
  LiveUnitValues live(*this);
  HWND owner = GetAncestor(canvas_, GA_ROOT);
  DesignerRequest request;
  if (!argument.value) {
    // The unit type's own dialog edits the live control; its stored data is the new value.
    const int32_t property = argument.properties.front();
    auto dialog = Interface<UnitEditDialogFn>(objects.front(), kUnitEditDialog);
    HWND control = live.ControlOf(objects.front());
    // The dialog path needs exactly one object and a property number of zero or more.
    if (objects.size() != 1 || property < 0 || !dialog || !control) return false;
    if (!dialog(control, property, owner)) return false;
    request.action = action::kSetProperties;
    request.objects = argument.objects;
    request.properties = argument.properties;
    request.propertyData.resize(1);
    if (!objects.front().isWindow) request.units = argument.objects;
    // The dialog has already changed the live control, so when its data cannot be read back, a
    // rebuild returns the live window to the model's values.
    if (!live.StoredProperties(objects.front(), &request.propertyData[0])) {
      Rebuild();
      return false;
    }
  } else {
    PropertyRow row;
    row.numbers = argument.properties;
    std::string error;
    if (!MakeSetPropertiesRequest(objects, row, *argument.value, live, &request, &error)) {
      Rebuild();  // the live controls that took the value go back to the model's
      if (!error.empty()) MessageBoxW(owner, WideFromGbk(error).c_str(), L"", MB_OK | MB_ICONEXCLAMATION);
      // The watcher is told even on failure, because the rebuild changed what is shown.
      watcher_.DesignerChanged(*this);
      return false;
    }
  }
  request.window = window_;
  request.viewState = EditState();
  const bool done = edits_.Apply(request, nullptr);
  const auto any = [&](auto test) { return std::any_of(request.properties.begin(), request.properties.end(), test); };
  // Property numbers from kUnitPropHeight up to kUnitPropLeft are geometry. Numbers at or above
  // zero belong to the unit type's library.
  const bool geometry = any([](int32_t p) { return p <= kUnitPropLeft && p >= kUnitPropHeight; });
  const bool library = any([](int32_t p) { return p >= 0; });
  // A failed apply after library properties may leave live controls holding written values, so the
  // window is rebuilt. A successful geometry change only repositions the changed units, with the
  // window mapped to its own unit.
  if (!done && library) {
    Rebuild();
  } else if (done && geometry) {
    std::vector<ItemId> changed;
    for (ItemId id : request.objects) changed.push_back(id == window_ ? ItemId(windowUnit_) : id);
    RefreshGeometry(changed);
  }
  watcher_.DesignerChanged(*this);
  return done;
}

}  // namespace lumo::designer
