/*
 * Builds the property table's rows for the designer's selection and reads and writes their values.
 * SelectedObjects turns the selection into objects with resolved unit types. BuildPropertyRows
 * lists the basic rows and then the library rows, with one property number per object in each row.
 * ReadRowValue gathers each object's value and merges them, and MakeSetPropertiesRequest packs a
 * new value into a kSetProperties request. Basic properties use negative numbers and are read from
 * the unit records. Library properties use their index past the basic entries and go through the
 * reader and writer interfaces.
 */
#include "designer/property_rows.h"

#include <algorithm>
#include <cstring>

#include "designer/designer_actions.h"
#include "designer/window_edits.h"
#include "libraries/library_descriptions.h"
#include "libraries/library_records.h"
#include "libraries/library_walk.h"
#include "model/program_model.h"
#include "model/unit_fields.h"
#include "model/unit_record.h"
#include "model/window_def.h"

namespace lumo::designer {

namespace {

// The order matters: row indices count into this table, and BasicRowCount keeps only a prefix of
// it (7, 10 or all 12 entries).
constexpr BasicProperty kBasic[] = {
    {kUnitPropName, "名称", kPropText},
    {kUnitPropRemark, "备注", kPropText},
    {kUnitPropLeft, "左边", kPropInteger},
    {kUnitPropTop, "顶边", kPropInteger},
    {kUnitPropWidth, "宽度", kPropInteger},
    {kUnitPropHeight, "高度", kPropInteger},
    {kUnitPropTag, "标记", kPropText},
    {kUnitPropVisible, "可视", kPropLogical},
    {kUnitPropDisabled, "禁止", kPropLogical},
    {kUnitPropMousePointer, "鼠标指针", kPropCursor},
    {kUnitPropFocusable, "可停留焦点", kPropLogical},
    {kUnitPropTabOrder, "停留顺序", kPropInteger},
};
// This is a row index into kBasic, not a property number.
constexpr int32_t kFirstMultiRow = 2;  // 左边: 名称 and 备注 are not offered for several units
// The remark row closes the first group with a separator line when a single object is shown.
constexpr int32_t kRemarkRow = 1;

// Flag 0x4 is kEventFlagFocus, and it is set in 0x4, 0x14 and 0xC. The two focus events, the two
// key events and character input are therefore left out of the chooser for types with
// kTypeFlagNoFocus.
const CommonEvent kCommonEvents[] = {
    {"鼠标左键被按下", 0x12, {"横向位置", "纵向位置", "功能键状态"}},
    {"鼠标左键被放开", 0x12, {"横向位置", "纵向位置", "功能键状态"}},
    {"被双击", 0x12, {"横向位置", "纵向位置", "功能键状态"}},
    {"鼠标右键被按下", 0x12, {"横向位置", "纵向位置", "功能键状态"}},
    {"鼠标右键被放开", 0x12, {"横向位置", "纵向位置", "功能键状态"}},
    {"鼠标位置被移动", 0x12, {"横向位置", "纵向位置", "功能键状态"}},
    {"获得焦点", 0x4, {}},
    {"失去焦点", 0x4, {}},
    {"按下某键", 0x14, {"键代码", "功能键状态"}},
    {"放开某键", 0x14, {"键代码", "功能键状态"}},
    {"字符输入", 0xC, {"字符代码"}},
};

bool Listed(const PropertyInfo& p, bool listUnavailable) {
  // Read-only and runtime-only properties are hidden unless the setting asks to list them.
  return listUnavailable || !(p.flags & (kPropFlagReadOnly | kPropFlagRuntimeOnly));
}

// The library properties of a type: entries 8 on, bounded by its count.
std::span<const PropertyInfo> OwnProperties(const DataTypeDesc& type) {
  // A type with no property array, or with no entries past the basic ones, has no own properties.
  if (!type.properties || type.propertyCount <= kBasicPropertyEntries) return {};
  return {type.properties + kBasicPropertyEntries, size_t(type.propertyCount - kBasicPropertyEntries)};
}

PropertyRow BasicRow(int32_t index, size_t objects, bool window) {
  const BasicProperty& b = kBasic[index];
  PropertyRow row;
  // The tab-order row is shown indented by two spaces, matching the indentation that LibraryRow
  // applies to flagged library rows.
  row.name = b.number == kUnitPropTabOrder ? std::string("  ") + b.name : b.name;
  row.kind = b.kind;
  const char* description = BasicPropertyDescription(b.number, window);
  row.description = description ? description : "";
  // A basic property has the same number for every object, so the number is repeated once per
  // object.
  row.numbers.assign(objects, b.number);
  return row;
}

PropertyRow LibraryRow(const PropertyInfo& p, int32_t number) {
  PropertyRow row;
  row.name = (p.flags & kPropFlagIndented) ? "  " + std::string(SafeText(p.name)) : SafeText(p.name);
  row.kind = p.kind;
  row.flags = p.flags;
  row.description = SafeText(p.description);
  row.pickList = p.pickList;
  // The row's number is the property's index among the type's own properties, counted after the
  // basic entries.
  row.numbers.push_back(number);
  row.groupEnd = (p.flags & kPropFlagGroupEnd) != 0;
  return row;
}

// The unit record of an object: the window's own record (its first) for the window.
ItemId RecordIdOf(const WindowDef& def, const PropertyObject& object) {
  return object.isWindow ? (def.units.Count() > 0 ? def.units.IdAt(0) : ItemId()) : object.id;
}

const DataTypeDesc* TypeOf(const ProgramModel& model, DataTypeCode code) {
  int32_t library = -1, typeIndex = -1;
  // The library index is checked against the loaded library states before it is used as an index.
  if (!model.ResolveLibraryType(code, &library, &typeIndex) || size_t(library) >= model.libraryStates.size())
    return nullptr;
  return DataTypeAt(model.libraryStates[size_t(library)].info, typeIndex);
}

}  // namespace

std::span<const BasicProperty> BasicProperties() { return kBasic; }

int32_t BasicRowCount(const PropertyObject& reference) {
  const uint32_t flags = reference.type ? reference.type->flags : 0;
  // Types flagged kTypeFlagFunctional stop after the tag row, and types without focus stop before
  // the last two rows (the focus and tab-order rows).
  if (flags & kTypeFlagFunctional) return 7;
  if (!(flags & kTypeFlagNoFocusRow) && (reference.isWindow || (flags & kTypeFlagNoFocus))) return 10;
  return 12;
}

std::vector<PropertyRow> BuildPropertyRows(std::span<const PropertyObject> objects, bool listUnavailable) {
  std::vector<PropertyRow> rows;
  if (objects.empty() || !objects.front().type) return rows;
  const PropertyObject& reference = objects.front();
  const int32_t basic = BasicRowCount(reference);
  const bool several = objects.size() > 1;
  // With several objects the loop starts at the left-edge row, so the name and remark rows never
  // appear and neither does the remark row's separator.
  for (int32_t i = several ? kFirstMultiRow : 0; i < basic; ++i) {
    rows.push_back(BasicRow(i, objects.size(), reference.isWindow));
    // Separators are drawn after the remark row and after the last basic row, so that row closes
    // the basic group.
    rows.back().groupEnd = i == kRemarkRow || i == basic - 1;
  }
  const std::span<const PropertyInfo> own = OwnProperties(*reference.type);
  for (size_t n = 0; n < own.size(); ++n) {
    const PropertyInfo& p = own[n];
    if (!Listed(p, listUnavailable)) continue;
    PropertyRow row = LibraryRow(p, int32_t(n));
    if (several) {
      if (p.kind == kPropLibraryDialog) continue;
      bool everywhere = true;
      // Each other object must have a property with the same kind and the same name. Its own index
      // for that property is appended, so a match at index 3 in the reference and index 5 in
      // another object gives the numbers {3, 5}.
      for (size_t k = 1; k < objects.size() && everywhere; ++k) {
        const std::span<const PropertyInfo> other = objects[k].type ? OwnProperties(*objects[k].type)
                                                                    : std::span<const PropertyInfo>();
        auto same = std::find_if(other.begin(), other.end(), [&](const PropertyInfo& q) {
          return q.kind == p.kind && std::strcmp(SafeText(q.name), SafeText(p.name)) == 0;
        });
        if (same == other.end()) everywhere = false;
        else row.numbers.push_back(int32_t(same - other.begin()));
      }
      // A property that any other object lacks is left out of the table completely.
      if (!everywhere) continue;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

const char* RowMarker(const PropertyRow& row, const PropertyObject& reference) {
  const uint32_t typeFlags = reference.type ? reference.type->flags : 0;
  // Only the basic focus row has flags 0, and it is marked invalid for types with
  // kTypeFlagNoFocusRow.
  if (row.number() == kUnitPropFocusable && row.flags == 0 && (typeFlags & kTypeFlagNoFocusRow)) return "** 无效 **";
  // Basic rows have negative numbers and are never marked read-only or runtime-only.
  if (row.number() >= 0 && (row.flags & kPropFlagReadOnly)) return "** 只读属性 **";
  if (row.number() >= 0 && (row.flags & kPropFlagRuntimeOnly)) return "** 设计时不可用 **";
  return nullptr;
}

bool RowEditable(const PropertyRow& row, const PropertyObject& reference, bool programEditable) {
  return programEditable && !RowMarker(row, reference);
}

std::vector<PropertyObject> SelectedObjects(const ProgramModel& model, ItemId window,
                                            std::span<const uint32_t> selectedUnits) {
  std::vector<PropertyObject> out;
  const WindowDef* def = model.windows().Find(window);
  if (!def || def->units.Count() < 1) return out;
  auto object = [&](ItemId record, ItemId id, bool isWindow) {
    int32_t length = 0;
    const uint8_t* bytes = def->units.Find(record, &length);
    UnitRecord r;
    if (!bytes || !UnitRecord::Parse(bytes, length, r)) return;
    if (const DataTypeDesc* type = TypeOf(model, r.type)) out.push_back(PropertyObject{id, type, isWindow});
  };
  // An empty selection stands for the window. It is read from record 0 but identified by the
  // window's own id.
  if (selectedUnits.empty()) object(def->units.IdAt(0), window, true);
  for (uint32_t unit : selectedUnits)
    if (def->units.IndexOf(ItemId(unit)) >= 1) object(ItemId(unit), ItemId(unit), false);
  return out;
}

bool ReadBasicCell(const ProgramModel& model, ItemId window, const PropertyObject& object, int32_t property,
                   PropertyCell* cell) {
  const WindowDef* def = model.windows().Find(window);
  if (!def) return false;
  // The window's name and remark are read from its WindowDef rather than from its unit record.
  if (object.isWindow && (property == kUnitPropName || property == kUnitPropRemark)) {
    *cell = PropertyCell::Text(property == kUnitPropName ? def->name : def->remark);
    return true;
  }
  const ItemId record = RecordIdOf(*def, object);
  switch (property) {
    case kUnitPropName:
    case kUnitPropRemark:
    case kUnitPropTag: {
      std::string text;
      if (!ReadUnitText(def->units, record, property, &text)) return false;
      *cell = PropertyCell::Text(text);
      return true;
    }
    case kUnitPropMousePointer: {
      std::vector<uint8_t> bytes;
      if (!ReadUnitBlock(def->units, record, property, &bytes)) return false;
      *cell = PropertyCell::Bytes(std::move(bytes));
      return true;
    }
    case kUnitPropVisible:
    case kUnitPropDisabled:
    case kUnitPropFocusable: {
      int32_t flags = 0;
      if (!ReadUnitWord(def->units, record, property, &flags)) return false;
      // Visibility, the disabled state and focusability are bits of one stored word, and each is
      // reported as 0 or 1.
      const uint32_t bit = property == kUnitPropVisible ? kUnitVisible
                           : property == kUnitPropDisabled ? kUnitDisabled
                                                           : kUnitFocusable;
      *cell = PropertyCell::Integer((uint32_t(flags) & bit) ? 1 : 0);
      return true;
    }
    default: {
      int32_t word = 0;
      if (!ReadUnitWord(def->units, record, property, &word)) return false;
      *cell = PropertyCell::Integer(word);
      return true;
    }
  }
}

std::optional<PropertyCell> ReadRowValue(const ProgramModel& model, ItemId window,
                                         std::span<const PropertyObject> objects, const PropertyRow& row,
                                         PropertyReader& reader) {
  // There must be exactly one property number per object. Otherwise no value is given.
  if (objects.empty() || row.numbers.size() != objects.size()) return std::nullopt;
  std::vector<PropertyCell> cells(objects.size());
  for (size_t i = 0; i < objects.size(); ++i) {
    const int32_t number = row.numbers[i];
    // A negative number is a basic property read from the model. A number of 0 or more goes to the
    // reader, which supplies library values.
    const bool ok = number < 0 ? ReadBasicCell(model, window, objects[i], number, &cells[i])
                               : reader.Read(objects[i], number, row.kind, &cells[i]);
    if (!ok) return std::nullopt;
  }
  return MergeCells(cells);
}

bool MakeSetPropertiesRequest(std::span<const PropertyObject> objects, const PropertyRow& row,
                              const PropertyCell& value, UnitPropertyWriter& writer, DesignerRequest* request,
                              std::string* error) {
  if (objects.empty() || row.numbers.size() != objects.size()) return false;
  DesignerRequest r;
  r.action = action::kSetProperties;
  r.value = value;
  for (size_t i = 0; i < objects.size(); ++i) {
    r.objects.push_back(objects[i].id);
    r.properties.push_back(row.numbers[i]);
    // The window's id goes into objects but never into units, so units stays empty when only the
    // window is selected.
    if (!objects[i].isWindow) r.units.push_back(objects[i].id);
    if (row.numbers[i] < 0) continue;
    // propertyData is sized on the first library property only, and later calls do nothing. Slots
    // belonging to basic properties stay empty.
    r.propertyData.resize(objects.size());
    // When the writer refuses a value, the caller's request is left unchanged.
    if (!writer.Write(objects[i], row.numbers[i], value, &r.propertyData[i], error)) return false;
  }
  *request = std::move(r);
  return true;
}

std::vector<ChooserEntry> UnitChooserEntries(const ProgramModel& model, ItemId window) {
  std::vector<ChooserEntry> out;
  const int32_t index = model.windows().IndexOf(window);
  const WindowDef* def = model.windows().Find(window);
  if (index < 0 || !def) return out;
  // The window comes first and carries its WindowDef id. The units follow from index 1, which
  // skips the window's own record.
  out.push_back(ChooserEntry{std::string(model.windows().NameAt(index)), int32_t(window.value)});
  for (int32_t i = 1; i < def->units.Count(); ++i) {
    const ItemId id = def->units.IdAt(i);
    // Menu items are stored among the window's units but are not offered in the chooser.
    if (id.tag() == kTagMenuItem) continue;
    int32_t length = 0;
    const uint8_t* bytes = def->units.At(i, &length);
    UnitRecord r;
    if (!bytes || !UnitRecord::Parse(bytes, length, r)) continue;
    std::string text = r.name;
    if (const DataTypeDesc* type = TypeOf(model, r.type)) text += "（" + std::string(SafeText(type->name)) + "）";
    out.push_back(ChooserEntry{std::move(text), int32_t(id.value)});
  }
  return out;
}

std::span<const CommonEvent> CommonEvents() { return kCommonEvents; }

std::vector<ChooserEntry> EventChooserEntries(const DataTypeDesc& type, bool shift) {
  std::vector<ChooserEntry> out;
  auto add = [&](const char* name, int32_t flags, int32_t data) {
    // Hidden events are offered only while Shift is held, and then they are shown with a leading
    // asterisk.
    if (!shift && (flags & kEventFlagHiddenInChooser)) return;
    out.push_back(ChooserEntry{std::string((flags & kEventFlagHiddenInChooser) ? "*" : "") + SafeText(name), data});
  };
  if (!(type.flags & kTypeFlagFunctional))
    for (size_t i = 0; i < std::size(kCommonEvents); ++i) {
      const CommonEvent& e = kCommonEvents[i];
      if ((e.flags & kEventFlagFocus) && (type.flags & kTypeFlagNoFocus)) continue;
      // Common events take negative data so they cannot clash with a type's own indices: index 0
      // gives -1 and index 10 gives -11.
      add(e.name, e.flags, -1 - int32_t(i));
    }
  if (type.events)
    for (int32_t i = 0; i < type.eventCount; ++i) add(type.events[i].name, type.events[i].flags, i);
  return out;
}

}  // namespace lumo::designer
