/*
 * Implements the language's core native commands: texts, numbers, bits, conversions, byte sets,
 * time, disk, console and environment. Each takes the machine, the arguments and a result slot,
 * and a table joins them with commands from other files by command index. CoreCommands adds the
 * variable commands to that table once, and CoreCommand looks an index up in the result. Texts are
 * GBK bytes, so the helpers step character by character and searching, case change and trimming
 * never split a two-byte character. Failures go through m.Raise followed by a return, which leaves
 * the result slot unset.
 */
#include "runtime/rt_commands.h"
#include "runtime/rt_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "language/date_time_value.h"
#include "platform/files.h"
#include "runtime/rt_variable_commands.h"
#include "runtime/rt_file_commands.h"
#include "runtime/rt_more_commands.h"
#include "runtime/rt_number_text.h"

namespace lumo::rt {

namespace {

// GBK: a byte of 0x81..0xFE starts a two-byte character.
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// The width of the character starting at byte i: 2 for a two-byte character, else 1.
size_t CharWidth(std::string_view t, size_t i) { return IsLeadByte(uint8_t(t[i])) && i + 1 < t.size() ? 2 : 1; }

// The first character start at or after byte `at` (t.size() when there is none).
size_t CharStartFrom(std::string_view t, size_t at) {
  // A trail byte cannot be told from a lead byte without context, so the walk starts at byte 0.
  // For "a" followed by a two-byte character, at = 2 goes i = 0, 1, 3 and returns 3: a position
  // inside a character moves on to the next one.
  size_t i = 0;
  while (i < at && i < t.size()) i += CharWidth(t, i);
  return std::min(i, t.size());
}

// ASCII letters in the other case; the bytes of two-byte characters stay as they are (their
// second byte may look like a letter).
std::string WithCase(std::string_view text, bool upper) {
  std::string t(text);
  // Stepping by CharWidth skips the second byte of each two-byte character, so a trail byte that
  // happens to equal an ASCII letter is never changed.
  for (size_t i = 0; i < t.size(); i += CharWidth(t, i)) {
    char& c = t[i];
    if (upper && c >= 'a' && c <= 'z') c = char(c - 32);
    if (!upper && c >= 'A' && c <= 'Z') c = char(c + 32);
  }
  return t;
}

// Only ASCII capitals are changed; every other byte, including GBK bytes, is returned as it is.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// Whether `what` stands at the character start i of t; ASCII letters compared without case
// when asked, two-byte characters always byte for byte.
bool MatchesAt(std::string_view t, size_t i, std::string_view what, bool ignoreCase) {
  // Needs i <= t.size() so the subtraction cannot wrap. Callers pass a character start below
  // t.size().
  if (what.size() > t.size() - i) return false;
  if (!ignoreCase) return t.compare(i, what.size(), what) == 0;
  for (size_t j = 0; j < what.size();) {
    size_t w = CharWidth(what, j);
    // The width comes from `what`. A two-byte character is compared as exactly two bytes, and the
    // size check above keeps t.substr(i + j, 2) inside t.
    if (w == 2 ? what.compare(j, 2, t.substr(i + j, 2)) != 0 : Lower(what[j]) != Lower(t[i + j])) return false;
    j += w;
  }
  return true;
}

// The first character start at or after `from` (itself a character start) where `what` stands;
// npos when there is none. A match never begins inside a two-byte character.
size_t FindFrom(std::string_view t, std::string_view what, size_t from, bool ignoreCase) {
  // Advancing by t's character widths means each candidate i is a character start of t.
  for (size_t i = from; i < t.size(); i += CharWidth(t, i))
    if (MatchesAt(t, i, what, ignoreCase)) return i;
  return std::string_view::npos;
}

// Gives an empty text when the value cannot be split into fields. The time of day is appended only
// when some part of it is not zero.
std::string DateText(double v) {
  DateTimeFields f;
  if (!SplitDateTime(v, &f)) return "";
  char buf[64];
  // n is the length of the date part. The time part is written right after it, inside the 64
  // bytes.
  int n = std::snprintf(buf, sizeof buf, "%d年%d月%d日", f.year, f.month, f.day);
  if (f.hour || f.minute || f.second)
    std::snprintf(buf + n, sizeof buf - size_t(n), "%d时%d分%d秒", f.hour, f.minute, f.second);
  return buf;
}

void SetText(Slot* result, std::string_view text) {
  // The result's byte set gets the text's bytes and length; the helper also serves for byte set
  // results.
  result->b = NewBytes(text.data(), int32_t(text.size()));
}

// ---- commands

void DebugOutput(Machine& m, const NativeArgs& a, Slot*) {
  // Arguments are joined with " | ", and an omitted one leaves an empty place: 1, omitted, 3 gives
  // "1 |  | 3".
  std::string line;
  for (int32_t i = 0; i < a.Count(); ++i) {
    if (i > 0) line += " | ";
    if (!a.Omitted(i)) line += ValueText(a.KindOf(i), a[i]);
  }
  m.host.Output(line + "\n");
}

void MessageBox(Machine& m, const NativeArgs& a, Slot* result) {
  // Argument 0 is the message in its text form, argument 1 an integer passed on to the host,
  // argument 2 the title. The host's answer is the result.
  std::string text = a.Omitted(0) ? std::string() : ValueText(a.KindOf(0), a[0]);
  result->i = m.host.MessageBox(text, a.Text(2), a.Int(1));
}

// A byte set becomes the text of its bytes; other values their text form.
void ToText(Machine&, const NativeArgs& a, Slot* result) {
  // With no argument the result slot is left as it is.
  if (a.Omitted(0)) return;
  // A byte set is shared through Assign and not converted, so its bytes pass unchanged.
  if (a.KindOf(0) == Kind::kBin) Assign(&result->b, a[0].b);
  else SetText(result, ValueText(a.KindOf(0), a[0]));
}

// The length in bytes, so a two-byte character counts as 2.
void TextLength(Machine&, const NativeArgs& a, Slot* result) { result->i = int32_t(a.Text(0).size()); }

// Counts in bytes, as the language's text commands do; a count below 0 is 0.
void TextLeft(Machine&, const NativeArgs& a, Slot* result) {
  std::string_view t = a.Text(0);
  // The count is clamped into 0..length: "abc" with 5 gives "abc", with -1 gives an empty text.
  size_t n = size_t(std::clamp<int64_t>(a.Int(1), 0, int64_t(t.size())));
  SetText(result, t.substr(0, n));
}

void TextRight(Machine&, const NativeArgs& a, Slot* result) {
  std::string_view t = a.Text(0);
  size_t n = size_t(std::clamp<int64_t>(a.Int(1), 0, int64_t(t.size())));
  // Because n never exceeds the size, t.size() - n cannot wrap.
  SetText(result, t.substr(t.size() - n));
}

// The start position counts from 1.
void TextMiddle(Machine&, const NativeArgs& a, Slot* result) {
  std::string_view t = a.Text(0);
  // The 1-based start becomes a byte offset, and a start below 1 acts as 1. "abcdef" from 3 with 2
  // gives start 2, n 2 and "cd".
  int64_t start = int64_t(a.Int(1)) - 1;
  if (start < 0) start = 0;
  // A start past the last byte returns with the result left empty.
  if (start >= int64_t(t.size())) return;
  size_t n = size_t(std::clamp<int64_t>(a.Int(2), 0, int64_t(t.size()) - start));
  SetText(result, t.substr(size_t(start), n));
}

// Position from 1 of the first occurrence at or after the start position, or -1.
void FindText(Machine&, const NativeArgs& a, Slot* result) {
  std::string_view t = a.Text(0), what = a.Text(1);
  // An omitted start searches from the first byte; a start of 1 or less does the same.
  int64_t start = a.Omitted(2) ? 0 : int64_t(a.Int(2)) - 1;
  result->i = -1;
  if (start < 0) start = 0;
  // An empty text to look for always gives -1. A start one past the end passes this check but
  // finds nothing, because FindFrom's loop does not run.
  if (what.empty() || start > int64_t(t.size())) return;
  // A start inside a two-byte character moves on to the next character. A nonzero argument 3
  // compares ASCII letters without case.
  size_t at = FindFrom(t, what, CharStartFrom(t, size_t(start)), a.Int(3) != 0);
  if (at != std::string_view::npos) result->i = int32_t(at + 1);
}

void ToNumber(Machine&, const NativeArgs& a, Slot* result) {
  if (a.Omitted(0)) {
    result->d = 0;
  } else if (a.KindOf(0) == Kind::kText) {
    std::string t(a.Text(0));
    // strtod needs a zero-terminated copy. It reads the leading number and ignores what follows
    // ("12ab" gives 12), and gives 0 when there is none.
    result->d = std::strtod(t.c_str(), nullptr);
  } else {
    result->d = a.Number(0);
  }
}

void ToInteger(Machine& m, const NativeArgs& a, Slot* result) {
  double v;
  if (!a.Omitted(0) && a.KindOf(0) == Kind::kText) {
    std::string t(a.Text(0));
    v = std::strtod(t.c_str(), nullptr);
  } else {
    v = a.Number(0);
  }
  // Truncated toward zero before the range check, so 2147483647.9 passes and becomes 2147483647.
  v = std::trunc(v);
  // Written as a negated range test so that NaN, which fails both comparisons, also raises.
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) {
    m.Raise("数值超出整数型的范围。");
    return;
  }
  result->i = int32_t(v);
}

void Truncate(Machine& m, const NativeArgs& a, Slot* result) {
  // Rounds down, unlike 绝对取整: -1.5 gives -2 here and -1 there.
  double v = std::floor(a.Number(0));
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) {
    m.Raise("数值超出整数型的范围。");
    return;
  }
  result->i = int32_t(v);
}

