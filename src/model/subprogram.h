#pragma once
// Subprogram (kind 4): owner set, attributes, return type, locals, parameters and six code blocks.
#include <array>
#include <cstdint>

#include "model/byte_buffer.h"
#include "model/data_type.h"
#include "model/program_item.h"
#include "model/record_table.h"

namespace lumo {

// Code blocks, numbered 1 to 6 (index 0 to 5 in `code`).
enum CodeBlock : int {
  kBlockLines = 1,        // line table
  kBlockBlocks = 2,       // block table (9-byte records)
  kBlockCallRefs = 3,     // offsets of subprogram and DLL command calls, subprogram-pointer constants
  kBlockVariableRefs = 4, // offsets of variable references
  kBlockConstantRefs = 5, // offsets of user-constant and resource references
  kBlockStatements = 6,   // statement code
};
inline constexpr int kCodeBlockCount = 6;

// Attribute bits 0 and 1: a carrier of copied or generated statement lines in a program
// fragment; such subprograms live in the model's detached list, never in the subprogram table.
inline constexpr uint32_t kSubprogramCarrierMask = 0x3;

class Subprogram : public ProgramItem {
 public:
  explicit Subprogram(ProgramModel* owner) : ProgramItem(owner), locals(owner), parameters(owner) {}
  void SetOwner(ProgramModel* owner) override {
    ProgramItem::SetOwner(owner);
    locals.setOwner(owner);
    parameters.setOwner(owner);
  }

  bool IsCarrier() const { return (attributes & kSubprogramCarrierMask) != 0; }
  // Block by its number 1..6; numbers outside give the statement code block.
  ByteBuffer& Block(int number) { return code[size_t(ValidBlock(number) - 1)]; }
  const ByteBuffer& Block(int number) const { return code[size_t(ValidBlock(number) - 1)]; }

  ItemId ownerSet;
  uint32_t attributes = 0;
  DataTypeCode returnType = 0;
  ContainerTable locals;      // tag 2
  ContainerTable parameters;  // tag 2, in order
  std::array<ByteBuffer, kCodeBlockCount> code;

 private:
  static int ValidBlock(int n) { return n >= 1 && n <= kCodeBlockCount ? n : kBlockStatements; }
};

}  // namespace lumo
