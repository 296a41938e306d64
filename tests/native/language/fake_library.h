/*
 * FakeLibraries answers every LibraryLookup query from the public vector libs, which the
 * constructor fills with two libraries: library 0 holds the 22 commands named by FakeCommand,
 * three constants and three data types, and library 1 holds one command, one constant and one
 * type. Each query first checks the library and entry indexes and answers nullptr, 0, -1 or false
 * when either is out of range, so callers can probe past the ends. Tests may edit libs after
 * construction, and later queries see the change.
 */
#pragma once
// An in-memory LibraryLookup with a small, realistic command set: the flow-control commands,
// the operators with their codes, a few ordinary commands, data types and constants.
#include <string>
#include <vector>

#include "language/library_lookup.h"
#include "model/data_type.h"

namespace lumo::test {

// Command numbers of library 0.
enum FakeCommand : uint32_t {
  // Each value is the index at which the constructor adds that command to library 0, so the order
  // here must follow the order of the add calls.
  kCmdIf = 0, kCmdIfTrue, kCmdSwitch, kCmdWhileHead, kCmdWhileTail, kCmdCountHead, kCmdCountTail,
  kCmdMultiply, kCmdDivide, kCmdAdd, kCmdSubtract, kCmdNegate, kCmdEqual, kCmdAssign, kCmdAnd,
  kCmdOr, kCmdIntDivide, kCmdRemainder, kCmdGreater,
  kCmdMessageBox, kCmdTextLength, kCmdDebugOut,
};

class FakeLibraries : public LibraryLookup {
 public:
  // One library command; fields the constructor leaves unset keep the defaults below.
  struct Command {
    std::string name;
    int32_t code = 0;
    // paramNames sets the parameter count, and Parameter also indexes paramTypes by the same
    // index, so paramTypes needs at least as many entries as paramNames.
    std::vector<std::string> paramNames;
    std::vector<DataTypeCode> paramTypes;
    bool repeatsLast = false;
    std::string englishName;
    int32_t category = 1;              // -1 for a method of a data type
    DataTypeCode returnType = 0;
    std::vector<int32_t> paramFlags;   // per parameter; missing entries are 0
    std::vector<int32_t> defaultNumbers;
    std::vector<std::string> defaultTexts;
  };
  // The trailing fields default to empty, so a type can be written as a name plus members, as the
  // constructor does.
  struct DataType {
    std::string name;
    std::vector<std::string> members;
    std::vector<DataTypeCode> memberTypes = {};
    std::vector<int32_t> methods = {};  // command indexes
    std::string englishName = {};
    std::vector<std::string> properties = {};  // of a unit type, the basic entries first
    std::vector<DataTypeCode> propertyTypes = {};
    uint32_t flags = 0;
  };
  // Commands, constants and types are each addressed by their index in these vectors.
  struct Library {
    std::vector<Command> commands;
    std::vector<std::string> constants;
    std::vector<DataType> types;
    std::vector<std::string> constantEnglishNames;
  };

