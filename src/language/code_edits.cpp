/*
 * Applies byte edits to a subprogram's statement code in the model. Each operation finds the
 * subprogram by id, wraps its code blocks in a SubprogramCode, checks the range and changes the
 * code. It then passes the edit position and the signed change in length to ShiftTables so the
 * derived tables follow the code. The one- and two-byte replacements keep the length, so they call
 * no shift.
 */
#include "language/code_edits.h"

#include "base/le.h"
#include "language/code_tables.h"
#include "language/table_shift.h"
#include "model/program_model.h"

namespace lumo {

namespace {

Subprogram* Owner(ProgramModel& model, ItemId owner) { return model.subprograms().Find(owner); }

bool Inside(const ByteBuffer& code, int32_t pos, int32_t n) {
  // Compares n with the room left instead of computing pos + n, so large values cannot overflow;
  // an empty range may sit at the end, e.g. size 10 admits pos 10 with n 0.
  return pos >= 0 && n >= 0 && pos <= code.size() && n <= code.size() - pos;
}

}  // namespace

bool DirectCodeEdits::Insert(ItemId owner, int32_t pos, const uint8_t* bytes, int32_t n) {
  Subprogram* sub = Owner(model_, owner);
  if (!sub || n < 0 || (n > 0 && !bytes)) return false;
  SubprogramCode sc(*sub);
  // pos may equal the code size, which appends; an n of 0 with null bytes passes the check above.
  if (!Inside(sc.code.bytes(), pos, 0) || !sc.code.Insert(pos, bytes, n)) return false;
  ShiftTables(sc, pos, n);
  return true;
}

bool DirectCodeEdits::Delete(ItemId owner, int32_t pos, int32_t n) {
  Subprogram* sub = Owner(model_, owner);
  if (!sub) return false;
  SubprogramCode sc(*sub);
  if (!Inside(sc.code.bytes(), pos, n) || !sc.code.Erase(pos, n)) return false;
  // The negative delta tells the shift that n bytes from pos are gone.
  ShiftTables(sc, pos, -n);
  return true;
}

bool DirectCodeEdits::ReplaceByte(ItemId owner, int32_t pos, uint8_t value) {
  Subprogram* sub = Owner(model_, owner);
  if (!sub) return false;
  SubprogramCode sc(*sub);
  if (!Inside(sc.code.bytes(), pos, 1)) return false;
  // Length is unchanged, so no table shift is needed.
  sc.code.mutableData()[pos] = value;
  return true;
}

bool DirectCodeEdits::Replace16(ItemId owner, int32_t pos, uint16_t value) {
  Subprogram* sub = Owner(model_, owner);
  if (!sub) return false;
  SubprogramCode sc(*sub);
  if (!Inside(sc.code.bytes(), pos, 2)) return false;
  StoreLE16(sc.code.mutableData() + pos, value);
  return true;
}

bool DirectCodeEdits::ReplaceRange(ItemId owner, int32_t pos, int32_t oldLength,
                                   const uint8_t* bytes, int32_t n) {
  Subprogram* sub = Owner(model_, owner);
  if (!sub || n < 0 || (n > 0 && !bytes)) return false;
  SubprogramCode sc(*sub);
  if (!Inside(sc.code.bytes(), pos, oldLength)) return false;
  if (!sc.code.Replace(pos, oldLength, bytes, n)) return false;
  // The replaced range counts as deleted and the new bytes as inserted.
  ShiftTables(sc, pos, -oldLength);
  // Example: pos 10, oldLength 3 and n 5 shift by -3 and then by +5, a net growth of 2 bytes from
  // offset 10.
  ShiftTables(sc, pos, n);
  return true;
}

}  // namespace lumo
