#pragma once
// The rows of the property table for what the window designer has selected (the window itself,
// one unit or several units), the markers of rows that cannot be edited, the values of a row
// read from the program model, the designer action that applies a new value, and the entries of
// the unit chooser and the event chooser above the table.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "designer/designer_edits.h"
#include "designer/property_values.h"
#include "model/item_id.h"

namespace lumo {
struct DataTypeDesc;
class ProgramModel;
}  // namespace lumo

namespace lumo::designer {

// One selected object: the window (its WindowDef's id) or a unit (its unit id), and its unit type
// from the library records.
struct PropertyObject {
  ItemId id;
  const DataTypeDesc* type = nullptr;
  bool isWindow = false;
};

struct PropertyRow {
  std::string name;  // GBK, with two leading spaces when the row is indented
  int16_t kind = 0;
  uint16_t flags = 0;               // the library property's flags (basic rows: 0)
  const char* description = "";    // GBK
  const char* pickList = nullptr;   // kinds 1006 to 1008 and 1016
  std::vector<int32_t> numbers;     // per selected object, its property number for the row
  bool groupEnd = false;            // a second line below the row
  int32_t number() const { return numbers.empty() ? 0 : numbers.front(); }
};

// The basic properties: -1 名称 ... -12 停留顺序 and their kinds (their descriptions are the
// library descriptions' BasicPropertyDescription).
struct BasicProperty {
  int32_t number;
  const char* name;
  int16_t kind;
};
std::span<const BasicProperty> BasicProperties();

// How many basic rows the reference type (the first selected object's) gets: 7 with flag
// 0x8000; else 10 when it lacks 0x2000 and is the window or has 0x10000; else 12.
int32_t BasicRowCount(const PropertyObject& reference);

// The rows for the selected objects (in selection order). `listUnavailable` is the setting that
// also lists read-only properties and those unavailable at design time. One object: every basic
// row, then the type's properties from entry 8 on. Several: the basic rows from 左边 on, then the
// reference type's properties (no kind 1024) that every other type has with the same kind and
// name, each object with its own property number.
std::vector<PropertyRow> BuildPropertyRows(std::span<const PropertyObject> objects, bool listUnavailable);

// The marker a row shows instead of its value ("** 无效 **" for 可停留焦点 of a type with flag
// 0x2000, "** 只读属性 **" for flag 4, "** 设计时不可用 **" for flag 8), or null.
const char* RowMarker(const PropertyRow& row, const PropertyObject& reference);
// Whether the row can be edited: the program is editable and the row has no marker.
bool RowEditable(const PropertyRow& row, const PropertyObject& reference, bool programEditable);

// The objects of a designer's selection: the window when no unit is selected. Objects whose
// record or type cannot be found are left out.
std::vector<PropertyObject> SelectedObjects(const ProgramModel& model, ItemId window,
                                            std::span<const uint32_t> selectedUnits);

// Reads a basic property of an object from the model (the window's 名称 and 备注 are the window
// item's; its other basic properties are those of its own unit record). False when it cannot.
bool ReadBasicCell(const ProgramModel& model, ItemId window, const PropertyObject& object, int32_t property,
                   PropertyCell* cell);

// Reads the library properties of objects (the live controls' values in the designer).
class PropertyReader {
 public:
  virtual ~PropertyReader() = default;
  virtual bool Read(const PropertyObject& object, int32_t property, int16_t kind, PropertyCell* cell) = 0;
};
// The row's value: every object's value when they are equal; nothing when they differ or one
// cannot be read.
std::optional<PropertyCell> ReadRowValue(const ProgramModel& model, ItemId window,
                                         std::span<const PropertyObject> objects, const PropertyRow& row,
                                         PropertyReader& reader);

// Sets a library property of an object and gives its whole new property data block (as its unit
// type encodes it); false with a message when the value is refused.
class UnitPropertyWriter {
 public:
  virtual ~UnitPropertyWriter() = default;
  virtual bool Write(const PropertyObject& object, int32_t property, const PropertyCell& value,
                     std::vector<uint8_t>* data, std::string* error) = 0;
};

// The request of designer action 0x2020039 for a new value of a row: the objects, each one's
// property number, the value, and for library properties each object's new data block made by
// `writer`. False (with the writer's message) when a value is refused.
bool MakeSetPropertiesRequest(std::span<const PropertyObject> objects, const PropertyRow& row,
                              const PropertyCell& value, UnitPropertyWriter& writer, DesignerRequest* request,
                              std::string* error);

// The argument of designer action 0x2020039 as the property table and the designer's context
// menu send it: the objects (the selected units, or the window's id when the window itself is
// selected; it must match the designer's selection exactly), each one's property number, and the
// new value; no value asks the unit type's own dialog to edit the property (kind 1024).
struct SetPropertiesArgument {
  std::vector<ItemId> objects;
  std::vector<int32_t> properties;
  const PropertyCell* value = nullptr;
};

// ---- the choosers above the table
struct ChooserEntry {
  std::string text;  // GBK
  int32_t data = 0;
};
// The unit chooser: the window (its name) then every unit in list order, each "name（type）"
// when its type is known; data is the id (the window's WindowDef id).
std::vector<ChooserEntry> UnitChooserEntries(const ProgramModel& model, ItemId window);

// The 11 common events every unit type has (names, flags, integer arguments).
struct CommonEvent {
  const char* name;
  int32_t flags;
  std::vector<const char*> arguments;
};
std::span<const CommonEvent> CommonEvents();
inline constexpr int32_t kEventFlagHiddenInChooser = 0x1;  // offered only with Shift, shown "*"
inline constexpr int32_t kEventFlagFocus = 0x4;            // a focus event
// The event chooser's text when no object is chosen, and when one is.
inline constexpr const char* kNoEventEntry = "--- 无对应事件 ---";
inline constexpr const char* kChooseEventEntry = "在此处选择加入事件处理子程序";
// The event entries for a type: unless it has flag 0x8000 the common events (data −1 − index;
// focus events only without type flag 0x10000), then its own events (data = index); an event
// with flag 1 is offered only with Shift and shown with a leading "*".
std::vector<ChooserEntry> EventChooserEntries(const DataTypeDesc& type, bool shift);

}  // namespace lumo::designer