void Absolute(Machine&, const NativeArgs& a, Slot* result) { result->d = std::fabs(a.Number(0)); }

void SquareRoot(Machine& m, const NativeArgs& a, Slot* result) {
  double v = a.Number(0);
  if (v < 0) {
    m.Raise("不能求负数的平方根。");
    return;
  }
  result->d = std::sqrt(v);
}

void Power(Machine&, const NativeArgs& a, Slot* result) { result->d = std::pow(a.Number(0), a.Number(1)); }

std::mt19937& Random() {
  // The engine is created on first use with a fixed seed, so a program that never calls 置随机数种子
  // gets the same sequence on every run.
  static std::mt19937 engine(12345);
  return engine;
}

void SeedRandom(Machine&, const NativeArgs& a, Slot*) {
  // An omitted seed takes one from std::random_device; a given integer is used as its unsigned
  // bits.
  Random().seed(a.Omitted(0) ? std::random_device{}() : uint32_t(a.Int(0)));
}

// A whole number between the minimum and the maximum, both included.
void RandomNumber(Machine& m, const NativeArgs& a, Slot* result) {
  // An omitted maximum is the largest 整数型 value.
  int32_t low = a.Int(0), high = a.Omitted(1) ? 0x7FFFFFFF : a.Int(1);
  if (low > high) {
    m.Raise("取随机数的最小值大于最大值。");
    return;
  }
  // uniform_int_distribution includes both ends, so low == high always gives low.
  result->i = std::uniform_int_distribution<int32_t>(low, high)(Random());
}

// 1 for a zero argument, 0 for any other value.
void Negation(Machine&, const NativeArgs& a, Slot* result) { result->i = a.Int(0) == 0; }

void BlankText(Machine& m, const NativeArgs& a, Slot* result) {
  int32_t n = a.Int(0);
  // The limit of 1 << 28 is 268435456 bytes.
  if (n < 0 || n > (1 << 28)) {
    m.Raise("取空白文本的重复次数无效。");
    return;
  }
  std::string t(size_t(n), ' ');
  SetText(result, t);
}

void RepeatText(Machine& m, const NativeArgs& a, Slot* result) {
  int32_t n = a.Int(0);
  std::string_view piece = a.Text(1);
  // The product is taken in 64 bits so it cannot overflow before the check: 2^20 copies of a
  // 512-byte piece is 2^29 bytes and raises.
  if (n < 0 || int64_t(n) * int64_t(piece.size()) > (1 << 28)) {
    m.Raise("取重复文本的结果过长。");
    return;
  }
  std::string t;
  // The check above keeps this reservation at most 1 << 28 bytes.
  t.reserve(size_t(n) * piece.size());
  for (int32_t i = 0; i < n; ++i) t += piece;
  SetText(result, t);
}

// Upper and lower case of ASCII letters; the bytes of two-byte characters stay as they are.
template <bool kUpper>
void ChangeCase(Machine&, const NativeArgs& a, Slot* result) {
  // kUpper picks the direction at compile time, so 到大写 and 到小写 share one body.
  SetText(result, WithCase(a.Text(0), kUpper));
}


// ---- console

