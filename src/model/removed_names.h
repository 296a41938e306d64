#pragma once
// RemovedNameRegistry: the last name of every removed item, so that statements still referring
// to it can be shown. One counted buffer (see counted_buffer.h) with three arrays: count ids,
// count name hashes, count offsets (all 32-bit), then the zero-terminated names; offsets are
// relative to the start of the name area.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/byte_buffer.h"
#include "model/counted_buffer.h"
#include "model/item_id.h"

namespace lumo {

class RemovedNameRegistry {
 public:
  // Entries found at a position above this one move to position 0 when looked up.
  static constexpr int32_t kMoveToFrontAfter = 10;

  int32_t Count() const { return store_.count(); }
  const ByteBuffer& buffer() const { return store_.buffer(); }
  void Clear();

  // Bits 24-31: length with the terminating zero (low 8 bits); bits 8-23: 16-bit sum of the
  // bytes with a-z folded to A-Z; bits 0-7: the first byte (0 for an empty name).
  static uint32_t Hash(std::string_view name);

  // Replaces the name and hash of an id already present, otherwise appends an entry.
  bool Register(ItemId id, std::string_view name);
  // Takes the entry of an id out again (undo of a removal that registered it); its name bytes
  // go too unless another entry shares them. False when the id is not registered.
  bool Unregister(ItemId id);
  // The registered name of an id. An entry found at a position above 10 moves to position 0.
  bool Lookup(ItemId id, std::string* name);
  // Read-only access without reordering.
  int32_t IndexOf(ItemId id) const;
  ItemId IdAt(int32_t index) const;
  uint32_t HashAt(int32_t index) const;
  std::string_view NameAt(int32_t index) const;
  // The id registered with this name (language name comparison, hash compared first), or 0.
  ItemId FindIdByName(std::string_view name) const;

  // Stored form: int32 count, then the buffer.
  void WriteTo(ByteWriter& w) const;
  // Reads the stored form; a malformed layout fails and leaves the registry empty.
  bool ReadFrom(ByteReader& r);
  bool Assign(int32_t count, ByteBuffer buffer);
  static bool ValidLayout(int32_t count, const uint8_t* data, int32_t size);

 private:
  // The three parallel arrays of the stored shape.
  static constexpr int32_t kIds = 0;
  static constexpr int32_t kHashes = 1;
  static constexpr int32_t kOffsets = 2;

  int32_t OffsetAt(int32_t i) const { return int32_t(store_.Word(kOffsets, i)); }

  CountedBuffer store_{3};
};

}  // namespace lumo
