/*
 * Produces the stream form of record tables and statement code from copies; the bytes of the
 * source tables are left untouched. RecordForStream copies one record, translates the library
 * numbers in its type code or constant value, zeroes the window-handle slot of window units and,
 * under stripNames, cuts out the name and remark. WriteRecordTableForm lays the resulting records
 * out behind their ids and offsets. BlankCodeTexts walks the library references with TextBlanker
 * and can fan the same walk out to a second visitor.
 */
#include "programfile/record_forms.h"

#include <cstring>

#include "language/library_references.h"
#include "model/array_bounds.h"
#include "model/constant_record.h"
#include "model/item_id.h"
#include "programfile/library_compaction.h"

namespace lumo {

namespace {

// End (exclusive, at the zero) of the zero-terminated text starting at `pos`, or -1.
int32_t TextEnd(const uint8_t* rec, int32_t length, int32_t pos) {
  // Accepts the -1 that an earlier failed lookup returns, so a chain of TextEnd calls fails
  // cleanly instead of reading out of range.
  if (pos < 0 || pos >= length) return -1;
  const void* z = std::memchr(rec + pos, 0, size_t(length - pos));
  return z ? int32_t(static_cast<const uint8_t*>(z) - rec) : -1;
}

void TranslateTypeAt(std::vector<uint8_t>& rec, int32_t pos, const std::vector<int32_t>& map) {
  // A record shorter than four bytes keeps its type field untranslated.
  if (pos < 0 || size_t(pos) + 4 > rec.size()) return;
  StoreLE32(&rec[size_t(pos)], TranslateTypeCode(LoadLE32(&rec[size_t(pos)]), map));
}

std::vector<uint8_t> RecordForStream(RecordKind kind, ItemId id, const uint8_t* src,
                                     int32_t length, const RecordRules& rules) {
  std::vector<uint8_t> rec(src, src + length);
  const bool windowUnit = kind == RecordKind::Unit &&
                          (TagOf(id) == kTagWindowItself || TagOf(id) == kTagUnit);
  if (rules.oldToNew) {
    if (kind == RecordKind::Constant) {
      int32_t at = ConstantValueOffset(rec.data(), length);
      // Only records of the constant tag have their value remapped; picture and sound records pass
      // through unchanged.
      if (TagOf(id) == kTagConstant && at >= 0 && at < length)
        RemapElementLibraries(rec.data(), length, at, *rules.oldToNew);
    } else {
      // Every other kind is treated as starting with a 32-bit type code at offset 0.
      TranslateTypeAt(rec, 0, *rules.oldToNew);
    }
  }
  if (windowUnit) {
    int32_t slot = UnitWindowHandleOffset(rec.data(), length);
    if (slot >= 0) StoreLE32(&rec[size_t(slot)], 0);
  }
  if (rules.stripNames) {
    int32_t name = RecordNameStart(kind, rec.data(), length);
    int32_t nameEnd = TextEnd(rec.data(), length, name);
    int32_t remarkEnd = TextEnd(rec.data(), length, nameEnd + 1);
    if (name >= 0 && nameEnd >= 0 && remarkEnd >= 0) {
      if (windowUnit) {
        // A window unit keeps its name and its zero and loses only the remark text: name "a",
        // remark "bc" become "a\0\0".
        rec.erase(rec.begin() + nameEnd + 1, rec.begin() + remarkEnd);
      } else {
        // Other records lose the name, the remark and both of their zeros, which are replaced by
        // two zero bytes, that is, an empty name and an empty remark.
        rec.erase(rec.begin() + name, rec.begin() + remarkEnd + 1);
        const uint8_t zeros[2] = {0, 0};
        rec.insert(rec.begin() + name, zeros, zeros + 2);
      }
    }
  }
  return rec;
}

// Blanks the texts of every call record the library walk meets.
class TextBlanker : public LibraryReferenceVisitor {
 public:
  TextBlanker(uint8_t* code, int32_t size) : code_(code), size_(size) {}
  void Call(uint8_t*, uint32_t) override {}
  void LibraryConstant(uint8_t*) override {}
  void MemberOwner(uint8_t*) override {}
  void AnyCallRecord(uint8_t* record) override {
    // command (4), library (2), flags (2), then the draft and comment as stored strings.
    int64_t pos = (record - code_) + 8;
    for (int i = 0; i < 2; ++i) {
      if (pos < 0 || pos + 4 > size_) return;
      uint32_t n = LoadLE32(code_ + pos);
      if (uint64_t(pos) + 4 + n > uint64_t(size_)) return;
      std::memset(code_ + pos + 4, 0, n);
      pos += 4 + int64_t(n);
    }
  }

