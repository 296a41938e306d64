#pragma once
// Reading and changing single fields of the unit records of a window's unit table in place: the
// geometry, flags and tab order words, the texts, the two data blocks (mouse pointer and the unit
// type's own property data) and entries of a container's child list. Every other byte of the
// record stays as it is, so a change and its inverse give back the record byte for byte. Used
// by the designer's edits and by undo and redo of them.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/item_id.h"
#include "model/record_table.h"

namespace lumo {

// Numbers of the basic properties of every window unit, as the designer, the property table and
// the run time address them; a unit type's own property n is addressed by n >= 0.
enum UnitProperty : int32_t {
  kUnitPropName = -1,          // 名称
  kUnitPropRemark = -2,        // 备注
  kUnitPropLeft = -3,          // 左边
  kUnitPropTop = -4,           // 顶边
  kUnitPropWidth = -5,         // 宽度
  kUnitPropHeight = -6,        // 高度
  kUnitPropTag = -7,           // 标记
  kUnitPropVisible = -8,       // 可视
  kUnitPropDisabled = -9,      // 禁止
  kUnitPropMousePointer = -10, // 鼠标指针
  kUnitPropFocusable = -11,    // 可停留焦点
  kUnitPropTabOrder = -12,     // 停留顺序
};

// Where the fields of a stored unit record lie (byte offsets from the record's start), for edits
// made in place so that every other byte of the record stays as it is.
struct UnitRecordLayout {
  int32_t name = 0;          // zero-terminated
  int32_t remark = 0;        // zero-terminated
  int32_t geometry = 0;      // left, top, width, height (4 x 4)
  int32_t parent = 0;
  int32_t children = 0;      // the child count word; the ids follow
  int32_t mousePointer = 0;  // the byte count word; the bytes follow
  int32_t tag = 0;           // zero-terminated
  int32_t flags = 0;
  int32_t tabOrder = 0;
  int32_t properties = 0;    // to the end of the record
  int32_t length = 0;
};
// Finds the fields of a record with every count bounded by the bytes that are left; false when
// the record is cut short.
bool LocateUnitFields(const uint8_t* record, int32_t length, UnitRecordLayout* out);


// The 32-bit word of a unit behind a property number: -3 to -6 (geometry), -8, -9 and -11 (the
// flags word those bits live in) and -12 (tab order). False for any other number, a unit not in
// the table or a damaged record.
bool ReadUnitWord(const RecordTable& units, ItemId unit, int32_t property, int32_t* value);
bool WriteUnitWord(RecordTable& units, ItemId unit, int32_t property, int32_t value);
// The same for the record at position `index` of the table (a caller that knows where it is).
bool ReadUnitWordAt(const RecordTable& units, int32_t index, int32_t property, int32_t* value);
bool WriteUnitWordAt(RecordTable& units, int32_t index, int32_t property, int32_t value);

// The texts -1 (name), -2 (remark) and -7 (tag).
bool ReadUnitText(const RecordTable& units, ItemId unit, int32_t property, std::string* text);
bool WriteUnitText(RecordTable& units, ItemId unit, int32_t property, std::string_view text);

// The data blocks: -10 the mouse pointer, kUnitDataBlock the unit type's own property data.
inline constexpr int32_t kUnitDataBlock = 0;
bool ReadUnitBlock(const RecordTable& units, ItemId unit, int32_t block, std::vector<uint8_t>* bytes);
bool WriteUnitBlock(RecordTable& units, ItemId unit, int32_t block, std::span<const uint8_t> bytes);

// The parent field and the child list of a unit.
bool ReadUnitParent(const RecordTable& units, ItemId unit, ItemId* parent);
bool ReadUnitChildren(const RecordTable& units, ItemId unit, std::vector<uint32_t>* children);
// Inserts `zeros` page separators (0 entries) and then `child` before entry `index` of the
// container's child list (an index beyond the end appends).
bool InsertChildEntry(RecordTable& units, ItemId container, int32_t index, ItemId child, int32_t zeros = 0);
// Removes the entry `child` at `index` (or, when that entry is not `child`, its first entry
// elsewhere) and the `zeros` entries in front of it, which must all be 0. Gives the index
// the entry had, or -1 when the list does not hold it (nothing changed).
int32_t RemoveChildEntry(RecordTable& units, ItemId container, int32_t index, ItemId child, int32_t zeros = 0);

// A whole unit: its record under `id` at `position` of the list, and (when `childIndex` >= 0 and
// the parent is in the table) `zeros` separators and its entry before that index of the parent's
// child list. False, with nothing changed, when the id is already in the table.
bool PlaceUnit(RecordTable& units, int32_t position, ItemId id, std::span<const uint8_t> record,
               ItemId parent, int32_t childIndex, int32_t zeros = 0);
// The inverse: the entry (and `zeros` separators in front of it) out of the parent's child
// list, then the record out of the list. False when the unit is not in the table.
bool TakeOutUnit(RecordTable& units, ItemId id, ItemId parent, int32_t childIndex, int32_t zeros = 0);

}  // namespace lumo
