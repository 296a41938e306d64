#pragma once
// Code edits that pass every edit on to the model and count them, so a test can see that a
// command changed the code through the interface the undo history records.
#include <cstdint>

#include "language/code_edits.h"

namespace lumo::test {

class CountingEdits : public CodeEdits {
 public:
  explicit CountingEdits(ProgramModel& model) : direct_(model) {}
  bool Insert(ItemId o, int32_t p, const uint8_t* b, int32_t n) override {
    ++count;
    return direct_.Insert(o, p, b, n);
  }
  bool Delete(ItemId o, int32_t p, int32_t n) override {
    ++count;
    return direct_.Delete(o, p, n);
  }
  bool ReplaceByte(ItemId o, int32_t p, uint8_t v) override {
    ++count;
    return direct_.ReplaceByte(o, p, v);
  }
  bool Replace16(ItemId o, int32_t p, uint16_t v) override {
    ++count;
    return direct_.Replace16(o, p, v);
  }
  bool ReplaceRange(ItemId o, int32_t p, int32_t old, const uint8_t* b, int32_t n) override {
    ++count;
    return direct_.ReplaceRange(o, p, old, b, n);
  }
  int count = 0;

 private:
  DirectCodeEdits direct_;
};

}  // namespace lumo::test