 private:
  uint8_t* code_;
  int32_t size_;
};

}  // namespace

int32_t RecordNameStart(RecordKind kind, const uint8_t* record, int32_t length) {
  if (!record) return -1;
  switch (kind) {
    case RecordKind::Unit: return length >= 24 ? 24 : -1;
    case RecordKind::ReportUnit: return length >= 4 ? 4 : -1;
    case RecordKind::Constant: return length >= 2 ? 2 : -1;
    case RecordKind::Container: {
      if (length < 7) return -1;
      // A container record has six fixed bytes and a variable-length array-bounds field before its
      // name.
      int32_t field = ArrayBoundsFieldLength(record + 6, length - 6);
      return field < 0 ? -1 : 6 + field;
    }
  }
  return -1;
}

int32_t UnitWindowHandleOffset(const uint8_t* record, int32_t length) {
  int32_t nameEnd = TextEnd(record, length, RecordNameStart(RecordKind::Unit, record, length));
  int32_t remarkEnd = TextEnd(record, length, nameEnd < 0 ? -1 : nameEnd + 1);
  // The handle slot is the four bytes after the remark's zero, so remarkEnd + 5 must not exceed
  // the length.
  if (remarkEnd < 0 || remarkEnd + 5 > length) return -1;
  return remarkEnd + 1;
}

int32_t MenuClickHandlerOffset(const uint8_t* record, int32_t length) {
  // name, remark, shortcut (4), level (4), flags (4), title, then the handler id.
  int32_t nameEnd = TextEnd(record, length, RecordNameStart(RecordKind::Unit, record, length));
  int32_t remarkEnd = TextEnd(record, length, nameEnd < 0 ? -1 : nameEnd + 1);
  if (remarkEnd < 0) return -1;
  // Skips the remark's zero plus 12 bytes of shortcut, level and flags: remarkEnd + 1 + 12.
  int32_t titleEnd = TextEnd(record, length, remarkEnd + 13);
  if (titleEnd < 0 || titleEnd + 5 > length) return -1;
  return titleEnd + 1;
}

void WriteRecordTableForm(ByteWriter& w, const RecordTable& table, RecordKind kind,
                          const RecordRules& rules) {
  const int32_t count = table.Count();
  std::vector<std::vector<uint8_t>> records;
  records.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    int32_t len = 0;
    const uint8_t* rec = table.At(i, &len);
    // A missing record is written as an empty one, keeping the ids and records aligned.
    records.push_back(RecordForStream(kind, table.IdAt(i), rec, rec ? len : 0, rules));
  }
  std::vector<uint8_t> buffer;
  ByteWriter b(buffer);
  // The buffer holds all ids, then one offset per record, then each record as a 32-bit size plus
  // its bytes. Offsets include the size prefix: records of 10 and 3 bytes get offsets 0 and 14.
  for (int32_t i = 0; i < count; ++i) b.U32(table.IdAt(i));
  uint32_t offset = 0;
  for (const auto& r : records) {
    b.U32(offset);
    offset += uint32_t(4 + r.size());
  }
  for (const auto& r : records) {
    b.U32(uint32_t(r.size()));
    b.Bytes(r);
  }
  w.I32(count);
  w.I32(int32_t(buffer.size()));
  w.Bytes(buffer);
}

std::vector<uint8_t> CodeForStream(const ByteBuffer& code, const std::vector<int32_t>* oldToNew,
                                   bool blankTexts) {
  std::vector<uint8_t> out(code.data(), code.data() + code.size());
  // Empty code is returned at once without a walk.
  if (out.empty()) return out;
  if (oldToNew) RemapLibraries(out.data(), int32_t(out.size()), *oldToNew);
  if (blankTexts) BlankCodeTexts(out.data(), int32_t(out.size()), nullptr);
  return out;
}

void BlankCodeTexts(uint8_t* code, int32_t size, LibraryReferenceVisitor* also) {
  if (size <= 0) return;
  TextBlanker blanker(code, size);
  LibraryReferenceFanOut visitors{&blanker, also};
  WalkLibraryReferences(code, size, visitors);
}

}  // namespace lumo
