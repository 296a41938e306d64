// Prints the generated half of docs/corelib.md (categories, commands, data types, constants)
// from the core library records, as UTF-8 Markdown. Run it after changing the records and
// paste its output below the marker line of the catalogue; a unit test compares the two.
#include <cstdio>
#include <string>

#include "libraries/library_walk.h"
#include "platform/text_codec.h"
#include "records/core_library.h"

namespace {

using namespace lumo;

// Record strings are GBK, and every record text this tool prints passes through here to become
// UTF-8; the literals in this file are already UTF-8.
std::string U(const char* gbk) { return GbkToUtf8(SafeText(gbk)); }

// Table cells may not contain a bar or a line break.
std::string Cell(const std::string& s) {
  std::string out;
  // Each escape replaces one byte with a backslash pair, so a cell a|b prints as a\|b and the
  // Markdown row keeps its column count. Multi-byte UTF-8 text passes through unchanged, because
  // none of its bytes equals these ASCII values.
  for (char c : s) {
    if (c == '|') out += "\\|";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

// Resolves a code in this order: 0 as a dash, then the built-in system types, then the extra
// argument types, then the library's own data types. A code that matches none of them prints as
// eight hex digits, so 0x12 becomes 0x00000012.
std::string TypeName(const LibraryInfo* lib, uint32_t code) {
  struct Sys { uint32_t code; const char* name; } sys[] = {
      {libtype::kByte, "字节型"}, {libtype::kShort, "短整数型"}, {libtype::kInt, "整数型"},
      {libtype::kInt64, "长整数型"}, {libtype::kFloat, "小数型"}, {libtype::kDouble, "双精度小数型"},
      {libtype::kBool, "逻辑型"}, {libtype::kDateTime, "日期时间型"}, {libtype::kText, "文本型"},
      {libtype::kBin, "字节集"}, {libtype::kSubPtr, "子程序指针"}};
  if (code == 0) return "—";
  for (const Sys& s : sys)
    if (s.code == code) return s.name;  // this file is compiled with UTF-8 literals
  if (const ExtraArgType* e = FindExtraArgType(code)) return U(e->name);
  if (const DataTypeDesc* t = OwnDataType(lib, code, 0)) return U(t->name);
  char b[16];
  std::snprintf(b, sizeof b, "0x%08X", code);
  return b;
}

std::string ArgList(const LibraryInfo* lib, const CommandInfo& c) {
  std::string s;
  // Arguments are joined with a full-width comma, and an optional one is wrapped in full-width
  // brackets. Two arguments with the second optional print as 甲：整数型，［乙：文本型］.
  for (const ArgInfo& a : Args(c)) {
    if (!s.empty()) s += "，";
    std::string one = U(a.name) + "：" + TypeName(lib, a.type);
    if (a.flags & kArgFlagOptional) one = "［" + one + "］";
    s += one;
  }
  // A command that repeats its last argument ends the list with an ellipsis.
  if (c.flags & kCmdFlagRepeatLastArg) s += "，…";
  return s;
}

std::string Flags(const CommandInfo& c) {
  std::string s;
  // Words are separated by single spaces. Either companion bit gives the one word companion, so a
  // command with both bits prints it once.
  auto add = [&](const char* t) { s += s.empty() ? t : std::string(" ") + t; };
  if (c.flags & (kCmdFlagCompanion1 | kCmdFlagCompanion2)) add("companion");
  if (c.flags & kCmdFlagHidden) add("hidden");
  if (c.flags & kCmdFlagUnsupported) add("unsupported");
  if (c.flags & kCmdFlagDebugOnly) add("debug-only");
  if (c.flags & kCmdFlagRepeatLastArg) add("repeat");
  if (c.flags & kCmdFlagReturnsArray) add("array");
  if (c.flags & kCmdFlagReturnsAnyArray) add("array/non-array");
  if (c.flags & kCmdFlagRecordFilter) add("record-filter");
  return s;
}

}  // namespace

int main() {
  const LibraryInfo* lib = corelib::Library();
  auto cats = Categories(lib);

  std::printf("## Commands\n\n");
  std::printf("| # | 名称 | English | code | category | level | returns | parameters | flags | description |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  auto cmds = Commands(lib);
  for (size_t i = 0; i < cmds.size(); ++i) {
    const CommandInfo& c = cmds[i];
    // A negative category index marks a command outside the categories, and the table shows it as
    // member.
    int32_t ci = CategoryIndexOf(c, int32_t(cats.size()));
    std::string cat = ci < 0 ? "member" : GbkToUtf8(std::string(cats[size_t(ci)].name));
    std::printf("| %zu | %s | %s | %d | %s | %d | %s | %s | %s | %s |\n", i, Cell(U(c.name)).c_str(),
                Cell(U(c.englishName)).c_str(), c.code, cat.c_str(), c.level,
                TypeName(lib, c.returnType).c_str(), Cell(ArgList(lib, c)).c_str(), Flags(c).c_str(),
                Cell(U(c.description)).c_str());
  }

  std::printf("\n## Data types\n\n");
  std::printf("| # | code | 名称 | English | flags | properties (own) | events | member commands | description |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|\n");
  auto types = DataTypes(lib);
  for (size_t i = 0; i < types.size(); ++i) {
    const DataTypeDesc& t = types[i];
    bool unit = IsWindowUnitType(t) || IsWindowItselfType(t);
    std::string members;
    // Member commands come first, by name, with ? for an index that has no command. Data members
    // follow, each with a leading dot.
    for (int32_t ix : MemberCommandIndexes(t)) {
      if (!members.empty()) members += "、";
      members += U(CommandAt(lib, ix) ? CommandAt(lib, ix)->name : "?");
    }
    for (const MemberInfo& m : Members(t)) {
      if (!members.empty()) members += "、";
      members += "." + U(m.name);
    }
    std::string props;
    auto all = Properties(t);
    // For window and unit types, the first kBasicPropertyEntries properties are the shared basic
    // ones. The column therefore lists only the type's own properties, each with its kind number
    // in parentheses.
    for (size_t k = unit ? kBasicPropertyEntries : 0; k < all.size(); ++k) {
      if (!props.empty()) props += "、";
      props += U(all[k].name) + "(" + std::to_string(all[k].kind) + ")";
    }
    std::string events;
    for (const EventInfo& e : Events(t)) {
      if (!events.empty()) events += "、";
      events += U(e.name);
    }
    // The code column comes from the position: entry i prints 0x00010000 + i + 1, so the first
    // type shows 0x00010001.
    std::printf("| %zu | 0x%08X | %s | %s | 0x%X | %s | %s | %s | %s |\n", i, 0x00010000u + uint32_t(i + 1),
                U(t.name).c_str(), U(t.englishName).c_str(), t.flags, Cell(props).c_str(),
                Cell(events).c_str(), Cell(members).c_str(), Cell(U(t.description)).c_str());
  }

  std::printf("\n## Constants\n\n");
  std::printf("| # | 名称 | English | kind | value | description |\n|---|---|---|---|---|---|\n");
  auto consts = Constants(lib);
  for (size_t i = 0; i < consts.size(); ++i) {
    const ConstantInfo& c = consts[i];
    std::string value;
    // Text constants are quoted and escaped. Logic constants print 真 or 假 by whether the number is
    // nonzero. All others print with up to 13 significant digits, so 0.1 prints 0.1 and 1e20
    // prints 1e+20.
    if (c.kind == kConstText) value = "\"" + Cell(U(c.text)) + "\"";
    else if (c.kind == kConstLogic) value = c.number != 0 ? "真" : "假";
    else {
      char b[32];
      std::snprintf(b, sizeof b, "%.13g", c.number);
      value = b;
    }
    const char* kind = c.kind == kConstText ? "text" : c.kind == kConstLogic ? "logic" : "number";
    std::printf("| %zu | %s | %s | %s | %s | %s |\n", i, U(c.name).c_str(), U(c.englishName).c_str(), kind,
                value.c_str(), Cell(U(c.description)).c_str());
  }
  return 0;
}
