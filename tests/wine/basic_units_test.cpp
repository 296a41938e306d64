// The basic units as live controls: built from their records in run and design mode, every
// own property set on the control and read back, the basic properties, the methods, and the
// events that real messages raise.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "units/item_list.h"
#include "win32/units/basic_window.h"
#include "win32/units/unit_messages.h"
#include "window_program.h"

namespace lumo {
namespace {

using namespace units;
using namespace units::win32;
using test::MakeUnitRecord;

// A top-level window that parents the units of a test.
class HostWindow {
 public:
  // Makes a visible overlapped window as the parent of every unit in a test. The tests need a real
  // parent for GetParent, for MapWindowPoints into its client area and for IsWindowVisible, which
  // is false for a child whose parent is hidden.
  HostWindow() {
    hwnd_ = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10,
                            500, 400, nullptr, nullptr, nullptr, nullptr);
  }
  // Destroying the host also destroys any child control a test left behind.
  ~HostWindow() { DestroyWindow(hwnd_); }
  HWND get() const { return hwnd_; }

 private:
  HWND hwnd_;
};

// Reads at most 63 characters of the class name. Callers compare the result with lstrcmpiW, so a
// system name such as "STATIC" still matches the expected "Static".
std::wstring ClassOf(HWND w) {
  wchar_t name[64] = {};
  GetClassNameW(w, name, 64);
  return name;
}

// Passes the literal's bytes straight to Value::Text; read-back values in these tests are compared
// against literals written the same way.
Value TextValue(const char* gbk) { return Value::Text(gbk); }

// A unit slot and its control; hwnd is null when creation failed.
struct Made {
  UnitSlot* slot;
  HWND hwnd;
};

// Builds a live unit from a fresh record. The record and the request share one rect,
// {10,20,130,120}, which gives a control 120 wide and 100 high at 10,20 in the parent's client
// area. Its control id is 200. When no notices are passed, they go to a local recorder and are
// dropped. On failure the EXPECT reports the error, and the returned hwnd is null.
Made Make(HWND parent, int32_t typeIndex, bool design, const UnitValues* values = nullptr,
          test::RecordingNotices* notices = nullptr, UnitEvents* events = nullptr) {
  test::RecordingNotices own;
  CreateRequest request;
  request.windowId = 0x52000001;
  request.unitId = 0x16000002;
  request.parent = parent;
  request.controlId = 200;
  request.rect = RECT{10, 20, 130, 120};
  request.designMode = design;
  request.events = events;
  std::string error;
  UnitSlot* slot = CreateLiveUnit(MakeUnitRecord(typeIndex, "单元1", request.rect, values), request,
                                  notices ? *notices : own, &error);
  EXPECT_NE(slot, nullptr) << error;
  return {slot, slot ? slot->unit.hwnd : nullptr};
}

// A unit type paired with the Win32 class its live control should have.
struct UnitKind {
  int32_t typeIndex;
  const wchar_t* win32Class;
};
// Several unit types map to one system class: four of them become Button, and both list types
// become ListBox. The timer is left out because it has no visible control while a program runs.
constexpr UnitKind kVisibleKinds[] = {
    {corelib::kTypeLabel, L"Static"},       {corelib::kTypeEditBox, L"Edit"},
    {corelib::kTypeButton, L"Button"},      {corelib::kTypeCheckBox, L"Button"},
    {corelib::kTypeRadioButton, L"Button"}, {corelib::kTypeComboBox, L"ComboBox"},
    {corelib::kTypeListBox, L"ListBox"},    {corelib::kTypeCheckListBox, L"ListBox"},
    {corelib::kTypeGroupBox, L"Button"},
};

// Each kind is built twice, first in run mode and then in design mode. Each time the test checks
// the class, parent, id, mode flag, placement and visibility, and that SlotOf finds the slot again
// from the window handle.
TEST(WineBasicUnits, EveryUnitIsBuiltFromItsRecordInRunAndDesignMode) {
  HostWindow host;
  for (bool design : {false, true}) {
    for (const UnitKind& kind : kVisibleKinds) {
      // Names the unit type and the mode in any failure message from this iteration.
      SCOPED_TRACE(testing::Message() << corelib::Library()->types[kind.typeIndex].name << (design ? " design" : " run"));
      Made m = Make(host.get(), kind.typeIndex, design);
      ASSERT_NE(m.hwnd, nullptr);
      EXPECT_EQ(lstrcmpiW(ClassOf(m.hwnd).c_str(), kind.win32Class), 0);
      EXPECT_EQ(GetParent(m.hwnd), host.get());
      EXPECT_EQ(GetDlgCtrlID(m.hwnd), 200);
      EXPECT_EQ(m.slot->unit.designMode, design);
      RECT r;
      GetWindowRect(m.hwnd, &r);
      // Converts the screen rect into host client coordinates, so the values can be compared with
      // the request's rect {10,20,130,120}: left 10, top 20, width 130-10 = 120.
      MapWindowPoints(nullptr, host.get(), reinterpret_cast<POINT*>(&r), 2);
      EXPECT_EQ(r.left, 10);
      EXPECT_EQ(r.top, 20);
      EXPECT_EQ(r.right - r.left, 120);
      EXPECT_TRUE(IsWindowVisible(m.hwnd));
      EXPECT_EQ(SlotOf(m.hwnd), m.slot);
      // Each control is destroyed before the next kind is made.
      DestroyWindow(m.hwnd);
    }
    // The timer: a hidden window of its own while a program runs, a 26 x 26 picture in design.
    Made timer = Make(host.get(), corelib::kTypeTimer, design);
    ASSERT_NE(timer.hwnd, nullptr);
    // In run mode the timer's window has a parent other than the host; in design mode its parent
    // is the host.
    EXPECT_EQ(GetParent(timer.hwnd) == host.get(), design);
    if (design) {
      RECT r;
      GetClientRect(timer.hwnd, &r);
      // In design mode the timer's client area is 26 x 26, whatever size the record's rect gives.
      EXPECT_EQ(r.right, 26);
      EXPECT_EQ(r.bottom, 26);
    }
    DestroyWindow(timer.hwnd);
  }
  // Types without a live class in this group are refused with a reason.
  std::string error;
  test::RecordingNotices notices;
  // Only the parent is set on this request. The rectangle type fails before any control exists:
  // creation returns null and the error is filled in.
  CreateRequest request;
  request.parent = host.get();
  EXPECT_EQ(CreateLiveUnit(MakeUnitRecord(corelib::kTypeRect, "矩形1", RECT{0, 0, 1, 1}), request, notices, &error),
            nullptr);
  EXPECT_FALSE(error.empty());
}

// Design-mode controls are built with no events object. A click, a space key press and a typed
// character must change neither the check state nor the edit text.
TEST(WineBasicUnits, DesignModeControlsNeverReactAndFireNothing) {
  HostWindow host;
  test::RecordingSink sink;
  Made check = Make(host.get(), corelib::kTypeCheckBox, true);
  SendMessageW(check.hwnd, BM_CLICK, 0, 0);
  SendMessageW(check.hwnd, WM_KEYDOWN, VK_SPACE, 0);
  SendMessageW(check.hwnd, WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(SendMessageW(check.hwnd, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  Made edit = Make(host.get(), corelib::kTypeEditBox, true);
  SendMessageW(edit.hwnd, WM_CHAR, 'x', 0);
  EXPECT_EQ(GetWindowTextLengthW(edit.hwnd), 0);
  // The designer's initialisation message is taken.
  EXPECT_EQ(SendMessageW(edit.hwnd, kMsgDesignInit, 0, 0), 1);
  EXPECT_TRUE(sink.fired.empty());
}

// One own property: the value set, and how the control shows it.
struct PropertyCase {
  // The unit's own property index. The library lists these after eight basic properties, so its
  // name is at types[...].properties[8 + property].
  int32_t typeIndex;
  int32_t property;
  Value value;
  // A check of how the control shows the value; null when only the read-back is checked.
  std::function<bool(HWND)> shown;
};

// Encodes (text, value) pairs into the byte form that the list properties take.
std::string Items(std::vector<ListItem> items) { return EncodeItemList(items); }

TEST(WineBasicUnits, OwnPropertiesAreSetOnTheControlAndReadBack) {
  HostWindow host;
  auto style = [](HWND w) { return GetWindowLongPtrW(w, GWL_STYLE); };
  auto text = [](HWND w) {
    wchar_t t[64] = {};
    GetWindowTextW(w, t, 64);
    return std::wstring(t);
  };
  const std::string fruit = Items({{"苹果", 1}, {"香蕉", 2}, {"橙子", 3}});
  // Each case gets a fresh unit, so the two cases on edit box property 10 cannot affect each
  // other: value 2 gives ES_PASSWORD and value 1 gives ES_READONLY. Masking a button's style with
  // BS_CENTER and comparing with BS_RIGHT checks for right alignment, because BS_CENTER is
  // BS_LEFT|BS_RIGHT. For the combo box, the low two style bits are 3 (CBS_DROPDOWNLIST) when
  // property 0 is set to 2.
  const std::vector<PropertyCase> cases = {
      {corelib::kTypeLabel, 0, TextValue("标签文本"), [&](HWND w) { return text(w) == L"标签文本"; }},
      {corelib::kTypeLabel, 1, Value::Int(5), [&](HWND w) { return (style(w) & WS_BORDER) != 0; }},
      {corelib::kTypeLabel, 8, Value::Bool(true), nullptr},
      {corelib::kTypeEditBox, 0, TextValue("内容abc"), [&](HWND w) { return text(w) == L"内容abc"; }},
      {corelib::kTypeEditBox, 1, Value::Int(0), [&](HWND w) { return !(GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_CLIENTEDGE); }},
      {corelib::kTypeEditBox, 6, Value::Int(5), [](HWND w) { return SendMessageW(w, EM_GETLIMITTEXT, 0, 0) == 5; }},
      {corelib::kTypeEditBox, 7, Value::Bool(true), [&](HWND w) { return (style(w) & ES_MULTILINE) != 0; }},
      {corelib::kTypeEditBox, 9, Value::Int(2), [&](HWND w) { return (style(w) & ES_RIGHT) != 0; }},
      {corelib::kTypeEditBox, 10, Value::Int(2), [&](HWND w) { return (style(w) & ES_PASSWORD) != 0; }},
      {corelib::kTypeEditBox, 10, Value::Int(1), [&](HWND w) { return (style(w) & ES_READONLY) != 0; }},
      {corelib::kTypeEditBox, 12, Value::Int(2), [&](HWND w) { return (style(w) & ES_UPPERCASE) != 0; }},
      {corelib::kTypeButton, 1, Value::Int(1), [&](HWND w) { return (style(w) & 0xF) == BS_DEFPUSHBUTTON; }},
      {corelib::kTypeButton, 2, TextValue("确定"), [&](HWND w) { return text(w) == L"确定"; }},
      {corelib::kTypeButton, 3, Value::Int(2), [&](HWND w) { return (style(w) & BS_CENTER) == BS_RIGHT; }},
      {corelib::kTypeCheckBox, 0, TextValue("选项"), [&](HWND w) { return text(w) == L"选项"; }},
      {corelib::kTypeCheckBox, 1, Value::Bool(true), [](HWND w) { return SendMessageW(w, BM_GETCHECK, 0, 0) == BST_CHECKED; }},
      {corelib::kTypeCheckBox, 2, Value::Bool(true), [&](HWND w) { return (style(w) & BS_FLAT) != 0; }},
      {corelib::kTypeRadioButton, 1, Value::Bool(true), [](HWND w) { return SendMessageW(w, BM_GETCHECK, 0, 0) == BST_CHECKED; }},
      {corelib::kTypeComboBox, 4, Value::Bytes(fruit), [](HWND w) { return SendMessageW(w, CB_GETCOUNT, 0, 0) == 3; }},
      {corelib::kTypeComboBox, 0, Value::Int(2), [&](HWND w) { return (style(w) & 3) == CBS_DROPDOWNLIST; }},
      {corelib::kTypeComboBox, 1, TextValue("组合"), [&](HWND w) { return text(w) == L"组合"; }},
      {corelib::kTypeComboBox, 2, Value::Int(4), nullptr},
      {corelib::kTypeListBox, 5, Value::Bytes(fruit), [](HWND w) { return SendMessageW(w, LB_GETCOUNT, 0, 0) == 3; }},
      {corelib::kTypeListBox, 7, Value::Bool(true), [&](HWND w) { return (style(w) & LBS_SORT) != 0; }},
      {corelib::kTypeListBox, 6, Value::Bool(true), [&](HWND w) { return (style(w) & LBS_EXTENDEDSEL) != 0; }},
      {corelib::kTypeCheckListBox, 3, Value::Bytes(fruit), [](HWND w) { return SendMessageW(w, LB_GETCOUNT, 0, 0) == 3; }},
      {corelib::kTypeGroupBox, 0, TextValue("分组"), [&](HWND w) { return text(w) == L"分组"; }},
      {corelib::kTypeTimer, 0, Value::Int(250), nullptr},
  };
  for (const PropertyCase& c : cases) {
    const DataTypeDesc& type = corelib::Library()->types[c.typeIndex];
    SCOPED_TRACE(testing::Message() << type.name << "." << type.properties[8 + c.property].name);
    Made m = Make(host.get(), c.typeIndex, false);
    std::string error;
    ASSERT_TRUE(SetUnitProperty(*m.slot, c.property, c.value, &error)) << error;
    // The handle is read again from the slot after the set, because a property that changes the
    // style may replace the control, leaving m.hwnd stale.
    HWND w = m.slot->unit.hwnd;  // a new control when the style needs one
    if (c.shown) {
      EXPECT_TRUE(c.shown(w));
    }
    Value back;
    ASSERT_TRUE(GetUnitProperty(*m.slot, c.property, &back, &error));
    // The value read back must equal the value set exactly, in both kind and content.
    EXPECT_EQ(back, c.value);
    // Destroys the current control, which may differ from the one Make returned.
    DestroyWindow(w);
  }
}

TEST(WineBasicUnits, WhatTheUserChangesIsReadFromTheControl) {
  HostWindow host;
  UnitValues values = DefaultValues(corelib::kTypeEditBox);
  values.values[0] = TextValue("我们ab");
  Made edit = Make(host.get(), corelib::kTypeEditBox, false, &values);
  Value v;
  SetWindowTextW(edit.hwnd, L"你好world");
  ASSERT_TRUE(GetUnitProperty(*edit.slot, 0, &v, nullptr));
  // The text property is read from the control, not from the stored values, so it returns what
  // SetWindowTextW put there.
  EXPECT_EQ(v.bytes, "你好world");
  // Selection positions count GBK bytes: 好w is at byte 2, 3 bytes long.
  SendMessageW(edit.hwnd, EM_SETSEL, 1, 3);
  // Property 13 is the selection start in bytes, property 14 its length and property 15 the
  // selected text.
  ASSERT_TRUE(GetUnitProperty(*edit.slot, 13, &v, nullptr));
  EXPECT_EQ(v.i, 2);
  ASSERT_TRUE(GetUnitProperty(*edit.slot, 14, &v, nullptr));
  EXPECT_EQ(v.i, 3);
  ASSERT_TRUE(GetUnitProperty(*edit.slot, 15, &v, nullptr));
  EXPECT_EQ(v.bytes, "好w");
  // Setting property 15 replaces the selection, so "好w" becomes "!" and "你好world" becomes
  // "你!orld".
  ASSERT_TRUE(SetUnitProperty(*edit.slot, 15, TextValue("!"), nullptr));
  ASSERT_TRUE(GetUnitProperty(*edit.slot, 0, &v, nullptr));
  EXPECT_EQ(v.bytes, "你!orld");
  // Recreating the control for a style keeps what the user typed.
  ASSERT_TRUE(SetUnitProperty(*edit.slot, 7, Value::Bool(true), nullptr));
  ASSERT_TRUE(GetUnitProperty(*edit.slot, 0, &v, nullptr));
  EXPECT_EQ(v.bytes, "你!orld");

  Made check = Make(host.get(), corelib::kTypeCheckBox, false);
  // In run mode BM_CLICK toggles the box, and property 1 reads the check state from the control.
  SendMessageW(check.hwnd, BM_CLICK, 0, 0);
  ASSERT_TRUE(GetUnitProperty(*check.slot, 1, &v, nullptr));
  EXPECT_EQ(v, Value::Bool(true));

  UnitValues list = DefaultValues(corelib::kTypeListBox);
  list.values[5] = Value::Bytes(Items({{"一", 1}, {"二", 2}}));
  Made box = Make(host.get(), corelib::kTypeListBox, false, &list);
  // Selects the second of the two items directly on the control; property 4 reports its index, 1.
  SendMessageW(box.hwnd, LB_SETCURSEL, 1, 0);
  ASSERT_TRUE(GetUnitProperty(*box.slot, 4, &v, nullptr));
  EXPECT_EQ(v.i, 1);
  // A selection outside the list is refused and the old value kept.
  std::string error;
  // Index 5 lies past the last item, index 1, so the set fails and the error is filled in.
  EXPECT_FALSE(SetUnitProperty(*box.slot, 4, Value::Int(5), &error));
  EXPECT_FALSE(error.empty());
  ASSERT_TRUE(GetUnitProperty(*box.slot, 4, &v, nullptr));
  EXPECT_EQ(v.i, 1);
  // A value of the wrong kind is refused.
  EXPECT_FALSE(SetUnitProperty(*box.slot, 4, TextValue("x"), &error));
}

// Sets each basic property and reads it back, then checks the combined effect on the control. The
// later cases hide and disable the button and clear WS_TABSTOP.
TEST(WineBasicUnits, BasicPropertiesMoveShowAndDisableTheControl) {
  HostWindow host;
  Made m = Make(host.get(), corelib::kTypeButton, false);
  struct Case {
    int32_t property;
    Value value;
  };
  const Case cases[] = {
      {rt::kPropLeft, Value::Int(33)},      {rt::kPropTop, Value::Int(44)},
      {rt::kPropWidth, Value::Int(90)},     {rt::kPropHeight, Value::Int(30)},
      {rt::kPropTag, TextValue("标记文本")},  {rt::kPropVisible, Value::Bool(false)},
      {rt::kPropDisabled, Value::Bool(true)}, {rt::kPropFocusable, Value::Bool(false)},
      {rt::kPropTabOrder, Value::Int(7)},   {rt::kPropName, TextValue("按钮2")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    ASSERT_TRUE(SetUnitProperty(*m.slot, c.property, c.value, nullptr));
    Value back;
    ASSERT_TRUE(GetUnitProperty(*m.slot, c.property, &back, nullptr));
    EXPECT_EQ(back, c.value);
  }
  RECT r;
  GetWindowRect(m.hwnd, &r);
  MapWindowPoints(nullptr, host.get(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 33);
  EXPECT_EQ(r.top, 44);
  EXPECT_EQ(r.right - r.left, 90);
  EXPECT_EQ(r.bottom - r.top, 30);
  EXPECT_FALSE(IsWindowVisible(m.hwnd));
  EXPECT_FALSE(IsWindowEnabled(m.hwnd));
  EXPECT_FALSE(GetWindowLongPtrW(m.hwnd, GWL_STYLE) & WS_TABSTOP);
  // The mouse pointer: a system cursor's number.
  ASSERT_TRUE(SetUnitProperty(*m.slot, rt::kPropMousePointer, Value::Int(32649), nullptr));
  EXPECT_EQ(m.slot->cursor, LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));
}

TEST(WineBasicUnits, MethodsOfListsEditBoxesAndEveryUnit) {
  HostWindow host;
  for (int32_t type : {corelib::kTypeComboBox, corelib::kTypeListBox, corelib::kTypeCheckListBox}) {
    SCOPED_TRACE(type);
    Made m = Make(host.get(), type, false);
    Value r;
    std::string error;
    // Clears r before each call so a result left over from the previous call cannot pass a check.
    auto call = [&](int32_t command, std::vector<Value> args) {
      r = Value();
      EXPECT_TRUE(CallUnitMethod(*m.slot, command, args, &r, &error)) << error;
      return r;
    };
    // Adding without a value appends at index 0. The next add appends at index 1, and inserting at
    // 1 pushes "丙" to index 2, where its text is then set to "丁".
    EXPECT_EQ(call(corelib::kMcAddItem, {TextValue("甲")}).i, 0);
    EXPECT_EQ(call(corelib::kMcAddItem, {TextValue("丙"), Value::Int(3)}).i, 1);
    EXPECT_EQ(call(corelib::kMcInsertItem, {Value::Int(1), TextValue("乙"), Value::Int(2)}).i, 1);
    EXPECT_EQ(call(corelib::kMcItemCount, {}).i, 3);
    EXPECT_EQ(call(corelib::kMcGetItemText, {Value::Int(1)}).bytes, "乙");
    call(corelib::kMcSetItemText, {Value::Int(2), TextValue("丁")});
    EXPECT_EQ(call(corelib::kMcGetItemText, {Value::Int(2)}).bytes, "丁");
    // The item list property follows, values included.
    Value items;
    // The item-list property has a different index in each type: 4 for the combo box, 5 for the
    // list box and 3 for the check list box.
    ASSERT_TRUE(GetUnitProperty(*m.slot, type == corelib::kTypeComboBox ? 4 : type == corelib::kTypeListBox ? 5 : 3,
                                &items, nullptr));
    std::vector<ListItem> decoded;
    ASSERT_TRUE(DecodeItemList(items.bytes, &decoded, nullptr));
    // The item added without a value decodes with value 0. Setting an item's text keeps its value,
    // so "丁" still carries the 3 given to "丙".
    EXPECT_EQ(decoded, (std::vector<ListItem>{{"甲", 0}, {"乙", 2}, {"丁", 3}}));
    EXPECT_EQ(call(corelib::kMcDeleteItem, {Value::Int(0)}), Value::Bool(true));
    // Deleting an index that does not exist succeeds as a call but returns false; reading the text
    // at that index gives empty text.
    EXPECT_EQ(call(corelib::kMcDeleteItem, {Value::Int(9)}), Value::Bool(false));
    EXPECT_EQ(call(corelib::kMcGetItemText, {Value::Int(9)}).bytes, "");
    // Called directly rather than through call, because inserting at index 9 must fail outright.
    EXPECT_FALSE(CallUnitMethod(*m.slot, corelib::kMcInsertItem, {Value::Int(9), TextValue("x")}, &r, &error));
    call(corelib::kMcClearItems, {});
    EXPECT_EQ(call(corelib::kMcItemCount, {}).i, 0);
    // A method of another type is refused.
    EXPECT_FALSE(CallUnitMethod(*m.slot, corelib::kMcAddText, {TextValue("x")}, &r, &error));
  }
  Made edit = Make(host.get(), corelib::kTypeEditBox, false);
  Value r;
  // Every argument is appended in order, so the two calls give "一二三".
  ASSERT_TRUE(CallUnitMethod(*edit.slot, corelib::kMcAddText, {TextValue("一"), TextValue("二")}, &r, nullptr));
  ASSERT_TRUE(CallUnitMethod(*edit.slot, corelib::kMcAddText, {TextValue("三")}, &r, nullptr));
  ASSERT_TRUE(GetUnitProperty(*edit.slot, 0, &r, nullptr));
  EXPECT_EQ(r.bytes, "一二三");

  // The methods every unit shares.
  ASSERT_TRUE(CallUnitMethod(*edit.slot, corelib::kMcMove, {Value::Int(5), Value::Int(6)}, &r, nullptr));
  RECT rect;
  GetWindowRect(edit.hwnd, &rect);
  MapWindowPoints(nullptr, host.get(), reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(rect.left, 5);
  EXPECT_EQ(rect.top, 6);
  EXPECT_EQ(rect.right - rect.left, 120);  // omitted: kept
  // An argument left out in the middle keeps its edge too (移动 (, , 90)).
  ASSERT_TRUE(CallUnitMethod(*edit.slot, corelib::kMcMove, {Value::Omitted(), Value::Omitted(), Value::Int(90)}, &r, nullptr));
  GetWindowRect(edit.hwnd, &rect);
  MapWindowPoints(nullptr, host.get(), reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(rect.left, 5);
  EXPECT_EQ(rect.top, 6);
  EXPECT_EQ(rect.right - rect.left, 90);
  // The handle comes back as an integer equal to the control's HWND.
  ASSERT_TRUE(CallUnitMethod(*edit.slot, corelib::kMcGetHandle, {}, &r, nullptr));
  EXPECT_EQ(HWND(intptr_t(r.i)), edit.hwnd);
  // The host is brought to the foreground before the edit takes the focus, and the has-focus
  // method is then expected to report true.
  SetForegroundWindow(host.get());
  ASSERT_TRUE(CallUnitMethod(*edit.slot, corelib::kMcSetFocus, {}, &r, nullptr));
  ASSERT_TRUE(CallUnitMethod(*edit.slot, corelib::kMcHasFocus, {}, &r, nullptr));
  EXPECT_EQ(r, Value::Bool(true));
  // The destroy method removes the control window itself.
  ASSERT_TRUE(CallUnitMethod(*edit.slot, corelib::kMcDestroy, {}, &r, nullptr));
  EXPECT_FALSE(IsWindow(edit.hwnd));
}

TEST(WineBasicUnits, DamagedPropertyDataGivesDefaultsAndANotice) {
  HostWindow host;
  UnitValues values = DefaultValues(corelib::kTypeButton);
  values.values[2] = TextValue("好标题");
  // The intact encoding, which each damaged blob below is derived from or replaces.
  const std::vector<uint8_t> good = EncodeValues(values);
  const std::vector<std::vector<uint8_t>> damaged = {
      {good.begin(), good.begin() + 10},  // cut short
      {1, 2, 3, 4, 5, 6, 7, 8, 9},        // no property data of ours
      [&] {
        auto d = good;
        d[12] = 99;  // a value of an unknown kind
        return d;
      }(),
  };
  // Each damaged blob must still produce a unit. Its values fall back to the button's defaults, so
  // even the cut-short data loses the title, and exactly one notice names the unit.
  for (const auto& bytes : damaged) {
    UnitRecord record = MakeUnitRecord(corelib::kTypeButton, "按钮1", RECT{0, 0, 80, 30});
    record.properties = bytes;
    CreateRequest request;
    request.parent = host.get();
    test::RecordingNotices notices;
    std::string error;
    UnitSlot* slot = CreateLiveUnit(record, request, notices, &error);
    ASSERT_NE(slot, nullptr) << error;
    EXPECT_EQ(slot->unit.values, DefaultValues(corelib::kTypeButton));
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_NE(notices.notices[0].find("按钮1"), std::string::npos);
    DestroyWindow(slot->unit.hwnd);
  }
}

}  // namespace
}  // namespace lumo
