// Full- and half-width texts, numbers written in Chinese words or formatted, and texts read
// as dates and times.
#include <algorithm>
#include <cmath>

#include "language/table_values.h"
#include "runtime/rt_more_commands.h"
#include "runtime/rt_number_text.h"

namespace lumo::rt {

namespace {

// GBK: a byte of 0x81..0xFE starts a two-byte character.
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// The width in bytes of the character at `i`.
size_t CharWidth(std::string_view t, size_t i) {
  return IsLeadByte(uint8_t(t[i])) && i + 1 < t.size() ? 2 : 1;
}

void SetText(Slot* result, std::string_view text) {
  result->b = NewBytes(text.data(), int32_t(text.size()));
}

// GBK's full-width forms of printable ASCII lie in row 0xA3, one for one; the blank, the
// dollar sign and the tilde have their own places (0xA3A4 and 0xA3FE hold the yen sign and
// the macron instead).
constexpr unsigned char kFullBlank[] = {0xA1, 0xA1};
constexpr unsigned char kFullDollar[] = {0xA1, 0xE7};
constexpr unsigned char kFullTilde[] = {0xA1, 0xAB};

bool Is(std::string_view t, size_t i, const unsigned char (&pair)[2]) {
  return uint8_t(t[i]) == pair[0] && uint8_t(t[i + 1]) == pair[1];
}

// ---- numbers as decimal digits

// Adds one to a string of decimal digits.
void Increment(std::string* digits) {
  for (size_t i = digits->size(); i-- > 0;) {
    if ((*digits)[i] != '9') {
      ++(*digits)[i];
      return;
    }
    (*digits)[i] = '0';
  }
  digits->insert(digits->begin(), '1');
}

// Rounds whole.fraction half away from zero to `places` digits after the point (the fraction
// then has exactly that many digits).
void RoundDigits(std::string* whole, std::string* fraction, size_t places) {
  fraction->resize(std::max(fraction->size(), places + 1), '0');
  const bool up = (*fraction)[places] >= '5';
  fraction->resize(places);
  if (!up) return;
  std::string all = *whole + *fraction;
  Increment(&all);
  *whole = all.substr(0, all.size() - places);
  *fraction = all.substr(all.size() - places);
}

bool AllZeros(std::string_view digits) { return digits.find_first_not_of('0') == std::string_view::npos; }

// ---- Chinese words

// The financial capitals (大写) in which cheques and invoices write numbers, so that no digit
// can be turned into another by a stroke: in simplified characters and in traditional ones.
struct Numerals {
  const char* digits[10];
  const char* small[4];  // the units inside a group of four digits
  const char* wan;       // 10^4
  const char* yi;        // 10^8
  const char* minus;
  const char* point;
};

constexpr Numerals kSimplifiedCapitals = {{"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"},
                                          {"", "拾", "佰", "仟"},
                                          "万",
                                          "亿",
                                          "负",
                                          "点"};
constexpr Numerals kTraditionalCapitals = {{"零", "壹", "貳", "參", "肆", "伍", "陸", "柒", "捌", "玖"},
                                           {"", "拾", "佰", "仟"},
                                           "萬",
                                           "億",
                                           "負",
                                           "點"};

const Numerals& CapitalsOf(bool simplified) { return simplified ? kSimplifiedCapitals : kTraditionalCapitals; }

// A whole number given as decimal digits, read in groups of four: 万 for the second group,
// 亿 for the third, 万亿 for the fourth, 亿亿 for the fifth and so on. Zeros between digits
// are read as one 零, zeros at the end of the number or of a group not at all. A 1 in the tens
// place keeps its 壹 (壹拾伍), as on a cheque.
std::string WholeWords(std::string_view digits, const Numerals& n) {
  size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return n.digits[0];
  digits.remove_prefix(first);
  std::string out;
  bool pendingZero = false, groupHasDigit = false;
  for (size_t i = 0; i < digits.size(); ++i) {
    const size_t position = digits.size() - 1 - i, small = position % 4, group = position / 4;
    const int d = digits[i] - '0';
    if (d == 0) {
      pendingZero = true;
    } else {
      if (pendingZero) out += n.digits[0];
      pendingZero = false;
      out += n.digits[d];
      out += n.small[small];
      groupHasDigit = true;
    }
    if (small == 0 && groupHasDigit) {
      if (group % 2 == 1) out += n.wan;
      for (size_t k = 0; k < group / 2; ++k) out += n.yi;
      groupHasDigit = false;
    }
  }
  return out;
}

// ---- dates

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlankByte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string FullWidthText(std::string_view t) {
  std::string out;
  out.reserve(t.size() * 2);
  for (size_t i = 0; i < t.size();) {
    const size_t w = CharWidth(t, i);
    const unsigned char c = uint8_t(t[i]);
    if (w == 2 || c < 0x20 || c > 0x7E) {
      out.append(t.substr(i, w));
    } else {
      const unsigned char* pair = c == ' ' ? kFullBlank : c == '$' ? kFullDollar : c == '~' ? kFullTilde : nullptr;
      if (pair) out.append(reinterpret_cast<const char*>(pair), 2);
      else out += {char(0xA3), char(0x80 + c)};
    }
    i += w;
  }
  return out;
}

std::string HalfWidthText(std::string_view t) {
  std::string out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size();) {
    const size_t w = CharWidth(t, i);
    if (w == 2) {
      const unsigned char lead = uint8_t(t[i]), trail = uint8_t(t[i + 1]);
      if (Is(t, i, kFullBlank)) out += ' ';
      else if (Is(t, i, kFullDollar)) out += '$';
      else if (Is(t, i, kFullTilde)) out += '~';
      else if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFD && trail != 0xA4) out += char(trail - 0x80);
      else out.append(t.substr(i, 2));
    } else {
      out += t[i];
    }
    i += w;
  }
  return out;
}

