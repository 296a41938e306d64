#include "base/gbk.h"

namespace lumo {

namespace {

// Compares `prefix` against the start of `name` character by character. Returns the number of
// bytes of `name` matched, or npos when they differ before `prefix` is used up.
size_t MatchPrefix(std::string_view name, std::string_view prefix) {
  size_t i = 0;
  while (i < prefix.size()) {
    if (i >= name.size()) return std::string_view::npos;
    size_t la = GbkCharLength(prefix, i);
    size_t lb = GbkCharLength(name, i);
    if (la != lb) return std::string_view::npos;
    if (la == 2) {
      if (prefix[i] != name[i] || prefix[i + 1] != name[i + 1]) return std::string_view::npos;
    } else if (AsciiUpper(uint8_t(prefix[i])) != AsciiUpper(uint8_t(name[i]))) {
      return std::string_view::npos;
    }
    i += la;
  }
  return i;
}

}  // namespace

bool GbkNamesEqual(std::string_view a, std::string_view b) {
  return a.size() == b.size() && MatchPrefix(a, b) == a.size();
}

bool GbkNameStartsWith(std::string_view name, std::string_view prefix) {
  return MatchPrefix(name, prefix) != std::string_view::npos;
}

std::string GbkFoldName(std::string_view name) {
  std::string out(name);
  for (size_t i = 0; i < out.size();) {
    size_t n = GbkCharLength(out, i);
    if (n == 1) out[i] = char(AsciiUpper(uint8_t(out[i])));
    i += n;
  }
  return out;
}

std::string FillPlaceholder(std::string_view format, std::string_view value) {
  std::string text(format);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

}  // namespace lumo
