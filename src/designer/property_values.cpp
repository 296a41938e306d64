/*
 * Converts property values between their stored cells, their display text and the text typed into
 * an edit. It also provides the fixed tables for colours and cursors, a codec for font blocks, and
 * checks that an imported file matches what a property expects. Integer-like kinds carry integer
 * cells, decimal and date-time kinds carry number cells, and the rest carry bytes. ValueOfEditText
 * and EditTextChanged parse typed text with the same number and date rules. DisplayText and
 * EditText format a value in the other direction.
 */
#include "designer/property_values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <algorithm>

#include "base/le.h"
#include "language/date_time_value.h"
#include "libraries/library_records.h"

namespace lumo::designer {

namespace {

// Each entry is a name and the stored colour value it stands for. ColourName finds a name by exact
// value.
constexpr NamedColour kNamedColours[] = {
    {"黑色", 0x000000}, {"藏青", 0x800000}, {"墨绿", 0x008000}, {"深青", 0x808000},
    {"红褐", 0x000080}, {"紫红", 0x800080}, {"褐绿", 0x008080}, {"浅灰", 0xC0C0C0},
    {"灰色", 0x808080}, {"蓝色", 0xFF0000}, {"绿色", 0x00FF00}, {"艳青", 0xFFFF00},
    {"红色", 0x0000FF}, {"品红", 0xFF00FF}, {"黄色", 0x00FFFF}, {"白色", 0xFFFFFF},
    {"蓝灰", 0xFF8080}, {"藏蓝", 0xE03058}, {"嫩绿", 0x00E080}, {"青绿", 0x80E000},
    {"黄褐", 0x0060C0}, {"粉红", 0xFFA8FF}, {"嫩黄", 0x00D8D8}, {"银白", 0xECECEC},
    {"紫色", 0xFF0090}, {"天蓝", 0xFF8800}, {"灰绿", 0x80A080}, {"青蓝", 0xC06000},
    {"橙黄", 0x0080FF}, {"桃红", 0x8050FF}, {"芙红", 0xC080FF}, {"深灰", 0x606060},
};

// The code -1 marks a custom cursor, which is stored as -1 followed by the cursor file's bytes.
constexpr CursorEntry kCursors[] = {
    {0, "默认型"},           {32512, "标准箭头型"},     {32515, "十字型"},
    {32513, "文本编辑型"},   {32514, "沙漏型"},         {32651, "箭头及问号型"},
    {32650, "箭头及沙漏型"}, {32648, "禁止符型"},       {32646, "四向箭头型"},
    {32643, "北<->东箭头型"}, {32645, "北<->南箭头型"}, {32642, "北<->西箭头型"},
    {32644, "西<->东箭头型"}, {32516, "向上箭头型"},    {-1, "自定义型"},
};

// A whole text read as a number: optional blanks around it, nothing else after it.
std::optional<double> ParseNumber(std::string_view text, bool integer) {
  // The text is copied so strtoll and strtod get a zero-terminated buffer.
  std::string s(text);
  const char* begin = s.c_str();
  while (*begin == ' ') ++begin;
  // An empty or blank edit counts as 0. Only spaces are skipped, not other whitespace.
  if (!*begin) return 0.0;  // an empty edit stands for 0
  char* end = nullptr;
  // In integer mode the text "12.5" stops at the point, and the leftover ".5" makes the whole text
  // invalid.
  double v = integer ? double(std::strtoll(begin, &end, 10)) : std::strtod(begin, &end);
  if (end == begin) {
    // "-" alone, or a text the filter let through some other way (a paste): 0
    return 0.0;
  }
  while (*end == ' ') ++end;
  if (*end) return std::nullopt;
  return v;
}

int32_t ClampToInt32(double v) {
  // The negated test also sends NaN to INT32_MIN.
  if (!(v >= -2147483648.0)) return INT32_MIN;
  if (v > 2147483647.0) return INT32_MAX;
  return int32_t(v);
}

std::string FormatDecimal(double v) {
  char buffer[64];
  // Fifteen significant digits keep typical decimals free of float noise, so 0.1 is shown as 0.1.
  std::snprintf(buffer, sizeof buffer, "%.15g", v);
  return buffer;
}

// Reads an unsigned decimal at `p`; advances past it.
bool ReadUnsigned(std::string_view text, size_t& p, int32_t* out) {
  size_t start = p;
  int64_t v = 0;
  while (p < text.size() && text[p] >= '0' && text[p] <= '9' && p - start < 9) v = v * 10 + (text[p++] - '0');
  *out = int32_t(v);
  return p > start;
}

bool Skip(std::string_view text, size_t& p, std::string_view what) {
  if (text.substr(p, what.size()) != what) return false;
  p += what.size();
  return true;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Compares GBK texts ignoring the case of ASCII letters (the second byte of a double-byte
// character is compared exactly).
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(a[i]);
    // A byte of 0x81 or above starts a double-byte character. Both bytes are compared exactly and
    // skipped together.
    if (c >= 0x81 && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace

PropertyCell::Kind CellKindOf(int16_t kind) {
  switch (kind) {
    case kPropInteger:
    case kPropLogical:
    case kPropChoiceIndex:
    case kPropColour:
    case kPropColourOrTransparent:
    case kPropColourOrDefault:
      return PropertyCell::Kind::kInteger;
    case kPropDecimal:
    case kPropDateTime:
      return PropertyCell::Kind::kNumber;
    default:
      return PropertyCell::Kind::kBytes;  // texts, data blocks, fonts, cursors with their file
  }
}

bool IsDataBlockKind(int16_t kind) {
  return kind == kPropPicture || kind == kPropIcon || kind == kPropSound || kind == kPropFont ||
         kind == kPropPictureGroup || kind == kPropLibraryDialog;
}

bool IsColourKind(int16_t kind) {
  return kind == kPropColour || kind == kPropColourOrTransparent || kind == kPropColourOrDefault;
}

// Choice and colour kinds are not edited as text, so only numbers, dates, plain text and the kinds
// that edit beside a button qualify.
bool EditsInPlace(int16_t k) {
  return k == kPropInteger || k == kPropDecimal || k == kPropDateTime || k == kPropText || EditBesideButton(k);
}

bool EditBesideButton(int16_t k) {
  // This range test depends on every kind from kPropUnitRef18 to kPropControlListItem being
  // numbered consecutively.
  return k == kPropTextSuggest || k == kPropFileName || (k >= kPropUnitRef18 && k <= kPropControlListItem);
}

RowButton ButtonOfKind(int16_t k) {
  switch (k) {
    case kPropLogical: case kPropChoiceIndex: case kPropChoiceText: case kPropTextSuggest: case kPropCursor:
    case kPropColour: case kPropColourOrTransparent: case kPropColourOrDefault: case kPropUnitRef18:
    case kPropUnitRef19: case kPropControlItem: case kPropControlListItem:
      return RowButton::kArrow;
    case kPropPicture: case kPropIcon: case kPropSound: case kPropFont: case kPropFileName:
    case kPropControlText: case kPropPictureGroup: case kPropLibraryDialog:
      return RowButton::kEllipsis;
    default:
      return RowButton::kNone;
  }
}

bool OpensOnAnyActivation(int16_t k) {
  return k == kPropChoiceIndex || k == kPropChoiceText || k == kPropCursor || k == kPropFont || IsColourKind(k);
}

std::optional<PropertyCell> MergeCells(std::span<const PropertyCell> cells) {
  if (cells.empty()) return std::nullopt;
  // Every cell is compared with the first one, so any difference gives no value. An empty list
  // also gives none.
  for (size_t i = 1; i < cells.size(); ++i)
    if (!(cells[i] == cells[0])) return std::nullopt;
  return cells[0];
}

std::span<const NamedColour> NamedColours() { return kNamedColours; }

const char* ColourExtraEntry(int16_t kind) {
  if (kind == kPropColourOrTransparent) return "透明色";
  if (kind == kPropColourOrDefault) return "默认底色";
  return nullptr;
}

std::string ColourName(uint32_t value, int16_t kind) {
  // The special value's name depends on the kind: transparent for kPropColourOrTransparent, and
  // the default background for all other kinds.
  if (value == kColourSpecial) return kind == kPropColourOrTransparent ? "透明色" : "默认底色";
  if (value == kColourUnset) return "未设定";
  for (const NamedColour& c : kNamedColours)
    if (c.value == value) return c.name;
  return "其它颜色";
}

std::span<const CursorEntry> Cursors() { return kCursors; }

std::string CursorName(int32_t code) {
  for (const CursorEntry& c : kCursors)
    if (c.code == code) return c.name;
  return "";
}

int32_t CursorCodeOf(const PropertyCell& cell) {
  if (cell.kind == PropertyCell::Kind::kInteger) return cell.integer;
  // A byte value's first 4 bytes are the code. A block from CustomCursorValue starts with four
  // 0xFF bytes and so reads as -1, the custom entry.
  if (cell.kind == PropertyCell::Kind::kBytes && cell.bytes.size() >= 4) return int32_t(LoadLE32(cell.bytes.data()));
  return 0;
}

std::optional<FontFacts> DecodeFontBlock(std::span<const uint8_t> bytes) {
  // The layout is a 4-byte face length, the face, 4-byte points, 1 style byte and a 4-byte angle,
  // which is 13 fixed bytes. A 6-byte face therefore needs at least 19 bytes.
  if (bytes.size() < 13) return std::nullopt;
  const uint32_t n = LoadLE32(bytes.data());
  // The length is checked against the bytes left after the fixed parts, so the tail reads that
  // follow stay inside the block.
  if (n > bytes.size() - 13) return std::nullopt;
  FontFacts f;
  f.face.assign(reinterpret_cast<const char*>(bytes.data() + 4), n);
  const uint8_t* tail = bytes.data() + 4 + n;
  f.points = int32_t(LoadLE32(tail));
  f.style = tail[4];
  f.angle = int32_t(LoadLE32(tail + 5));
  return f;
}

std::vector<uint8_t> EncodeFontBlock(const FontFacts& f) {
  std::vector<uint8_t> out(4 + f.face.size() + 9);
  StoreLE32(out.data(), uint32_t(f.face.size()));
  std::memcpy(out.data() + 4, f.face.data(), f.face.size());
  uint8_t* tail = out.data() + 4 + f.face.size();
  StoreLE32(tail, uint32_t(f.points));
  tail[4] = f.style;
  StoreLE32(tail + 5, uint32_t(f.angle));
  return out;
}

std::vector<std::string> PickListEntries(const char* pickList, size_t limit) {
  std::vector<std::string> out;
  if (!pickList) return out;
  // A pick list is a run of zero-terminated strings ending with an empty one. At most `limit`
  // entries are taken.
  for (const char* p = pickList; *p && out.size() < limit; p += std::strlen(p) + 1) out.emplace_back(p);
  return out;
}

std::vector<std::string> IndexedChoiceEntries(const char* pickList) {
  std::vector<std::string> out = PickListEntries(pickList);
  // Each entry is prefixed with its index, so the first one reads "0." followed by its text.
  for (size_t i = 0; i < out.size(); ++i) out[i] = std::to_string(i) + "." + out[i];
  return out;
}

std::string DateTimeText(double value) {
  DateTimeFields f;
  if (!SplitDateTime(value, &f)) return "";
  std::string out = std::to_string(f.year) + "年" + std::to_string(f.month) + "月" + std::to_string(f.day) + "日";
  // The time part is added only when the hour, minute or second is not zero.
  if (f.hour || f.minute || f.second)
    out += std::to_string(f.hour) + "时" + std::to_string(f.minute) + "分" + std::to_string(f.second) + "秒";
  return out;
}

std::optional<double> ParseDateTimeText(std::string_view text) {
  // "2024年1月2日[12时30分5秒]", "2024-1-2[ 12:30:05]" or "2024/1/2[ 12:30:05]"
  DateTimeFields f;
  size_t p = 0;
  while (p < text.size() && text[p] == ' ') ++p;
  if (!ReadUnsigned(text, p, &f.year)) return std::nullopt;
  const bool chinese = Skip(text, p, "年");
  // The separator found after the year is reused between month and day, so "2024-1/2" is refused.
  const char sep = chinese ? 0 : (p < text.size() ? text[p] : 0);
  if (!chinese && sep != '-' && sep != '/') return std::nullopt;
  if (!chinese) ++p;
  if (!ReadUnsigned(text, p, &f.month)) return std::nullopt;
  if (chinese ? !Skip(text, p, "月") : !Skip(text, p, std::string_view(&sep, 1))) return std::nullopt;
  if (!ReadUnsigned(text, p, &f.day)) return std::nullopt;
  if (chinese && !Skip(text, p, "日")) return std::nullopt;
  if (chinese) {
    // In the Chinese form the time is optional, and so are the minute and second within it. Each
    // number read must be followed by its unit character.
    if (p < text.size() && ReadUnsigned(text, p, &f.hour)) {
      if (!Skip(text, p, "时")) return std::nullopt;
      if (ReadUnsigned(text, p, &f.minute) && !Skip(text, p, "分")) return std::nullopt;
      if (ReadUnsigned(text, p, &f.second) && !Skip(text, p, "秒")) return std::nullopt;
    }
  } else if (Skip(text, p, " ")) {
    // In the numeric form a space introduces the time, which needs hours and minutes. Seconds are
    // optional after a second colon.
    if (!ReadUnsigned(text, p, &f.hour) || !Skip(text, p, ":") || !ReadUnsigned(text, p, &f.minute)) return std::nullopt;
    if (Skip(text, p, ":") && !ReadUnsigned(text, p, &f.second)) return std::nullopt;
  }
  while (p < text.size() && text[p] == ' ') ++p;
  if (p != text.size()) return std::nullopt;
  // February allows 29 days here, and the leap-year test below then refuses the 29th in other
  // years.
  static constexpr int32_t kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (f.year < 100 || f.year > 9999 || f.month < 1 || f.month > 12 || f.day < 1 || f.day > kDays[f.month - 1] ||
      f.hour > 23 || f.minute > 59 || f.second > 59)
    return std::nullopt;
  // Under the Gregorian rule, 2000 counts as a leap year and 1900 does not.
  const bool leap = (f.year % 4 == 0 && f.year % 100 != 0) || f.year % 400 == 0;
  if (f.month == 2 && f.day == 29 && !leap) return std::nullopt;
  return JoinDateTime(f);
}

std::string DisplayText(int16_t kind, const PropertyCell& v, const char* pickList) {
  switch (kind) {
    case kPropInteger:
      return std::to_string(v.integer);
    case kPropDecimal:
      return FormatDecimal(v.number);
    case kPropLogical:
      return v.integer ? "真" : "假";
    case kPropDateTime:
      return DateTimeText(v.number);
    case kPropChoiceIndex: {
      const std::vector<std::string> options = PickListEntries(pickList);
      // An index outside the pick list is shown as an empty text.
      return v.integer >= 0 && size_t(v.integer) < options.size() ? options[size_t(v.integer)] : std::string();
    }
    case kPropPicture:
    case kPropIcon:
    case kPropSound:
    case kPropPictureGroup:
      return v.bytes.empty() ? "" : "有数据";
    case kPropCursor:
      return CursorName(CursorCodeOf(v));
    case kPropFont: {
      std::optional<FontFacts> f = DecodeFontBlock(v.bytes);
      // A font shows as its face, a full-width comma and its point size. A block that does not
      // decode shows nothing.
      return f ? f->face + "，" + std::to_string(f->points) : std::string();
    }
    case kPropColour:
    case kPropColourOrTransparent:
    case kPropColourOrDefault:
      return ColourName(uint32_t(v.integer), kind);
    default: {
      // texts; a library dialog's value as text up to its first zero byte
      std::string s = v.text();
      // The text is cut at the first zero byte so trailing padding is not shown.
      if (size_t zero = s.find('\0'); zero != std::string::npos) s.resize(zero);
      return s;
    }
  }
}

// Without a pick list, a choice index is always edited as an empty text.
std::string EditText(int16_t kind, const PropertyCell& value) { return DisplayText(kind, value, nullptr); }

bool AcceptsCharacter(int16_t kind, uint32_t c) {
  const bool digit = c >= '0' && c <= '9';
  // Integer edits take digits and a minus sign, and decimal edits also take a point and an
  // exponent letter. Every other kind accepts any character.
  if (kind == kPropInteger) return digit || c == '-';
  if (kind == kPropDecimal) return digit || c == '-' || c == '.' || c == 'E' || c == 'e';
  return true;
}

bool EditTextChanged(int16_t kind, std::string_view before, std::string_view after) {
  switch (kind) {
    case kPropInteger:
    case kPropDecimal: {
      std::optional<double> a = ParseNumber(before, kind == kPropInteger);
      std::optional<double> b = ParseNumber(after, kind == kPropInteger);
      // When both texts parse, their values are compared, so "007" and "7" count as unchanged. If
      // either fails to parse, the texts are compared as they are.
      if (!a || !b) return before != after;
      return *a != *b;
    }
    case kPropDateTime: {
      std::optional<double> a = ParseDateTimeText(before), b = ParseDateTimeText(after);
      if (!a || !b) return before != after;
      return *a != *b;
    }
    case kPropFileName:
      // File names differ only when they differ beyond the case of ASCII letters.
      return !EqualIgnoringCase(before, after);
    default:
      return before != after;
  }
}

std::optional<PropertyCell> ValueOfEditText(int16_t kind, std::string_view text) {
  switch (kind) {
    case kPropInteger: {
      std::optional<double> v = ParseNumber(text, true);
      if (!v) return std::nullopt;
      // Values outside 32 bits are clamped, so "99999999999" becomes INT32_MAX.
      return PropertyCell::Integer(ClampToInt32(*v));
    }
    case kPropDecimal: {
      std::optional<double> v = ParseNumber(text, false);
      // Infinite and NaN results are refused, so "1e999", which overflows to infinity, gives no
      // value.
      if (!v || !std::isfinite(*v)) return std::nullopt;
      return PropertyCell::Number(*v);
    }
    case kPropDateTime: {
      std::optional<double> v = ParseDateTimeText(text);
      if (!v) return std::nullopt;
      return PropertyCell::Number(*v);
    }
    default:
      return PropertyCell::Text(text);
  }
}

const DataFileDialog& DataFileDialogOf(DataFileKind kind) {
  static const DataFileDialog kDialogs[] = {
      {"请输入图片文件名：", "图片文件 (*.BMP;*.GIF;*.JPG;*.PNG;*.ICO;*.CUR)|*.BMP;*.GIF;*.JPG;*.JPEG;*.PNG;*.ICO;*.CUR",
       "指定文件不是图片文件或其图片格式现行尚未被支持。", "不能读入指定的图片文件。"},
      {"请输入图标文件名：", "图标文件(*.ICO)|*.ICO", "指定文件不是图标文件。", "不能读入指定的图标文件。"},
      {"请输入声音文件名：",
       "所有声音文件 (*.WAV;*.MID)|*.WAV;*.MID|WAV文件 (*.WAV)|*.WAV|MIDI文件 (*.MID)|*.MID",
       "指定文件不是声音文件或其声音格式现行尚未被支持。", "不能读入指定的声音文件。"},
      {"请输入鼠标指针文件名：", "鼠标指针文件 (*.CUR)|*.CUR", "指定文件不是鼠标指针文件。", "读入鼠标指针文件失败。"},
  };
  // The table is indexed by the enum's value, so its entries must follow the order of
  // DataFileKind.
  return kDialogs[int(kind)];
}

int32_t PictureFileType(std::span<const uint8_t> b) {
  auto starts = [&](std::initializer_list<uint8_t> sig) {
    return b.size() >= sig.size() && std::equal(sig.begin(), sig.end(), b.begin());
  };
  // Each type has a minimum length as well as a leading signature. A result of 0 means the data is
  // not recognised as any picture type.
  if (starts({'B', 'M'}) && b.size() >= 14) return 1;
  if (starts({'G', 'I', 'F', '8'})) return 2;
  if (starts({0, 0, 1, 0}) && b.size() >= 6) return 3;
  if (starts({0, 0, 2, 0}) && b.size() >= 6) return 4;
  if (starts({0xFF, 0xD8, 0xFF})) return 5;
  if (starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return 6;
  return 0;
}

bool DataFileAccepted(DataFileKind kind, std::span<const uint8_t> b) {
  switch (kind) {
    case DataFileKind::kPicture: return PictureFileType(b) != 0;
    // Icons must be type 3 and cursors type 4, while a picture may be any recognised type.
    case DataFileKind::kIcon: return PictureFileType(b) == 3;
    case DataFileKind::kCursor: return PictureFileType(b) == 4;
    case DataFileKind::kSound: {
      const bool wave = b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
      const bool midi = b.size() >= 14 && std::memcmp(b.data(), "MThd", 4) == 0;
      return wave || midi;
    }
  }
  return false;
}

std::vector<uint8_t> CustomCursorValue(std::span<const uint8_t> file) {
  // The -1 code comes first, and the file's bytes follow it unchanged.
  std::vector<uint8_t> out(4, 0xFF);
  out.insert(out.end(), file.begin(), file.end());
  return out;
}

std::string PropertyPromptText(int16_t kind, std::string_view description) {
  std::string out(description);
  if (!IsDataBlockKind(kind)) return out;
  static constexpr std::string_view kStop = "。";
  // For data-block kinds the description is made to end with "。" before the hint about the Del key
  // is added.
  if (out.size() < kStop.size() || out.compare(out.size() - kStop.size(), kStop.size(), kStop) != 0) out += kStop;
  out += "按下 Del 键即可删除现行内容";
  return out;
}

}  // namespace lumo::designer