void StdOut(Machine& m, const NativeArgs& a, Slot*) {
  // Argument 0 chooses the stream, and the values to print start at argument 1; omitted ones add
  // nothing.
  std::string text;
  for (int32_t i = 1; i < a.Count(); ++i)
    if (!a.Omitted(i)) text += ValueText(a.KindOf(i), a[i]);
  // Only 2 picks the error stream; every other value writes to standard output.
  if (a.Int(0) == 2) m.host.ErrorOutput(text);
  else m.host.Output(text);
}

void StdIn(Machine& m, const NativeArgs&, Slot* result) {
  std::string line;
  // When the host has no line to give, the result is left empty.
  if (m.host.ReadLine(&line)) SetText(result, line);
}

// ---- numbers

void Sign(Machine&, const NativeArgs& a, Slot* result) {
  double v = a.Number(0);
  // NaN fails both comparisons and gives 0.
  result->i = v > 0 ? 1 : v < 0 ? -1 : 0;
}

void TruncateTowardZero(Machine& m, const NativeArgs& a, Slot* result) {
  double v = std::trunc(a.Number(0));
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) {
    m.Raise("数值超出整数型的范围。");
    return;
  }
  result->i = int32_t(v);
}

// Rounds half away from zero at `digits` places right of the point (left when negative).
void Round(Machine&, const NativeArgs& a, Slot* result) {
  double v = a.Number(0);
  // Digits are clamped so that pow stays within double range. For 1234 with -2 the scale is 0.01,
  // so 12.34 rounds to 12 and the result is 1200.
  int32_t digits = std::clamp(a.Int(1), -300, 300);
  double scale = std::pow(10.0, digits);
  double r = std::round(v * scale) / scale;
  // When the scaled value overflows, for example 1e300 at 300 digits, the result is not finite and
  // the value comes back unchanged.
  result->d = std::isfinite(r) ? r : v;
}

template <double (*F)(double)>
void Math1(Machine& m, const NativeArgs& a, Slot* result) {
  // Only NaN raises, as for a logarithm of -1. Infinities pass, so the logarithm of 0 gives
  // negative infinity.
  double r = F(a.Number(0));
  if (std::isnan(r)) {
    m.Raise("计算结果不是有效的数值。");
    return;
  }
  result->d = r;
}
// These plain wrappers give each function one address to use as the template argument, which the
// overloaded std functions do not.
double Sin(double v) { return std::sin(v); }
double Cos(double v) { return std::cos(v); }
double Tan(double v) { return std::tan(v); }
double Atan(double v) { return std::atan(v); }
double Log(double v) { return std::log(v); }
double Exp(double v) { return std::exp(v); }

// 0 for both infinities and NaN, 1 for every finite value.
void IsValidNumber(Machine&, const NativeArgs& a, Slot* result) { result->i = std::isfinite(a.Number(0)); }

void BitNot(Machine&, const NativeArgs& a, Slot* result) { result->i = ~a.Int(0); }

template <int kOp>  // 0 and, 1 or, 2 xor
void BitFold(Machine&, const NativeArgs& a, Slot* result) {
  // The first argument starts the fold, so a single argument comes back unchanged.
  int32_t v = a.Int(0);
  for (int32_t i = 1; i < a.Count(); ++i) {
    int32_t x = a.Int(i);
    v = kOp == 0 ? (v & x) : kOp == 1 ? (v | x) : (v ^ x);
  }
  result->i = v;
}

// Shifts by 0 to 31 bits; other counts give 0.
void ShiftLeft(Machine&, const NativeArgs& a, Slot* result) {
  int32_t n = a.Int(1);
  // The shift works on the unsigned bits, so shifting a 1 into the sign bit is defined and gives a
  // negative result, e.g. 1 shifted by 31.
  result->i = n >= 0 && n < 32 ? int32_t(uint32_t(a.Int(0)) << n) : 0;
}
void ShiftRight(Machine&, const NativeArgs& a, Slot* result) {
  int32_t n = a.Int(1);
  // The right shift is logical and fills with zeros: -8 shifted by 1 gives 2147483644, not -4.
  result->i = n >= 0 && n < 32 ? int32_t(uint32_t(a.Int(0)) >> n) : 0;
}

// ---- conversions

// The number a text begins with (blanks skipped); 0 when it begins with none.
double TextNumber(std::string_view t) {
  // strtod needs a zero-terminated string, hence the copy. It skips leading blanks itself.
  std::string s(t);
  return std::strtod(s.c_str(), nullptr);
}

double AnyNumber(const NativeArgs& a, int32_t i) {
  // A text is parsed by TextNumber; an omitted argument or any other kind goes through a.Number.
  if (!a.Omitted(i) && a.KindOf(i) == Kind::kText) return TextNumber(a.Text(i));
  return a.Number(i);
}

template <Kind K>
void ToIntegral(Machine& m, const NativeArgs& a, Slot* result) {
  // Truncated toward zero first, so 255.9 passes as 255 and -0.5 becomes 0, which is in range for
  // 字节型.
  double v = std::trunc(AnyNumber(a, 0));
  const double low = K == Kind::kByte ? 0 : K == Kind::kShort ? -32768.0 : -9223372036854775808.0;
  // 2^63 itself is past the end of 长整数型 (the nearest double to its largest value).
  const double high = K == Kind::kByte ? 255 : K == Kind::kShort ? 32767.0 : 9223372036854775808.0;
  // For 长整数型 the upper test is strict because 2^63 is the double just past the largest value and
  // cannot be converted.
  if (!(v >= low && (K == Kind::kLong ? v < high : v <= high))) {
    m.Raise(K == Kind::kByte ? "数值超出字节型的范围。" : K == Kind::kShort ? "数值超出短整数型的范围。"
                                                       : "数值超出长整数型的范围。");
    return;
  }
  // Only 长整数型 uses the 64-bit field; 字节型 and 短整数型 results are stored in the integer field.
  if (K == Kind::kLong) result->l = int64_t(v);
  else result->i = int32_t(v);
}

// Passing through float keeps only single precision, so 0.1 comes back as 0.100000001490116...
void ToFloat(Machine&, const NativeArgs& a, Slot* result) { result->d = double(float(AnyNumber(a, 0))); }

void HexText(Machine&, const NativeArgs& a, Slot* result) {
  char buf[16];
  // The cast prints negatives as their 32-bit pattern: -1 gives "FFFFFFFF". Sixteen bytes hold any
  // 32-bit value in hex or octal.
  std::snprintf(buf, sizeof buf, "%X", uint32_t(a.Int(0)));
  SetText(result, buf);
}

void OctText(Machine&, const NativeArgs& a, Slot* result) {
  char buf[16];
  // -1 gives "37777777777", eleven digits.
  std::snprintf(buf, sizeof buf, "%o", uint32_t(a.Int(0)));
  SetText(result, buf);
}

