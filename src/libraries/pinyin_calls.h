#pragma once
// The pinyin comparison that the core library exports for name input. The environment looks
// the three functions up by name in library 0 and calls them through these pointer types; the
// core library's exports have exactly these signatures.
//
// An input word is GBK text without its lead character. `lead` is the lead character of the
// input method the word is read with: ':' shuangpin, any other value first letters and full
// pinyin. `southern` is nonzero when southern pronunciations are accepted.
#include <cstdint>

#include "libraries/library_records.h"

namespace lumo {

// A prepared input word. The core library derives its own objects from this; the caller owns
// the objects it is handed and deletes them through the virtual destructor (which runs in the
// core library's module).
class PinyinPrepared {
 public:
  virtual ~PinyinPrepared() = default;
};

// The prepared objects of one input word, filled by the core library. Empty (count 0) when the
// word cannot be a pinyin word.
struct PinyinPreparedList {
  static constexpr int32_t kCapacity = 4;
  int32_t count = 0;
  PinyinPrepared* items[kCapacity] = {};
};

// Prepares `word` into `list` (which must be empty) and returns the candidate number chosen by
// the word's selection suffix ("'" and 1..9 or a letter for 10..35), counted from 0, or -1 when
// it has none.
using PrepareComparePYQuickStrFn = int32_t(LUMO_STDCALL*)(const char* word, int32_t lead,
                                                          int32_t southern, PinyinPreparedList* list);
// 1 when the zero-terminated GBK `name` matches any object of `list`, else 0.
using ComparePYQuickStrFn = int32_t(LUMO_STDCALL*)(const char* name, const PinyinPreparedList* list,
                                                   int32_t southern);
// 1 when `word` matches the logic literal 真 or 假 (then *value is 1 for 真, 0 for 假), else 0.
using PYToBoolFn = int32_t(LUMO_STDCALL*)(const char* word, int32_t lead, int32_t southern,
                                          int32_t* value);

// The three functions as the environment holds them once library 0 is loaded.
struct PinyinCalls {
  PrepareComparePYQuickStrFn prepare = nullptr;
  ComparePYQuickStrFn compare = nullptr;
  PYToBoolFn toBool = nullptr;
};

}  // namespace lumo
