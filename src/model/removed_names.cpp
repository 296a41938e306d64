/*
 * Records the last name of removed items in a counted buffer with three parallel word arrays (ids,
 * hashes, name offsets) and a name area of zero-terminated texts. New names are appended to the
 * area. A replaced name is rewritten in place and the offsets behind it shift, unless another
 * entry points into the same bytes; then the new name is appended instead. Lookup reorders
 * entries, while the const accessors and FindIdByName do not, and FindIdByName compares hashes
 * before full names.
 */
#include "model/removed_names.h"

#include <cstring>

#include "base/gbk.h"

namespace lumo {

void RemovedNameRegistry::Clear() { store_.Clear(); }

uint32_t RemovedNameRegistry::Hash(std::string_view name) {
  uint32_t sum = 0;
  for (char ch : name) sum += AsciiUpper(uint8_t(ch));
  // Only the low 8 bits of the length are kept, so a 300-byte name gives 301 & 0xFF = 45. Example:
  // "ab" hashes to 0x03008361 (length 3, sum 0x41+0x42 = 0x83, first byte 0x61).
  uint32_t length = uint32_t(name.size() + 1) & 0xFFu;
  uint32_t first = name.empty() ? 0 : uint8_t(name[0]);
  return (length << 24) | ((sum & 0xFFFFu) << 8) | first;
}

int32_t RemovedNameRegistry::IndexOf(ItemId id) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (store_.Word(kIds, i) == id.value) return i;
  return -1;
}

ItemId RemovedNameRegistry::IdAt(int32_t index) const {
  if (index < 0 || index >= Count()) return ItemId();
  return ItemId(store_.Word(kIds, index));
}

uint32_t RemovedNameRegistry::HashAt(int32_t index) const {
  if (index < 0 || index >= Count()) return 0;
  return store_.Word(kHashes, index);
}

std::string_view RemovedNameRegistry::NameAt(int32_t index) const {
  if (index < 0 || index >= Count()) return {};
  int32_t start = OffsetAt(index);
  int32_t areaSize = store_.AreaSize();
  if (start < 0 || start >= areaSize) return {};
  const char* p = reinterpret_cast<const char*>(store_.Area() + start);
  // An unterminated tail reads to the end of the area.
  const void* z = std::memchr(p, 0, size_t(areaSize - start));
  size_t len = z ? size_t(static_cast<const char*>(z) - p) : size_t(areaSize - start);
  return std::string_view(p, len);
}

bool RemovedNameRegistry::Unregister(ItemId id) {
  int32_t index = IndexOf(id);
  if (index < 0) return false;
  int32_t off = OffsetAt(index);
  int32_t length = int32_t(NameAt(index).size()) + 1;
  // The span is clipped to the area. When another entry's offset falls inside it, length becomes 0
  // and only the entry is erased, leaving the shared bytes.
  if (length > store_.AreaSize() - off) length = store_.AreaSize() - off;
  for (int32_t i = 0; i < Count() && length > 0; ++i)
    if (i != index && OffsetAt(i) >= off && OffsetAt(i) < off + length) length = 0;
  if (!store_.EraseEntries(index, 1, off, length)) return false;
  // After the entry is gone, offsets behind the removed name move back by its length.
  for (int32_t i = 0; i < Count() && length > 0; ++i)
    if (OffsetAt(i) > off) store_.SetWord(kOffsets, i, uint32_t(OffsetAt(i) - length));
  return true;
}

