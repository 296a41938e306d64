#pragma once
// The vocabulary of the undo history: the kinds of its records and the layout of each payload.
// A record is kind (16 bits), length (32 bits) and `length` payload bytes; every field is
// little-endian. A step is a begin record, the operation records in the order they were made
// and an end record. Texts inside payloads are a 32-bit length and the bytes (GBK, no zero).
// Items are named by their 32-bit ItemId; a record whose item no longer exists is skipped.
#include <cstdint>

namespace lumo {

// ---- framing
// payload: the view-state snapshot taken before the action (an opaque block of the window)
inline constexpr uint16_t kUndoBegin = 1;
// payload: the view-state snapshot taken after the action
inline constexpr uint16_t kUndoEnd = 2;

// ---- statement code of a subprogram (owner = the subprogram's id, offsets into its code)
// owner (32), offset (32), count (32), the inserted bytes
inline constexpr uint16_t kUndoCodeInsert = 101;
// owner (32), count (32), the appended bytes
inline constexpr uint16_t kUndoCodeAppend = 102;
// owner (32), offset (32), old length (32), new length (32), the old bytes, the new bytes
inline constexpr uint16_t kUndoCodeReplaceRange = 103;
// owner (32), offset (32), old byte (8), new byte (8)
inline constexpr uint16_t kUndoCodeByte = 104;
// owner (32), offset (32), old value (16), new value (16)
inline constexpr uint16_t kUndoCode16 = 105;
// owner (32), offset (32), old value (32), new value (32)
inline constexpr uint16_t kUndoCode32 = 106;
// owner (32), offset (32), count (32), the deleted bytes
inline constexpr uint16_t kUndoCodeDelete = 107;

// ---- program tables
// The text of a cell: item (32), column (16, TableColumn of language/table_edits.h), old text, new text.
inline constexpr uint16_t kUndoCellText = 201;
// A flag word of an item (container flags, attributes of subprograms, DLL commands and user
// types): item (32), old value (32), new value (32).
inline constexpr uint16_t kUndoFlags = 202;
// A whole packed record of an item of a record table replaced (data type, array bounds, a
// constant's value): item (32), old length (32), old bytes, new length (32), new bytes.
inline constexpr uint16_t kUndoRecordReplace = 203;
// Items of a record table inserted / deleted: table (16, ItemTable of language/table_edits.h), table owner (32),
// index of the first item (32), the items in record-table form (count (32), buffer size (32),
// buffer: ids, offsets, records). Undo of an insertion removes the items by id; undo of a
// deletion inserts them again at the index with their ids.
inline constexpr uint16_t kUndoRecordsInsert = 204;
inline constexpr uint16_t kUndoRecordsDelete = 205;
// A subprogram inserted / deleted: index in the subprogram table (32), index in its program
// set's list (32), then the subprogram: id (32), owner set (32), attributes (32), return type
// (32), name, remark, locals and parameters in record-table form, the six code blocks each as
// a 32-bit size and the bytes.
inline constexpr uint16_t kUndoSubprogramInsert = 206;
inline constexpr uint16_t kUndoSubprogramDelete = 207;
// A DLL command inserted / deleted: index in the table (32), then the command: id (32),
// attributes (32), return type (32), name, remark, library file, entry name, parameters in
// record-table form.
inline constexpr uint16_t kUndoDllCommandInsert = 208;
inline constexpr uint16_t kUndoDllCommandDelete = 209;
// A name entered into the removed-name registry when an item is deleted: item (32), whether the
// item had an entry before (8), its old name there, the new name. Undo gives the old entry back
// or takes the new one out.
inline constexpr uint16_t kUndoRemovedName = 210;
// A user data type inserted / deleted: index in the table (32), then the type: id (32),
// attributes (32), name, remark, members in record-table form.
inline constexpr uint16_t kUndoUserTypeInsert = 211;
inline constexpr uint16_t kUndoUserTypeDelete = 212;
// A program set inserted / deleted: index in the table (32), then the set: id (32, its tag
// tells a window program set), name, remark, variables in record-table form, the subprogram
// list (size (32), ids), linked window or report (32), the carried word (32). A deletion
// records the deletions of the set's subprograms first, so the set's own list is empty then;
// applying the record links or unlinks the window or report.
inline constexpr uint16_t kUndoProgramSetInsert = 213;
inline constexpr uint16_t kUndoProgramSetDelete = 214;
// The return type of a subprogram or DLL command: item (32), old type (32), new type (32).
inline constexpr uint16_t kUndoReturnType = 215;

// ---- the window designer (window = the window's id, unit = the unit's id; property numbers as
// in model/unit_fields.h). A record whose window or unit no longer exists is skipped.
// A unit added / deleted: window (32), unit (32), position in the unit list (32), parent unit
// (32, 0 for the window), index of its entry in the parent's child list (32, -1 when it has
// none: units on the window itself are listed by their parent field only), page separators
// (0 entries) added in front of that entry to reach the page the unit joined (32, always 0 for
// a deletion), then the unit record: length (32) and bytes. Undo of an addition removes the
// child entry, the separators and the unit; undo of a deletion puts them back.
inline constexpr uint16_t kUndoUnitAdd = 400;
inline constexpr uint16_t kUndoUnitDelete = 401;
// A geometry word (-3 左边, -4 顶边, -5 宽度, -6 高度): window (32), unit (32), property (32),
// old value (32), new value (32).
inline constexpr uint16_t kUndoUnitGeometry = 402;
// A flag bit (-8 可视, -9 禁止, -11 可停留焦点): window (32), unit (32), property (32), old flags
// word (32), new flags word (32).
inline constexpr uint16_t kUndoUnitFlag = 403;
// The tab order (-12 停留顺序): window (32), unit (32), old value (32), new value (32).
inline constexpr uint16_t kUndoUnitTabOrder = 404;
// A text (-1 名称, -2 备注, -7 标记): window (32), unit (32), property (32), old text, new text.
inline constexpr uint16_t kUndoUnitText = 405;
// A data block replaced (0: the unit type's own property data, -10 鼠标指针): window (32),
// unit (32), block (32), old length (32), old bytes, new length (32), new bytes.
inline constexpr uint16_t kUndoUnitData = 406;
// A unit moved in the unit list (the z-order): window (32), unit (32), old position (32), new
// position (32).
inline constexpr uint16_t kUndoUnitListMove = 407;

// A window's menu items replaced (the menu editor): window (32), position of the menu run in the
// unit list (32), number of old items (32), number of new items (32), byte size of the old block
// (32), byte size of the new block (32), the old block, the new block (each item: id (32),
// record length (32), record bytes), then the rename list (for each renamed item its old and new
// name, each zero-terminated, then a zero byte). Undo takes the new items out and puts the old
// ones back at the position; redo the other way round.
inline constexpr uint16_t kUndoMenuReplace = 414;

}  // namespace lumo
