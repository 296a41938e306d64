#pragma once
// The code ranges one action (or one undo or redo step) replaced, in the order they were
// replaced, so that an offset taken in a subprogram's code before can be followed to where that
// byte stands afterwards: an open edit box follows its row when rows are inserted or deleted
// around it, and is given up when its row was removed.
#include <cstdint>
#include <vector>

#include "model/item_id.h"

namespace lumo {

class CodeShifts {
 public:
  // `removed` bytes at `pos` of `owner`'s code were replaced by `inserted` bytes.
  void Note(ItemId owner, int32_t pos, int32_t removed, int32_t inserted) {
    if (removed != 0 || inserted != 0) shifts_.push_back({owner, pos, removed, inserted});
  }
  void Clear() { shifts_.clear(); }
  bool empty() const { return shifts_.empty(); }

  // Follows `*offset`, the start of a row (or of an argument) in `owner`'s code, through the
  // changes: bytes inserted at or before it move it on, bytes removed before it move it back.
  // False when the byte at the offset was itself removed or replaced.
  bool Follow(ItemId owner, int32_t* offset) const {
    int32_t p = *offset;
    for (const Shift& s : shifts_) {
      if (s.owner != owner) continue;
      if (s.removed == 0) {
        if (s.pos <= p) p += s.inserted;
      } else if (p >= s.pos + s.removed) {
        p += s.inserted - s.removed;
      } else if (p >= s.pos) {
        return false;
      }
    }
    *offset = p;
    return true;
  }

 private:
  struct Shift {
    ItemId owner;
    int32_t pos, removed, inserted;
  };
  std::vector<Shift> shifts_;
};

}  // namespace lumo
