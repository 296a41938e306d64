#pragma once
// The bodies of the core library's pinyin exports (declared for the caller in
// libraries/pinyin_calls.h). The DLL's exports only forward here, so the native tests drive the
// same code through the same list and ownership rules.
#include <cstdint>

#include "libraries/pinyin_calls.h"

namespace lumo::pinyin {

// PrepareComparePYQuickStr: appends the word's prepared objects to `list` (the caller deletes
// them) and returns the selection suffix's candidate number or -1.
int32_t PrepareIntoList(const char* word, int32_t lead, int32_t southern, PinyinPreparedList* list);

// ComparePYQuickStr: 1 when `name` matches an object of `list`.
int32_t CompareWithList(const char* name, const PinyinPreparedList* list, int32_t southern);

// PYToBool: 1 when the word types 真 or 假, with *value 1 or 0.
int32_t LogicLiteralOf(const char* word, int32_t lead, int32_t southern, int32_t* value);

// The three functions with the exports' calling convention, for a process that has the core
// library's code linked in instead of loading its module (the command-line tool, the tests).
PinyinCalls InProcessPinyinCalls();

}  // namespace lumo::pinyin
