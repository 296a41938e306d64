/*
 * Reads support library records without trusting their counts or pointers. Index lookups return
 * null when out of range, text lists and categories are capped, and type codes and property kinds
 * are mapped to data types. ReviewLibrary runs a Reviewer over one library, with an optional core
 * library for type codes whose high word is 1. It returns one message per problem found, and a
 * library that fails CheckLibraryValidity yields only that single message.
 */
#include "libraries/library_walk.h"

#include <cstdio>
#include <cstring>

namespace lumo {

// Checks run in a fixed order and the first failure is returned, so a record with a wrong mark and
// an empty name reports only the mark.
LibraryValidity CheckLibraryValidity(const LibraryInfo* info) {
  if (!info) return LibraryValidity::kNullRecord;
  if (info->formatMark != kLibraryFormatMark) return LibraryValidity::kWrongFormatMark;
  if (!info->notify) return LibraryValidity::kNoNotifyFunction;
  if (info->major <= 0) return LibraryValidity::kBadMajorVersion;
  if (IsEmptyText(info->signature)) return LibraryValidity::kEmptySignature;
  if (IsEmptyText(info->name)) return LibraryValidity::kEmptyName;
  return LibraryValidity::kValid;
}

const char* LibraryValidityReason(LibraryValidity v) {
  switch (v) {
    case LibraryValidity::kValid: return "valid";
    case LibraryValidity::kNullRecord: return "no library record";
    case LibraryValidity::kWrongFormatMark: return "wrong format mark";
    case LibraryValidity::kNoNotifyFunction: return "no notify function";
    case LibraryValidity::kBadMajorVersion: return "major version not above 0";
    case LibraryValidity::kEmptySignature: return "empty signature";
    case LibraryValidity::kEmptyName: return "empty name";
  }
  // Reached only for values outside the listed enumerators.
  return "unknown";
}

// Reads NUL-terminated texts stored one after another, stopping at the first empty text or after
// cap entries; e.g. "ab\0c\0\0" gives {"ab", "c"}. The views point into the library's own memory.
std::vector<std::string_view> TextList(const char* list, int32_t cap) {
  std::vector<std::string_view> out;
  if (!list) return out;
  const char* p = list;
  while (*p && int32_t(out.size()) < cap) {
    size_t n = std::strlen(p);
    out.emplace_back(p, n);
    p += n + 1;
  }
  return out;
}

// The bound is the span's size, so negative indexes and those at or past the count give null;
// DataTypeAt and ConstantAt below work the same way.
const CommandInfo* CommandAt(const LibraryInfo* lib, int32_t index) {
  auto s = Commands(lib);
  return (index >= 0 && size_t(index) < s.size()) ? &s[size_t(index)] : nullptr;
}
const DataTypeDesc* DataTypeAt(const LibraryInfo* lib, int32_t index) {
  auto s = DataTypes(lib);
  return (index >= 0 && size_t(index) < s.size()) ? &s[size_t(index)] : nullptr;
}
const ConstantInfo* ConstantAt(const LibraryInfo* lib, int32_t index) {
  auto s = Constants(lib);
  return (index >= 0 && size_t(index) < s.size()) ? &s[size_t(index)] : nullptr;
}

// Returns the position of the first command with this code, or -1; a later command with the same
// code is never found.
int32_t FindCommandByCode(const LibraryInfo* lib, int32_t code) {
  auto s = Commands(lib);
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].code == code) return int32_t(i);
  return -1;
}

