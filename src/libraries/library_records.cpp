/*
 * Holds the environment's built-in tables: the eleven events every window unit has, with their
 * shared argument lists, and the four extra argument types. Two lookups map an event number or a
 * type code to its entry.
 */
#include "libraries/library_records.h"

namespace lumo {

namespace {

// The mouse events share kMouseArgs and the key events share kKeyArgs, so each EventInfo's
// argCount must equal the length of the array it points at.
const EventArgInfo kMouseArgs[] = {
    {"横向位置", "鼠标位置距本单元左边的横向距离，单位为像素点", 0},
    {"纵向位置", "鼠标位置距本单元顶边的纵向距离，单位为像素点", 0},
    {"功能键状态", "事件发生时功能键的按下状态：1 Ctrl 键，2 Shift 键，4 Alt 键，可以相加", 0},
};
const EventArgInfo kKeyArgs[] = {
    {"键代码", "被按下或放开的键的代码", 0},
    {"功能键状态", "事件发生时功能键的按下状态：1 Ctrl 键，2 Shift 键，4 Alt 键，可以相加", 0},
};
const EventArgInfo kCharArgs[] = {
    {"字符代码", "被输入字符的代码", 0},
};

constexpr int32_t kCancelable = kEventFlagReturnsBool;

}  // namespace

const EventInfo kCommonUnitEvents[kCommonUnitEventCount] = {
    {"鼠标左键被按下", "返回假将取消本事件的默认处理", kCancelable, 3, kMouseArgs},
    {"鼠标左键被放开", "返回假将取消本事件的默认处理", kCancelable, 3, kMouseArgs},
    {"被双击", "返回假将取消本事件的默认处理", kCancelable, 3, kMouseArgs},
    {"鼠标右键被按下", "返回假将取消本事件的默认处理", kCancelable, 3, kMouseArgs},
    {"鼠标右键被放开", "返回假将取消本事件的默认处理", kCancelable, 3, kMouseArgs},
    {"鼠标位置被移动", "返回假将取消本事件的默认处理", kCancelable, 3, kMouseArgs},
    {"获得焦点", "", 0, 0, nullptr},
    {"失去焦点", "", 0, 0, nullptr},
    {"按下某键", "返回假将取消本键", kCancelable, 2, kKeyArgs},
    {"放开某键", "返回假将取消本键", kCancelable, 2, kKeyArgs},
    {"字符输入", "返回 0 将取消本字符，返回其它字符代码将以之替换输入的字符", kEventFlagReturnsInt, 1,
     kCharArgs},
};

const EventInfo* CommonUnitEvent(int32_t number) {
  // Common event numbers run from -1 to -11: -1 maps to index 0 and -11 to index 10, so zero, any
  // positive number or anything below -11 gives null.
  if (number > -1 || number < -kCommonUnitEventCount) return nullptr;
  return &kCommonUnitEvents[-number - 1];
}

const ExtraArgType kExtraArgTypes[kExtraArgTypeCount] = {
    {libtype::kCondition, "条件语句型", "statment", "条件语句型用作为数据库命令的条件参数提供记录筛选范围"},
    {libtype::kAll, "通用型", "all", "通用型可以匹配所有的数据类型"},
    {libtype::kNumeric, "数值型", "num", "数值型可以匹配所有的数值数据类型"},
    {libtype::kVarRef, "容器参考型", "VarRef", "容器参考型用作记录指向另一个容器的指针"},
};

const ExtraArgType* FindExtraArgType(uint32_t code) {
  // Linear scan over the four entries; any other code, including the system type codes, gives
  // null.
  for (const ExtraArgType& t : kExtraArgTypes)
    if (t.code == code) return &t;
  return nullptr;
}

}  // namespace lumo