  // Builds library 0, then library 1; their push order gives their library numbers 0 and 1.
  FakeLibraries() {
    Library core;
    // Sets only name, code, parameters and the repeat flag; category stays 1 and return type 0,
    // with no flags, defaults or English name.
    auto add = [&](std::string name, int32_t code, std::vector<std::string> params = {},
                   std::vector<DataTypeCode> types = {}, bool repeats = false) {
      Command c;
      c.name = std::move(name);
      c.code = code;
      c.paramNames = std::move(params);
      c.paramTypes = std::move(types);
      c.repeatsLast = repeats;
      core.commands.push_back(std::move(c));
    };
    add("如果", kCodeIf, {"条件"}, {kTypeBool});
    add("如果真", kCodeIfTrue, {"条件"}, {kTypeBool});
    add("判断", kCodeSwitch, {"条件"}, {kTypeBool});
    add("判断循环首", kCodeWhileHead, {"条件"}, {kTypeBool});
    add("判断循环尾", kCodeWhileTail);
    add("计次循环首", kCodeCountHead, {"循环次数", "已循环次数记录容器"}, {kTypeInt, kTypeInt});
    add("计次循环尾", kCodeCountTail);
    // The trailing true marks the last parameter as repeatable, which RepeatsLastParameter
    // reports.
    add("相乘", kCodeMultiply, {"被乘数", "乘数"}, {0x80000001, 0x80000001}, true);
    add("相除", kCodeDivide, {"被除数", "除数"}, {0x80000001, 0x80000001}, true);
    add("相加", kCodeAdd, {"被加数", "加数"}, {0x80000000, 0x80000000}, true);
    add("相减", kCodeSubtract, {"被减数", "减数"}, {0x80000001, 0x80000001}, true);
    add("负", kCodeNegate, {"数值"}, {0x80000001});
    add("等于", kCodeEqual, {"被比较值", "比较值"}, {0x80000000, 0x80000000});
    add("赋值", kCodeAssign, {"被赋值的容器", "用作赋于的值"}, {0x80000000, 0x80000000});
    add("并且", kCodeAnd, {"逻辑值一", "逻辑值二"}, {kTypeBool, kTypeBool}, true);
    add("或者", kCodeOr, {"逻辑值一", "逻辑值二"}, {kTypeBool, kTypeBool}, true);
    add("整除", kCodeIntDivide, {"被除数", "除数"}, {0x80000001, 0x80000001}, true);
    add("求余数", kCodeRemainder, {"被除数", "除数"}, {0x80000001, 0x80000001}, true);
    add("大于", kCodeGreater, {"被比较值", "比较值"}, {0x80000000, 0x80000000});
    // These three commands pass 0 as their code, so CommandCode answers 0 for them, the same as
    // for a command index that is out of range.
    add("信息框", 0, {"提示信息", "按钮", "窗口标题"}, {0x80000000, kTypeInt, kTypeText});
    add("取文本长度", 0, {"文本数据"}, {kTypeText});
    add("输出调试文本", 0, {"准备输出的调试信息"}, {0x80000000}, true);
    core.constants = {"信息图标", "红色", "蓝色"};
    core.types = {{"窗口", {}}, {"按钮", {}}, {"坐标", {"横", "纵"}, {kTypeInt, kTypeInt}}};
    // The unit types carry the eight basic property entries and then their own properties.
    const std::vector<std::string> basic = {"左边", "顶边", "宽度", "高度", "标记", "可视", "禁止", "鼠标指针"};
    const std::vector<DataTypeCode> basicTypes = {kTypeInt, kTypeInt,  kTypeInt,  kTypeInt,
                                                  kTypeText, kTypeBool, kTypeBool, kTypeInt};
    // Types 0 and 1 each end with nine properties, the eight basic ones and then one more text
    // property; type 2 has members but no properties.
    for (int t : {0, 1}) {
      core.types[size_t(t)].properties = basic;
      core.types[size_t(t)].propertyTypes = basicTypes;
      core.types[size_t(t)].properties.push_back("标题");
      core.types[size_t(t)].propertyTypes.push_back(kTypeText);
    }
    libs.push_back(std::move(core));

    // Library 1's one command keeps the Command defaults apart from its name and single parameter,
    // so its code is 0 and its category is 1.
    Library extra;
    Command play;
    play.name = "播放音乐";
    play.paramNames = {"欲播放的音乐"};
    play.paramTypes = {0x00000001};
    extra.commands.push_back(std::move(play));
    extra.constants = {"循环播放"};
    extra.types = {{"音乐", {}}};
    libs.push_back(std::move(extra));
  }

