#include "language/edit_plan.h"

#include <algorithm>

namespace lumo {

int32_t EditPlan::FirstPosition() const {
  int32_t first = -1;
  for (const Edit& e : edits_)
    if (first < 0 || e.pos < first) first = e.pos;
  return first;
}

bool EditPlan::Apply(CodeEdits& edits, ItemId owner) const {
  std::vector<const Edit*> order;
  for (const Edit& e : edits_) order.push_back(&e);
  // Back to front. At one position the replacement goes first, so that an insertion made
  // there afterwards lands in front of it; insertions at one position keep the order in which
  // they were planned.
  std::sort(order.begin(), order.end(), [](const Edit* x, const Edit* y) {
    if (x->pos != y->pos) return x->pos > y->pos;
    if ((x->oldLength > 0) != (y->oldLength > 0)) return x->oldLength > 0;
    return x->order > y->order;
  });
  for (const Edit* e : order) {
    int32_t n = int32_t(e->bytes.size());
    bool ok;
    if (e->oldLength == 0)
      ok = edits.Insert(owner, e->pos, e->bytes.data(), n);
    else if (n == 0)
      ok = edits.Delete(owner, e->pos, e->oldLength);
    else if (e->oldLength == 1 && n == 1)
      ok = edits.ReplaceByte(owner, e->pos, e->bytes[0]);
    else
      ok = edits.ReplaceRange(owner, e->pos, e->oldLength, e->bytes.data(), n);
    if (!ok) return false;
  }
  return true;
}

std::vector<uint8_t> Bytes(std::initializer_list<std::vector<uint8_t>> pieces) {
  std::vector<uint8_t> out;
  for (const std::vector<uint8_t>& p : pieces) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace lumo
