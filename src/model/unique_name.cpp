#include "model/unique_name.h"

#include "base/gbk.h"

namespace lumo {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string UniqueNameAmong(const std::vector<std::string_view>& names, std::string_view name) {
  bool taken = false;
  if (!name.empty()) {
    for (std::string_view n : names)
      if (GbkNamesEqual(n, name)) {
        taken = true;
        break;
      }
  }
  if (!taken) return std::string(name);

  // Trailing ASCII digits. A digit byte can be the trail byte of a double-byte character, so the
  // cut is only made on a character boundary.
  size_t cut = name.size();
  while (cut > 0 && IsDigit(name[cut - 1])) --cut;
  if (cut < name.size()) {
    size_t i = 0;
    while (i < cut) i += GbkCharLength(name, i);
    if (i != cut) ++cut;  // the first digit belongs to the character before it
  }
  std::string base = cut == 0 ? std::string("_") : std::string(name.substr(0, cut));

  std::vector<bool> used(10000, false);
  for (std::string_view n : names) {
    if (n.size() <= base.size() || n.size() > base.size() + 4) continue;
    if (!GbkNameStartsWith(n, base)) continue;
    int value = 0;
    bool digits = true;
    for (size_t k = base.size(); k < n.size(); ++k) {
      if (!IsDigit(n[k])) {
        digits = false;
        break;
      }
      value = value * 10 + (n[k] - '0');
    }
    if (digits) used[size_t(value)] = true;
  }
  int pick = 0;
  for (int v = 1; v <= 9999; ++v)
    if (!used[size_t(v)]) {
      pick = v;
      break;
    }
  return base + std::to_string(pick);
}

std::string UniqueName(const std::vector<const NamedTable*>& tables, std::string_view name) {
  std::vector<std::string_view> names;
  for (const NamedTable* t : tables) {
    if (!t) continue;
    for (int32_t i = 0; i < t->Count(); ++i) names.push_back(t->NameAt(i));
  }
  return UniqueNameAmong(names, name);
}

std::string UniqueName(std::initializer_list<const NamedTable*> tables, std::string_view name) {
  return UniqueName(std::vector<const NamedTable*>(tables), name);
}

}  // namespace lumo
