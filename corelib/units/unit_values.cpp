/*
 * Maps the core library's unit types to lists of own property values and converts those lists to
 * and from the marked, versioned property data. The library's type table supplies each own
 * property's record and property kind. ValueKindOfProperty turns that kind into a value kind, and
 * kDefaults overrides the zero default by type and name. DefaultValues fills a whole list and
 * EncodeValues writes it. DecodeValues starts from the defaults, overlays each stored value whose
 * kind byte matches, and falls back to the defaults on any mismatch.
 */
#include "units/unit_values.h"

#include <cstring>
#include <string_view>

#include "base/le.h"
#include "libraries/library_records.h"
#include "records/core_library.h"

namespace lumo::units {

// Own property n sits at entry n + kBasicPropertyEntries, and n must be below the entry count
// minus those basic entries: with 20 entries and 8 basic ones, 0 to 11 are valid. Types without
// flag bit 0x40 give null.
const PropertyInfo* OwnPropertyRecord(int32_t typeIndex, int32_t property) {
  const LibraryInfo* lib = corelib::Library();
  if (typeIndex < 0 || typeIndex >= lib->typeCount) return nullptr;
  const DataTypeDesc* t = &lib->types[typeIndex];
  if (!(t->flags & 0x40) || property < 0 || property >= t->propertyCount - kBasicPropertyEntries) return nullptr;
  return &t->properties[kBasicPropertyEntries + property];
}

namespace {

constexpr uint32_t kDataMark = 0x554D554C;  // "LUMU"
constexpr uint32_t kLayoutVersion = 1;
// Entries 0 to 7 of a window-unit type's property array are the basic properties, which the
// unit record holds itself.
constexpr int32_t kBasicEntries = 8;
constexpr uint8_t kFontBold = 0x1, kFontItalic = 0x2, kFontUnderline = 0x4, kFontStrikeout = 0x8;

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlue = 0xFF0000;  // COLORREF order: 0x00BBGGRR

// Null unless the type exists, has flag bit 0x40 and has at least kBasicEntries entries, so
// OwnPropertyCount never goes negative.
const DataTypeDesc* UnitType(int32_t typeIndex) {
  const LibraryInfo* lib = corelib::Library();
  if (typeIndex < 0 || typeIndex >= lib->typeCount) return nullptr;
  const DataTypeDesc* t = &lib->types[typeIndex];
  // The window itself and every window unit carry the basic entries first.
  if (!(t->flags & 0x40) || t->propertyCount < kBasicEntries) return nullptr;
  return t;
}


// Defaults that differ from the zero value of their kind, by unit type and property name.
struct DefaultRow {
  int32_t typeIndex;  // -1: every type that has a property of this name and kind
  const char* property;
  int32_t integer;
};

using namespace corelib;

// Looked up by exact type index and property name, and the first matching row wins; a property
// with no row keeps the fallback that DefaultValue gives it.
constexpr DefaultRow kDefaults[] = {
    {kTypeWindow, "边框", 2},  // 普通固定边框
    {kTypeWindow, "底色", kColourDefault},
    {kTypeWindow, "控制按钮", 1},
    {kTypeWindow, "最小化按钮", 1},
    {kTypeWindow, "可否移动", 1},
    {kTypeWindow, "在任务条中显示", 1},
    {kTypeWindow, "播放次数", 1},  // 仅播放一次
    {kTypeLabel, "背景颜色", kColourDefault},
    {kTypeEditBox, "边框", 1},
    {kTypeEditBox, "背景颜色", kWhite},
    {kTypeEditBox, "隐藏选择", 1},
    {kTypePictureBox, "背景颜色", kColourDefault},
    {kTypeShapeBox, "线宽", 1},
    {kTypeShapeBox, "填充颜色", kColourDefault},
    {kTypeCanvas, "边框", 1},
    {kTypeCanvas, "背景颜色", kWhite},
    {kTypeCanvas, "自动重画", 1},
    {kTypeButton, "横向对齐方式", 1},  // 居中
    {kTypeButton, "纵向对齐方式", 1},  // 居中
    {kTypeCheckBox, "背景颜色", kColourDefault},
    {kTypeRadioButton, "背景颜色", kColourDefault},
    {kTypeComboBox, "类型", 1},  // 可编辑下拉式
    {kTypeComboBox, "现行选中项", -1},
    {kTypeListBox, "边框", 1},
    {kTypeListBox, "背景颜色", kWhite},
    {kTypeListBox, "现行选中项", -1},
    {kTypeCheckListBox, "边框", 1},
    {kTypeCheckListBox, "现行选中项", -1},
    {kTypeHScrollBar, "最大位置", 100},
    {kTypeHScrollBar, "页改变值", 10},
    {kTypeHScrollBar, "行改变值", 1},
    {kTypeHScrollBar, "允许拖动跟踪", 1},
    {kTypeVScrollBar, "最大位置", 100},
    {kTypeVScrollBar, "页改变值", 10},
    {kTypeVScrollBar, "行改变值", 1},
    {kTypeVScrollBar, "允许拖动跟踪", 1},
    {kTypeProgressBar, "边框", 1},
    {kTypeProgressBar, "最大位置", 100},
    {kTypeSlider, "最大位置", 100},
    {kTypeSlider, "页改变值", 10},
    {kTypeSlider, "刻度类型", 1},
    {kTypeSlider, "单位刻度值", 10},
    {kTypeAnimateBox, "播放速率", 1},
    {kTypeMonthCalendar, "背景颜色", kWhite},
    {kTypeDirBox, "边框", 1},
    {kTypeFileBox, "显示隐藏文件", 0},
    {kTypeHyperlink, "文本颜色", kBlue},
    {kTypeUpDown, "最大值", 100},
    {kTypeTreeView, "边框", 1},
    {kTypeTreeView, "显示连线", 1},
    {kTypeTreeView, "显示加减框", 1},
    {kTypeTreeView, "现行选中项", -1},
    {kTypeListView, "类型", 3},  // 报表列表
    {kTypeListView, "边框", 1},
    {kTypeGroupBox, "背景颜色", kColourDefault},
    {kTypeRichEdit, "边框", 1},
    {kTypeRichEdit, "背景颜色", kWhite},
    {kTypeStatusBar, "显示尺寸调节器", 1},
    {kTypeToolBar, "显示方式", 1},  // 平面
};

// Doubles as their IEEE bits, low word first.
void PutDouble(ByteWriter& w, double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, 8);
  w.U32(uint32_t(bits));
  w.U32(uint32_t(bits >> 32));
}

// Reverses PutDouble: the first word read is the low half of the bits.
double GetDouble(ByteReader& r) {
  const uint64_t lo = r.U32(), hi = r.U32();
  const uint64_t bits = (hi << 32) | lo;
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

bool ReadValue(ByteReader& r, ValueKind want, Value* v) {
  // The kind byte must equal the kind the caller expects, so a stored text where an integer is
  // wanted fails here instead of being reinterpreted.
  if (r.U8() != uint8_t(want) || !r.ok()) return false;
  v->kind = want;
  switch (want) {
    case ValueKind::kOmitted:
      // EncodeValues never writes kind 0, so reading a 0 kind byte fails.
      return false;
    case ValueKind::kInt:
    case ValueKind::kBool:
      v->i = r.I32();
      // Any nonzero stored word reads as 1, keeping logic values at 0 or 1.
      if (want == ValueKind::kBool) v->i = v->i ? 1 : 0;
      return r.ok();
    case ValueKind::kDouble:
    case ValueKind::kDateTime:
      v->d = GetDouble(r);
      return r.ok();
    case ValueKind::kText:
    case ValueKind::kBytes:
      return r.CountedBytes(&v->bytes);
    case ValueKind::kFont: {
      // Fields come in the order EncodeValues writes them: name, size, style byte, angle.
      if (!r.CountedBytes(&v->font.name)) return false;
      v->font.size = r.I32();
      const uint8_t style = r.U8();
      v->font.angle = r.I32();
      v->font.bold = style & kFontBold;
      v->font.italic = style & kFontItalic;
      v->font.underline = style & kFontUnderline;
      v->font.strikeout = style & kFontStrikeout;
      return r.ok();
    }
  }
  return false;
}

}  // namespace

// Only the listed kinds differ from kInt; any other number, unknown kinds included, is held as an
// integer.
ValueKind ValueKindOfProperty(int16_t propertyKind) {
  switch (propertyKind) {
    case kPropDecimal: return ValueKind::kDouble;
    case kPropLogical: return ValueKind::kBool;
    case kPropDateTime: return ValueKind::kDateTime;
    case kPropText: case kPropChoiceText: case kPropTextSuggest: case kPropFileName:
    case 1018: case 1019: case kPropControlItem: case kPropControlText: case kPropControlListItem:
      return ValueKind::kText;
    case kPropPicture: case kPropIcon: case kPropCursor: case kPropSound:
    case kPropPictureGroup: case kPropLibraryDialog:
      return ValueKind::kBytes;
    case kPropFont: return ValueKind::kFont;
    default: return ValueKind::kInt;  // integers, choice indexes, colours
  }
}

int32_t OwnPropertyCount(int32_t typeIndex) {
  const DataTypeDesc* t = UnitType(typeIndex);
  // A type whose array has 20 entries has 12 own properties.
  return t ? t->propertyCount - kBasicEntries : 0;
}

ValueKind PropertyValueKind(int32_t typeIndex, int32_t property) {
  const PropertyInfo* p = OwnPropertyRecord(typeIndex, property);
  // Out-of-range properties report kInt, matching the Value that DefaultValue returns for them.
  return p ? ValueKindOfProperty(p->kind) : ValueKind::kInt;
}

Value DefaultValue(int32_t typeIndex, int32_t property) {
  Value v;
  const PropertyInfo* p = OwnPropertyRecord(typeIndex, property);
  if (!p) return v;
  v.kind = ValueKindOfProperty(p->kind);
  // Row integers are converted to double for number and date-time kinds, so a row of 100 gives
  // 100.0.
  for (const DefaultRow& row : kDefaults)
    if (row.typeIndex == typeIndex && p->name && std::string_view(p->name) == row.property) {
      if (v.kind == ValueKind::kDouble || v.kind == ValueKind::kDateTime) v.d = row.integer;
      else v.i = row.integer;
      return v;
    }
  // The colour kinds that offer the system's colour or transparency start with it.
  if (p->kind == kPropColourOrDefault || p->kind == kPropColourOrTransparent) v.i = kColourDefault;
  return v;
}

UnitValues DefaultValues(int32_t typeIndex) {
  UnitValues u;
  u.typeIndex = typeIndex;
  // The list length equals OwnPropertyCount, so a type that is no window unit gives an empty list.
  for (int32_t n = 0, count = OwnPropertyCount(typeIndex); n < count; ++n)
    u.values.push_back(DefaultValue(typeIndex, n));
  return u;
}

std::vector<uint8_t> EncodeValues(const UnitValues& values) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  // For example, a single integer property of 5 gives the 12 header bytes, then kind byte 1 and
  // the 4-byte integer, 17 bytes in all; a text "ab" would take 1 + 4 + 2 bytes instead.
  w.U32(kDataMark);
  w.U32(kLayoutVersion);
  w.U32(uint32_t(values.values.size()));
  for (const Value& v : values.values) {
    // An omitted argument is no value of its own: it is stored as the integer 0.
    w.U8(uint8_t(v.kind == ValueKind::kOmitted ? ValueKind::kInt : v.kind));
    switch (v.kind) {
      case ValueKind::kOmitted:
      case ValueKind::kInt:
      case ValueKind::kBool:
        w.I32(v.i);
        break;
      case ValueKind::kDouble:
      case ValueKind::kDateTime:
        PutDouble(w, v.d);
        break;
      case ValueKind::kText:
      case ValueKind::kBytes:
        w.CountedBytes(v.bytes);
        break;
      case ValueKind::kFont:
        w.CountedBytes(v.font.name);
        w.I32(v.font.size);
        // The style bits are rebuilt from the four flags in the same bit order that ReadValue
        // tests.
        w.U8(uint8_t((v.font.bold ? kFontBold : 0) | (v.font.italic ? kFontItalic : 0) |
                     (v.font.underline ? kFontUnderline : 0) | (v.font.strikeout ? kFontStrikeout : 0)));
        w.I32(v.font.angle);
        break;
    }
  }
  return out;
}