// ---- texts

void Character(Machine&, const NativeArgs& a, Slot* result) {
  // Only the low 8 bits are kept: 321 gives the byte 65, "A".
  char c = char(a.Int(0) & 0xFF);
  SetText(result, std::string_view(&c, 1));
}

// The byte at a position from 1; 0 outside the text.
void CharCode(Machine&, const NativeArgs& a, Slot* result) {
  std::string_view t = a.Text(0);
  int32_t at = a.Omitted(1) ? 1 : a.Int(1);
  // The byte is read as unsigned, 0..255. An omitted position reads the first byte.
  result->i = at >= 1 && size_t(at) <= t.size() ? static_cast<unsigned char>(t[size_t(at - 1)]) : 0;
}

void FindTextBackward(Machine&, const NativeArgs& a, Slot* result) {
  std::string_view t = a.Text(0), what = a.Text(1);
  result->i = -1;
  // An empty text to look for, or one longer than the text, gives -1.
  if (what.empty() || what.size() > t.size()) return;
  // An omitted start allows matches anywhere. A 1-based start becomes a byte offset clamped into
  // 0..length.
  size_t from = a.Omitted(2) ? t.size() : size_t(std::clamp<int64_t>(int64_t(a.Int(2)) - 1, 0, int64_t(t.size())));
  // The last match starting at or before `from`.
  const bool ignoreCase = a.Int(3) != 0;
  // Character starts are only known from the text's beginning, so the scan runs forward and keeps
  // the last match. "abab" for "ab" with no start matches at 0 and 2 and gives 3.
  for (size_t i = 0; i <= from && i < t.size(); i += CharWidth(t, i))
    if (MatchesAt(t, i, what, ignoreCase)) result->i = int32_t(i + 1);
}

bool IsBlank(std::string_view t, size_t i, size_t* width) {
  // Needs i < t.size(). *width tells the caller how many bytes the blank took.
  if (t[i] == ' ' || t[i] == '\t' || t[i] == '\r' || t[i] == '\n') {
    *width = 1;
    return true;
  }
  if (i + 1 < t.size() && uint8_t(t[i]) == 0xA1 && uint8_t(t[i + 1]) == 0xA1) {  // the full-width blank
    *width = 2;
    return true;
  }
  return false;
}

template <bool kFront, bool kBack, bool kAll>
void TrimBlanks(Machine&, const NativeArgs& a, Slot* result) {
  // Each command is one combination of the template flags. kAll trims both ends and then also
  // drops every blank inside.
  std::string_view t = a.Text(0);
  std::string out;
  size_t begin = 0, end = t.size(), w = 0;
  if (kFront || kAll)
    while (begin < end && IsBlank(t, begin, &w)) begin += w;
  if (kBack || kAll) {
    // Walk forward to find where the trailing blanks start (two-byte characters intact).
    size_t lastNonBlank = begin;
    for (size_t i = begin; i < end;) {
      size_t cw = IsLeadByte(uint8_t(t[i])) && i + 1 < end ? 2 : 1;
      // lastNonBlank is the end of the last character that is not a blank. In a text of only
      // blanks it stays at begin, and the result is empty.
      if (!IsBlank(t, i, &w)) lastNonBlank = i + cw;
      i += cw;
    }
    end = lastNonBlank;
  }
  if (kAll) {
    for (size_t i = begin; i < end;) {
      // Blanks inside the text are dropped, and every other character is copied whole.
      if (IsBlank(t, i, &w)) {
        i += w;
        continue;
      }
      size_t cw = IsLeadByte(uint8_t(t[i])) && i + 1 < end ? 2 : 1;
      out.append(t.substr(i, cw));
      i += cw;
    }
  } else {
    out = std::string(t.substr(begin, end - begin));
  }
  SetText(result, out);
}

void ReplaceText(Machine&, const NativeArgs& a, Slot* result) {
  std::string t(a.Text(0));
  // The 1-based start and the length are clamped into the text, and a start past the end appends.
  // "abcdef", 2, 3, "X" replaces "bcd" and gives "aXef".
  int64_t start = std::clamp<int64_t>(int64_t(a.Int(1)) - 1, 0, int64_t(t.size()));
  int64_t length = std::clamp<int64_t>(a.Int(2), 0, int64_t(t.size()) - start);
  t.replace(size_t(start), size_t(length), a.Text(3));
  SetText(result, t);
}

void ReplaceSubText(Machine&, const NativeArgs& a, Slot* result) {
  std::string_view t = a.Text(0), what = a.Text(1), with = a.Text(2);
  // An omitted start position is 1. The byte offset is clamped into the text.
  size_t start = size_t(std::clamp<int64_t>(int64_t(a.Omitted(3) ? 1 : a.Int(3)) - 1, 0, int64_t(t.size())));
  // An omitted count, or any negative one, replaces every match; 0 replaces none.
  int64_t times = a.Omitted(4) ? -1 : a.Int(4);
  // Case is kept by default; only an explicit 0 in argument 5 compares ASCII letters without case.
  const bool caseSensitive = a.Omitted(5) || a.Int(5) != 0;
  // An empty text to look for returns the text unchanged.
  if (what.empty()) {
    SetText(result, t);
    return;
  }
  // Character by character from the text's start, so that a match never begins inside a
  // two-byte character (a start position inside one begins at the next character).
  std::string out;
  size_t i = 0;
  while (i < t.size()) {
    if (i >= start && times != 0 && MatchesAt(t, i, what, !caseSensitive)) {
      out.append(with);
      // The scan skips past the whole match, so matches never overlap: "aaa" with "aa" replaced by
      // "X" gives "Xa".
      i += what.size();
      if (times > 0) --times;
      continue;
    }
    size_t cw = CharWidth(t, i);
    out.append(t.substr(i, cw));
    i += cw;
  }
  SetText(result, out);
}

