#pragma once
// ProgramSet (kind 9): a set of subprograms with its own variables. Tag 1 marks a window program
// set, made to hold a window's event handlers and linked with that window.
#include <cstdint>

#include "model/byte_buffer.h"
#include "model/program_item.h"
#include "model/record_table.h"

namespace lumo {

class ProgramSet : public ProgramItem {
 public:
  explicit ProgramSet(ProgramModel* owner) : ProgramItem(owner), variables(owner) {}
  void SetOwner(ProgramModel* owner) override {
    ProgramItem::SetOwner(owner);
    variables.setOwner(owner);
  }

  // Subprogram list: 32-bit ids in display order.
  int32_t SubprogramCount() const { return subprograms.size() / 4; }
  ItemId SubprogramIdAt(int32_t index) const;
  int32_t IndexOfSubprogram(ItemId id) const;
  // Inserts an id before `position` (negative or beyond the end appends).
  bool InsertSubprogramId(int32_t position, ItemId id);
  bool RemoveSubprogramId(ItemId id);

  ContainerTable variables;  // program-set variables (tag 1)
  ByteBuffer subprograms;
  ItemId linkedItem;          // the window (kind 2) or report (kind 3) it holds handlers of, or 0
  uint32_t reserved = 0;      // carried unchanged
};

}  // namespace lumo
