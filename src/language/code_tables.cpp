/*
 * Implements the table wrappers over a subprogram's code blocks. Offset tables hold one
 * little-endian 32-bit value per entry, and block tables hold 9-byte records of kind, start and
 * end. Every index is checked against a count taken from the buffer size, so a partial trailing
 * record is never read; Truncate, Append and SortByStart drop it.
 */
#include "language/code_tables.h"

#include <algorithm>
#include <vector>

#include "model/subprogram.h"

namespace lumo {

bool OffsetTable::Set(int32_t index, int32_t offset) {
  if (index < 0 || index >= Count()) return false;
  // Entry i lives at byte 4 * i; Insert and Remove add or erase four bytes there, moving every
  // later entry.
  return bytes_->WriteU32(4 * index, uint32_t(offset));
}

bool OffsetTable::Insert(int32_t index, int32_t offset) {
  if (index < 0 || index > Count()) return false;
  uint8_t b[4];
  StoreLE32(b, uint32_t(offset));
  return bytes_->Insert(4 * index, b, 4);
}

bool OffsetTable::Remove(int32_t index) {
  if (index < 0 || index >= Count()) return false;
  return bytes_->Erase(4 * index, 4);
}

void OffsetTable::Truncate(int32_t count) {
  if (count < 0) count = 0;
  if (count < Count()) bytes_->Resize(4 * count);
  else if (bytes_->size() % 4 != 0) bytes_->Resize(4 * Count());
}

int32_t OffsetTable::IndexOf(int32_t offset) const {
  for (int32_t i = 0, n = Count(); i < n; ++i)
    if (At(i) == offset) return i;
  return -1;
}

int32_t OffsetTable::LastAtOrBefore(int32_t offset) const {
  // Binary search over ascending entries; a stale or unsorted table still gives an index whose
  // entry is not above `offset` (or -1).
  int32_t lo = 0, hi = Count();
  while (lo < hi) {
    int32_t mid = lo + (hi - lo) / 2;
    if (At(mid) <= offset) lo = mid + 1;
    else hi = mid;
  }
  // lo is the first entry above offset: for entries 0, 5, 9 and offset 7, lo ends at 2 and i at 1.
  // The backward scan only matters for a table that is not ascending.
  int32_t i = lo - 1;
  while (i >= 0 && At(i) > offset) --i;
  return i;
}

BlockRecord BlockTable::At(int32_t index) const {
  BlockRecord r;
  // A bad index returns the default record: kind 0, start 0, end -1.
  if (index < 0 || index >= Count()) return r;
  const uint8_t* p = bytes_->data() + kRecordSize * index;
  r.kind = p[0];
  r.start = int32_t(LoadLE32(p + 1));
  r.end = int32_t(LoadLE32(p + 5));
  return r;
}

static void PackBlock(uint8_t* p, const BlockRecord& r) {
  p[0] = r.kind;
  StoreLE32(p + 1, uint32_t(r.start));
  StoreLE32(p + 5, uint32_t(r.end));
}

bool BlockTable::Append(const BlockRecord& r) {
  // Drops a partial tail first so the new record lands on a 9-byte boundary.
  if (bytes_->size() % kRecordSize != 0) Truncate(Count());
  uint8_t b[kRecordSize];
  PackBlock(b, r);
  return bytes_->Append(b, kRecordSize);
}

bool BlockTable::Set(int32_t index, const BlockRecord& r) {
  if (index < 0 || index >= Count()) return false;
  PackBlock(bytes_->data() + kRecordSize * index, r);
  return true;
}

bool BlockTable::SetEnd(int32_t index, int32_t end) {
  if (index < 0 || index >= Count()) return false;
  StoreLE32(bytes_->data() + kRecordSize * index + 5, uint32_t(end));
  return true;
}

bool BlockTable::Remove(int32_t index) {
  if (index < 0 || index >= Count()) return false;
  return bytes_->Erase(kRecordSize * index, kRecordSize);
}

void BlockTable::Truncate(int32_t count) {
  if (count < 0) count = 0;
  if (count > Count()) count = Count();
  if (bytes_->size() != kRecordSize * count) bytes_->Resize(kRecordSize * count);
}

void BlockTable::SortByStart() {
  int32_t n = Count();
  std::vector<BlockRecord> records;
  records.reserve(size_t(n));
  bool sorted = true;
  for (int32_t i = 0; i < n; ++i) {
    records.push_back(At(i));
    if (i > 0 && records[size_t(i)].start < records[size_t(i - 1)].start) sorted = false;
  }
  // Runs even when already sorted, so a partial trailing record is always dropped.
  Truncate(n);
  if (sorted) return;
  // stable_sort keeps blocks that share a start offset in their stored order.
  std::stable_sort(records.begin(), records.end(),
                   [](const BlockRecord& a, const BlockRecord& b) { return a.start < b.start; });
  for (int32_t i = 0; i < n; ++i) Set(i, records[size_t(i)]);
}

// Binds each wrapper to one of the subprogram's six code blocks; the wrappers only point at those
// buffers.
SubprogramCode::SubprogramCode(Subprogram& sub)
    : code(sub.Block(kBlockStatements)),
      lines(sub.Block(kBlockLines)),
      blocks(sub.Block(kBlockBlocks)),
      callRefs(sub.Block(kBlockCallRefs)),
      variableRefs(sub.Block(kBlockVariableRefs)),
      constantRefs(sub.Block(kBlockConstantRefs)) {}

CodeView CodeOf(const Subprogram& sub) {
  const ByteBuffer& b = sub.Block(kBlockStatements);
  return CodeView{b.data(), b.size()};
}

}  // namespace lumo