// The pieces of a text between the separators (default ","), at most the given number of them.
void SplitText(Machine& m, const NativeArgs& a, Slot* result) {
  std::string_view t = a.Text(0);
  // An omitted separator is ","; a given empty one yields the whole text as a single piece.
  std::string_view separator = a.Omitted(1) ? std::string_view(",") : a.Text(1);
  // An omitted limit allows any number of pieces; a limit of 0 or less gives none.
  const int64_t most = a.Omitted(2) ? INT64_MAX : a.Int(2);
  Array* out = NewArray(m.program.types, a.resultSpec);
  // The items are cleared so that the array holds only the pieces appended below.
  out->items.clear();
  size_t from = 0;
  // An empty text gives no pieces. Empty pieces are kept: "a,,b" gives "a", "", "b", and "a,"
  // gives "a" and "".
  while (!t.empty() && int64_t(out->items.size()) < most) {
    size_t at = separator.empty() ? std::string_view::npos : FindFrom(t, separator, from, false);
    std::string_view piece = t.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
    Slot item;
    item.b = NewBytes(piece.data(), int32_t(piece.size()));
    out->items.push_back(item);
    if (at == std::string_view::npos) break;
    // `at` is a character start, so `from` stays one for the next FindFrom.
    from = at + separator.size();
  }
  // The array gets one dimension sized to the pieces.
  out->dims = {int32_t(out->items.size())};
  result->a = out;
}

// The number of members of an array (0 for any other value).
// The members of an array (0 for an empty one), -1 for a value that is not an array.
void ArrayCount(Machine&, const NativeArgs& a, Slot* result) {
  // A null array pointer counts as empty and gives 0.
  if (a.Omitted(0) || a.KindOf(0) != Kind::kArray) result->i = -1;
  else result->i = a[0].a ? int32_t(a[0].a->items.size()) : 0;
}

void CompareText(Machine&, const NativeArgs& a, Slot* result) {
  std::string x(a.Text(0)), y(a.Text(1));
  // An omitted argument 2 or a nonzero one compares case-sensitively; 0 lowers ASCII letters in
  // both texts first.
  if (!a.Omitted(2) && a.Int(2) == 0) {
    x = WithCase(x, false);
    y = WithCase(y, false);
  }
  int c = x.compare(y);
  // The comparison is reduced to -1, 0 or 1.
  result->i = c < 0 ? -1 : c > 0 ? 1 : 0;
}

// ---- byte sets

void BinLength(Machine&, const NativeArgs& a, Slot* result) {
  // An omitted argument gives 0.
  result->i = a.Omitted(0) ? 0 : SizeOf((a)[0].b);
}

template <typename T>
void AppendRaw(std::string* out, T x) {
  // The value's bytes are copied in the machine's own byte order.
  out->append(reinterpret_cast<const char*>(&x), sizeof x);
}

// A value's bytes: texts and byte sets as they are, numbers in their stored width, an array its
// members' bytes one after another, a record its members' bytes in order.
void AppendValueBytes(std::string* out, Kind kind, const Slot& v) {
  // Nested arrays and records are written recursively with their element or member kinds. 整数型, 逻辑型
  // and 子程序指针 take the 4 bytes of the integer field, and an empty value adds nothing.
  switch (kind) {
    case Kind::kVoid: return;
    case Kind::kText: case Kind::kBin: out->append(View(v.b)); return;
    case Kind::kByte: AppendRaw(out, uint8_t(v.i)); return;
    case Kind::kShort: AppendRaw(out, int16_t(v.i)); return;
    case Kind::kLong: AppendRaw(out, v.l); return;
    case Kind::kFloat: AppendRaw(out, float(v.d)); return;
    case Kind::kDouble: case Kind::kDateTime: AppendRaw(out, v.d); return;
    case Kind::kArray:
      // A null array or record adds no bytes.
      if (v.a)
        for (const Slot& item : v.a->items) AppendValueBytes(out, v.a->spec->element, item);
      return;
    case Kind::kRecord:
      if (v.r)
        for (size_t i = 0; i < v.r->layout->kinds.size(); ++i)
          AppendValueBytes(out, v.r->layout->kinds[i], v.r->fields[i]);
      return;
    case Kind::kInt: case Kind::kBool: case Kind::kSubPtr: AppendRaw(out, v.i); return;
    default: return;
  }
}

void ToBin(Machine&, const NativeArgs& a, Slot* result) {
  // An omitted argument leaves the result empty.
  if (a.Omitted(0)) return;
  if (a.KindOf(0) == Kind::kText || a.KindOf(0) == Kind::kBin) {
    // Texts and byte sets are shared through Assign instead of being copied byte by byte.
    Assign(&result->b, a[0].b);
    return;
  }
  std::string bytes;
  AppendValueBytes(&bytes, a.KindOf(0), a[0]);
  SetText(result, bytes);
}

void BinLeft(Machine&, const NativeArgs& a, Slot* result) {
  // Same clamping as 取文本左边, with an omitted byte set read as empty.
  std::string_view t = View(a.Omitted(0) ? nullptr : a[0].b);
  SetText(result, t.substr(0, size_t(std::clamp<int64_t>(a.Int(1), 0, int64_t(t.size())))));
}
void BinRight(Machine&, const NativeArgs& a, Slot* result) {
  std::string_view t = View(a.Omitted(0) ? nullptr : a[0].b);
  size_t n = size_t(std::clamp<int64_t>(a.Int(1), 0, int64_t(t.size())));
  SetText(result, t.substr(t.size() - n));
}
void BinMiddle(Machine&, const NativeArgs& a, Slot* result) {
  std::string_view t = View(a.Omitted(0) ? nullptr : a[0].b);
  // Unlike 取文本中间, a start past the end is clamped to the size and gives an empty byte set without
  // returning early.
  int64_t start = std::clamp<int64_t>(int64_t(a.Int(1)) - 1, 0, int64_t(t.size()));
  int64_t n = std::clamp<int64_t>(a.Int(2), 0, int64_t(t.size()) - start);
  SetText(result, t.substr(size_t(start), size_t(n)));
}
void BlankBin(Machine& m, const NativeArgs& a, Slot* result) {
  int32_t n = a.Int(0);
  // The same limit of 1 << 28 bytes as 取空白文本.
  if (n < 0 || n > (1 << 28)) {
    m.Raise("取空白字节集的字节数目无效。");
    return;
  }
  // Every byte is zero.
  SetText(result, std::string(size_t(n), '\0'));
}

// ---- time

bool Fields(Machine& m, double value, DateTimeFields* f) {
  // Raises when the value cannot be split, so callers only have to return on false.
  if (SplitDateTime(value, f)) return true;
  m.Raise("日期时间值超出有效范围。");
  return false;
}

// A date-time value counts the days from 1899-12-30 in its whole part and the time of day in its
// fraction, also before that day (-1.25 is 1899-12-29 6:00), so values cannot be added or
// subtracted directly. These count seconds on one straight line instead.
int64_t DayNumber(const DateTimeFields& f) {
  // Midnight of the day gives that day's whole number, so the day before day 0 gives -1 and not 0.
  DateTimeFields day = f;
  day.hour = day.minute = day.second = 0;
  return int64_t(JoinDateTime(day));
}