bool RemovedNameRegistry::Register(ItemId id, std::string_view name) {
  size_t zero = name.find('\0');
  if (zero != std::string_view::npos) name = name.substr(0, zero);
  if (name.size() > size_t(ByteBuffer::kMaxSize / 2)) return false;
  ByteBuffer text;
  if (!text.AppendText(name)) return false;
  uint32_t hash = Hash(name);

  int32_t index = IndexOf(id);
  if (index >= 0) {
    int32_t off = OffsetAt(index);
    int32_t oldLength = int32_t(NameAt(index).size()) + 1;
    bool shared = false;  // a stored registry may let entries point into the same name
    for (int32_t i = 0; i < Count() && !shared; ++i)
      shared = i != index && OffsetAt(i) >= off && OffsetAt(i) < off + oldLength;
    if (shared) {
      int32_t end = store_.AreaSize();
      // Overwriting shared bytes would change other entries' names, so the new name goes to the
      // end of the area and only this entry's offset moves.
      if (!store_.AppendArea(text.data(), text.size())) return false;
      store_.SetWord(kOffsets, index, uint32_t(end));
      store_.SetWord(kHashes, index, hash);
      return true;
    }
    if (oldLength > store_.AreaSize() - off) oldLength = store_.AreaSize() - off;
    if (!store_.ReplaceArea(off, oldLength, text.data(), text.size())) return false;
    // Only offsets strictly behind off move by the size difference; the entry at off is this one.
    int32_t delta = text.size() - oldLength;
    if (delta != 0) {
      for (int32_t i = 0; i < Count(); ++i) {
        int32_t o = OffsetAt(i);
        if (o > off) store_.SetWord(kOffsets, i, uint32_t(o + delta));
      }
    }
    store_.SetWord(kHashes, index, hash);
    return true;
  }

  // A new entry goes to the end of the arrays, its name to the end of the name area.
  int32_t nameOffset = store_.AreaSize();
  const uint32_t words[3] = {id.value, hash, uint32_t(nameOffset)};
  return store_.InsertEntry(Count(), words, nameOffset, {{text.data(), text.size()}});
}

bool RemovedNameRegistry::Lookup(ItemId id, std::string* name) {
  int32_t index = IndexOf(id);
  if (index < 0) return false;
  if (name) *name = std::string(NameAt(index));
  // Move the entry to position 0; the entries before it shift up by one in all three arrays.
  if (index > kMoveToFrontAfter) store_.MoveToFront(index);
  return true;
}

ItemId RemovedNameRegistry::FindIdByName(std::string_view name) const {
  // An empty name never matches.
  if (name.empty()) return ItemId();
  uint32_t hash = Hash(name);
  for (int32_t i = 0; i < Count(); ++i) {
    // Length and folded sum agree for names equal under the comparison; the first byte keeps
    // its case, so it is left out here.
    if ((HashAt(i) & 0xFFFFFF00u) != (hash & 0xFFFFFF00u)) continue;
    if (GbkNamesEqual(NameAt(i), name)) return IdAt(i);
  }
  return ItemId();
}

void RemovedNameRegistry::WriteTo(ByteWriter& w) const { store_.WriteTo(w); }

bool RemovedNameRegistry::ValidLayout(int32_t count, const uint8_t* data, int32_t size) {
  if (count < 0 || size < 0) return false;
  if (count == 0) return true;  // a stray name area without entries is harmless; it is dropped
  if (int64_t(count) * 12 > size) return false;
  int64_t area = int64_t(count) * 12;
  int64_t areaSize = size - area;
  for (int32_t i = 0; i < count; ++i) {
    // Offsets sit in the third array. Each must point inside the name area with a zero before the
    // area ends. Offsets need not be distinct or ordered, so entries may share name bytes.
    int64_t off = LoadLE32(data + 4 * (2 * size_t(count) + size_t(i)));
    if (off >= areaSize) return false;
    if (!std::memchr(data + area + off, 0, size_t(areaSize - off))) return false;
  }
  return true;
}

bool RemovedNameRegistry::Assign(int32_t count, ByteBuffer buffer) {
  return store_.Assign(count, std::move(buffer), &ValidLayout);
}

bool RemovedNameRegistry::ReadFrom(ByteReader& r) { return store_.ReadFrom(r, &ValidLayout); }

}  // namespace lumo
