/*
 * Parses the cell values typed into the definition tables. Date-time literals become a date value,
 * and constant-table text becomes one encoded element written through CodeWriter. Names are
 * checked character by character as GBK, and type names are searched across the system, program
 * and library tables. Every function returns 0 or an error code and leaves reporting to the
 * caller. The date value and the type code are written only on success.
 */
#include "language/table_values.h"

#include <optional>

#include "base/gbk.h"
#include "language/code_writer.h"
#include "language/date_time_value.h"
#include "language/error_list.h"
#include "language/library_lookup.h"
#include "language/line_lexer.h"
#include "language/name_input.h"
#include "model/array_bounds.h"
#include "model/program_model.h"

namespace lumo {

namespace {

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// The unit characters that may separate the parts of a date-time literal.
bool DateUnitAt(std::string_view s, size_t i) {
  // Each unit is matched as bytes at i; after a match the parser advances two bytes.
  static constexpr std::string_view kUnits[] = {"年", "月", "日", "时", "分"};
  for (std::string_view u : kUnits)
    if (s.substr(i, u.size()) == u) return true;
  return false;
}

int32_t DaysInMonth(int32_t year, int32_t month) {
  static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: year 2000 leaps, 1900 does not.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // month must already be 1..12; the range check before the call short-circuits, so kDays is never
  // indexed out of range.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

int32_t ParseDateLiteral(std::string_view typed, double* value) {
  // Normalising first lets full-width digits, full-width separators and spaces pass the ASCII
  // tests below.
  std::string s = HalfWidthWithoutSpaces(typed);
  int32_t parts[6] = {0, 0, 0, 0, 0, 0};
  size_t i = 0;
  int part = 0;
  while (i < s.size() && part < 6) {
    // The year takes up to four digits and every other part up to two. A longer run is not split:
    // '12345/1/1' reads year 1234 and then fails on the '5'.
    size_t limit = part == 0 ? 4 : 2, n = 0;
    int32_t v = 0;
    while (i < s.size() && n < limit && IsDigit(uint8_t(s[i]))) {
      v = v * 10 + (s[i] - '0');
      ++i;
      ++n;
    }
    // Two separators in a row fail here. A single trailing separator just ends the loop and is
    // accepted.
    if (n == 0) return kErrBadDateTime;
    parts[part++] = v;
    // Missing later parts stay 0, so '2024/3/5' means midnight of that day.
    if (i == s.size()) break;
    if (s[i] == '/' || s[i] == '-' || s[i] == ':') {
      ++i;
    } else if (DateUnitAt(s, i)) {
      i += 2;
    } else if (part == 6 && std::string_view(s).substr(i) == "秒") {
      i = s.size();
    } else {
      return kErrBadDateTime;
    }
  }
  // Reached when six parts were read and text remains after a separator, such as a seventh number.
  if (i != s.size()) return kErrBadDateTime;
  DateTimeFields f{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
  // A year below 100 fails, so two-digit years are rejected. Month 0, hour 24 and 1900/2/29 all
  // fail here.
  bool inRange = f.year >= 100 && f.year <= 9999 && f.month >= 1 && f.month <= 12 &&
                 f.day >= 1 && f.day <= DaysInMonth(f.year, f.month) && f.hour <= 23 &&
                 f.minute <= 59 && f.second <= 59;
  if (!inRange) return kErrBadDateTime;
  *value = JoinDateTime(f);
  return 0;
}

int32_t ParseConstantValue(std::string_view typed, bool verbatim, std::vector<uint8_t>* element,
                           const NameInput* names) {
  // Cleared at entry so the element holds only what this call writes.
  element->clear();
  CodeWriter w(*element);
  if (verbatim) {
    w.Text(typed);
    return 0;
  }
  std::string_view text = TrimLine(typed);
  if (text.empty()) {
    w.Empty();
    return 0;
  }
  // Text: enclosed in ASCII or typographic double quotes.
  auto quoted = [&](std::string_view open, std::string_view close) {
    return text.size() >= open.size() + close.size() && text.substr(0, open.size()) == open &&
           text.substr(text.size() - close.size()) == close;
  };
  // The ASCII pair is tried first. Mixed pairs let a typographic opening quote close with an ASCII
  // one and the reverse. A lone '"' is not quoted, because the size must cover both quotes.
  for (auto [open, close] : {std::pair<std::string_view, std::string_view>{"\"", "\""},
                             {"“", "”"}, {"“", "\""}, {"\"", "”"}}) {
    if (quoted(open, close)) {
      w.Text(text.substr(open.size(), text.size() - open.size() - close.size()));
      return 0;
    }
  }
  // Quoted text was cut from the trimmed raw text, so its spaces and full-width characters
  // survive. Everything below works on the normalised form.
  std::string s = HalfWidthWithoutSpaces(text);
  if (!s.empty() && (s[0] == '-' || s[0] == '.' || IsDigit(uint8_t(s[0])))) {
    bool numeric = true;
    // Only digits, '.', '-', D and E in either case are admitted; the value itself comes from
    // NumberTokenValue. A text such as '-x' fails this test and falls through to the later ones.
    for (char c : s)
      if (!IsDigit(uint8_t(c)) && c != '.' && c != '-' && c != 'D' && c != 'E' && c != 'd' &&
          c != 'e')
        numeric = false;
    if (numeric) {
      // A leading minus is stripped before NumberTokenValue and applied to the result.
      bool negative = s[0] == '-';
      double v = NumberTokenValue(std::string_view(s).substr(negative ? 1 : 0));
      w.Number(negative ? -v : v);
      return 0;
    }
  }
  if (s.size() >= 2 && s.front() == '[' && s.back() == ']') {
    double v = 0;
    // A bracketed text is always taken as a date; a bad date returns its own error instead of
    // falling through.
    if (int32_t e = ParseDateLiteral(std::string_view(s).substr(1, s.size() - 2), &v)) return e;
    w.DateTime(v);
    return 0;
  }
  if (GbkNamesEqual(s, "真") || GbkNamesEqual(s, "True")) {
    w.Logic(true);
    return 0;
  }
  if (GbkNamesEqual(s, "假") || GbkNamesEqual(s, "False")) {
    w.Logic(false);
    return 0;
  }
  if (names && !s.empty()) {
    // A leading ';', ':' or '\'' selects the input mode and is stripped before the lookup. Any
    // other first character passes lead 0 and the whole text.
    char lead = s[0] == ';' || s[0] == ':' || s[0] == '\'' ? s[0] : 0;
    if (std::optional<bool> value = names->LogicLiteral(std::string_view(s).substr(lead ? 1 : 0),
                                                        InputLead(lead))) {
      w.Logic(*value);
      return 0;
    }
  }
  return kErrBadConstantValue;
}

int32_t CheckNameCharacters(std::string_view name) {
  if (name.empty()) return kErrInvalidName;
  for (size_t i = 0; i < name.size();) {
    uint8_t b = uint8_t(name[i]);
    // GbkCharLength gives the byte length at i. Single bytes are tested as ASCII; longer
    // characters are tested by their first two bytes.
    size_t n = GbkCharLength(name, i);
    bool ok;
    if (n == 1) {
      bool digit = IsDigit(b);
      ok = digit || b == '_' || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
      if (i == 0 && digit) ok = false;
    } else {
      uint8_t t = uint8_t(name[i + 1]);
      // Full-width digits and letters share lead byte 0xA3 and are told apart by the trail byte
      // ranges.
      bool fullDigit = b == 0xA3 && t >= 0xB0 && t <= 0xB9;
      bool fullLetter = b == 0xA3 && ((t >= 0xC1 && t <= 0xDA) || (t >= 0xE1 && t <= 0xFA));
      // Any lead byte from 0xB0 upward is accepted whatever follows.
      ok = fullDigit || fullLetter || b >= 0xB0;
      if (i == 0 && fullDigit) ok = false;
    }
    if (!ok) return kErrInvalidName;
    i += n;
  }
  return 0;
}

int32_t CheckNewName(std::string_view name, const NamedTable& scope, ItemId self) {
  if (int32_t e = CheckNameCharacters(name)) return e;
  // The test uses GbkNamesEqual, so names it treats as equal clash. The item self is skipped, so
  // keeping an item's own name passes.
  for (int32_t i = 0; i < scope.Count(); ++i)
    if (scope.IdAt(i) != self && GbkNamesEqual(scope.NameAt(i), name)) return kErrNameUsed;
  return 0;
}

int32_t ParseArrayDefinition(std::string_view text, std::vector<uint8_t>* field) {
  return ParseArrayBounds(text, *field) ? 0 : kErrBadArrayDefinition;
}

int32_t FindDataTypeByName(std::string_view name, const ProgramModel& model,
                           const LibraryLookup& libs, DataTypeCode* code) {
  // The search order settles ties: a system type shadows a program type of the same name, and an
  // earlier library shadows a later one.
  if (const SystemTypeInfo* t = FindSystemTypeByName(name)) {
    *code = t->code;
    return 0;
  }
  for (const NamedTable* table : std::initializer_list<const NamedTable*>{
           &model.userTypes(), &model.windows(), &model.reports()}) {
    ItemId id = table->FindIdByName(name);
    if (id.valid()) {
      *code = id.value;
      return 0;
    }
  }
  // All Chinese names of all libraries are tried before any English name. A Chinese match in a
  // later library therefore wins over an English match in an earlier one.
  for (int english = 0; english < 2; ++english) {
    for (int32_t lib = 0; lib < libs.LibraryCount(); ++lib) {
      for (int32_t t = 0, n = libs.DataTypeCount(lib); t < n; ++t) {
        const char* candidate = english ? libs.DataTypeEnglishName(lib, t) : libs.DataTypeName(lib, t);
        // A null name is skipped rather than compared.
        if (candidate && GbkNamesEqual(candidate, name)) {
          *code = LibraryTypeCode(lib, t);
          return 0;
        }
      }
    }
  }
  return kErrDataTypeNotFound;
}

}  // namespace lumo
