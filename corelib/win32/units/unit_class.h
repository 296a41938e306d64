#pragma once
// The live windows and window units of the core library: one UnitClass per unit type turns a
// unit's stored values into a Win32 control, applies changed values to it, reads values the
// user changes back, maps the control's notifications to the unit type's events and carries
// out the type's own methods. The same classes serve the window designer (design mode: the
// control is created and drawn but never reacts) and running programs.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "units/unit_values.h"

namespace lumo::units::win32 {

struct LiveUnit;

// Where a live unit's events go while a program runs (null in design mode and for units that
// fire nothing). FireEvent answers false when no handler is bound.
class UnitEvents {
 public:
  virtual ~UnitEvents() = default;
  virtual bool FireEvent(LiveUnit& unit, int32_t event, const std::vector<int32_t>& args,
                         int32_t* result) = 0;
};

struct UnitClass {
  int32_t typeIndex;  // position of the unit type among the core library's data types
  // Creates the control as a child of `parent` (a window's client area or a container
  // control) at `rect` (parent client coordinates) from unit.values, sets unit.hwnd and
  // returns it; null on failure. A functional unit (timer, sockets, ...) creates a hidden
  // window of its own, or none in design mode, where the designer shows a 26 x 26 picture.
  HWND (*create)(LiveUnit& unit, HWND parent, int32_t controlId, const RECT& rect);
  // Applies own property `property` after unit.values[property] changed (the value already
  // has the property's value kind). False, with a message in *error (GBK), when the control
  // refuses the value; the caller then restores the old value.
  bool (*apply)(LiveUnit& unit, int32_t property, std::string* error);
  // Reads own property `property` back from the control into unit.values (for values the
  // user changes: an edit box's 内容, a check box's 选中, a scroll bar's 位置 ...). May be null
  // when every value is kept in unit.values.
  void (*read)(LiveUnit& unit, int32_t property);
  // A message the parent reflects to the unit (WM_COMMAND, WM_NOTIFY, WM_HSCROLL, WM_VSCROLL,
  // WM_DRAWITEM, WM_CTLCOLOR*, ...) or a message of the unit's own hidden window: fires the
  // unit's events through unit.events. True when handled (with *result the answer).
  bool (*notify)(LiveUnit& unit, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // The type's own member command `command` (core command index, 184 onward; the methods
  // every unit shares are carried out by the framework before this is asked). False with a
  // message when the command does not belong to the type or its arguments are wrong.
  bool (*method)(LiveUnit& unit, int32_t command, const std::vector<Value>& args, Value* result,
                 std::string* error);
  // The type's dialog for a property of kind 1024 (item lists, tab pages, tool bar buttons,
  // status bar parts, list view columns); true when the user changed the value. May be null.
  bool (*editDialog)(LiveUnit& unit, int32_t property, HWND owner);
  // Frees what create made besides the control itself (timers, sockets, fonts). May be null.
  void (*destroy)(LiveUnit& unit);
};

// One live window or unit.
struct LiveUnit {
  const UnitClass* cls = nullptr;
  HWND hwnd = nullptr;
  uint32_t windowId = 0;  // the window's item identifier
  uint32_t unitId = 0;    // the unit's item identifier (the window's own record: its id)
  bool designMode = false;
  UnitValues values;          // own property values, in property order
  UnitEvents* events = nullptr;
  HFONT font = nullptr;       // made from a 字体 value; freed by the framework
  void* extra = nullptr;      // class-specific state, freed by destroy
};

// The class of the core library's data type at `typeIndex`; null for types that are not
// window units (矩形, 字体, 菜单) and for unit types without a live implementation. It asks the
// three groups of classes in turn, each kept in files of its own:
//   BasicUnitClass: the window itself, 标签, 编辑框, 按钮, 选择框, 单选框, 组合框, 列表框,
//     选择列表框, 分组框, 时钟 (basic_units*.cpp);
//   ControlUnitClass: the other visible units (control_units*.cpp);
//   FunctionalUnitClass: 通用对话框, 托盘图标, 数据报, 客户, 服务器, 端口 (functional_units*.cpp).
const UnitClass* UnitClassFor(int32_t typeIndex);
const UnitClass* BasicUnitClass(int32_t typeIndex);
const UnitClass* ControlUnitClass(int32_t typeIndex);
const UnitClass* FunctionalUnitClass(int32_t typeIndex);

}  // namespace lumo::units::win32