int64_t LinearSeconds(const DateTimeFields& f) {
  // Day 2 at 1:00:05 gives 2 * 86400 + 3600 + 5 = 176405.
  return DayNumber(f) * 86400 + f.hour * 3600 + f.minute * 60 + f.second;
}

bool FromLinearSeconds(Machine& m, int64_t seconds, double* result) {
  // The remainder is moved into 0..86399 to give floor division: -3600 gives days -1 and rest
  // 82800, which is 23:00 on the day before day 0.
  int64_t days = seconds / 86400, rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  DateTimeFields f;
  // Splitting the whole day number both checks its range and gives the date fields; the time is
  // then set from rest.
  if (!Fields(m, double(days), &f)) return false;
  f.hour = int32_t(rest / 3600);
  f.minute = int32_t(rest / 60 % 60);
  f.second = int32_t(rest % 60);
  *result = JoinDateTime(f);
  return true;
}

int32_t DaysInMonth(int32_t year, int32_t month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: every fourth year, except centuries not divisible by 400.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // Needs month in 1..12, since the table is indexed by month - 1.
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool ValidDate(int32_t y, int32_t mo, int32_t d) {
  // Years run from 100 to 9999. The month is tested before DaysInMonth is called, so the table is
  // never indexed outside its 12 entries.
  return y >= 100 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= DaysInMonth(y, mo);
}

template <int kPart>  // 0 year 1 month 2 day 3 weekday 4 hour 5 minute 6 second
void TimePart(Machine& m, const NativeArgs& a, Slot* result) {
  DateTimeFields f;
  // On a value out of range the error is raised and the result left unset.
  if (!Fields(m, a.Number(0), &f)) return;
  switch (kPart) {
    case 0: result->i = f.year; break;
    case 1: result->i = f.month; break;
    case 2: result->i = f.day; break;
    case 3: {
      // Day 0, 1899-12-30, was a Saturday; the week counts from Sunday as 1.
      result->i = int32_t(((DayNumber(f) + 6) % 7 + 7) % 7) + 1;
      break;
    }
    case 4: result->i = f.hour; break;
    case 5: result->i = f.minute; break;
    default: result->i = f.second; break;
  }
}


void MakeTime(Machine& m, const NativeArgs& a, Slot* result) {
  DateTimeFields f;
  f.year = a.Int(0);
  // An omitted month or day is 1.
  f.month = a.Omitted(1) ? 1 : a.Int(1);
  f.day = a.Omitted(2) ? 1 : a.Int(2);
  f.hour = a.Int(3);
  f.minute = a.Int(4);
  f.second = a.Int(5);
  // Seconds run only to 59, and the date goes through ValidDate.
  if (!ValidDate(f.year, f.month, f.day) || f.hour < 0 || f.hour > 23 || f.minute < 0 || f.minute > 59 ||
      f.second < 0 || f.second > 59) {
    m.Raise("指定的日期时间无效。");
    return;
  }
  result->d = JoinDateTime(f);
}

void NowTime(Machine& m, const NativeArgs&, Slot* result) { result->d = m.host.Now(); }

void DatePart(Machine& m, const NativeArgs& a, Slot* result) {
  DateTimeFields f;
  if (!Fields(m, a.Number(0), &f)) return;
  // The time fields are cleared and the date kept.
  f.hour = f.minute = f.second = 0;
  result->d = JoinDateTime(f);
}

// The time of day on 2000-01-01, the day the language puts a bare time on.
void TimePartOnly(Machine& m, const NativeArgs& a, Slot* result) {
  DateTimeFields f;
  if (!Fields(m, a.Number(0), &f)) return;
  // The time fields are kept and the date replaced.
  f.year = 2000;
  f.month = 1;
  f.day = 1;
  result->d = JoinDateTime(f);
}

void TimeToText(Machine& m, const NativeArgs& a, Slot* result) {
  DateTimeFields f;
  if (!Fields(m, a.Number(0), &f)) return;
  // Omitted or 1 gives date and time, 2 the date only, 3 the time only; every other value gives
  // both.
  const int32_t part = a.Omitted(1) ? 1 : a.Int(1);
  // buf starts empty and n at 0, so with part 3 the time is written from the start.
  char buf[64] = "";
  int n = 0;
  if (part != 3) n = std::snprintf(buf, sizeof buf, "%d年%d月%d日", f.year, f.month, f.day);
  if (part != 2) std::snprintf(buf + n, sizeof buf - size_t(n), "%d时%d分%d秒", f.hour, f.minute, f.second);
  SetText(result, buf);
}

void Sleep(Machine& m, const NativeArgs& a, Slot*) { m.host.Sleep(a.Int(0)); }

// Parts of a time, as the constants #年份 ... #秒 number them.
enum TimeUnit { kYears = 1, kQuarters, kMonths, kWeeks, kDays, kHours, kMinutes, kSeconds };


// Adds whole years, quarters or months (the day kept, or the month's last day when it has fewer)
// or a number of weeks, days, hours, minutes or seconds.
void ChangeTime(Machine& m, const NativeArgs& a, Slot* result) {
  const double value = a.Number(0);
  const int64_t amount = a.Int(2);
  DateTimeFields f;
  if (!Fields(m, value, &f)) return;
  const int32_t unit = a.Int(1);
  if (unit == kYears || unit == kQuarters || unit == kMonths) {
    // The month count is in 64 bits, so a large amount of years cannot overflow. In a month of 31
    // days, day 31 plus one month in February of a common year becomes day 28.
    int64_t months = amount * (unit == kYears ? 12 : unit == kQuarters ? 3 : 1);
    int64_t total = int64_t(f.year) * 12 + (f.month - 1) + months;
    // Month 12 plus one month makes total a multiple of 12, so year goes up by one and month
    // becomes 1.
    int64_t year = total / 12, month = total % 12 + 1;
    // Same year range as ValidDate, so DaysInMonth below gets a valid month.
    if (year < 100 || year > 9999) {
      m.Raise("日期时间值超出有效范围。");
      return;
    }
    f.year = int32_t(year);
    f.month = int32_t(month);
    f.day = std::min(f.day, DaysInMonth(f.year, f.month));
    result->d = JoinDateTime(f);
    return;
  }
  int64_t unitSeconds;
  switch (unit) {
    case kWeeks: unitSeconds = 7 * 86400; break;
    case kDays: unitSeconds = 86400; break;
    case kHours: unitSeconds = 3600; break;
    case kMinutes: unitSeconds = 60; break;
    case kSeconds: unitSeconds = 1; break;
    default: m.Raise("“增减时间”的被增加部分无效。"); return;
  }
  // On a result out of range FromLinearSeconds has already raised, and result->d is left unset.
  FromLinearSeconds(m, LinearSeconds(f) + amount * unitSeconds, &result->d);
}

// How many whole units lie between time two and time one (positive when time one is later).
void TimeSpan(Machine& m, const NativeArgs& a, Slot* result) {
  DateTimeFields one, two;
  if (!Fields(m, a.Number(0), &one) || !Fields(m, a.Number(1), &two)) return;
  // The seconds between the two times on the linear scale, positive when time one is later.
  const double seconds = double(LinearSeconds(one) - LinearSeconds(two));
  switch (a.Int(2)) {
    // Years and months compare only those fields: the last day of one year to the first day of the
    // next counts as one year.
    case kYears: result->d = one.year - two.year; break;
    // The month difference is divided in integers, so it is truncated toward zero: 5 months gives
    // 1 quarter, -5 gives -1.
    case kQuarters: result->d = ((one.year * 12 + one.month - 1) - (two.year * 12 + two.month - 1)) / 3; break;
    case kMonths: result->d = (one.year * 12 + one.month) - (two.year * 12 + two.month); break;
    // Truncated toward zero in both directions, so 13 days gives 1 week and -13 days -1.
    case kWeeks: result->d = std::trunc(seconds / (86400.0 * 7)); break;
    case kDays: result->d = std::trunc(seconds / 86400); break;
    case kHours: result->d = std::trunc(seconds / 3600); break;
    case kMinutes: result->d = std::trunc(seconds / 60); break;
    // The seconds are already whole; rounding only removes the conversion to double.
    case kSeconds: result->d = std::round(seconds); break;
    default: m.Raise("“取时间间隔”的取间隔部分无效。"); return;
  }
}

// ---- disk

void FileExistsCommand(Machine&, const NativeArgs& a, Slot* result) {
  // An empty path gives 0 without asking the file system.
  result->i = !a.Text(0).empty() && FileExists(std::string(a.Text(0)));
}

void DeleteFileCommand(Machine&, const NativeArgs& a, Slot* result) {
  result->i = !a.Text(0).empty() && RemoveFile(std::string(a.Text(0)));
}

void CopyFileCommand(Machine&, const NativeArgs& a, Slot* result) {
  // Both paths have to be non-empty before anything is copied.
  result->i = !a.Text(0).empty() && !a.Text(1).empty() &&
              CopyFileReplacing(std::string(a.Text(0)), std::string(a.Text(1)));
}

// The whole file as a byte set; an empty byte set when it cannot be read.
void ReadFileCommand(Machine&, const NativeArgs& a, Slot* result) {
  std::vector<uint8_t> bytes;
  // When the path is empty or the file cannot be read, the result stays empty.
  if (!a.Text(0).empty() && ReadWholeFile(std::string(a.Text(0)), bytes))
    SetText(result, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The byte sets one after another; the file is replaced only when everything was written.
void WriteFileCommand(Machine&, const NativeArgs& a, Slot* result) {
  std::vector<uint8_t> bytes;
  // Argument 0 is the path; omitted byte sets are skipped.
  for (int32_t i = 1; i < a.Count(); ++i) {
    if (a.Omitted(i)) continue;
    std::string_view part = View(a[i].b);
    bytes.insert(bytes.end(), part.begin(), part.end());
  }
  // An empty path gives 0 even when bytes were collected.
  result->i = !a.Text(0).empty() && WriteFileReplacing(std::string(a.Text(0)), bytes);
}

// The program's directory, without the separator at its end.
void RunDirectory(Machine&, const NativeArgs&, Slot* result) {
  std::string dir = ExecutableDirectory();
  // A directory of one character, a bare root, keeps its separator.
  if (dir.size() > 1 && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  SetText(result, dir);
}

// ---- environment

void EnvironmentVariable(Machine&, const NativeArgs& a, Slot* result) {
  std::string name(a.Text(0));
  // An unset variable leaves the result empty.
  if (const char* v = std::getenv(name.c_str())) SetText(result, v);
}

// Each entry pairs a command index and name with its function. CoreCommand searches linearly, so
// the order does not matter, as the time entries out of index order show.
constexpr CoreCommandEntry kEntries[] = {
    {32, "取符号", Sign},
    {33, "取绝对值", Absolute},
    {34, "取整", Truncate},
    {35, "绝对取整", TruncateTowardZero},
    {36, "四舍五入", Round},
    {37, "求次方", Power},
    {38, "求平方根", SquareRoot},
    {39, "求正弦", Math1<Sin>},
    {40, "求余弦", Math1<Cos>},
    {41, "求正切", Math1<Tan>},
    {42, "求反正切", Math1<Atan>},
    {43, "求自然对数", Math1<Log>},
    {44, "求反对数", Math1<Exp>},
    {45, "置随机数种子", SeedRandom},
    {46, "取随机数", RandomNumber},
    {47, "是否运算正确", IsValidNumber},
    {48, "取反", Negation},
    {49, "位取反", BitNot},
    {50, "位与", BitFold<0>},
    {51, "位或", BitFold<1>},
    {52, "位异或", BitFold<2>},
    {53, "左移", ShiftLeft},
    {54, "右移", ShiftRight},
    {60, "取数组成员数", ArrayCount},
    {69, "延时", Sleep},
    {71, "取运行目录", RunDirectory},
    {72, "取执行文件名", ExecutableNameCommand},
    {73, "读环境变量", EnvironmentVariable},
    {74, "写环境变量", WriteEnvironmentCommand},
    {75, "运行", RunCommand},
    {76, "处理事件", DoEventsCommand},
    {77, "载入", LoadWindowCommand},
    {78, "取文本长度", TextLength},
    {79, "取文本左边", TextLeft},
    {80, "取文本右边", TextRight},
    {81, "取文本中间", TextMiddle},
    {82, "字符", Character},
    {83, "取代码", CharCode},
    {84, "寻找文本", FindText},
    {85, "倒找文本", FindTextBackward},
    {86, "到大写", ChangeCase<true>},
    {87, "到小写", ChangeCase<false>},
    {88, "到全角", ToFullWidth},
    {89, "到半角", ToHalfWidth},
    {90, "删首空", TrimBlanks<true, false, false>},
    {91, "删尾空", TrimBlanks<false, true, false>},
    {92, "删首尾空", TrimBlanks<true, true, false>},
    {93, "删全部空", TrimBlanks<false, false, true>},
    {94, "文本替换", ReplaceText},
    {95, "子文本替换", ReplaceSubText},
    {96, "取空白文本", BlankText},
    {97, "取重复文本", RepeatText},
    {98, "文本比较", CompareText},
    {99, "分割文本", SplitText},
    {100, "到数值", ToNumber},
    {101, "数值到大写", NumberToChinese},
    {102, "数值到金额", NumberToAmount},
    {103, "数值到格式文本", NumberToFormattedText},
    {104, "取十六进制文本", HexText},
    {105, "取八进制文本", OctText},
    {106, "到字节", ToIntegral<Kind::kByte>},
    {107, "到短整数", ToIntegral<Kind::kShort>},
    {108, "到整数", ToInteger},
    {109, "到长整数", ToIntegral<Kind::kLong>},
    {110, "到小数", ToFloat},
    {111, "到文本", ToText},
    {112, "取现行时间", NowTime},
    {113, "到时间", ToTime},
    {116, "取年份", TimePart<0>},
    {117, "取月份", TimePart<1>},
    {118, "取日", TimePart<2>},
    {119, "取星期几", TimePart<3>},
    {120, "取小时", TimePart<4>},
    {121, "取分钟", TimePart<5>},
    {122, "取秒", TimePart<6>},
    {114, "增减时间", ChangeTime},
    {115, "取时间间隔", TimeSpan},
    {123, "指定时间", MakeTime},
    {124, "取日期", DatePart},
    {125, "取时间", TimePartOnly},
    {126, "时间到文本", TimeToText},
    {127, "取启动时间", StartTime},
    {128, "取字节集长度", BinLength},
    {129, "到字节集", ToBin},
    {130, "取字节集数据", GetBinData},
    {131, "取字节集左边", BinLeft},
    {132, "取字节集右边", BinRight},
    {133, "取字节集中间", BinMiddle},
    {134, "寻找字节集", FindBin},
    {135, "字节集替换", ReplaceBin},
    {136, "取空白字节集", BlankBin},
    {137, "取磁盘总空间", DiskTotalSpaceCommand},
    {138, "取磁盘剩余空间", DiskFreeSpaceCommand},
    {139, "创建目录", MakeDirectoryCommand},
    {140, "删除目录", RemoveDirectoryCommand},
    {141, "改变目录", ChangeDirectoryCommand},
    {142, "取当前目录", CurrentDirectoryCommand},
    {143, "复制文件", CopyFileCommand},
    {144, "移动文件", MoveFileCommand},
    {145, "删除文件", DeleteFileCommand},
    {146, "文件更名", RenameFileCommand},
    {147, "文件是否存在", FileExistsCommand},
    {148, "寻找文件", FindFileCommand},
    {149, "取文件时间", FileTimeCommand},
    {150, "取文件尺寸", FileSizeCommand},
    {151, "打开文件", OpenFileCommand},
    {152, "关闭文件", CloseFileCommand},
    {153, "关闭所有文件", CloseAllFilesCommand},
    {154, "读入字节集", ReadBinCommand},
    {155, "写出字节集", WriteBinCommand},
    {156, "读入文本", ReadTextCommand},
    {157, "写出文本", WriteTextCommand},
    {158, "读入一行", ReadLineCommand},
    {159, "写文本行", WriteLineCommand},
    {160, "移动读写位置", SeekCommand},
    {161, "移到文件首", SeekToBeginCommand},
    {162, "移到文件尾", SeekToEndCommand},
    {163, "是否在文件尾", AtEndCommand},
    {164, "取读写位置", PositionCommand},
    {165, "取文件长度", FileLengthCommand},
    {166, "读入文件", ReadFileCommand},
    {167, "写到文件", WriteFileCommand},
    {168, "信息框", MessageBox},
    {170, "鸣叫", BeepCommand},
    {171, "取屏幕宽度", ScreenWidthCommand},
    {172, "取屏幕高度", ScreenHeightCommand},
    {173, "取剪辑板文本", GetClipboardCommand},
    {174, "置剪辑板文本", SetClipboardCommand},
    {175, "剪辑板中可有文本", ClipboardHasTextCommand},
    {176, "清除剪辑板", ClearClipboardCommand},
    {177, "播放音乐", PlayMusicCommand},
    {178, "播放MP3", PlayMp3Command},
    {179, "停止播放", StopMusicCommand},
    {180, "输出调试文本", DebugOutput},
    {181, "暂停", PauseCommand},
    {182, "检查", CheckCommand},
    {183, "取硬盘特征字", DiskSerialCommand},
    {220, "标准输出", StdOut},
    {221, "标准输入", StdIn},
};

}  // namespace

std::span<const CoreCommandEntry> CoreCommands() {
  // This file's table, then the commands on the caller's variables.
  static const std::vector<CoreCommandEntry> all = [] {
    std::vector<CoreCommandEntry> entries(std::begin(kEntries), std::end(kEntries));
    for (const CoreCommandEntry& e : VariableCommands()) entries.push_back(e);
    return entries;
  }();
  return all;
}

// Returns the first entry with the index, so an entry in this file's table comes before one of the
// same index among the variable commands; nullptr when no entry matches.
NativeFn CoreCommand(int32_t index) {
  for (const CoreCommandEntry& e : CoreCommands())
    if (e.index == index) return e.fn;
  return nullptr;
}

std::string ValueText(Kind kind, const Slot& v) {
  switch (kind) {
    // These kinds all hold their value in the integer field.
    case Kind::kByte: case Kind::kShort: case Kind::kInt: case Kind::kSubPtr:
      return std::to_string(v.i);
    case Kind::kLong: return std::to_string(v.l);
    // 小数型 uses kFloatDigits so single-precision noise does not show.
    case Kind::kFloat: return NumberText(v.d, kFloatDigits);
    case Kind::kDouble: return NumberText(v.d);
    case Kind::kBool: return v.i ? "真" : "假";
    // An out-of-range value gives an empty text and raises nothing.
    case Kind::kDateTime: return DateText(v.d);
    case Kind::kText: return std::string(View(v.b));
    case Kind::kBin: {
      // Bytes are listed in decimal after the size: the bytes 1 and 255 give "字节集:2{1,255}".
      std::string out = "字节集:" + std::to_string(SizeOf(v.b)) + "{";
      std::string_view bytes = View(v.b);
      for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += ",";
        out += std::to_string(static_cast<unsigned char>(bytes[i]));
      }
      return out + "}";
    }
    // Arrays, records and other kinds give an empty text.
    default: return "";
  }
}

}  // namespace lumo::rt
