/*
 * Exposes the pinyin matcher through three plain C-style calls. PrepareIntoList moves prepared
 * words into a fixed-capacity list, and the caller then owns those entries. CompareWithList tests
 * a name against the list. LogicLiteralOf reads a 真/假 word. The stdcall wrappers fill the call
 * table that InProcessPinyinCalls returns.
 */
#include "pinyin/pinyin_exports.h"

#include "pinyin/pinyin_word.h"

namespace lumo::pinyin {

int32_t PrepareIntoList(const char* word, int32_t lead, int32_t southern, PinyinPreparedList* list) {
  PreparedInput input = PrepareInput(word ? word : "", lead);
  if (list) {
    for (auto& prepared : input.words) {
      // A negative or full count stops the copy. Words not released stay owned by `input` and are
      // destroyed with it, so a full list drops the rest instead of leaking them.
      if (list->count < 0 || list->count >= PinyinPreparedList::kCapacity) break;
      list->items[list->count++] = prepared.release();
    }
  }
  // The selection is returned even when `list` is null or no word could be prepared.
  return input.selection;
}

int32_t CompareWithList(const char* name, const PinyinPreparedList* list, int32_t southern) {
  if (!name || !list) return 0;
  for (int32_t i = 0; i < list->count && i < PinyinPreparedList::kCapacity; ++i) {
    // Entries that are not PreparedWord objects are skipped, never matched.
    auto* prepared = dynamic_cast<const PreparedWord*>(list->items[i]);
    if (prepared && prepared->Matches(name, southern != 0)) return 1;
  }
  return 0;
}

int32_t LogicLiteralOf(const char* word, int32_t lead, int32_t southern, int32_t* value) {
  std::optional<bool> literal = LogicLiteral(word ? word : "", lead, southern != 0);
  if (!literal) return 0;
  if (value) *value = *literal ? 1 : 0;
  return 1;
}

namespace {

int32_t LUMO_STDCALL PrepareCall(const char* word, int32_t lead, int32_t southern,
                                 PinyinPreparedList* list) {
  return PrepareIntoList(word, lead, southern, list);
}
int32_t LUMO_STDCALL CompareCall(const char* name, const PinyinPreparedList* list,
                                 int32_t southern) {
  return CompareWithList(name, list, southern);
}
int32_t LUMO_STDCALL LogicCall(const char* word, int32_t lead, int32_t southern, int32_t* value) {
  return LogicLiteralOf(word, lead, southern, value);
}

}  // namespace

PinyinCalls InProcessPinyinCalls() { return PinyinCalls{&PrepareCall, &CompareCall, &LogicCall}; }

}  // namespace lumo::pinyin
