#pragma once
// What every live window and unit shares, whatever its class: the bookkeeping around a
// LiveUnit (its stored record, the window that holds it), creation from a unit record, the
// basic properties -1 ... -12, the methods every unit has (销毁 ... 取窗口句柄), the eleven
// common events raised from the control's own mouse and key messages, and the reflection of
// the notifications a parent receives (WM_COMMAND, WM_NOTIFY, WM_*SCROLL, WM_CTLCOLOR*,
// WM_DRAWITEM, WM_MEASUREITEM) to the unit class of the child that sent them.
//
// Every created control is subclassed; in design mode the subclass swallows the control's
// mouse and keyboard input so that it never reacts (the designer sees the input before it is
// dispatched), and nothing is sent to a program.
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/unit_record.h"
#include "units/unit_values.h"
#include "win32/units/unit_class.h"

namespace lumo::units::win32 {

struct UnitSlot;

// Where messages about units go that the user should see (damaged property data, a unit type
// without a live implementation).
class UnitNotices {
 public:
  virtual ~UnitNotices() = default;
  virtual void Notice(std::string_view gbk) = 0;
};

// The live window (of a running program) that holds a unit: told when the unit goes, asked
// for the keys that move between units and for menu commands.
class UnitHost {
 public:
  virtual ~UnitHost() = default;
  // The unit's control is being destroyed (its slot is freed once its messages return).
  virtual void UnitGone(UnitSlot& slot) = 0;
  virtual void UnitFocused(UnitSlot& slot) = 0;
  // Tab, Enter, Esc or F1 that the unit's key event did not cancel; true when the window used
  // it (focus moved, the default button clicked, the window closed, its help opened).
  virtual bool WindowKey(UnitSlot& slot, WPARAM key) = 0;
  // A command of the window's menu bar or of a popped-up menu.
  virtual void MenuCommand(int32_t command) = 0;
  // The window received the focus itself: it hands it on to a unit.
  virtual void WindowFocused() = 0;
};

// The framework's record of one live unit.
struct UnitSlot {
  LiveUnit unit;
  UnitRecord record;         // the stored record; the basic properties are kept here
  uint32_t typeFlags = 0;    // the unit type's flags (container, functional, ...)
  UnitHost* host = nullptr;  // null for units the designer created
  HCURSOR cursor = nullptr;  // from the mouse-pointer data; null: the class's own
  bool ownsCursor = false;
  bool dropChar = false;     // the WM_CHAR of a key the window used is dropped
  int busy = 0;              // messages of the control being handled
  bool gone = false;         // the control was destroyed; freed when busy drops to 0
  std::vector<uint8_t> stored;  // the last stored record handed out (unit interface 5)
  std::string scratch;          // the last text handed out (unit interface 6)
};

// A tab box (选择夹) shows only the units of the page it shows: its record's child list holds
// each page's units in turn, pages separated by a 0. Done after the window is built, when the
// user changes the page and when a property of the tab box is set.
void ShowCurrentTabPage(UnitSlot& tab);

// Makes a child window of a unit's control that takes input itself (a combo box's edit box)
// raise the unit's common events (and swallow its input in design mode).
void ForwardInput(HWND part);

// The slot of a control created here (null for any other window).
UnitSlot* SlotOf(HWND window);

// The position of a core library type in a unit type code (0x0001xxxx), or -1.
int32_t CoreTypeIndex(uint32_t typeCode);

struct CreateRequest {
  uint32_t windowId = 0, unitId = 0;
  HWND parent = nullptr;
  int32_t controlId = 0;
  RECT rect{};  // parent client coordinates (a top-level window: screen coordinates)
  bool designMode = false;
  UnitEvents* events = nullptr;  // null in design mode
  UnitHost* host = nullptr;
};

// Creates the live unit of a stored record. Damaged property data gives the type's defaults
// and a notice. Null, with the reason in *error (GBK), for a type without a live class or a
// control that cannot be created.
UnitSlot* CreateLiveUnit(const UnitRecord& record, const CreateRequest& request,
                         UnitNotices& notices, std::string* error);

// Destroys a class's control and creates it again with the unit's current values (styles that
// a control takes only when it is created); the slot, the subclass and the basic properties
// move to the new control. False when the new control cannot be created.
bool RecreateUnitControl(LiveUnit& unit);

// Basic (-1 ... -12) and own (0, 1, ...) properties of a live unit. Values are converted to
// the property's value kind; a value that cannot be gives false and a message.
bool GetUnitProperty(UnitSlot& slot, int32_t property, Value* value, std::string* error);
bool SetUnitProperty(UnitSlot& slot, int32_t property, const Value& value, std::string* error);
// Whether the property can be set now (read-only properties never; run-time-only ones not in
// design mode).
bool UnitPropertyEditable(const UnitSlot& slot, int32_t property);
// The value of `value` as kind `want`; false when it cannot be converted.
bool ConvertValue(const Value& value, ValueKind want, Value* out);

// The methods every unit shares (commands 184 to 192), then the class's own.
bool CallUnitMethod(UnitSlot& slot, int32_t command, const std::vector<Value>& args,
                    Value* result, std::string* error);

// The unit's record as it now is: geometry and flags from the control, the property data
// re-encoded from its current values.
std::vector<uint8_t> CurrentRecord(UnitSlot& slot);

// The brush a child control shows through: the window's background, asked for through its
// parent (a container passes the question on).
HBRUSH ParentBackgroundBrush(HWND control);
// Sets the brush origin of `dc` (a DC of `control`) so that a brush of the window's background
// (a pattern of its 底图) lines up with the window's client area behind the control.
void AlignBackgroundBrush(HWND control, HDC dc);

// The 功能键状态 bits of the keys held now.
int32_t ModifierState();

// The module that holds this code (window classes are registered for it).
HINSTANCE CodeModule();

}  // namespace lumo::units::win32
