#include "model/record_table.h"

#include <cstring>
#include <vector>

#include "model/array_bounds.h"
#include "model/program_model.h"

namespace lumo {

void RecordTable::Clear() {
  count_ = 0;
  buffer_.Clear();
}

void RecordTable::WriteTo(ByteWriter& w) const {
  w.I32(count_);
  buffer_.WriteTo(w);
}

bool RecordTable::ReadFrom(ByteReader& r) {
  Clear();
  int32_t count = r.I32();
  ByteBuffer b;
  if (r.failed() || !b.ReadFrom(r)) return false;
  if (!Assign(count, std::move(b))) {
    r.Fail();
    return false;
  }
  return true;
}

bool RecordTable::ValidLayout(int32_t count, const uint8_t* data, int32_t size) {
  if (count < 0 || size < 0) return false;
  if (count == 0) return size == 0;
  if (int64_t(count) * 8 > size) return false;
  int64_t area = int64_t(count) * 8;
  int64_t areaSize = size - area;
  int64_t expected = 0;
  for (int32_t i = 0; i < count; ++i) {
    int64_t off = LoadLE32(data + 4 * (size_t(count) + size_t(i)));
    if (off != expected) return false;  // records lie packed in table order
    if (areaSize - off < 4) return false;
    int64_t len = int32_t(LoadLE32(data + area + off));
    if (len < 0 || len > areaSize - off - 4) return false;
    expected = off + 4 + len;
  }
  return expected == areaSize;
}

bool RecordTable::Assign(int32_t count, ByteBuffer buffer) {
  if (!ValidLayout(count, buffer.data(), buffer.size())) return false;
  count_ = count;
  buffer_ = std::move(buffer);
  if (count_ == 0) buffer_.Clear();
  return true;
}

ItemId RecordTable::Add(const void* bytes, int32_t length, uint32_t tag) {
  if (!owner_ || length < 0 || (length > 0 && !bytes)) return ItemId();
  // Check the room first so that a failed store does not use up a serial.
  if (!buffer_.Reserve(buffer_.size() + 12 + length)) return ItemId();
  ItemId id = ItemId::Make(tag, kind_, owner_->NextSerial());
  if (!Insert(count_, id, bytes, length)) return ItemId();
  return id;
}

bool RecordTable::Insert(int32_t position, ItemId id, const void* bytes, int32_t length) {
  if (length < 0 || (length > 0 && !bytes)) return false;
  if (Contains(id)) return false;
  if (length > ByteBuffer::kMaxSize - 12 - buffer_.size()) return false;
  if (position < 0) position = 0;
  if (position > count_) position = count_;
  // Keep the source alive if it lies inside this table's own buffer.
  ByteBuffer copy;
  if (length > 0 && buffer_.data() && static_cast<const uint8_t*>(bytes) >= buffer_.data() &&
      static_cast<const uint8_t*>(bytes) < buffer_.data() + buffer_.size()) {
    if (!copy.Assign(bytes, length)) return false;
    bytes = copy.data();
  }
  // Reserve everything up front so the three inserts below cannot fail half way.
  if (!buffer_.Reserve(buffer_.size() + 12 + length)) return false;
  int32_t areaSize = buffer_.size() - AreaStart();
  int32_t recordOffset = position < count_ ? OffsetAt(position) : areaSize;

  uint8_t word[4];
  StoreLE32(word, uint32_t(length));
  int32_t abs = AreaStart() + recordOffset;
  buffer_.Insert(abs, bytes, length);
  buffer_.Insert(abs, word, 4);
  StoreLE32(word, uint32_t(recordOffset));
  buffer_.Insert(4 * count_ + 4 * position, word, 4);
  StoreLE32(word, id.value);
  buffer_.Insert(4 * position, word, 4);
  ++count_;
  ShiftOffsets(position + 1, length + 4);
  return true;
}

void RecordTable::ShiftOffsets(int32_t from, int32_t delta) {
  if (delta == 0) return;
  for (int32_t j = from; j < count_; ++j)
    buffer_.WriteU32(4 * (count_ + j), uint32_t(OffsetAt(j) + delta));
}

int32_t RecordTable::IndexOf(ItemId id) const {
  if (!id.valid() || count_ == 0) return -1;
  if (buffer_.ReadU32(0) == id.value) return 0;
  for (int32_t i = 1; i < count_; ++i)
    if (buffer_.ReadU32(4 * i) == id.value) return i;
  return -1;
}

const uint8_t* RecordTable::Find(ItemId id, int32_t* length, int32_t* index) const {
  int32_t i = IndexOf(id);
  if (i < 0) return nullptr;
  if (index) *index = i;
  return At(i, length);
}

const uint8_t* RecordTable::At(int32_t index, int32_t* length) const {
  if (index < 0 || index >= count_) return nullptr;
  int32_t abs = AreaStart() + OffsetAt(index);
  if (length) *length = int32_t(buffer_.ReadU32(abs));
  return buffer_.data() + abs + 4;
}

uint8_t* RecordTable::MutableAt(int32_t index, int32_t* length) {
  return const_cast<uint8_t*>(At(index, length));
}

ItemId RecordTable::IdAt(int32_t index) const {
  if (index < 0 || index >= count_) return ItemId();
  return ItemId(buffer_.ReadU32(4 * index));
}

bool RecordTable::Remove(int32_t index) {
  if (index < 0 || index >= count_) return false;
  if (count_ == 1) {
    Clear();
    return true;
  }
  int32_t off = OffsetAt(index);
  int32_t len = RecordLengthAt(index);
  buffer_.Erase(AreaStart() + off, len + 4);
  buffer_.Erase(4 * count_ + 4 * index, 4);
  buffer_.Erase(4 * index, 4);
  --count_;
  ShiftOffsets(index, -(len + 4));
  return true;
}

bool RecordTable::RemoveRange(int32_t first, int32_t last) {
  if (first < 0 || last >= count_ || first > last) return false;
  if (owner_) {
    RemovedNameRegistry& reg = owner_->removedNames();
    for (int32_t i = first; i <= last; ++i) reg.Register(IdAt(i), NameAt(i));
  }
  int32_t n = last - first + 1;
  if (n == count_) {
    Clear();
    return true;
  }
  int32_t start = OffsetAt(first);
  int32_t end = OffsetAt(last) + 4 + RecordLengthAt(last);
  buffer_.Erase(AreaStart() + start, end - start);
  buffer_.Erase(4 * count_ + 4 * first, 4 * n);
  buffer_.Erase(4 * first, 4 * n);
  count_ -= n;
  ShiftOffsets(first, -(end - start));
  return true;
}

bool RecordTable::Move(int32_t from, int32_t to) {
  if (from < 0 || from >= count_ || to < 0 || to >= count_ || from == to) return false;
  int32_t len = 0;
  const uint8_t* rec = At(from, &len);
  ByteBuffer copy(rec, len);
  if (copy.size() != len) return false;
  ItemId id = IdAt(from);
  Remove(from);
  return Insert(to, id, copy.data(), len);
}

bool RecordTable::ReplaceBytes(ItemId id, int32_t pos, int32_t oldLength, const void* bytes,
                               int32_t newLength) {
  int32_t index = IndexOf(id);
  if (index < 0) return false;
  int32_t len = RecordLengthAt(index);
  if (pos < 0 || oldLength < 0 || newLength < 0 || pos > len || oldLength > len - pos) return false;
  if (newLength > 0 && !bytes) return false;
  int32_t delta = newLength - oldLength;
  int32_t abs = AreaStart() + OffsetAt(index);
  if (!buffer_.Replace(abs + 4 + pos, oldLength, bytes, newLength)) return false;
  buffer_.WriteU32(abs, uint32_t(len + delta));
  ShiftOffsets(index + 1, delta);
  return true;
}

bool RecordTable::ReplaceRecord(ItemId id, const void* bytes, int32_t length) {
  int32_t index = IndexOf(id);
  if (index < 0) return false;
  return ReplaceBytes(id, 0, RecordLengthAt(index), bytes, length);
}

bool RecordTable::TextSpan(int32_t index, bool remark, int32_t& start, int32_t& length,
                           bool& terminated) const {
  int32_t len = 0;
  const uint8_t* rec = At(index, &len);
  if (!rec) return false;
  int32_t s = NameOffset(rec, len);
  if (s < 0 || s > len) return false;
  const void* z = std::memchr(rec + s, 0, size_t(len - s));
  int32_t nameEnd = z ? int32_t(static_cast<const uint8_t*>(z) - rec) : len;
  if (remark) {
    if (!z) return false;  // no remark without a terminated name
    s = nameEnd + 1;
    z = std::memchr(rec + s, 0, size_t(len - s));
    nameEnd = z ? int32_t(static_cast<const uint8_t*>(z) - rec) : len;
  }
  start = s;
  length = nameEnd - s;
  terminated = z != nullptr;
  return true;
}

bool RecordTable::ReplaceText(ItemId id, bool remark, std::string_view text) {
  int32_t index = IndexOf(id);
  if (index < 0) return false;
  int32_t start, length;
  bool terminated;
  if (!TextSpan(index, remark, start, length, terminated)) return false;
  // A text ends at its first zero byte: anything after it would break the record's layout.
  size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  if (text.size() > size_t(ByteBuffer::kMaxSize / 2)) return false;
  ByteBuffer t;
  if (!t.AppendText(text)) return false;
  return ReplaceBytes(id, start, length + (terminated ? 1 : 0), t.data(), t.size());
}

bool RecordTable::SetName(ItemId id, std::string_view name) { return ReplaceText(id, false, name); }

bool RecordTable::SetRemark(ItemId id, std::string_view remark) {
  return ReplaceText(id, true, remark);
}

namespace {

std::string_view TextAt(const uint8_t* rec, int32_t len, int32_t start) {
  if (!rec || start < 0 || start >= len) return {};
  const void* z = std::memchr(rec + start, 0, size_t(len - start));
  int32_t end = z ? int32_t(static_cast<const uint8_t*>(z) - rec) : len;
  return std::string_view(reinterpret_cast<const char*>(rec + start), size_t(end - start));
}

}  // namespace

std::string_view RecordTable::NameOf(const uint8_t* record, int32_t length) const {
  if (!record || length <= 0) return {};
  return TextAt(record, length, NameOffset(record, length));
}

std::string_view RecordTable::RemarkOf(const uint8_t* record, int32_t length) const {
  if (!record || length <= 0) return {};
  int32_t s = NameOffset(record, length);
  if (s < 0 || s >= length) return {};
  const void* z = std::memchr(record + s, 0, size_t(length - s));
  if (!z) return {};
  return TextAt(record, length, int32_t(static_cast<const uint8_t*>(z) - record) + 1);
}

std::string_view RecordTable::NameAt(int32_t index) const {
  int32_t len = 0;
  const uint8_t* rec = At(index, &len);
  return NameOf(rec, len);
}

std::string_view RecordTable::RemarkAt(int32_t index) const {
  int32_t len = 0;
  const uint8_t* rec = At(index, &len);
  return RemarkOf(rec, len);
}

bool RecordTable::CopyRangeTo(int32_t first, int32_t last, RecordTable& dest,
                              int32_t position) const {
  if (first < 0 || last >= count_ || first > last) return false;
  if (&dest == this) {
    // Copying into itself always meets its own ids.
    return false;
  }
  for (int32_t i = first; i <= last; ++i)
    if (dest.Contains(IdAt(i))) return false;
  int32_t at = position < 0 || position > dest.Count() ? dest.Count() : position;
  for (int32_t i = first; i <= last; ++i) {
    int32_t len = 0;
    const uint8_t* rec = At(i, &len);
    if (!dest.Insert(at++, IdAt(i), rec, len)) return false;
  }
  return true;
}

bool RecordTable::CopyRangeToBuffer(int32_t first, int32_t last, ByteBuffer& out) const {
  if (first < 0 || last >= count_ || first > last) return false;
  int32_t n = last - first + 1;
  int32_t start = OffsetAt(first);
  int32_t end = OffsetAt(last) + 4 + RecordLengthAt(last);
  out.Clear();
  out.AppendI32(n);
  out.AppendI32(8 * n + (end - start));
  for (int32_t i = first; i <= last; ++i) out.AppendU32(IdAt(i).value);
  for (int32_t i = first; i <= last; ++i) out.AppendU32(uint32_t(OffsetAt(i) - start));
  return out.Append(buffer_.data() + AreaStart() + start, end - start);
}

bool RecordTable::InsertFromBuffer(int32_t position, const uint8_t* data, int32_t size) {
  if (size < 0 || (size > 0 && !data)) return false;
  ByteReader r(data, size_t(size));
  int32_t n = r.I32();
  ByteBuffer b;
  if (r.failed() || !b.ReadFrom(r)) return false;
  if (!ValidLayout(n, b.data(), b.size())) return false;
  // Ids must be new to this table and distinct among themselves.
  std::vector<uint32_t> ids;
  for (int32_t i = 0; i < n; ++i) {
    uint32_t id = b.ReadU32(4 * i);
    if (Contains(ItemId(id))) return false;
    for (uint32_t seen : ids)
      if (seen == id && ItemId(id).valid()) return false;
    ids.push_back(id);
  }
  RecordTable* self = this;
  int32_t at = position < 0 || position > count_ ? count_ : position;
  for (int32_t i = 0; i < n; ++i) {
    int32_t off = int32_t(b.ReadU32(4 * (n + i)));
    int32_t abs = 8 * n + off;
    int32_t len = int32_t(b.ReadU32(abs));
    if (!self->Insert(at++, ItemId(ids[size_t(i)]), b.data() + abs + 4, len)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------

int32_t UnitTable::NameOffset(const uint8_t*, int32_t length) const {
  return length >= 24 ? 24 : -1;
}

int32_t ReportUnitTable::NameOffset(const uint8_t*, int32_t length) const {
  return length >= 4 ? 4 : -1;
}

int32_t ConstantTable::NameOffset(const uint8_t*, int32_t length) const {
  return length >= 2 ? 2 : -1;
}

int32_t ContainerTable::NameOffset(const uint8_t* record, int32_t length) const {
  if (length < 7) return -1;
  int32_t field = ArrayBoundsFieldLength(record + 6, length - 6);
  if (field < 0) return -1;
  return 6 + field;
}

}  // namespace lumo
