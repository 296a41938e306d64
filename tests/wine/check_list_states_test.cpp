// A 选择列表框's check states: read from its 列表项目 data when the window opens, kept through
// the user's clicks and the program's item methods, counted by 选中项目数 and written back into
// 列表项目 (so the designer stores them and a built program shows them again).
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "units/item_list.h"
#include "win32/units/basic_window.h"
#include "win32/units/unit_framework.h"
#include "win32/units/unit_messages.h"
#include "win32/win32_windows.h"
#include "window_program.h"

namespace lumo {
namespace {

using namespace units;
using namespace units::win32;

// 选择列表框's own properties.
constexpr int32_t kItems = 3, kCheckedCount = 4;

class WineCheckListStates : public testing::Test {
 protected:
  // Opens a window with one check list holding `items` (the bytes of its 列表项目).
  void Open(const std::string& items) {
    UnitValues self = DefaultValues(corelib::kTypeWindow);
    self.values[kWinTitle] = Value::Text("选择列表框测试窗口");
    program.SetWindowValues(self);
    UnitValues list = DefaultValues(corelib::kTypeCheckListBox);
    list.values[kItems] = Value::Bytes(items);
    listId = program.AddUnit(corelib::kTypeCheckListBox, "选择列表框1", RECT{10, 10, 200, 200}, &list);
    ws = rt::MakeWin32WindowSystem(program.model, sink, notices, SW_SHOWNORMAL);
    std::string error;
    ASSERT_TRUE(ws->LoadWindow(program.windowId, 0, false, &error)) << error;
    Value v;
    ASSERT_TRUE(ws->CallMethod(listId, corelib::kMcGetHandle, {}, &v, nullptr));
    hwnd = HWND(intptr_t(v.i));
  }
  void TearDown() override {
    if (ws) ws->CloseAll();
    test::Pump(20);
  }
  std::vector<ListItem> Items() {
    Value v;
    EXPECT_TRUE(ws->GetProperty(listId, kItems, &v, nullptr));
    std::vector<ListItem> items;
    EXPECT_TRUE(DecodeItemList(v.bytes, &items, nullptr));
    return items;
  }
  int32_t CheckedCount() {
    Value v;
    EXPECT_TRUE(ws->GetProperty(listId, kCheckedCount, &v, nullptr));
    return v.i;
  }
  void Call(int32_t command, std::vector<Value> args) {
    Value r;
    std::string error;
    EXPECT_TRUE(ws->CallMethod(listId, command, args, &r, &error)) << error;
  }
  // A click on the check box of item `index`.
  void ClickBox(int32_t index) {
    RECT r;
    SendMessageW(hwnd, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
    const LPARAM at = MAKELPARAM(r.left + 4, (r.top + r.bottom) / 2);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
  }

  test::WindowProgram program;
  test::RecordingSink sink;
  test::RecordingNotices notices;
  std::unique_ptr<rt::WindowSystem> ws;
  ItemId listId;
  HWND hwnd = nullptr;
};

TEST_F(WineCheckListStates, StoredStatesShowAndFollowClicksAndMethods) {
  const std::vector<ListItem> stored{{"甲", 1, true}, {"乙", 2}, {"丙", 3, true}};
  Open(EncodeItemList(stored));
  EXPECT_EQ(Items(), stored);
  EXPECT_EQ(CheckedCount(), 2);

  // The user checks 乙: the event names the item, the count and the data follow.
  ClickBox(1);
  ASSERT_EQ(sink.Of(listId, kEvCheckListChecked).size(), 1u);
  EXPECT_EQ(sink.Of(listId, kEvCheckListChecked)[0].args, std::vector<int32_t>{1});
  EXPECT_EQ(CheckedCount(), 3);
  ClickBox(0);  // and clears 甲
  EXPECT_EQ(Items(), (std::vector<ListItem>{{"甲", 1}, {"乙", 2, true}, {"丙", 3, true}}));

  // The program's methods keep each item's state with the item.
  Call(corelib::kMcInsertItem, {Value::Int(0), Value::Text("新"), Value::Int(9)});
  Call(corelib::kMcSetItemText, {Value::Int(2), Value::Text("乙二")});
  Call(corelib::kMcDeleteItem, {Value::Int(3)});
  EXPECT_EQ(Items(), (std::vector<ListItem>{{"新", 9}, {"甲", 1}, {"乙二", 2, true}}));
  EXPECT_EQ(CheckedCount(), 1);

  // 列表项目 set by the program brings its states; 清空 clears them.
  const std::vector<ListItem> replaced{{"x", 0, true}, {"y", 0, true}};
  ASSERT_TRUE(ws->SetProperty(listId, kItems, Value::Bytes(EncodeItemList(replaced)), nullptr));
  EXPECT_EQ(Items(), replaced);
  EXPECT_EQ(CheckedCount(), 2);
  Call(corelib::kMcClearItems, {});
  EXPECT_EQ(CheckedCount(), 0);
}

TEST_F(WineCheckListStates, TheProgramReadsAndSetsEachItemsState) {
  Open(EncodeItemList({{"甲", 1, true}, {"乙", 2}}));
  auto checked = [&](int32_t index) {
    Value r;
    std::string error;
    EXPECT_TRUE(ws->CallMethod(listId, corelib::kMcGetChecked, {Value::Int(index)}, &r, &error)) << error;
    return r.i != 0;
  };
  EXPECT_TRUE(checked(0));
  EXPECT_FALSE(checked(1));
  EXPECT_FALSE(checked(7));  // out of range: not checked
  Call(corelib::kMcSetChecked, {Value::Int(1), Value::Bool(true)});
  Call(corelib::kMcSetChecked, {Value::Int(0), Value::Bool(false)});
  EXPECT_EQ(Items(), (std::vector<ListItem>{{"甲", 1}, {"乙", 2, true}}));
  EXPECT_EQ(CheckedCount(), 1);
  EXPECT_TRUE(sink.Of(listId, kEvCheckListChecked).empty());  // a program's change fires nothing
  Value r;
  std::string error;
  EXPECT_FALSE(ws->CallMethod(listId, corelib::kMcSetChecked, {Value::Int(5), Value::Bool(true)}, &r, &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(WineCheckListStates, DataWithoutStatesOpensUnchecked) {
  // An item list as stored before check states were kept: count, then text and value.
  Open(std::string("\2\0\0\0\2\0\0\0ab\3\0\0\0\1\0\0\0c\4\0\0\0", 23));
  EXPECT_EQ(Items(), (std::vector<ListItem>{{"ab", 3}, {"c", 4}}));
  EXPECT_EQ(CheckedCount(), 0);
}

TEST_F(WineCheckListStates, DamagedStatesGiveAnEmptyList) {
  std::string bytes = EncodeItemList({{"甲", 1, true}, {"乙", 2}});
  bytes.back() = 7;  // a state that is neither 0 nor 1
  Open(bytes);
  EXPECT_EQ(SendMessageW(hwnd, LB_GETCOUNT, 0, 0), 0);
  EXPECT_TRUE(Items().empty());
  EXPECT_EQ(CheckedCount(), 0);
  // The user is told, naming the unit and the property.
  ASSERT_EQ(notices.notices.size(), 1u);
  EXPECT_NE(notices.notices[0].find("选择列表框1"), std::string::npos) << notices.notices[0];
  EXPECT_NE(notices.notices[0].find("列表项目"), std::string::npos) << notices.notices[0];
}

TEST_F(WineCheckListStates, TheItemDialogEditsTheCheckedLines) {
  Open(EncodeItemList({{"甲", 1, true}, {"乙", 2}, {"丙", 3, true}}));
  UnitSlot* slot = SlotOf(hwnd);
  ASSERT_NE(slot, nullptr);
  ASSERT_NE(slot->unit.cls->editDialog, nullptr);
  // Another thread reads the dialog, types new lines and checked line numbers, and confirms.
  std::wstring shownLines, shownChecked;
  std::thread user([&] {
    for (int i = 0; i < 200; ++i, Sleep(20)) {
      HWND box = FindWindowW(L"#32770", L"列表项目");
      if (!box) continue;
      wchar_t text[64] = {};
      GetDlgItemTextW(box, 100, text, 64);
      shownLines = text;
      GetDlgItemTextW(box, 101, text, 64);
      shownChecked = text;
      SetDlgItemTextW(box, 100, L"甲\r\n乙\r\n丙\r\n丁");
      SetDlgItemTextW(box, 101, L"2, 4 9 0");  // lines outside the list are ignored
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      return;
    }
  });
  const bool changed = slot->unit.cls->editDialog(slot->unit, kItems, nullptr);
  user.join();
  EXPECT_EQ(shownLines, L"甲\r\n乙\r\n丙");
  EXPECT_EQ(shownChecked, L"1,3");
  ASSERT_TRUE(changed);
  EXPECT_EQ(Items(), (std::vector<ListItem>{{"甲", 1}, {"乙", 2, true}, {"丙", 3}, {"丁", 0, true}}));
  EXPECT_EQ(CheckedCount(), 2);
}

}  // namespace
}  // namespace lumo
