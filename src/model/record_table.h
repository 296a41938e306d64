#pragma once
// RecordTable: items whose data are small packed records, all in one counted buffer (see
// counted_buffer.h) with two arrays:
//   count ids (32-bit), count offsets (32-bit, relative to the record area, each pointing at the
//   record's length word), then the record area: per item a 32-bit length and the record bytes.
// Records lie in table order. Every record places the item's name as a zero-terminated text at a
// position that depends on the variant, followed by the zero-terminated remark.
//
// The layout of a table read from outside is checked once when it is taken over (Assign,
// ReadFrom, InsertFromBuffer); after that the table keeps it consistent itself. Record contents
// are never trusted: names, remarks and fields inside records are read with bounded arithmetic.
#include <cstdint>
#include <string_view>

#include "model/byte_buffer.h"
#include "model/counted_buffer.h"
#include "model/named_table.h"

namespace lumo {

class ProgramModel;

class RecordTable : public NamedTable {
 public:
  RecordTable(ProgramModel* owner, uint32_t kind) : owner_(owner), kind_(kind) {}
  ~RecordTable() override = default;
  RecordTable(const RecordTable&) = default;
  RecordTable& operator=(const RecordTable&) = default;
  RecordTable(RecordTable&&) = default;
  RecordTable& operator=(RecordTable&&) = default;

  ProgramModel* owner() const { return owner_; }
  void setOwner(ProgramModel* owner) { owner_ = owner; }
  uint32_t kind() const { return kind_; }
  int32_t Count() const override { return store_.count(); }
  bool empty() const { return store_.count() == 0; }
  // The table's buffer (ids, offsets, records), as it is written after the count.
  const ByteBuffer& buffer() const { return store_.buffer(); }

  virtual void Clear();
  // Record-table form: int32 count, then the buffer in its serialized form.
  virtual void WriteTo(ByteWriter& w) const;
  // Reads the record-table form; a malformed layout fails and leaves the table empty.
  virtual bool ReadFrom(ByteReader& r);
  // Takes over a count and buffer; fails and changes nothing when their layout is inconsistent.
  bool Assign(int32_t count, ByteBuffer buffer);
  static bool ValidLayout(int32_t count, const uint8_t* data, int32_t size);

  // Issues an id (the tag, this table's kind and a new serial of the owner) and appends the
  // record. Returns the id, or 0 when there is no owner or the record cannot be stored.
  virtual ItemId Add(const void* bytes, int32_t length, uint32_t tag);
  // Places a record under a given id before the item at `position` (negative counts as 0, at or
  // beyond the count appends). Fails when the id is already in the table.
  virtual bool Insert(int32_t position, ItemId id, const void* bytes, int32_t length);

  // The record bytes of an id, with its length and index; null for an invalid id, an empty table
  // or an id not present.
  const uint8_t* Find(ItemId id, int32_t* length = nullptr, int32_t* index = nullptr) const;
  int32_t IndexOf(ItemId id) const;
  const uint8_t* At(int32_t index, int32_t* length = nullptr) const;
  ItemId IdAt(int32_t index) const override;
  bool Contains(ItemId id) const { return IndexOf(id) >= 0; }
  // Writable access to the record bytes for fixed-size fields; the length must not change.
  uint8_t* MutableAt(int32_t index, int32_t* length = nullptr);

  bool Remove(int32_t index);
  // Registers the id and name of every item first..last (inclusive) in the owner's removed-name
  // registry, then deletes them. Clears the table when nothing remains.
  bool RemoveRange(int32_t first, int32_t last);
  // Moves the item at `from` so that it stands at `to` afterwards, keeping its id.
  bool Move(int32_t from, int32_t to);

  // Edits inside one record; the length word and the offsets of later records follow.
  bool ReplaceBytes(ItemId id, int32_t pos, int32_t oldLength, const void* bytes, int32_t newLength);
  bool InsertBytes(ItemId id, int32_t pos, const void* bytes, int32_t length) {
    return ReplaceBytes(id, pos, 0, bytes, length);
  }
  bool DeleteBytes(ItemId id, int32_t pos, int32_t length) {
    return ReplaceBytes(id, pos, length, nullptr, 0);
  }
  bool ReplaceRecord(ItemId id, const void* bytes, int32_t length);
  bool SetName(ItemId id, std::string_view name);
  bool SetRemark(ItemId id, std::string_view remark);

  // Name and remark inside a record of this variant; empty when the record is too short.
  virtual std::string_view NameOf(const uint8_t* record, int32_t length) const;
  virtual std::string_view RemarkOf(const uint8_t* record, int32_t length) const;
  std::string_view NameAt(int32_t index) const override;
  std::string_view RemarkAt(int32_t index) const;

  // Copies items first..last (inclusive) with their ids into `dest` before `position`
  // (-1 appends). Fails without change when an id is already in `dest`.
  bool CopyRangeTo(int32_t first, int32_t last, RecordTable& dest, int32_t position = -1) const;
  // Writes items first..last in record-table form (count, then buffer) into `out`.
  bool CopyRangeToBuffer(int32_t first, int32_t last, ByteBuffer& out) const;
  // Inserts the items of a record-table form before `position` (-1 appends), keeping their ids.
  bool InsertFromBuffer(int32_t position, const uint8_t* data, int32_t size);

 protected:
  // Position of the name inside a record of this variant, or -1 when the record is too short.
  virtual int32_t NameOffset(const uint8_t* record, int32_t length) const = 0;

 private:
  // The two parallel arrays of the stored shape.
  static constexpr int32_t kIds = 0;
  static constexpr int32_t kOffsets = 1;

  int32_t OffsetAt(int32_t index) const { return int32_t(store_.Word(kOffsets, index)); }
  int32_t RecordLengthAt(int32_t index) const { return int32_t(store_.AreaU32(OffsetAt(index))); }
  void ShiftOffsets(int32_t from, int32_t delta);
  // Start and length of the name (without terminator) inside record `index`, and whether the
  // name ends with a zero inside the record.
  bool TextSpan(int32_t index, bool remark, int32_t& start, int32_t& length, bool& terminated) const;
  bool ReplaceText(ItemId id, bool remark, std::string_view text);

  ProgramModel* owner_;
  uint32_t kind_;
  CountedBuffer store_{2};
};

// Window units and menu items (kind 6): name at record offset 24.
class UnitTable : public RecordTable {
 public:
  explicit UnitTable(ProgramModel* owner) : RecordTable(owner, kKindUnit) {}
 protected:
  int32_t NameOffset(const uint8_t*, int32_t length) const override;
};

// Report units (kind 7): name at record offset 4.
class ReportUnitTable : public RecordTable {
 public:
  explicit ReportUnitTable(ProgramModel* owner) : RecordTable(owner, kKindReportUnit) {}
 protected:
  int32_t NameOffset(const uint8_t*, int32_t length) const override;
};

// Variables, parameters and members (kind 5): name after the array-bounds field at offset 6.
class ContainerTable : public RecordTable {
 public:
  explicit ContainerTable(ProgramModel* owner) : RecordTable(owner, kKindContainer) {}
 protected:
  int32_t NameOffset(const uint8_t* record, int32_t length) const override;
};

// Constants and picture and sound resources (kind 8): name at record offset 2.
class ConstantTable : public RecordTable {
 public:
  explicit ConstantTable(ProgramModel* owner) : RecordTable(owner, kKindConstant) {}
 protected:
  int32_t NameOffset(const uint8_t*, int32_t length) const override;
};

}  // namespace lumo