bool DecodeValues(int32_t typeIndex, const uint8_t* data, size_t size, UnitValues* out,
                  std::string* message) {
  *out = DefaultValues(typeIndex);
  if (size == 0) return true;
  // Every failure path resets *out to the defaults, dropping the values already read, and adds
  // what went wrong to a fixed message.
  auto damaged = [&](const char* what) {
    *out = DefaultValues(typeIndex);
    if (message) *message = std::string("窗口单元的属性数据") + what + "，已使用各属性的默认值。";
    return false;
  };
  ByteReader r(data, size);
  if (r.U32() != kDataMark || !r.ok()) return damaged("不是本支持库所写的格式");
  if (r.U32() != kLayoutVersion || !r.ok()) return damaged("的版本不受支持");
  const uint32_t count = r.U32();
  if (!r.ok()) return damaged("已损坏");
  // Data of a later layout may carry more properties than this one knows: those are dropped.
  const size_t known = out->values.size();
  for (uint32_t n = 0; n < count; ++n) {
    Value v;
    // A known position demands the kind of its default. For example, with 10 known properties and
    // a stored count of 12, positions 10 and 11 are read and dropped.
    const ValueKind want = n < known ? out->values[n].kind : ValueKind::kInt;
    if (n < known) {
      if (!ReadValue(r, want, &v)) return damaged("已损坏");
      out->values[n] = std::move(v);
    } else {
      // An unknown property: skip a value of whatever kind it says it is.
      ByteReader probe = r;
      const uint8_t kind = probe.U8();
      // Kind 0 and numbers above 7 are rejected here, since ReadValue's switch has no case for
      // them.
      if (!probe.ok() || kind < 1 || kind > 7 || !ReadValue(r, ValueKind(kind), &v))
        return damaged("已损坏");
    }
  }
  // Bytes left over after the last counted value also count as damage.
  if (!r.AtEnd()) return damaged("的长度不对");
  return true;
}

}  // namespace lumo::units