// A category text may start with four digits giving an image number: "0012Files" gives image 12
// and name "Files", while a text without four leading digits keeps image 0 and its whole text as
// name. Reading stops after categoryCount texts, capped at kMaxRecordCount, and does not stop
// early at an empty text.
std::vector<CommandCategory> Categories(const LibraryInfo* lib) {
  std::vector<CommandCategory> out;
  if (!lib || !lib->categories || lib->categoryCount <= 0) return out;
  int32_t count = lib->categoryCount < kMaxRecordCount ? lib->categoryCount : kMaxRecordCount;
  const char* p = lib->categories;
  for (int32_t i = 0; i < count; ++i) {
    size_t n = std::strlen(p);
    std::string_view text(p, n);
    CommandCategory c{0, text};
    bool digits = n >= 4;
    for (size_t k = 0; digits && k < 4; ++k) digits = text[k] >= '0' && text[k] <= '9';
    if (digits) {
      c.image = (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
      c.name = text.substr(4);
    }
    out.push_back(c);
    p += n + 1;
  }
  return out;
}

// Turns the 1-based category into a 0-based index; member commands give -1 and any out-of-range
// category falls into category 0.
int32_t CategoryIndexOf(const CommandInfo& c, int32_t categoryCount) {
  if (c.category == kMemberCommandCategory) return -1;
  if (c.category <= 0 || c.category > categoryCount) return 0;
  return c.category - 1;
}

bool IsListedInCategories(const CommandInfo& c) {
  return !IsMemberCommand(c) && (c.flags & (kCmdFlagHidden | kCmdFlagUnsupported)) == 0;
}

// Fills in the library number for a high word of 0: own number 2 turns 0x00000003 into 0x00030003.
// Codes that already have a high word, have a low word of 0, or come with an invalid own number
// pass through unchanged.
uint32_t ResolveRecordTypeCode(uint32_t code, int32_t ownNumber) {
  if ((code >> 16) == 0 && (code & 0xFFFFu) != 0 && ownNumber >= 0 && ownNumber < 0xFFFF)
    return (uint32_t(ownNumber + 1) << 16) | (code & 0xFFFFu);
  return code;
}

// Accepts a high word of 0 or ownNumber + 1, then reads the low word as a 1-based type index that
// DataTypeAt bounds.
const DataTypeDesc* OwnDataType(const LibraryInfo* own, uint32_t code, int32_t ownNumber) {
  if (!IsLibraryTypeCodeInRecord(code)) return nullptr;
  uint32_t high = code >> 16;
  if (high != 0 && (ownNumber < 0 || high != uint32_t(ownNumber) + 1)) return nullptr;
  return DataTypeAt(own, int32_t(code & 0xFFFFu) - 1);
}

// Gives the data type a property kind's value is read and written as; unknown kinds give 0, which
// the Reviewer skips.
uint32_t PropertyKindDataType(int32_t kind) {
  switch (kind) {
    case 1001: case 1006: case 1014: case 1015: case 1017:
      return libtype::kInt;
    case 1002:
      return libtype::kDouble;
    case 1003:
      return libtype::kBool;
    case 1004:
      return libtype::kDateTime;
    case 1005: case 1007: case 1008: case 1016: case 1018: case 1019: case 1020: case 1021:
    case 1022:
      return libtype::kText;
    case 1009: case 1010: case 1011: case 1012: case 1023: case 1024:
      return libtype::kBin;
    case 1013:
      return kCoreFontTypeCode;
    default:
      return 0;
  }
}

// Library property numbers start after the basic entries, so property 0 is entry 8; negative
// numbers and entries past the array give null.
const PropertyInfo* UnitProperty(const DataTypeDesc& t, int32_t propertyNumber) {
  auto s = Properties(t);
  if (propertyNumber < 0) return nullptr;
  size_t entry = size_t(propertyNumber) + kBasicPropertyEntries;
  return entry < s.size() ? &s[entry] : nullptr;
}

int32_t UnitPropertyCount(const DataTypeDesc& t) {
  // Clamped at zero for a type with fewer entries than the basic ones.
  int32_t n = int32_t(Properties(t).size()) - kBasicPropertyEntries;
  return n > 0 ? n : 0;
}

uint32_t EventReturnType(const EventInfo& e) {
  // When both flags are set the integer type wins; the Reviewer reports that case.
  if (e.flags & kEventFlagReturnsInt) return libtype::kInt;
  if (e.flags & kEventFlagReturnsBool) return libtype::kBool;
  return 0;
}

std::vector<ToolMenuItem> ToolMenuItems(const LibraryInfo* lib, int32_t cap) {
  std::vector<ToolMenuItem> out;
  if (!lib) return out;
  // The texts come in caption/prompt pairs, so cap items need up to cap * 2 texts; an unpaired
  // last caption gets an empty prompt.
  std::vector<std::string_view> texts = TextList(lib->toolMenu, cap * 2);
  for (size_t i = 0; i < texts.size(); i += 2)
    out.push_back({texts[i], i + 1 < texts.size() ? texts[i + 1] : std::string_view()});
  return out;
}

// ---------------------------------------------------------------------------------------------

namespace {

std::string Hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08X", v);
  return b;
}

// Run moves out_ out, so a Reviewer serves a single Run, which is how ReviewLibrary uses it.
class Reviewer {
 public:
  // With no core library given, the library itself is used for type codes whose high word is 1.
  Reviewer(const LibraryInfo* lib, const LibraryInfo* core) : lib_(lib), core_(core ? core : lib) {}

  std::vector<std::string> Run() {
    // An invalid library is not walked further, so only its validity message is returned.
    if (!IsValidLibrary(lib_)) {
      Add(std::string("library: ") + LibraryValidityReason(CheckLibraryValidity(lib_)));
      return std::move(out_);
    }
    // These checks only add messages; the loops below walk the spans rather than the raw counts.
    CheckArray("library", "data types", lib_->types, lib_->typeCount);
    CheckArray("library", "commands", lib_->commands, lib_->commandCount);
    CheckArray("library", "constants", lib_->constants, lib_->constantCount);
    CheckArray("library", "categories", lib_->categories, lib_->categoryCount);
    auto cmds = Commands(lib_);
    for (size_t i = 0; i < cmds.size(); ++i) ReviewCommand(int32_t(i), cmds[i]);
    auto types = DataTypes(lib_);
    for (size_t i = 0; i < types.size(); ++i) ReviewType(int32_t(i), types[i]);
    auto consts = Constants(lib_);
    for (size_t i = 0; i < consts.size(); ++i) ReviewConstant(int32_t(i), consts[i]);
    // Every member command belongs to some type.
    std::vector<bool> owned(cmds.size(), false);
    // Marks every command some type lists; indexes outside the command array are skipped here
    // because ReviewType reports them.
    for (const DataTypeDesc& t : types)
      for (int32_t ix : MemberCommandIndexes(t))
        if (ix >= 0 && size_t(ix) < owned.size()) owned[size_t(ix)] = true;
    for (size_t i = 0; i < cmds.size(); ++i)
      if (IsMemberCommand(cmds[i]) && !owned[i])
        Add(Where("command", int32_t(i), cmds[i].name) + ": member command of no data type");
    return std::move(out_);
  }

 private:
  void Add(std::string s) { out_.push_back(std::move(s)); }
  static std::string Where(const char* what, int32_t i, const char* name) {
    return std::string(what) + " " + std::to_string(i) + " (" + SafeText(name) + ")";
  }
  template <typename T>
  void CheckArray(const std::string& where, const char* what, const T* p, int32_t count) {
    // Too many records and a missing array can both be reported for one count; a negative count
    // gives only its own message.
    if (count < 0) Add(where + ": negative count of " + what);
    if (count > 0 && !p) Add(where + ": " + what + " counted but missing");
    if (count > kMaxRecordCount) Add(where + ": too many " + what);
  }

  // Whether a type code in a record names something a consumer can resolve.
  bool Resolves(uint32_t code, bool allowExtra) const {
    // Extra argument types pass only where allowExtra is set, which holds for command returns and
    // arguments but not for members or property values. A high word of 0 looks in this library and
    // 1 in the core library; any other high word fails.
    if (IsSystemTypeCode(code)) return true;
    if (IsExtraArgTypeCode(code)) return allowExtra;
    if (!IsLibraryTypeCodeInRecord(code)) return false;
    uint32_t high = code >> 16;
    int32_t index = int32_t(code & 0xFFFFu) - 1;
    if (high == 0) return DataTypeAt(lib_, index) != nullptr;
    if (high == 1) return DataTypeAt(core_, index) != nullptr;
    return false;  // a library cannot know its number in another program's list
  }

  void ReviewCommand(int32_t i, const CommandInfo& c) {
    std::string w = Where("command", i, c.name);
    if (IsEmptyText(c.name)) Add(w + ": empty name");
    if (c.returnType != 0 && !Resolves(c.returnType, true))
      Add(w + ": return type " + Hex(c.returnType) + " does not resolve");
    CheckArray(w, "arguments", c.args, c.argCount);
    // A command that repeats its last argument needs at least one argument to repeat.
    if ((c.flags & kCmdFlagRepeatLastArg) && c.argCount <= 0)
      Add(w + ": repeats its last argument but has none");
    auto args = Args(c);
    for (size_t k = 0; k < args.size(); ++k) {
      const ArgInfo& a = args[k];
      std::string aw = w + ": argument " + std::to_string(k + 1);
      if (IsEmptyText(a.name)) Add(aw + " has an empty name");
      if (!Resolves(a.type, true)) Add(aw + " type " + Hex(a.type) + " does not resolve");
      // A text default is read through defaultValue.text, so a null pointer there is reported;
      // defaults of other types use number and are not checked.
      if ((a.flags & kArgFlagHasDefault) && a.type == libtype::kText && !a.defaultValue.text)
        Add(aw + " has a text default without text");
    }
  }

  void ReviewType(int32_t i, const DataTypeDesc& t) {
    std::string w = Where("data type", i, t.name);
    if (IsEmptyText(t.name)) Add(w + ": empty name");
    CheckArray(w, "member commands", t.memberCommands, t.memberCommandCount);
    CheckArray(w, "events", t.events, t.eventCount);
    CheckArray(w, "properties", t.properties, t.propertyCount);
    CheckArray(w, "members", t.members, t.memberCount);
    // Each listed index must name a command that is marked with category -1.
    for (int32_t ix : MemberCommandIndexes(t)) {
      const CommandInfo* c = CommandAt(lib_, ix);
      if (!c) Add(w + ": member command index " + std::to_string(ix) + " out of range");
      else if (!IsMemberCommand(*c))
        Add(w + ": member command " + std::to_string(ix) + " is not marked as a member (category -1)");
    }
    // Window unit types and the window type itself need the eight basic property entries and a
    // unit interface query.
    bool unit = IsWindowUnitType(t) || IsWindowItselfType(t);
    if (unit && t.propertyCount < kBasicPropertyEntries)
      Add(w + ": a window unit type needs the " + std::to_string(kBasicPropertyEntries) + " basic property entries");
    if (unit && !t.unitInterface) Add(w + ": window unit type without unit interface query");
    auto props = Properties(t);
    for (size_t k = 0; k < props.size(); ++k) {
      const PropertyInfo& p = props[k];
      std::string pw = w + ": property entry " + std::to_string(k) + " (" + SafeText(p.name) + ")";
      if (IsEmptyText(p.name)) Add(pw + " has an empty name");
      if (p.kind < kFirstPropertyKind || p.kind > kLastPropertyKind) Add(pw + " has unknown kind " + std::to_string(p.kind));
      // TextList returns empty for a null list or one that starts with an empty text, and both
      // count as missing.
      if ((p.kind == kPropChoiceIndex || p.kind == kPropChoiceText) && TextList(p.pickList).empty())
        Add(pw + " is a choice without a pick list");
      uint32_t vt = PropertyKindDataType(p.kind);
      // A font property resolves through 0x00010004: high word 1 is the core library and low word
      // 4 is its type index 3.
      if (vt != 0 && !Resolves(vt, false)) Add(pw + " value type " + Hex(vt) + " does not resolve");
    }
    auto events = Events(t);
    for (size_t k = 0; k < events.size(); ++k) {
      const EventInfo& e = events[k];
      std::string ew = w + ": event " + std::to_string(k) + " (" + SafeText(e.name) + ")";
      if (IsEmptyText(e.name)) Add(ew + " has an empty name");
      CheckArray(ew, "event arguments", e.args, e.argCount);
      if ((e.flags & kEventFlagReturnsInt) && (e.flags & kEventFlagReturnsBool))
        Add(ew + " returns both an integer and a logic value");
      for (const EventArgInfo& a : EventArgs(e))
        if (IsEmptyText(a.name)) Add(ew + " has an argument with an empty name");
    }
    auto members = Members(t);
    for (size_t k = 0; k < members.size(); ++k) {
      const MemberInfo& m = members[k];
      std::string mw = w + ": member " + std::to_string(k) + " (" + SafeText(m.name) + ")";
      if (IsEmptyText(m.name)) Add(mw + " has an empty name");
      if (!Resolves(m.type, false)) Add(mw + " type " + Hex(m.type) + " does not resolve");
      if ((m.flags & kMemberFlagHasDefault) && m.type == libtype::kText && !m.defaultValue.text)
        Add(mw + " has a text default without text");
    }
  }

  void ReviewConstant(int32_t i, const ConstantInfo& c) {
    std::string w = Where("constant", i, c.name);
    if (IsEmptyText(c.name)) Add(w + ": empty name");
    // Only kinds 1 to 3 are known, and a text constant must carry a text pointer.
    if (c.kind < kConstNumeric || c.kind > kConstText) Add(w + ": unknown kind " + std::to_string(c.kind));
    if (c.kind == kConstText && !c.text) Add(w + ": text constant without text");
  }

  const LibraryInfo* lib_;
  const LibraryInfo* core_;
  std::vector<std::string> out_;
};

}  // namespace

// Messages come in the order found: library arrays, commands, data types, constants, then member
// commands that no type owns.
std::vector<std::string> ReviewLibrary(const LibraryInfo* lib, const LibraryInfo* core) {
  return Reviewer(lib, core).Run();
}

}  // namespace lumo
