#pragma once
// What the classes of the visible units beyond the basic ones share (control_units*.cpp):
// creating a common control for a unit, checking a new value against its property, borders,
// per-unit state, events, date-times and pictures decoded from byte sets.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "units/unit_values.h"
#include "win32/units/unit_class.h"
#include "win32/units/unit_support.h"

namespace lumo::units::win32 {

// The classes of each group of units, by type index (null for another type).
const UnitClass* BarUnitClass(int32_t typeIndex);      // control_units_bars.cpp
const UnitClass* PictureUnitClass(int32_t typeIndex);  // control_units_pictures.cpp
const UnitClass* ListUnitClass(int32_t typeIndex);     // control_units_lists.cpp
const UnitClass* InputUnitClass(int32_t typeIndex);    // control_units_inputs.cpp

// Loads the common control classes the units use (once).
void InitControlClasses();

// Creates a child control of `cls` for a unit at `rect` with `style` (WS_CHILD and
// WS_CLIPSIBLINGS added) and sets unit.hwnd; null on failure.
HWND CreateUnitControl(LiveUnit& unit, const wchar_t* cls, DWORD style, DWORD exStyle, HWND parent,
                       int32_t controlId, const RECT& rect, const wchar_t* text = L"");

// Applies every own property in turn (after create), ignoring refusals of stored values.
void ApplyAllProperties(LiveUnit& unit);

// Whether property `property` exists for the unit and its value fits the property (a choice
// index within its pick list, a non-negative width ...). False with a message otherwise.
bool CheckPropertyValue(const LiveUnit& unit, int32_t property, std::string* error);

// The value kinds of the units' own properties, by position.
inline int32_t IntOf(const LiveUnit& unit, int32_t property) { return unit.values.values[property].i; }
inline bool BoolOf(const LiveUnit& unit, int32_t property) { return unit.values.values[property].i != 0; }
inline const std::string& BytesOf(const LiveUnit& unit, int32_t property) {
  return unit.values.values[property].bytes;
}
inline void SetInt(LiveUnit& unit, int32_t property, int32_t v) {
  unit.values.values[property].i = v;
}
void SetText(LiveUnit& unit, int32_t property, std::string gbk);

// Fires event `event` of the unit when it has somewhere to go (never in design mode). True
// when a handler ran; its result (a logic or integer return value) in *result.
bool FireUnitEvent(LiveUnit& unit, int32_t event, const std::vector<int32_t>& args = {},
                   int32_t* result = nullptr);

// The method of a unit type without member commands of its own: refuses every command.
bool NoOwnMethod(LiveUnit& unit, int32_t command, const std::vector<Value>& args, Value* result,
                 std::string* error);

// The dialog that edits the item list of a unit (选择夹 子夹管理, 工具条 按钮, 状态条
// 状态条项目, 超级列表框 列设置; control_units_dialogs.cpp): shown modal over `owner`; on OK
// the list's new byte set goes into unit.values and is applied. True when the user changed it.
bool EditItemList(LiveUnit& unit, int32_t property, HWND owner);


// The class-specific state of a unit (LiveUnit::extra); DestroyUnitState frees it.
struct UnitState {
  virtual ~UnitState() = default;
};
template <typename T>
T* StateOf(LiveUnit& unit) {
  return static_cast<T*>(static_cast<UnitState*>(unit.extra));
}
template <typename T>
T* NewState(LiveUnit& unit) {
  T* state = new T();
  unit.extra = static_cast<UnitState*>(state);
  return state;
}
void DestroyUnitState(LiveUnit& unit);

// A date-time value (days since 1899-12-30) as a SYSTEMTIME and back; false for values that
// are no date.
bool SystemTimeOf(double value, SYSTEMTIME* out);
double DateTimeOf(const SYSTEMTIME& time);

// A picture decoded from a byte set: BMP files are read here with every field checked; ICO,
// GIF, JPEG and the other formats the system can decode go through its picture loader. Data
// that cannot be decoded gives no bitmap.
struct Picture {
  HBITMAP bitmap = nullptr;
  int width = 0;
  int height = 0;
  Picture() = default;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture() { Reset(); }
  void Reset();
  // Replaces the picture with the one `data` holds; false (and no picture) when it holds none.
  bool Load(const std::string& data);
  explicit operator bool() const { return bitmap != nullptr; }
};

// Draws a picture into `area` (0 top left, 1 tiled, 2 centred, 3 stretched).
void DrawPicture(HDC dc, const Picture& picture, const RECT& area, int32_t mode);

// An image list of square images cut from a picture strip (the images are as wide as the
// strip is high); null when the data holds no picture.
HIMAGELIST ImageListOf(const std::string& pictureData);

// The window class of units that paint themselves (picture box, shape box, canvas): its
// window procedure hands WM_PAINT to `paint` of the PaintState in GWLP_USERDATA.
struct PaintState : UnitState {
  LiveUnit* unit = nullptr;
  void (*paint)(LiveUnit& unit, HDC dc, const RECT& client) = nullptr;
  // Messages besides painting (size changes); may be null.
  bool (*message)(LiveUnit& unit, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) = nullptr;
};
const wchar_t* PaintUnitClassName();

}  // namespace lumo::units::win32
