/*
 * Creates, copies and frees the reference-counted strings, arrays and records that slots point to.
 * Every new object starts with one reference. Release calls Destroy when the count reaches zero,
 * and Destroy first releases the object's counted members, so freeing works down through nested
 * values. Strings and records are single heap blocks with their payload after the header, made
 * with operator new, while arrays use new and delete. UniqueArray and UniqueRecord give copy on
 * write: a shared object is cloned, the clone retains each counted member, and the slot's old
 * reference is released.
 */
#include "runtime/rt_value.h"

#include <cstring>
#include <new>
#include <utility>

namespace lumo::rt {

namespace {

Bytes* Allocate(int32_t capacity) {
  // The one byte of data[1] inside sizeof(Bytes) leaves room for the closing NUL; capacity 5
  // allocates sizeof(Bytes) + 5, enough for five chars plus the NUL.
  auto* b = static_cast<Bytes*>(::operator new(sizeof(Bytes) + size_t(capacity)));
  b->refs = 1;
  b->type = ObjectType::kBytes;
  b->size = 0;
  b->capacity = capacity;
  b->data[0] = 0;
  return b;
}

void ReleaseSlots(const Slot* slots, size_t n, Kind kind) {
  // Only counted kinds hold object pointers; slots of other kinds hold numbers and must not be
  // read as pointers.
  if (!IsCounted(kind)) return;
  for (size_t i = 0; i < n; ++i) Release(slots[i].o);
}

void RetainSlots(const Slot* slots, size_t n, Kind kind) {
  if (!IsCounted(kind)) return;
  for (size_t i = 0; i < n; ++i) Retain(slots[i].o);
}

}  // namespace

void Destroy(Object* o) {
  switch (o->type) {
    case ObjectType::kBytes:
      ::operator delete(o);
      return;
    case ObjectType::kArray: {
      auto* a = static_cast<Array*>(o);
      ReleaseSlots(a->items.data(), a->items.size(), a->spec->element);
      delete a;
      return;
    }
    case ObjectType::kRecord: {
      auto* r = static_cast<Record*>(o);
      // Each member is released by its own kind; the destructor is called by hand because the
      // record was placement-constructed in raw memory.
      for (size_t i = 0; i < r->layout->kinds.size(); ++i) ReleaseSlots(&r->fields[i], 1, r->layout->kinds[i]);
      r->~Record();
      ::operator delete(r);
      return;
    }
  }
}

Bytes* NewBytes(const char* data, int32_t size) {
  // A size of zero or less gives null, which stands for the empty text.
  if (size <= 0) return nullptr;
  Bytes* b = Allocate(size);
  std::memcpy(b->data, data, size_t(size));
  b->size = size;
  b->data[size] = 0;
  return b;
}

Bytes* Concat(std::string_view a, std::string_view b) {
  const int64_t total = int64_t(a.size()) + int64_t(b.size());
  if (total == 0) return nullptr;
  Bytes* out = Allocate(int32_t(total));
  if (!a.empty()) std::memcpy(out->data, a.data(), a.size());
  if (!b.empty()) std::memcpy(out->data + a.size(), b.data(), b.size());
  out->size = int32_t(total);
  out->data[total] = 0;
  return out;
}

void Append(Bytes** slot, std::string_view tail) {
  if (tail.empty()) return;
  Bytes* b = *slot;
  const int64_t need = int64_t(SizeOf(b)) + int64_t(tail.size());
  // Writes in place only when this slot is the sole holder and the capacity fits; memmove is used
  // because tail may view this string's own bytes.
  if (b && b->refs == 1 && need <= b->capacity) {
    std::memmove(b->data + b->size, tail.data(), tail.size());
    b->size = int32_t(need);
    b->data[need] = 0;
    return;
  }
  // Need 10 gives capacity 16 and need 40 gives 80; near the int32 limit the capacity is just what
  // is needed.
  int64_t capacity = need < 16 ? 16 : need * 2;
  if (capacity > INT32_MAX - 64) capacity = need;
  Bytes* grown = Allocate(int32_t(capacity));
  if (b) std::memcpy(grown->data, b->data, size_t(b->size));
  std::memcpy(grown->data + SizeOf(b), tail.data(), tail.size());
  grown->size = int32_t(need);
  grown->data[need] = 0;
  // Released only after copying, so a tail viewing the old string stays readable until then.
  Release(b);
  *slot = grown;
}

Array* NewArray(const TypeTables& tables, int32_t spec, int64_t maxElements) {
  const ArraySpec& s = tables.arrays[size_t(spec)];
  // No dimensions means no elements, and a dimension of 0 or below makes the count 0; dims {3,4}
  // give 12.
  int64_t count = s.dims.empty() ? 0 : 1;
  for (int32_t d : s.dims) {
    count *= d > 0 ? d : 0;
    if (count > maxElements) return nullptr;
  }
  auto* a = new Array;
  a->refs = 1;
  a->type = ObjectType::kArray;
  a->spec = &s;
  a->tables = &tables;
  // An array with no elements keeps a single 0 dimension.
  a->dims = count > 0 ? s.dims : std::vector<int32_t>{0};
  Slot zero;
  zero.l = 0;
  a->items.assign(size_t(count), zero);
  return a;
}

Array* NewListArray(const TypeTables& tables, int32_t spec, std::vector<Slot> items) {
  auto* a = new Array;
  a->refs = 1;
  a->type = ObjectType::kArray;
  a->spec = &tables.arrays[size_t(spec)];
  a->tables = &tables;
  a->dims = {int32_t(items.size())};
  a->items = std::move(items);
  return a;
}

Record* NewRecord(const TypeTables& tables, int32_t layout) {
  const RecordLayout& l = tables.layouts[size_t(layout)];
  // At least one slot, because Record already declares fields[1]; three members allocate
  // sizeof(Record) plus two more slots.
  const size_t n = l.kinds.empty() ? 1 : l.kinds.size();
  void* memory = ::operator new(sizeof(Record) + (n - 1) * sizeof(Slot));
  auto* r = new (memory) Record;
  r->refs = 1;
  r->type = ObjectType::kRecord;
  r->layout = &l;
  r->tables = &tables;
  for (size_t i = 0; i < n; ++i) r->fields[i].l = 0;
  for (size_t i = 0; i < l.initial.size() && i < l.kinds.size(); ++i) {
    r->fields[i] = l.initial[i];
    if (IsCounted(l.kinds[i])) Retain(r->fields[i].o);
  }
  // Array members get their declared dimensions; a member whose spec index is negative stays null.
  for (size_t i = 0; i < l.kinds.size(); ++i)
    if (l.kinds[i] == Kind::kArray && l.arrays[i] >= 0) r->fields[i].a = NewArray(tables, l.arrays[i]);
  return r;
}

Array* CloneArray(const Array* a) {
  auto* c = new Array;
  c->refs = 1;
  c->type = ObjectType::kArray;
  c->spec = a->spec;
  c->tables = a->tables;
  c->dims = a->dims;
  c->items = a->items;
  RetainSlots(c->items.data(), c->items.size(), c->spec->element);
  return c;
}

Record* CloneRecord(const Record* r) {
  const size_t n = r->layout->kinds.empty() ? 1 : r->layout->kinds.size();
  void* memory = ::operator new(sizeof(Record) + (n - 1) * sizeof(Slot));
  auto* c = new (memory) Record;
  c->refs = 1;
  c->type = ObjectType::kRecord;
  c->layout = r->layout;
  c->tables = r->tables;
  std::memcpy(c->fields, r->fields, n * sizeof(Slot));
  // The memcpy copies pointers bit for bit, so each counted field then gains a reference.
  for (size_t i = 0; i < r->layout->kinds.size(); ++i) RetainSlots(&c->fields[i], 1, r->layout->kinds[i]);
  return c;
}

Array* UniqueArray(Array** slot, const TypeTables& tables, int32_t spec) {
  Array* a = *slot;
  // A null slot gets a new object, and an object with one reference is already unique.
  if (!a) return *slot = NewArray(tables, spec);
  if (a->refs == 1) return a;
  Array* c = CloneArray(a);
  Release(a);
  return *slot = c;
}

Record* UniqueRecord(Record** slot, const TypeTables& tables, int32_t layout) {
  Record* r = *slot;
  if (!r) return *slot = NewRecord(tables, layout);
  if (r->refs == 1) return r;
  Record* c = CloneRecord(r);
  Release(r);
  return *slot = c;
}

}  // namespace lumo::rt
