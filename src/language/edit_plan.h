#pragma once
// A set of byte edits planned against one state of a subprogram's code and applied together
// through CodeEdits. Positions are offsets in the code as it was when the edits were planned;
// the plan applies them from the back of the code to the front so that no edit moves the
// position of one still to come. Ranges of different edits must not overlap; an insertion and
// a replacement may share a position (the inserted bytes end up in front of the replacement).
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "language/code_edits.h"

namespace lumo {

class EditPlan {
 public:
  void Insert(int32_t pos, std::vector<uint8_t> bytes) { Add(pos, 0, std::move(bytes)); }
  void Remove(int32_t pos, int32_t n) { Add(pos, n, {}); }
  void Replace(int32_t pos, int32_t oldLength, std::vector<uint8_t> bytes) {
    Add(pos, oldLength, std::move(bytes));
  }
  void SetByte(int32_t pos, uint8_t value) { Add(pos, 1, {value}); }

  bool empty() const { return edits_.empty(); }
  // The lowest position any edit touches, or -1 for an empty plan.
  int32_t FirstPosition() const;
  // Applies every edit to the code of `owner`; false when an edit was refused (the edits
  // before it stay applied).
  bool Apply(CodeEdits& edits, ItemId owner) const;

 private:
  struct Edit {
    int32_t pos;
    int32_t oldLength;
    std::vector<uint8_t> bytes;
    int32_t order;
  };
  void Add(int32_t pos, int32_t oldLength, std::vector<uint8_t> bytes) {
    if (oldLength == 0 && bytes.empty()) return;
    edits_.push_back({pos, oldLength, std::move(bytes), int32_t(edits_.size())});
  }
  std::vector<Edit> edits_;
};

// Concatenates byte pieces.
std::vector<uint8_t> Bytes(std::initializer_list<std::vector<uint8_t>> pieces);

}  // namespace lumo
