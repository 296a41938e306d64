#include "libraries/library_descriptions.h"

#include <cstdio>

#include "libraries/core_library_identity.h"
#include "libraries/library_manager.h"
#include "libraries/library_walk.h"
#include "model/array_bounds.h"
#include "model/data_type.h"
#include "model/item_id.h"
#include "model/program_model.h"

namespace lumo {

namespace {

constexpr char kIndent[] = "    ";
constexpr char kBreak[] = "\r\n";

// DescribeTypeName checks these codes before classifying a code, and ExtraArgumentTypes hands them
// out in this order.
constexpr ExtraArgumentTypeInfo kExtraTypes[] = {
    {libtype::kCondition, "条件语句型", "statment", "条件语句型用作为数据库命令的条件参数提供记录筛选范围"},
    {libtype::kAll, "通用型", "all", "通用型可以匹配所有的数据类型"},
    {libtype::kNumeric, "数值型", "num", "数值型可以匹配所有的数值数据类型"},
    {libtype::kVarRef, "容器参考型", "VarRef", "容器参考型用作记录指向另一个容器的指针"},
};

std::string Number(int64_t n) { return std::to_string(n); }

// Appends a description (when not empty) and ends the sentence.
void AppendDescription(std::string& out, const char* description) {
  // For an empty description nothing is appended, not even the full stop.
  if (IsEmptyText(description)) return;
  out += description;
  EndSentence(out);
}

const char* LevelText(int32_t level) {
  if (level == kLevelBasic) return "初级";
  if (level == kLevelIntermediate) return "中级";
  // Any level other than the two named ones reads as advanced.
  return "高级";
}

// The byte length of an array-bounds field that lies in memory of its own library.
int32_t BoundsFieldLength(const uint8_t* p) {
  // A count byte of 0 means no dimensions, so the field is that one byte. A count of 1 to
  // kMaxArrayDimensions is followed by 4 bytes per dimension, so 2 dimensions take 9 bytes. A
  // larger count is given 5 bytes.
  if (p[0] == 0) return 1;
  return p[0] <= kMaxArrayDimensions ? 1 + 4 * int32_t(p[0]) : 5;
}

// The block of one member; `head` is its first phrase.
std::string MemberBlock(const DescriptionLibraries& libs, int32_t library, const MemberInfo& m,
                        const std::string& head) {
  std::string out = kIndent + head;
  if (!IsEmptyText(m.englishName)) out += "，英文名称为“" + std::string(m.englishName) + "”";
  // Bounds are shown only when a field exists and has at least one dimension.
  if (m.arrayBounds && m.arrayBounds[0] != 0)
    out += "，数组维数定义为：" + FormatArrayBounds(m.arrayBounds, BoundsFieldLength(m.arrayBounds));
  out += "，类型为“" + DescribeTypeName(libs, m.type, library).WithEnglish() + "”";
  std::string value;
  // Members pass parameter false, so a 通用型 or 数值型 member never shows an initial value.
  if (FormatRecordDefault(m.type, m.flags, m.defaultValue, false, &value))
    out += "，初始值为“" + value + "”";
  out += "。";
  out += kBreak;
  if (!IsEmptyText(m.description)) {
    out += kIndent;
    AppendDescription(out, m.description);
    out += kBreak;
  }
  return out;
}

// The block of one property; `head` is its first phrase.
std::string PropertyBlock(const DescriptionLibraries& libs, int32_t library, const PropertyInfo& p,
                          const std::string& head) {
  std::string out = kIndent + head;
  if (!IsEmptyText(p.englishName)) out += "，英文名称为“" + std::string(p.englishName) + "”";
  out += "，类型为“" + DescribeTypeName(libs, PropertyKindDataType(p.kind), library).WithEnglish() +
         "”。";
  out += kBreak;
  // Runtime-only takes precedence, so a property carrying both flags shows only the runtime line.
  if (p.flags & kPropFlagRuntimeOnly) out += "    本属性在设计时不可用，在运行时可读可写。\r\n";
  else if (p.flags & kPropFlagReadOnly) out += "    本属性只可读。\r\n";
  if (!IsEmptyText(p.description)) {
    out += kIndent;
    AppendDescription(out, p.description);
    out += kBreak;
  }
  // The pick list is printed only for the three choice kinds, and its entries are numbered from 0.
  if ((p.kind == kPropChoiceIndex || p.kind == kPropChoiceText || p.kind == kPropTextSuggest) &&
      p.pickList) {
    out += "        可供选择的属性值：\r\n";
    int32_t n = 0;
    for (std::string_view entry : TextList(p.pickList)) {
      out += "        " + Number(n++) + ". " + std::string(entry) + kBreak;
    }
  }
  return out;
}

std::string EventBlock(const DescriptionLibraries& libs, int32_t library, const EventInfo& e,
                       int32_t number) {
  std::string out = "事件 " + Number(number) + " ：\r\n";
  out += "    事件名称：" + std::string(SafeText(e.name)) + kBreak;
  if (e.flags & kEventFlagHidden) out += "    本事件已经被隐藏。\r\n";
  if (!IsEmptyText(e.description)) {
    out += kIndent;
    AppendDescription(out, e.description);
    out += kBreak;
  }
  out += "    此事件的用户处理子程序";
  // A zero return type means the handler returns no data.
  if (uint32_t type = EventReturnType(e))
    out += "所需返回数据的类型为“" + DescribeTypeName(libs, type, library).WithEnglish() + "”。";
  else
    out += "不需要返回数据。";
  out += kBreak;
  int32_t j = 0;
  for (const EventArgInfo& a : EventArgs(e)) {
    // Event arguments are numbered from 1, unlike pick-list entries.
    out += "    事件参数<" + Number(++j) + ">的名称为“" + std::string(SafeText(a.name)) + "”，";
    out += "类型为“" + DescribeTypeName(libs, EventArgType(a), library).WithEnglish() + "”。";
    AppendDescription(out, a.description);
    out += kBreak;
  }
  return out;
}

const DataTypeDesc* TypeOf(const DescriptionLibraries& libs, int32_t library, int32_t type) {
  return DataTypeAt(libs.Library(library), type);
}

// "，包容型" / "，功能型" / "，" before the unit kind.
std::string UnitKindPrefix(const DataTypeDesc& t) {
  std::string out = "，";
  // Container wins when both flags are set. With neither flag only the comma is returned, and the
  // unit kind follows it directly.
  if (t.flags & kTypeFlagContainer) out += "包容型";
  else if (t.flags & kTypeFlagFunctional) out += "功能型";
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Libraries and type names.

const LibraryInfo* LibraryListDescriptions::Library(int32_t number) const {
  // A negative or past-the-end number gives null instead of indexing the list.
  return number >= 0 && size_t(number) < libraries_.size() ? libraries_[size_t(number)] : nullptr;
}

const LibraryInfo* ProgramDescriptions::Library(int32_t number) const {
  return LibraryManager::ProgramLibrary(model_, number);
}

std::string ProgramDescriptions::ProgramTypeName(uint32_t code) const {
  std::string name;
  if (!model_.FindItemName(ItemId(code), &name)) return {};
  return name;
}

std::string DescribedTypeName::WithEnglish() const {
  // Name A with English name B gives 'A（B）'. Without an English name, only the name is returned.
  if (englishName.empty()) return name;
  return name + "（" + englishName + "）";
}

DescribedTypeName DescribeTypeName(const DescriptionLibraries& libs, uint32_t code, int32_t own) {
  // Code 0 leaves both parts empty, so WithEnglish also gives empty text.
  if (code == 0) return {};
  for (const ExtraArgumentTypeInfo& t : kExtraTypes)
    if (t.code == code) return {t.name, t.englishName};
  switch (ClassifyType(code)) {
    case TypeClass::System:
      // System types use their input name as the English part.
      if (const SystemTypeInfo* t = FindSystemType(code)) return {t->name, t->inputName};
      break;
    case TypeClass::Program: {
      std::string name = libs.ProgramTypeName(code);
      // Program types have no English part.
      if (!name.empty()) return {name, {}};
      break;
    }
    case TypeClass::Library: {
      // A zero high word means the code was written inside the described library itself, so own is
      // used.
      const int32_t library = (code >> 16) == 0 ? own : LibraryNumberOf(code);
      if (const DataTypeDesc* t = DataTypeAt(libs.Library(library), LibraryTypeIndexOf(code)))
        return {SafeText(t->name), SafeText(t->englishName)};
      break;
    }
    default:
      break;
  }
  return {"??", {}};
}

std::span<const ExtraArgumentTypeInfo> ExtraArgumentTypes() { return kExtraTypes; }

bool FormatRecordDefault(uint32_t type, int32_t flags, RecordDefault value, bool parameter,
                         std::string* out) {
  // Only flags with bit 0x01 set carry a default to show.
  if (!(flags & 0x01)) return false;
  switch (type) {
    // Byte and short keep only their low bits: number 0x1FF shows as 255 for a byte, and 0x18000
    // shows as -32768 for a short.
    case libtype::kByte: *out = Number(uint8_t(value.number & 0xFF)); return true;
    case libtype::kShort: *out = Number(int16_t(value.number & 0xFFFF)); return true;
    case libtype::kInt:
    case libtype::kInt64:
    case libtype::kFloat:
    case libtype::kDouble: *out = Number(value.number); return true;
    case libtype::kAll:
    case libtype::kNumeric:
      // Generic and numeric defaults are shown only for parameters.
      if (!parameter) return false;
      *out = Number(value.number);
      return true;
    case libtype::kBool: *out = value.number != 0 ? "真" : "假"; return true;
    case libtype::kText: *out = SafeText(value.text); return true;
    default: return false;
  }
}

void EndSentence(std::string& text) {
  // Empty text, or text ending in a control byte such as the CRLF of a finished line, gets no full
  // stop. Text already ending in 。 is left as it is.
  if (text.empty() || uint8_t(text.back()) < 32) return;
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "。") == 0) return;
  text += "。";
}

// ---------------------------------------------------------------------------------------------
// Commands.

std::string CommandDescription(const DescriptionLibraries& libs, int32_t library, int32_t command) {
  const CommandInfo* c = CommandAt(libs.Library(library), command);
  if (!c) return {};
  // A member command shows '对象．' before its name and says 对象成员 in the level sentence.
  const bool member = IsMemberCommand(*c);
  std::string out = "    调用格式： ";
  if (c->returnType == 0) {
    out += "〈无返回值〉";
  } else {
    out += "〈" + DescribeTypeName(libs, c->returnType, library).name;
    // The array note is appended directly to the return type name, inside the angle brackets.
    if (c->flags & kCmdFlagReturnsArray) out += "数组";
    else if (c->flags & kCmdFlagReturnsAnyArray) out += "数组/非数组";
    out += "〉";
  }
  out += " ";
  if (member) out += "对象．";
  out += std::string(SafeText(c->name)) + " （";
  bool first = true;
  for (const ArgInfo& a : Args(*c)) {
    // Arguments are joined by full-width commas, and optional ones are wrapped in full-width
    // brackets.
    if (!first) out += "，";
    first = false;
    if (a.flags & kArgFlagOptional) out += "［" + std::string(SafeText(a.name)) + "］";
    else out += SafeText(a.name);
  }
  if (c->flags & kCmdFlagRepeatLastArg) out += "，… ";
  out += "）\r\n";

  if (!IsEmptyText(c->englishName)) out += "    英文名称：" + std::string(c->englishName) + kBreak;
  if (c->flags & kCmdFlagHidden) out += "    本命令已经被隐藏。\r\n";
  if (c->flags & kCmdFlagUnsupported) out += "    注意：本命令在其现行所在的支持库中不被支持！\r\n";
  if (c->flags & kCmdFlagDebugOnly)
    out += "    本命令仅在Lumo程序的调试版本中被执行，在发布版本中将被直接跳过。\r\n";

  out += kIndent;
  // The description, closed with its own full stop, runs straight into the level sentence on the
  // same line.
  AppendDescription(out, c->description);
  out += "本命令为";
  out += LevelText(c->level);
  if (member) out += "对象成员";
  out += "命令。";
  if (c->flags & (kCmdFlagCompanion1 | kCmdFlagCompanion2)) out += "必须与其它命令配合使用此命令。";
  if (c->flags & kCmdFlagRecordFilter)
    out += "本数据库命令可以在记录筛选条件参数语句中用作过滤每一条数据库记录。";
  if (c->flags & kCmdFlagRepeatLastArg) out += "命令参数表中最后一个参数可以被重复添加。";
  out += kBreak;

  int32_t i = 0;
  for (const ArgInfo& a : Args(*c)) {
    out += "    参数<" + Number(++i) + ">的名称为“" + std::string(SafeText(a.name)) + "”，";
    out += "类型为“" + DescribeTypeName(libs, a.type, library).WithEnglish() + "”";
    std::string value;
    // Arguments pass parameter true, so 通用型 and 数值型 arguments can show a default. '可以被省略' appears
    // only for an optional argument without a shown default.
    if (FormatRecordDefault(a.type, a.flags, a.defaultValue, true, &value))
      out += "，初始值为“" + value + "”";
    else if (a.flags & kArgFlagOptional)
      out += "，可以被省略";
    // Variable-array-only takes precedence over variable-or-array for the wording after 容器.
    if (a.flags & (kArgFlagVariableOnly | kArgFlagVariableArrayOnly | kArgFlagVariableOrArray)) {
      out += "，提供参数数据时只能提供容器";
      if (a.flags & kArgFlagVariableArrayOnly) out += "数组";
      else if (a.flags & kArgFlagVariableOrArray) out += "及容器数组";
    }
    // The array-or-not note wins when both array flags are set.
    if (a.flags & kArgFlagArrayOrNot) out += "，提供参数数据时可以同时提供数组或非数组数据";
    else if (a.flags & kArgFlagArrayDataOnly) out += "，提供参数数据时只能提供数组数据";
    // The sentence is closed before the argument's own description so the two do not run together.
    EndSentence(out);
    AppendDescription(out, a.description);
    out += kBreak;
  }
  return out;
}

bool HasCompanionCommand(const LibraryInfo* lib, int32_t command) {
  // A command has a companion when the next command carries either companion flag.
  const CommandInfo* next = CommandAt(lib, command + 1);
  return CommandAt(lib, command) && next &&
         (next->flags & (kCmdFlagCompanion1 | kCmdFlagCompanion2)) != 0;
}

std::string CommandHelp(const DescriptionLibraries& libs, int32_t library, int32_t command) {
  std::string out = CommandDescription(libs, library, command);
  // The help for command 4 includes the full description of command 5 when command 5 is flagged as
  // its companion.
  if (HasCompanionCommand(libs.Library(library), command))
    out += "\r\n    对应命令：\r\n" + CommandDescription(libs, library, command + 1);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Data types.

std::string DataTypeDescription(const DescriptionLibraries& libs, int32_t library, int32_t type) {
  const DataTypeDesc* t = TypeOf(libs, library, type);
  if (!t) return {};
  std::string out = "    数据类型名称：" + std::string(SafeText(t->name));
  if (!IsEmptyText(t->englishName)) out += "    英文名称：" + std::string(t->englishName);
  out += kBreak;
  if (t->flags & kTypeFlagHidden) out += "    注意：本数据类型已经被隐藏。\r\n";
  if (t->flags & kTypeFlagUnsupported) out += "    注意：本数据类型在其现行所在的支持库中不被支持！\r\n";

  out += "    本数据类型为";
  out += LevelText(t->level);
  out += "数据类型";
  // Only window and report unit types get a unit-kind phrase; other types go straight to the
  // counts.
  if (IsWindowUnitType(*t)) {
    out += UnitKindPrefix(*t) + "窗口单元";
    // No-focus wins over the TAB phrase when both flags are set.
    if (t->flags & kTypeFlagNoFocus) out += "，不能接受输入焦点";
    else if (t->flags & kTypeFlagTabPages) out += "，用户可以使用 TAB 键将输入焦点移动到本单元上";
  } else if (IsReportUnitType(*t)) {
    out += UnitKindPrefix(*t) + "报表单元";
  }
  const auto members = Members(*t);
  const auto properties = Properties(*t);
  const auto events = Events(*t);
  const int32_t methods = int32_t(MemberCommandIndexes(*t).size());
  bool counted = false;
  // The first count is introduced by 共包含 and later ones by a comma only. With no counts, the
  // sentence ends right after the type kind.
  auto count = [&](size_t n, const char* words) {
    out += "，";
    if (!counted) out += "共包含";
    counted = true;
    out += " " + Number(int64_t(n)) + words;
  };
  if (methods > 0) count(size_t(methods), " 个成员命令");
  // Members and properties exclude each other: properties are counted and listed only when the
  // type has no members.
  if (!members.empty()) count(members.size(), " 个成员容器");
  else if (!properties.empty()) count(properties.size(), " 个成员属性");
  if (!events.empty()) count(events.size(), " 个单元事件");
  out += "。";
  out += kBreak;

  if (!IsEmptyText(t->description)) {
    out += kIndent;
    AppendDescription(out, t->description);
    out += kBreak;
  }
  if (!members.empty()) {
    int32_t i = 0;
    for (const MemberInfo& m : members) {
      const std::string head =
          "成员<" + Number(++i) + ">的中文名称为“" + std::string(SafeText(m.name)) + "”";
      out += MemberBlock(libs, library, m, head);
    }
  } else if (!properties.empty()) {
    int32_t i = 0;
    for (const PropertyInfo& p : properties) {
      const std::string head =
          "成员属性<" + Number(++i) + ">的中文名称为“" + std::string(SafeText(p.name)) + "”";
      out += PropertyBlock(libs, library, p, head);
    }
  }
  if (!events.empty()) {
    out += "\r\n    单元事件列表：\r\n";
    int32_t i = 0;
    // Events are numbered from 1, and each block starts with its number line.
    for (const EventInfo& e : events) out += EventBlock(libs, library, e, ++i);
  }
  return out;
}

std::string MemberDescription(const DescriptionLibraries& libs, int32_t library, int32_t type,
                              int32_t member) {
  const DataTypeDesc* t = TypeOf(libs, library, type);
  if (!t) return {};
  const auto members = Members(*t);
  // An out-of-range member index gives empty text.
  if (member < 0 || size_t(member) >= members.size()) return {};
  const MemberInfo& m = members[size_t(member)];
  return MemberBlock(libs, library, m,
                     "成员“" + std::string(SafeText(m.name)) + "”所在数据类型为“" +
                         SafeText(t->name) + "”");
}

std::string PropertyDescription(const DescriptionLibraries& libs, int32_t library, int32_t type,
                                int32_t property) {
  const DataTypeDesc* t = TypeOf(libs, library, type);
  if (!t) return {};
  const auto properties = Properties(*t);
  // An out-of-range property index gives empty text.
  if (property < 0 || size_t(property) >= properties.size()) return {};
  const PropertyInfo& p = properties[size_t(property)];
  return PropertyBlock(libs, library, p,
                       "成员属性“" + std::string(SafeText(p.name)) + "”所在数据类型为“" +
                           SafeText(t->name) + "”");
}

// ---------------------------------------------------------------------------------------------
// Constants.

std::string ConstantDescription(const DescriptionLibraries& libs, int32_t library, int32_t constant) {
  const ConstantInfo* c = ConstantAt(libs.Library(library), constant);
  // An unknown library or constant number gives empty text.
  return c ? ConstantDescription(*c) : std::string();
}

std::string ConstantDescription(const ConstantInfo& c) {
  std::string out = "    名称：" + std::string(SafeText(c.name));
  if (!IsEmptyText(c.englishName)) out += "    英文名称：" + std::string(c.englishName);
  out += kBreak;
  if (!IsEmptyText(c.description)) {
    out += kIndent;
    AppendDescription(out, c.description);
    out += kBreak;
  }
  out += "    类型：";
  if (c.kind == kConstNumeric) {
    char value[64];
    // %.13g keeps at most 13 significant digits and drops trailing zeros, so 0.1 shows as 0.1 and
    // 1e20 as 1e+20.
    std::snprintf(value, sizeof value, "%.13g", c.number);
    out += "数值型    值：" + std::string(value);
  } else if (c.kind == kConstLogic) {
    out += "逻辑型    值：";
    out += c.number != 0 ? "真" : "假";
  } else if (c.kind == kConstText) {
    out += "文本型    值：“";
    const std::string_view text = TextView(c.text);
    bool lastWasControl = false;
    for (size_t i = 0; i < text.size(); ++i) {
      const uint8_t b = uint8_t(text[i]);
      // Each control byte shows as 字符（n）, and consecutive ones are joined by '+': CR LF becomes
      // 字符（13）+字符（10）.
      if (b < 32) {
        if (lastWasControl) out += "+";
        out += "字符（" + Number(b) + "）";
        lastWasControl = true;
        continue;
      }
      lastWasControl = false;
      out += char(b);
      // A double-byte character is copied whole.
      if (b >= 0x81 && b <= 0xFE && i + 1 < text.size() && uint8_t(text[i + 1]) >= 0x40)
        out += text[++i];
    }
    out += "”";
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Libraries.

std::string LibrarySummary(const LibraryInfo& lib) {
  std::string out = "    支持库名称及版本：" + std::string(SafeText(lib.name));
  // A major version of 0 omits the whole version part.
  if (lib.major > 0)
    out += "（" + Number(lib.major) + "." + Number(lib.minor) + "#" + Number(lib.build) + "版）";
  out += kBreak;
  out += "    所支持语言：";
  out += lib.language == kLibLanguageChinese   ? "中文"
         : lib.language == kLibLanguageEnglish ? "英文"
                                               : "未知语言";
  out += kBreak;
  out += kIndent + std::string(SafeText(lib.description)) + kBreak;
  out += kIndent;
  out += (lib.flags & kLibFlagBasicLibrary) ? "本库为Lumo语言系统的基本库之一" : "本库为一般支持库";
  // Requirements up to 1.0 are not mentioned; 1.1 or 2.0 are.
  auto later = [](int32_t major, int32_t minor) { return major > 1 || (major == 1 && minor > 0); };
  if (later(lib.needEditMajor, lib.needEditMinor))
    out += "，需要Lumo系统" + Number(lib.needEditMajor) + "." + Number(lib.needEditMinor) + "版本的支持";
  // The core library itself, recognised by its signature, never shows a core-library requirement.
  const bool core = TextView(lib.signature) == kCoreLibrarySignature;
  if (!core && later(lib.needCoreMajor, lib.needCoreMinor))
    out += "，需要系统核心支持库" + Number(lib.needCoreMajor) + "." + Number(lib.needCoreMinor) +
           "版本的支持";
  if (lib.typeCount > 0) out += "，提供了" + Number(lib.typeCount) + "种库定义数据类型";
  if (lib.commandCount > 0) out += "，提供了" + Number(lib.commandCount) + "种命令";
  if (lib.constantCount > 0) out += "，提供了" + Number(lib.constantCount) + "个库定义常量";
  out += "。";
  // Author lines appear only when author[0] is not empty. author[1] to author[7] each take the
  // kFields label at one position lower and are skipped when empty.
  if (!IsEmptyText(lib.author[0])) {
    out += "\r\n----- 支持库的作者信息 -----\r\n";
    out += "作者姓名：" + std::string(lib.author[0]) + kBreak;
    static constexpr const char* kFields[] = {"邮政编码：", "通信地址：", "电话号码：", "传真号码：",
                                              "电子信箱：", "主页地址：", "其它信息："};
    for (int i = 1; i < 8; ++i)
      if (!IsEmptyText(lib.author[i])) out += kFields[i - 1] + std::string(lib.author[i]) + kBreak;
  }
  return out;
}

// Numbers -1 to -12 have fixed texts. window selects the wording for a window itself where
// position and size are described. Any other number gives nullptr.
const char* BasicPropertyDescription(int32_t number, bool window) {
  switch (number) {
    case -1: return "本属性记录当前所选择对象的名称";
    case -2: return "本属性记录有关当前所选择对象的备注信息";
    case -3:
      return window ? "本属性记录当前窗口在屏幕中的左边位置，单位为像素点"
                    : "本属性记录当前对象在窗口或父单元中的左边位置，单位为像素点";
    case -4:
      return window ? "本属性记录当前窗口在屏幕中的顶边位置，单位为像素点"
                    : "本属性记录当前对象在窗口或父单元中的顶边位置，单位为像素点";
    case -5:
      return window ? "本属性记录当前窗口的宽度，单位为像素点" : "本属性记录当前所选择对象的宽度，单位为像素点";
    case -6:
      return window ? "本属性记录当前窗口的高度，单位为像素点" : "本属性记录当前所选择对象的高度，单位为像素点";
    case -7: return "本属性记录用作标记当前所选择对象的附加文本数据，以供在运行时使用";
    case -8: return "本属性设置对象是否显示可见";
    case -9: return "本属性设置对象是否禁止用户操作";
    case -10: return "本属性设置当鼠标移动到本单元上时鼠标指针的形状";
    case -11: return "本属性设置当用户使用 TAB 或光标键在各单元之间移动焦点时是否允许在本单元上停留";
    case -12: return "本属性定义用户使用 TAB 或光标键在各单元之间移动焦点时的顺序";
    default: return nullptr;
  }
}

}  // namespace lumo
