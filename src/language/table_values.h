#pragma once
// What the parser reads besides statements: date-time literals, values typed into the constant
// table, names and array definitions typed into the definition tables, data types named in
// them. Every failure answers a code of the error table; the caller adds it to the error list.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/data_type.h"
#include "model/named_table.h"

namespace lumo {

class LibraryLookup;
class NameInput;
class ProgramModel;

// A date-time literal (the text between the brackets): year (up to four digits), month, day,
// hour, minute and second (up to two digits each), separated by "/", "-", ":" or 年 月 日 时
// 分, with a trailing 秒 allowed; missing parts are 0. A literal that normalising would change
// (month 0, 2 月 30 日, hour 24, ...) is invalid. Full-width characters and spaces are
// accepted. Returns 0 and the value, or kErrBadDateTime.
int32_t ParseDateLiteral(std::string_view text, double* value);

// A value typed into the constant table, as one argument element (text 0x1A, number 0x17,
// date-time 0x19, logic 0x18, or 0x16 for an empty value). `verbatim` (ended with Alt+Enter):
// the text is a text constant as it is. A logic value is 真, 假, True or False, or, given
// `names`, a word that types 真 or 假 through its input method (zhen, ;j). Returns 0 or
// kErrBadConstantValue / kErrBadDateTime.
int32_t ParseConstantValue(std::string_view text, bool verbatim, std::vector<uint8_t>* element,
                           const NameInput* names = nullptr);

// A name for the definition tables: not empty, not beginning with a digit (ASCII or
// full-width), only ASCII letters, digits and "_", full-width letters and digits, and Chinese
// characters. kErrInvalidName otherwise.
int32_t CheckNameCharacters(std::string_view name);
// The name is valid and no other item of `scope` bears it (the item `self` may). Returns 0,
// kErrInvalidName or kErrNameUsed.
int32_t CheckNewName(std::string_view name, const NamedTable& scope, ItemId self = ItemId());

// The 数组 column: the array-bounds field of the typed definition, or kErrBadArrayDefinition.
int32_t ParseArrayDefinition(std::string_view text, std::vector<uint8_t>* field);

// A data type by name: system types (Chinese or English input name), user types, windows and
// reports of the program, then the types of every library in load order (Chinese name, then
// English name). Returns 0 and the code, or kErrDataTypeNotFound.
int32_t FindDataTypeByName(std::string_view name, const ProgramModel& model,
                           const LibraryLookup& libs, DataTypeCode* code);

}  // namespace lumo
