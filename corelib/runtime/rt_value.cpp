#include "runtime/rt_value.h"

#include <cstring>
#include <new>

namespace lumo::rt {

namespace {

Bytes* Allocate(int32_t capacity) {
  auto* b = static_cast<Bytes*>(::operator new(sizeof(Bytes) + size_t(capacity)));
  b->refs = 1;
  b->size = 0;
  b->capacity = capacity;
  b->data[0] = 0;
  return b;
}

}  // namespace

Bytes* NewBytes(const char* data, int32_t size) {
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
  if (b && b->refs == 1 && need <= b->capacity) {
    std::memcpy(b->data + b->size, tail.data(), tail.size());
    b->size = int32_t(need);
    b->data[need] = 0;
    return;
  }
  int64_t capacity = need < 16 ? 16 : need * 2;
  if (capacity > INT32_MAX - 64) capacity = need;
  Bytes* grown = Allocate(int32_t(capacity));
  if (b) std::memcpy(grown->data, b->data, size_t(b->size));
  std::memcpy(grown->data + SizeOf(b), tail.data(), tail.size());
  grown->size = int32_t(need);
  grown->data[need] = 0;
  Release(b);
  *slot = grown;
}

}  // namespace lumo::rt
