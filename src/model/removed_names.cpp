#include "model/removed_names.h"

#include <cstring>

#include "base/gbk.h"

namespace lumo {

void RemovedNameRegistry::Clear() {
  count_ = 0;
  buffer_.Clear();
}

uint32_t RemovedNameRegistry::Hash(std::string_view name) {
  uint32_t sum = 0;
  for (char ch : name) sum += AsciiUpper(uint8_t(ch));
  uint32_t length = uint32_t(name.size() + 1) & 0xFFu;
  uint32_t first = name.empty() ? 0 : uint8_t(name[0]);
  return (length << 24) | ((sum & 0xFFFFu) << 8) | first;
}

int32_t RemovedNameRegistry::IndexOf(ItemId id) const {
  for (int32_t i = 0; i < count_; ++i)
    if (buffer_.ReadU32(4 * i) == id.value) return i;
  return -1;
}

ItemId RemovedNameRegistry::IdAt(int32_t index) const {
  if (index < 0 || index >= count_) return ItemId();
  return ItemId(buffer_.ReadU32(4 * index));
}

uint32_t RemovedNameRegistry::HashAt(int32_t index) const {
  if (index < 0 || index >= count_) return 0;
  return buffer_.ReadU32(4 * (count_ + index));
}

std::string_view RemovedNameRegistry::NameAt(int32_t index) const {
  if (index < 0 || index >= count_) return {};
  int32_t start = NameAreaStart() + OffsetAt(index);
  if (start < NameAreaStart() || start >= buffer_.size()) return {};
  const char* p = reinterpret_cast<const char*>(buffer_.data() + start);
  const void* z = std::memchr(p, 0, size_t(buffer_.size() - start));
  size_t len = z ? size_t(static_cast<const char*>(z) - p) : size_t(buffer_.size() - start);
  return std::string_view(p, len);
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
    for (int32_t i = 0; i < count_ && !shared; ++i)
      shared = i != index && OffsetAt(i) >= off && OffsetAt(i) < off + oldLength;
    if (shared) {
      int32_t end = buffer_.size() - NameAreaStart();
      if (!buffer_.Append(text.data(), text.size())) return false;
      buffer_.WriteU32(4 * (2 * count_ + index), uint32_t(end));
      buffer_.WriteU32(4 * (count_ + index), hash);
      return true;
    }
    int32_t start = NameAreaStart() + off;
    if (oldLength > buffer_.size() - start) oldLength = buffer_.size() - start;
    if (!buffer_.Replace(start, oldLength, text.data(), text.size())) return false;
    int32_t delta = text.size() - oldLength;
    if (delta != 0) {
      for (int32_t i = 0; i < count_; ++i) {
        int32_t o = OffsetAt(i);
        if (o > off) buffer_.WriteU32(4 * (2 * count_ + i), uint32_t(o + delta));
      }
    }
    buffer_.WriteU32(4 * (count_ + index), hash);
    return true;
  }

  int32_t c = count_;
  int32_t nameOffset = buffer_.size() - NameAreaStart();
  if (!buffer_.Reserve(buffer_.size() + 12 + text.size())) return false;
  uint8_t word[4];
  StoreLE32(word, id.value);
  buffer_.Insert(4 * c, word, 4);
  StoreLE32(word, hash);
  buffer_.Insert(8 * c + 4, word, 4);
  StoreLE32(word, uint32_t(nameOffset));
  buffer_.Insert(12 * c + 8, word, 4);
  buffer_.Append(text.data(), text.size());
  ++count_;
  return true;
}

bool RemovedNameRegistry::Lookup(ItemId id, std::string* name) {
  int32_t index = IndexOf(id);
  if (index < 0) return false;
  if (name) *name = std::string(NameAt(index));
  if (index > kMoveToFrontAfter) {
    // Move the entry to position 0; the entries before it shift up by one in all three arrays.
    uint8_t* d = buffer_.data();
    for (int32_t array = 0; array < 3; ++array) {
      uint8_t* base = d + 4 * count_ * array;
      uint8_t saved[4];
      std::memcpy(saved, base + 4 * index, 4);
      std::memmove(base + 4, base, size_t(4 * index));
      std::memcpy(base, saved, 4);
    }
  }
  return true;
}

ItemId RemovedNameRegistry::FindIdByName(std::string_view name) const {
  if (name.empty()) return ItemId();
  uint32_t hash = Hash(name);
  for (int32_t i = 0; i < count_; ++i) {
    // Length and folded sum agree for names equal under the comparison; the first byte keeps
    // its case, so it is left out here.
    if ((HashAt(i) & 0xFFFFFF00u) != (hash & 0xFFFFFF00u)) continue;
    if (GbkNamesEqual(NameAt(i), name)) return IdAt(i);
  }
  return ItemId();
}

void RemovedNameRegistry::WriteTo(ByteWriter& w) const {
  w.I32(count_);
  buffer_.WriteTo(w);
}

bool RemovedNameRegistry::ValidLayout(int32_t count, const uint8_t* data, int32_t size) {
  if (count < 0 || size < 0) return false;
  if (count == 0) return true;  // a stray name area without entries is harmless; it is dropped
  if (int64_t(count) * 12 > size) return false;
  int64_t area = int64_t(count) * 12;
  int64_t areaSize = size - area;
  for (int32_t i = 0; i < count; ++i) {
    int64_t off = LoadLE32(data + 4 * (2 * size_t(count) + size_t(i)));
    if (off >= areaSize) return false;
    if (!std::memchr(data + area + off, 0, size_t(areaSize - off))) return false;
  }
  return true;
}

bool RemovedNameRegistry::Assign(int32_t count, ByteBuffer buffer) {
  if (!ValidLayout(count, buffer.data(), buffer.size())) return false;
  count_ = count;
  buffer_ = std::move(buffer);
  if (count_ == 0) buffer_.Clear();
  return true;
}

bool RemovedNameRegistry::ReadFrom(ByteReader& r) {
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

}  // namespace lumo
