#pragma once
// The windows of a running program, as the run time sees them. The run time stays portable:
// it reaches windows and units only through a WindowSystem that its host makes (the Win32
// host in the DLL; a recording one in the native tests), and the window system reaches the
// program's event handlers only through the run time's EventSink.
//
// A window or unit is named by its item identifier (the ItemId value of the WindowDef, or of
// the unit's record in the window's unit table): a program has at most one live instance of
// each window, so the identifier is the handle. Properties are addressed by the designer's
// property numbers: -1 名称 ... -12 停留顺序 for the basic ones, n >= 0 for the unit type's own
// property n. Values travel as units::Value.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/unit_fields.h"
#include "units/unit_values.h"

namespace lumo {
class ProgramModel;
}

namespace lumo::rt {

// Basic property numbers, shared by the designer, the property table and the run time (the
// numbers are the model's, model/unit_fields.h).
enum BasicProperty : int32_t {
  kPropName = lumo::kUnitPropName,                    // 名称
  kPropRemark = lumo::kUnitPropRemark,                // 备注
  kPropLeft = lumo::kUnitPropLeft,                    // 左边
  kPropTop = lumo::kUnitPropTop,                      // 顶边
  kPropWidth = lumo::kUnitPropWidth,                  // 宽度
  kPropHeight = lumo::kUnitPropHeight,                // 高度
  kPropTag = lumo::kUnitPropTag,                      // 标记
  kPropVisible = lumo::kUnitPropVisible,              // 可视
  kPropDisabled = lumo::kUnitPropDisabled,            // 禁止
  kPropMousePointer = lumo::kUnitPropMousePointer,    // 鼠标指针
  kPropFocusable = lumo::kUnitPropFocusable,          // 可停留焦点
  kPropTabOrder = lumo::kUnitPropTabOrder,            // 停留顺序
};

// The property number of entry `entry` of a window-unit type's property array (the member
// number a statement's member selection carries): the first eight entries are 左边, 顶边,
// 宽度, 高度, 标记, 可视, 禁止, 鼠标指针; entry n + 8 is the own property n.
inline int32_t PropertyNumberOfEntry(int32_t entry) {
  static constexpr int32_t kBasic[8] = {kPropLeft,    kPropTop,     kPropWidth,    kPropHeight,
                                        kPropTag,     kPropVisible, kPropDisabled, kPropMousePointer};
  return entry < 8 ? (entry >= 0 ? kBasic[entry] : kPropName) : entry - 8;
}

// What the window system calls back in the run time: the program's event handlers.
class EventSink {
 public:
  virtual ~EventSink() = default;
  // Runs the handler bound to event `event` of `object` (a window or one of its units; common
  // unit events are -1 ... -11, the unit type's own events 0, 1, ...) with the event's
  // arguments (integers; logic values as 0 or 1). When the handler returns a value, *result
  // receives it (a logic result as 0 or 1). False when no handler is bound or the program has
  // ended; the caller then does what the event does without a handler.
  virtual bool FireEvent(uint32_t object, int32_t event, const std::vector<int32_t>& args,
                         int32_t* result) = 0;
  // True once the program has ended (结束, a run-time error, the last window closed): the
  // window system closes what is left and leaves its message loop.
  virtual bool Ended() const = 0;
};

// The live windows of one run.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // 载入: builds window `window` with its units from its unit table, shows it and sends its
  // 创建完毕 event. `owner` is the window it belongs to (0 none). A modal window returns only
  // when it is closed. A window that is already open is brought to the front. False, with the
  // reason in *error, when it cannot be built.
  virtual bool LoadWindow(uint32_t window, uint32_t owner, bool modal, std::string* error) = 0;
  // Whether `object` (a window or unit) is live now.
  virtual bool IsLoaded(uint32_t object) = 0;
  // Reads and sets a property of a live window or unit. False, with the reason in *error,
  // when the object is not live, has no such property or refuses the value.
  virtual bool GetProperty(uint32_t object, int32_t property, units::Value* value,
                           std::string* error) = 0;
  virtual bool SetProperty(uint32_t object, int32_t property, const units::Value& value,
                           std::string* error) = 0;
  // Carries out member command `command` (a core library command index, 184 onward) on a
  // live window or unit with its arguments converted to the parameters' value kinds (an
  // omitted optional argument is absent from the end of the list, or has kind kOmitted in the
  // middle of it). *result receives the return value of a command that has one.
  virtual bool CallMethod(uint32_t object, int32_t command, const std::vector<units::Value>& args,
                          units::Value* result, std::string* error) = 0;
  // Handles window messages until every window of the program is closed or the program has
  // ended (EventSink::Ended); returns then. A window system without windows returns at once.
  virtual void RunMessageLoop() = 0;
  // Closes every window of the program (the program ends).
  virtual void CloseAll() = 0;
};

}  // namespace lumo::rt
