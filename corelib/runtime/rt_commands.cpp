#include "runtime/rt_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "language/date_time_value.h"

namespace lumo::rt {

namespace {

// GBK: a byte of 0x81..0xFE starts a two-byte character.
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

std::string NumberText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  if (v == std::trunc(v) && std::fabs(v) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  // The shortest of 15 to 17 significant digits that reads back as the same double.
  char buf[40];
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

std::string DateText(double v) {
  DateTimeFields f;
  if (!SplitDateTime(v, &f)) return "";
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%d年%d月%d日", f.year, f.month, f.day);
  if (f.hour || f.minute || f.second)
    std::snprintf(buf + n, sizeof buf - size_t(n), "%d时%d分%d秒", f.hour, f.minute, f.second);
  return buf;
}

void SetText(Slot* result, std::string_view text) {
  result->b = NewBytes(text.data(), int32_t(text.size()));
}

// ---- commands

void DebugOutput(Machine& m, const NativeArgs& a, Slot*) {
  std::string line;
  for (int32_t i = 0; i < a.Count(); ++i) {
    if (i > 0) line += " | ";
    if (!a.Omitted(i)) line += ValueText(a.KindOf(i), a[i]);
  }
  m.host.Output(line + "\n");
}

void MessageBox(Machine& m, const NativeArgs& a, Slot* result) {
  std::string text = a.Omitted(0) ? std::string() : ValueText(a.KindOf(0), a[0]);
  result->i = m.host.MessageBox(text, a.Text(2), a.Int(1));
}

void ToText(Machine&, const NativeArgs& a, Slot* result) {
  SetText(result, a.Omitted(0) ? std::string() : ValueText(a.KindOf(0), a[0]));
}

void TextLength(Machine&, const NativeArgs& a, Slot* result) { result->i = int32_t(a.Text(0).size()); }

// Counts in bytes, as the language's text commands do; a count below 0 is 0.
void TextLeft(Machine&, const NativeArgs& a, Slot* result) {
  std::string_view t = a.Text(0);
  size_t n = size_t(std::clamp<int64_t>(a.Int(1), 0, int64_t(t.size())));
  SetText(result, t.substr(0, n));
}

void TextRight(Machine&, const NativeArgs& a, Slot* result) {
  std::string_view t = a.Text(0);
  size_t n = size_t(std::clamp<int64_t>(a.Int(1), 0, int64_t(t.size())));
  SetText(result, t.substr(t.size() - n));
}

// The start position counts from 1.
void TextMiddle(Machine&, const NativeArgs& a, Slot* result) {
  std::string_view t = a.Text(0);
  int64_t start = int64_t(a.Int(1)) - 1;
  if (start < 0) start = 0;
  if (start >= int64_t(t.size())) return;
  size_t n = size_t(std::clamp<int64_t>(a.Int(2), 0, int64_t(t.size()) - start));
  SetText(result, t.substr(size_t(start), n));
}

// Position from 1 of the first occurrence at or after the start position, or -1.
void FindText(Machine&, const NativeArgs& a, Slot* result) {
  std::string_view t = a.Text(0), what = a.Text(1);
  int64_t start = a.Omitted(2) ? 0 : int64_t(a.Int(2)) - 1;
  result->i = -1;
  if (start < 0) start = 0;
  if (what.empty() || start > int64_t(t.size())) return;
  size_t at = t.find(what, size_t(start));
  if (at != std::string_view::npos) result->i = int32_t(at + 1);
}

void ToNumber(Machine&, const NativeArgs& a, Slot* result) {
  if (a.Omitted(0)) {
    result->d = 0;
  } else if (a.KindOf(0) == Kind::kText) {
    std::string t(a.Text(0));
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
  v = std::trunc(v);
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) {
    m.Raise("数值超出整数型的范围。");
    return;
  }
  result->i = int32_t(v);
}

void Truncate(Machine& m, const NativeArgs& a, Slot* result) {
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
  static std::mt19937 engine(12345);
  return engine;
}

void SeedRandom(Machine&, const NativeArgs& a, Slot*) {
  Random().seed(a.Omitted(0) ? std::random_device{}() : uint32_t(a.Int(0)));
}

// A whole number between the minimum and the maximum, both included.
void RandomNumber(Machine& m, const NativeArgs& a, Slot* result) {
  int32_t low = a.Int(0), high = a.Omitted(1) ? 0x7FFFFFFF : a.Int(1);
  if (low > high) {
    m.Raise("取随机数的最小值大于最大值。");
    return;
  }
  result->i = std::uniform_int_distribution<int32_t>(low, high)(Random());
}

void Negation(Machine&, const NativeArgs& a, Slot* result) { result->i = a.Int(0) == 0; }

void BlankText(Machine& m, const NativeArgs& a, Slot* result) {
  int32_t n = a.Int(0);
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
  if (n < 0 || int64_t(n) * int64_t(piece.size()) > (1 << 28)) {
    m.Raise("取重复文本的结果过长。");
    return;
  }
  std::string t;
  t.reserve(size_t(n) * piece.size());
  for (int32_t i = 0; i < n; ++i) t += piece;
  SetText(result, t);
}

// Upper and lower case of ASCII letters; the bytes of two-byte characters stay as they are.
template <bool kUpper>
void ChangeCase(Machine&, const NativeArgs& a, Slot* result) {
  std::string t(a.Text(0));
  for (size_t i = 0; i < t.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    if (IsLeadByte(c) && i + 1 < t.size()) {
      ++i;
      continue;
    }
    if (kUpper && c >= 'a' && c <= 'z') t[i] = char(c - 32);
    if (!kUpper && c >= 'A' && c <= 'Z') t[i] = char(c + 32);
  }
  SetText(result, t);
}

constexpr CoreCommandEntry kEntries[] = {
    {33, "取绝对值", Absolute},
    {34, "取整", Truncate},
    {37, "求次方", Power},
    {38, "求平方根", SquareRoot},
    {45, "置随机数种子", SeedRandom},
    {46, "取随机数", RandomNumber},
    {48, "取反", Negation},
    {78, "取文本长度", TextLength},
    {79, "取文本左边", TextLeft},
    {80, "取文本右边", TextRight},
    {81, "取文本中间", TextMiddle},
    {84, "寻找文本", FindText},
    {86, "到大写", ChangeCase<true>},
    {87, "到小写", ChangeCase<false>},
    {96, "取空白文本", BlankText},
    {97, "取重复文本", RepeatText},
    {100, "到数值", ToNumber},
    {108, "到整数", ToInteger},
    {111, "到文本", ToText},
    {168, "信息框", MessageBox},
    {180, "输出调试文本", DebugOutput},
};

}  // namespace

std::span<const CoreCommandEntry> CoreCommands() { return kEntries; }

NativeFn CoreCommand(int32_t index) {
  for (const CoreCommandEntry& e : kEntries)
    if (e.index == index) return e.fn;
  return nullptr;
}

std::string ValueText(Kind kind, const Slot& v) {
  switch (kind) {
    case Kind::kByte: case Kind::kShort: case Kind::kInt: case Kind::kSubPtr:
      return std::to_string(v.i);
    case Kind::kLong: return std::to_string(v.l);
    case Kind::kFloat: case Kind::kDouble: return NumberText(v.d);
    case Kind::kBool: return v.i ? "真" : "假";
    case Kind::kDateTime: return DateText(v.d);
    case Kind::kText: return std::string(View(v.b));
    case Kind::kBin: {
      std::string out = "字节集:" + std::to_string(SizeOf(v.b)) + "{";
      std::string_view bytes = View(v.b);
      for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += ",";
        out += std::to_string(static_cast<unsigned char>(bytes[i]));
      }
      return out + "}";
    }
    default: return "";
  }
}

}  // namespace lumo::rt
