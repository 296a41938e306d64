/*
 * Builds and replays undo payloads that replace a run of menu items in a window's unit table.
 * EncodeMenuReplace writes a header of window id, position, both item counts and both block sizes,
 * then the old block, the new block and the rename bytes. ApplyMenuReplace reads the header and
 * both blocks back. Forward, it removes the old items and inserts the new ones at the position;
 * backward, it does the reverse.
 */
#include "editor/menu_undo.h"

#include <algorithm>

#include "base/le.h"
#include "model/program_model.h"
#include "model/window_def.h"

namespace lumo {

namespace {

void WriteBlock(ByteWriter& w, std::span<const MenuRunItem> items) {
  for (const MenuRunItem& item : items) {
    w.U32(item.id.value);
    w.I32(int32_t(item.record.size()));
    w.Bytes(item.record);
  }
}

int32_t BlockSize(std::span<const MenuRunItem> items) {
  int32_t size = 0;
  // Each item costs 8 header bytes (id and length) plus its record, which matches what WriteBlock
  // writes for it.
  for (const MenuRunItem& item : items) size += 8 + int32_t(item.record.size());
  return size;
}

struct BlockItem {
  ItemId id;
  std::span<const uint8_t> record;
};

// Reads `count` items from exactly `size` bytes.
bool ReadBlock(ByteReader& r, int32_t count, int32_t size, std::vector<BlockItem>* out) {
  if (count < 0 || size < 0 || size_t(size) > r.remaining()) return false;
  // The block gets its own reader limited to `size` bytes, and the outer reader moves past it. A
  // bad length inside one block then cannot read into the next one.
  ByteReader block = r.Sub(size_t(size));
  r.Skip(size_t(size));
  for (int32_t i = 0; i < count; ++i) {
    const ItemId id(block.U32());
    const int32_t length = block.I32();
    const uint8_t* bytes = length >= 0 ? block.Take(size_t(length)) : nullptr;
    if (!block.ok() || !bytes || id.tag() != kTagMenuItem) return false;  // menu items only
    out->push_back(BlockItem{id, {bytes, size_t(length)}});
  }
  // Leftover bytes after `count` items fail the block as well.
  return block.AtEnd();
}

}  // namespace

std::vector<uint8_t> EncodeMenuReplace(ItemId window, int32_t position, std::span<const MenuRunItem> oldItems,
                                       std::span<const MenuRunItem> newItems, std::span<const uint8_t> renames) {
  std::vector<uint8_t> payload;
  ByteWriter w(payload);
  w.U32(window.value);
  w.I32(position);
  w.I32(int32_t(oldItems.size()));
  w.I32(int32_t(newItems.size()));
  w.I32(BlockSize(oldItems));
  w.I32(BlockSize(newItems));
  WriteBlock(w, oldItems);
  WriteBlock(w, newItems);
  w.Bytes(renames.data(), renames.size());
  return payload;
}

bool ApplyMenuReplace(ProgramModel& model, std::span<const uint8_t> payload, bool forward, ItemId* windowId) {
  ByteReader r(payload.data(), payload.size());
  const ItemId id(r.U32());
  const int32_t position = r.I32();
  const int32_t oldCount = r.I32(), newCount = r.I32();
  const int32_t oldSize = r.I32(), newSize = r.I32();
  std::vector<BlockItem> oldItems, newItems;
  if (!r.ok() || !ReadBlock(r, oldCount, oldSize, &oldItems) || !ReadBlock(r, newCount, newSize, &newItems))
    return false;
  WindowDef* window = model.windows().Find(id);
  // Unit 0 is never removed or inserted before: removal needs an index of at least 1, and the
  // insert position is clamped to at least 1. The count therefore stays at least 1, so the clamp's
  // upper bound is never below its lower bound.
  if (!window || window->units.Count() < 1) return false;
  if (windowId) *windowId = id;
  RecordTable& units = window->units;
  const std::vector<BlockItem>& out = forward ? oldItems : newItems;
  const std::vector<BlockItem>& in = forward ? newItems : oldItems;
  for (const BlockItem& item : out)
    if (const int32_t at = units.IndexOf(item.id); at >= 1) units.Remove(at);
  // Example: position 0 becomes 1; position 9 with 4 units left becomes 4. An insert that fails
  // does not advance `at`, so the items after it still follow the last one that was inserted.
  int32_t at = std::clamp(position, 1, units.Count());
  for (const BlockItem& item : in)
    if (units.Insert(at, item.id, item.record.data(), int32_t(item.record.size()))) ++at;
  return true;
}

}  // namespace lumo