  // Answers nullptr for a negative or too large library or command index; every command query
  // below goes through it.
  const Command* Cmd(int32_t lib, int32_t cmd) const {
    if (lib < 0 || size_t(lib) >= libs.size() || cmd < 0 ||
        size_t(cmd) >= libs[size_t(lib)].commands.size())
      return nullptr;
    return &libs[size_t(lib)].commands[size_t(cmd)];
  }
  int32_t LibraryCount() const override { return int32_t(libs.size()); }
  int32_t CommandCount(int32_t lib) const override {
    return lib >= 0 && size_t(lib) < libs.size() ? int32_t(libs[size_t(lib)].commands.size()) : 0;
  }
  const char* CommandEnglishName(int32_t lib, int32_t cmd) const override {
    const Command* c = Cmd(lib, cmd);
    // An empty English name reads as nullptr, not as an empty string.
    return c && !c->englishName.empty() ? c->englishName.c_str() : nullptr;
  }
  int32_t CommandCategory(int32_t lib, int32_t cmd) const override {
    const Command* c = Cmd(lib, cmd);
    return c ? c->category : 0;
  }
  DataTypeCode CommandReturnType(int32_t lib, int32_t cmd) const override {
    const Command* c = Cmd(lib, cmd);
    return c ? c->returnType : 0;
  }
  const char* CommandName(int32_t lib, int32_t cmd) const override {
    const Command* c = Cmd(lib, cmd);
    return c ? c->name.c_str() : nullptr;
  }
  int32_t CommandCode(int32_t lib, int32_t cmd) const override {
    const Command* c = Cmd(lib, cmd);
    return c ? c->code : 0;
  }
  int32_t ParameterCount(int32_t lib, int32_t cmd) const override {
    const Command* c = Cmd(lib, cmd);
    return c ? int32_t(c->paramNames.size()) : 0;
  }
  bool RepeatsLastParameter(int32_t lib, int32_t cmd) const override {
    const Command* c = Cmd(lib, cmd);
    return c && c->repeatsLast;
  }
  // Fills out only for a valid parameter index. Flags, default number and default text come from
  // vectors that may be shorter than the parameter list, and a missing entry reads as 0 or
  // nullptr.
  bool Parameter(int32_t lib, int32_t cmd, int32_t index, LibraryParameter* out) const override {
    const Command* c = Cmd(lib, cmd);
    if (!c || index < 0 || size_t(index) >= c->paramNames.size()) return false;
    out->name = c->paramNames[size_t(index)].c_str();
    // Every parameter gets the same fixed description.
    out->description = "参数说明";
    out->type = c->paramTypes[size_t(index)];
    size_t i = size_t(index);
    out->flags = i < c->paramFlags.size() ? c->paramFlags[i] : 0;
    out->defaultNumber = i < c->defaultNumbers.size() ? c->defaultNumbers[i] : 0;
    out->defaultText = i < c->defaultTexts.size() ? c->defaultTexts[i].c_str() : nullptr;
    return true;
  }
  int32_t ConstantCount(int32_t lib) const override {
    return lib >= 0 && size_t(lib) < libs.size() ? int32_t(libs[size_t(lib)].constants.size()) : 0;
  }
  const char* ConstantEnglishName(int32_t lib, int32_t k) const override {
    // ConstantCount answers 0 for a bad library, so this one test also rejects an invalid lib
    // before libs is indexed.
    if (k < 0 || k >= ConstantCount(lib)) return nullptr;
    const auto& names = libs[size_t(lib)].constantEnglishNames;
    return size_t(k) < names.size() && !names[size_t(k)].empty() ? names[size_t(k)].c_str() : nullptr;
  }
  const char* ConstantName(int32_t lib, int32_t k) const override {
    if (lib < 0 || size_t(lib) >= libs.size() || k < 0 || size_t(k) >= libs[size_t(lib)].constants.size())
      return nullptr;
    return libs[size_t(lib)].constants[size_t(k)].c_str();
  }
  int32_t DataTypeCount(int32_t lib) const override {
    return lib >= 0 && size_t(lib) < libs.size() ? int32_t(libs[size_t(lib)].types.size()) : 0;
  }
  const char* DataTypeName(int32_t lib, int32_t t) const override {
    // The same pattern holds for the type queries: DataTypeCount is 0 for a bad library, so the t
    // check also covers lib.
    if (t < 0 || t >= DataTypeCount(lib)) return nullptr;
    return libs[size_t(lib)].types[size_t(t)].name.c_str();
  }
  const char* DataTypeEnglishName(int32_t lib, int32_t t) const override {
    if (t < 0 || t >= DataTypeCount(lib)) return nullptr;
    const std::string& n = libs[size_t(lib)].types[size_t(t)].englishName;
    return n.empty() ? nullptr : n.c_str();
  }
  uint32_t DataTypeFlags(int32_t lib, int32_t t) const override {
    if (t < 0 || t >= DataTypeCount(lib)) return 0;
    return libs[size_t(lib)].types[size_t(t)].flags;
  }
  int32_t DataTypeMemberCount(int32_t lib, int32_t t) const override {
    if (t < 0 || t >= DataTypeCount(lib)) return 0;
    return int32_t(libs[size_t(lib)].types[size_t(t)].members.size());
  }
  DataTypeCode DataTypeMemberType(int32_t lib, int32_t t, int32_t m) const override {
    if (t < 0 || t >= DataTypeCount(lib)) return 0;
    const auto& types = libs[size_t(lib)].types[size_t(t)].memberTypes;
    // memberTypes may be shorter than members; a member without a type entry reads as 0.
    return m >= 0 && size_t(m) < types.size() ? types[size_t(m)] : 0;
  }
  int32_t DataTypeMethodCount(int32_t lib, int32_t t) const override {
    if (t < 0 || t >= DataTypeCount(lib)) return 0;
    return int32_t(libs[size_t(lib)].types[size_t(t)].methods.size());
  }
  int32_t DataTypeMethod(int32_t lib, int32_t t, int32_t i) const override {
    // DataTypeMethodCount already checks lib and t, so a bad type or method index gives -1 here. A
    // valid answer is an index into the same library's commands.
    if (i < 0 || i >= DataTypeMethodCount(lib, t)) return -1;
    return libs[size_t(lib)].types[size_t(t)].methods[size_t(i)];
  }
  const char* DataTypeMemberName(int32_t lib, int32_t t, int32_t m) const override {
    if (t < 0 || t >= DataTypeCount(lib)) return nullptr;
    const auto& members = libs[size_t(lib)].types[size_t(t)].members;
    return m >= 0 && size_t(m) < members.size() ? members[size_t(m)].c_str() : nullptr;
  }

  int32_t DataTypePropertyCount(int32_t lib, int32_t t) const override {
    if (t < 0 || t >= DataTypeCount(lib)) return 0;
    return int32_t(libs[size_t(lib)].types[size_t(t)].properties.size());
  }
  const char* DataTypePropertyName(int32_t lib, int32_t t, int32_t p) const override {
    // DataTypePropertyCount validates lib and t, so p is the only index left to check.
    if (p < 0 || p >= DataTypePropertyCount(lib, t)) return nullptr;
    return libs[size_t(lib)].types[size_t(t)].properties[size_t(p)].c_str();
  }
  DataTypeCode DataTypePropertyType(int32_t lib, int32_t t, int32_t p) const override {
    if (p < 0 || p >= DataTypePropertyCount(lib, t)) return 0;
    const auto& types = libs[size_t(lib)].types[size_t(t)].propertyTypes;
    // propertyTypes may be shorter than properties; a property without a type entry reads as 0.
    return size_t(p) < types.size() ? types[size_t(p)] : 0;
  }

  // Indexed by library number; the pointers handed out by the queries point into these strings, so
  // they stay valid only while the entries stay unchanged.
  std::vector<Library> libs;
};

}  // namespace lumo::test