bool ChineseNumberText(double value, bool simplified, std::string* out) {
  if (!std::isfinite(value)) return false;
  const Numerals& n = CapitalsOf(simplified);
  std::string whole, fraction;
  DecimalDigits(std::fabs(value), &whole, &fraction);
  out->clear();
  if (value < 0 && !(AllZeros(whole) && fraction.empty())) *out += n.minus;
  *out += WholeWords(whole, n);
  if (!fraction.empty()) {
    *out += n.point;
    for (char c : fraction) *out += n.digits[c - '0'];
  }
  return true;
}

// 元 closes the whole part when there is one; 角 and 分 follow. An amount that ends at 元 or
// 角 ends with 整; a missing 角 between 元 and 分 is read as 零 (壹元零伍分).
bool ChineseAmountText(double value, bool simplified, std::string* out) {
  if (!std::isfinite(value)) return false;
  const Numerals& n = CapitalsOf(simplified);
  std::string whole, fraction;
  DecimalDigits(std::fabs(value), &whole, &fraction);
  RoundDigits(&whole, &fraction, 2);
  const int jiao = fraction[0] - '0', fen = fraction[1] - '0';
  const bool hasWhole = !AllZeros(whole);
  out->clear();
  if (!hasWhole && jiao == 0 && fen == 0) {
    *out = n.digits[0] + std::string("元整");
    return true;
  }
  if (value < 0) *out += n.minus;
  if (hasWhole) *out += WholeWords(whole, n) + "元";
  if (jiao != 0) *out += n.digits[jiao] + std::string("角");
  else if (hasWhole && fen != 0) *out += n.digits[0];
  if (fen != 0) *out += n.digits[fen] + std::string("分");
  else *out += "整";
  return true;
}

std::string FormattedNumberText(double value, int32_t places, bool thousands) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  std::string whole, fraction;
  DecimalDigits(std::fabs(value), &whole, &fraction);
  if (places >= 0) RoundDigits(&whole, &fraction, size_t(std::min(places, 40)));
  std::string out;
  if (value < 0 && !(AllZeros(whole) && AllZeros(fraction))) out += "-";
  if (thousands)
    for (size_t at = whole.size(); at > 3; at -= 3) whole.insert(at - 3, ",");
  out += whole;
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

// The text is read as a date-time literal of the language, after its blanks are settled: at
// the ends they go, one run of them (or a "T") between two digits separates the date from the
// time, and elsewhere (after 日, say) they are dropped.
bool ParseTimeText(std::string_view gbk, double* value) {
  const std::string t = HalfWidthText(gbk);
  std::string s;
  bool separated = false;  // the date and the time are apart already
  for (size_t i = 0; i < t.size();) {
    const size_t w = CharWidth(t, i);
    const bool blank = w == 1 && IsBlankByte(t[i]);
    const bool separatorT = w == 1 && (t[i] == 'T' || t[i] == 't') && !s.empty() && IsAsciiDigit(s.back()) &&
                            i + 1 < t.size() && IsAsciiDigit(t[i + 1]);
    if (!blank && !separatorT) {
      s.append(t, i, w);
      i += w;
      continue;
    }
    size_t end = i + 1;
    while (end < t.size() && IsBlankByte(t[end])) ++end;
    if (!s.empty() && IsAsciiDigit(s.back()) && end < t.size() && IsAsciiDigit(t[end])) {
      if (separated) return false;
      separated = true;
      s += '-';
    }
    i = end;
  }
  return !s.empty() && ParseDateLiteral(s, value) == 0;
}

void ToFullWidth(Machine&, const NativeArgs& a, Slot* result) { SetText(result, FullWidthText(a.Text(0))); }

void ToHalfWidth(Machine&, const NativeArgs& a, Slot* result) { SetText(result, HalfWidthText(a.Text(0))); }

void NumberToChinese(Machine& m, const NativeArgs& a, Slot* result) {
  std::string out;
  if (!ChineseNumberText(a.Number(0), a.Int(1) != 0, &out)) {
    m.Raise("“数值到大写”不能转换无效的数值。");
    return;
  }
  SetText(result, out);
}

void NumberToAmount(Machine& m, const NativeArgs& a, Slot* result) {
  std::string out;
  if (!ChineseAmountText(a.Number(0), a.Int(1) != 0, &out)) {
    m.Raise("“数值到金额”不能转换无效的数值。");
    return;
  }
  SetText(result, out);
}

// A number of places below 0 is the same as leaving it out.
void NumberToFormattedText(Machine&, const NativeArgs& a, Slot* result) {
  const int32_t places = a.Omitted(1) ? -1 : std::max(a.Int(1), -1);
  SetText(result, FormattedNumberText(a.Number(0), places, !a.Omitted(2) && a.Int(2) != 0));
}

// A date-time stays as it is, a text is read; anything else, and a text that is no valid
// date-time, gives the empty date-time (1899-12-30, the value 0).
void ToTime(Machine&, const NativeArgs& a, Slot* result) {
  result->d = 0;
  if (a.Omitted(0)) return;
  if (a.KindOf(0) == Kind::kDateTime) {
    result->d = a[0].d;
    return;
  }
  double v = 0;
  if (a.KindOf(0) == Kind::kText && ParseTimeText(a.Text(0), &v)) result->d = v;
}

}  // namespace lumo::rt
