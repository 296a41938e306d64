#pragma once
// The one way code buffers change. Every edit of a subprogram's statement code (typing a line,
// building or repairing a block, pasting, deleting rows) is made of these byte operations, so
// that the undo history can record each of them behind this interface. Offsets are into the
// code of the subprogram `owner`; an operation outside the code, or on a subprogram that does
// not exist, changes nothing and answers false.
#include <cstdint>

#include "model/item_id.h"

namespace lumo {

class ProgramModel;

class CodeEdits {
 public:
  virtual ~CodeEdits() = default;
  virtual bool Insert(ItemId owner, int32_t pos, const uint8_t* bytes, int32_t n) = 0;
  virtual bool Delete(ItemId owner, int32_t pos, int32_t n) = 0;
  virtual bool ReplaceByte(ItemId owner, int32_t pos, uint8_t value) = 0;
  // Two bytes, little-endian (the 16-bit library or flags field of a call record).
  virtual bool Replace16(ItemId owner, int32_t pos, uint16_t value) = 0;
  virtual bool ReplaceRange(ItemId owner, int32_t pos, int32_t oldLength, const uint8_t* bytes,
                            int32_t n) = 0;
};

// Edits the code in the model directly and keeps the subprogram's line, block and reference
// tables in step (the table shift); callers rebuild the index from the first changed row when
// an edit changes rows.
class DirectCodeEdits : public CodeEdits {
 public:
  explicit DirectCodeEdits(ProgramModel& model) : model_(model) {}
  bool Insert(ItemId owner, int32_t pos, const uint8_t* bytes, int32_t n) override;
  bool Delete(ItemId owner, int32_t pos, int32_t n) override;
  bool ReplaceByte(ItemId owner, int32_t pos, uint8_t value) override;
  bool Replace16(ItemId owner, int32_t pos, uint16_t value) override;
  bool ReplaceRange(ItemId owner, int32_t pos, int32_t oldLength, const uint8_t* bytes,
                    int32_t n) override;

 private:
  ProgramModel& model_;
};

}  // namespace lumo
