// The unit interface of the real core library file, as the window designer and the property
// table use it: the query of each type's record hands out the functions 1 to 7.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "test_directory.h"
#include "units/item_list.h"
#include "win32/units/basic_window.h"
#include "win32/units/unit_messages.h"
#include "window_program.h"

namespace lumo {
namespace {

using namespace units;
using namespace units::win32;

// The DLL, its records and a parent window that records what the designed window tells it.
class WineUnitInterface : public testing::Test {
 protected:
  // Counts only design-paint notices whose wParam and lParam are both nonzero, so a notice missing
  // either leaves the count unchanged. Every message still goes to DefWindowProcW, so the canvas
  // behaves as an ordinary window.
  static LRESULT CALLBACK CanvasProc(HWND w, UINT m, WPARAM wParam, LPARAM lParam) {
    if (m == kMsgDesignPainted && wParam && lParam) ++painted_;
    return DefWindowProcW(w, m, wParam, lParam);
  }
  void SetUp() override {
    // Each test loads the DLL anew. The ASSERT here ends the test before info_ or any interface
    // function is used when the file cannot be loaded.
    dll_ = LoadLibraryW(test::TestLibPath(L"tamrin.lmx").c_str());
    ASSERT_NE(dll_, nullptr);
    auto getLibInf = reinterpret_cast<GetLibInfFn>(reinterpret_cast<void*>(GetProcAddress(dll_, "GetLibInf")));
    info_ = getLibInf();
    WNDCLASSW wc{};
    wc.lpfnWndProc = CanvasProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LumoTestCanvas";
    // Runs for every test and its result is ignored. Once the class exists, a later registration
    // under the same name is refused, and the first registration stays usable.
    RegisterClassW(&wc);
    // The canvas is visible so designed children can paint and report their painting to
    // CanvasProc.
    canvas_ = CreateWindowExW(0, L"LumoTestCanvas", L"canvas", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                              0, 0, 600, 500, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // painted_ is static because CanvasProc is a static function with no object to reach. It is
    // reset here so one test's paint count does not carry into the next.
    painted_ = 0;
  }
  void TearDown() override {
    // The canvas is destroyed before the library is freed. Windows created by the DLL's code are
    // children of the canvas, so they are torn down while that code is still loaded.
    DestroyWindow(canvas_);
    if (dll_) FreeLibrary(dll_);
  }
  template <typename Fn>
  Fn Query(int32_t typeIndex, int32_t number) {
    // Query returns whatever the type's query function answers for that number, cast to the
    // caller's type. Nothing checks that Fn matches the number, so each call site must pair them
    // correctly.
    return reinterpret_cast<Fn>(info_->types[typeIndex].unitInterface(number));
  }
  HWND Create(int32_t typeIndex, const UnitRecord& record, HWND parent, bool design = true) {
    // Create fetches the create function for each call. The record bytes live only for the
    // duration of that call.
    auto create = Query<UnitCreateFn>(typeIndex, kUnitCreate);
    std::vector<uint8_t> bytes = record.Build();
    // Passes the record's own rectangle, fixed style words, and 1 for design mode or 0 otherwise.
    return static_cast<HWND>(create(bytes.data(), int32_t(bytes.size()), parent, 167, record.left, record.top,
                                    record.width, record.height, 0x52000001, 0x16000003, design ? 1 : 0));
  }

  HMODULE dll_ = nullptr;
  const LibraryInfo* info_ = nullptr;
  HWND canvas_ = nullptr;
  // Static inline so CanvasProc, a static function, can reach the counter.
  static inline int painted_ = 0;
};

TEST_F(WineUnitInterface, TheQueryHandsOutTheFunctionsOfEachBasicType) {
  for (int32_t type : {corelib::kTypeWindow, corelib::kTypeLabel, corelib::kTypeEditBox, corelib::kTypeButton,
                       corelib::kTypeCheckBox, corelib::kTypeRadioButton, corelib::kTypeComboBox,
                       corelib::kTypeListBox, corelib::kTypeCheckListBox, corelib::kTypeGroupBox,
                       corelib::kTypeTimer}) {
    SCOPED_TRACE(info_->types[type].name);
    // These five functions must exist for every listed type. The edit dialog exists only for the
    // three list types, the icon data only for the window type, and number 99 yields null for
    // every type.
    for (int32_t number : {kUnitCreate, kUnitPropertyState, kUnitSetProperty, kUnitStoredData, kUnitGetProperty})
      EXPECT_NE(info_->types[type].unitInterface(number), nullptr) << number;
    const bool lists = type == corelib::kTypeComboBox || type == corelib::kTypeListBox ||
                       type == corelib::kTypeCheckListBox;
    EXPECT_EQ(info_->types[type].unitInterface(kUnitEditDialog) != nullptr, lists);
    EXPECT_EQ(info_->types[type].unitInterface(kUnitIconData) != nullptr, type == corelib::kTypeWindow);
    EXPECT_EQ(info_->types[type].unitInterface(99), nullptr);
  }
}

TEST_F(WineUnitInterface, PropertiesAreSetAndReadThroughTheCellAndTheStoredRecordFollows) {
  HWND edit = Create(corelib::kTypeEditBox, test::MakeUnitRecord(corelib::kTypeEditBox, "编辑框1", RECT{10, 10, 130, 40}),
                     canvas_);
  ASSERT_NE(edit, nullptr);
  auto set = Query<UnitSetPropertyFn>(corelib::kTypeEditBox, kUnitSetProperty);
  auto get = Query<UnitGetPropertyFn>(corelib::kTypeEditBox, kUnitGetProperty);
  auto state = Query<UnitPropertyStateFn>(corelib::kTypeEditBox, kUnitPropertyState);
  auto stored = Query<UnitStoredDataFn>(corelib::kTypeEditBox, kUnitStoredData);

  // Text: a zero-terminated GBK text in the block.
  const char* content = "设计时的内容";
  PropertyValue cell{};
  cell.block.data = reinterpret_cast<const uint8_t*>(content);
  cell.block.size = int32_t(std::strlen(content));
  const char* error = nullptr;
  // A successful set returns 1. error is only filled on refusal, as the list box case below shows.
  ASSERT_EQ(set(edit, 0, &cell, &error), 1);
  wchar_t text[32] = {};
  GetWindowTextW(edit, text, 32);
  EXPECT_STREQ(text, L"设计时的内容");
  PropertyValue back{};
  ASSERT_EQ(get(edit, 0, &back), 1);
  // The size equals strlen(content), so the comparison covers exactly the text without its
  // terminator.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.block.data), size_t(back.block.size)), content);
  // An integer, a logic value and a basic property.
  cell.integer = 12;
  ASSERT_EQ(set(edit, 6, &cell, &error), 1);
  // Property 6 of an edit box is observed as the control's text limit, read back through
  // EM_GETLIMITTEXT.
  EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 12);
  cell.integer = 1;
  // This flag also reaches the stored record, where it is checked later as kUnitDisabled.
  ASSERT_EQ(set(edit, rt::kPropDisabled, &cell, &error), 1);
  ASSERT_EQ(get(edit, rt::kPropDisabled, &back), 1);
  EXPECT_EQ(back.integer, 1);
  // A font: the block layout of the unit interface.
  // "Arial", 14 points, bold, angle 0.
  const std::string font("\5\0\0\0Arial\x0E\0\0\0\1\0\0\0\0", 18);
  cell.block.data = reinterpret_cast<const uint8_t*>(font.data());
  cell.block.size = int32_t(font.size());
  ASSERT_EQ(set(edit, 4, &cell, &error), 1);
  ASSERT_EQ(get(edit, 4, &back), 1);
  // The font block must come back byte for byte, so get rebuilds the same layout that set read.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.block.data), size_t(back.block.size)), font);
  // A refused value comes back with a text; read-only and design-time-unavailable properties
  // are not editable.
  auto list = Create(corelib::kTypeListBox, test::MakeUnitRecord(corelib::kTypeListBox, "列表框1", RECT{10, 50, 130, 150}),
                     canvas_);
  cell.integer = 3;  // 现行选中项 of an empty list
  // The list has no items, so index 3 is out of range. set returns 0 and hands back a non-empty
  // message.
  ASSERT_EQ(Query<UnitSetPropertyFn>(corelib::kTypeListBox, kUnitSetProperty)(list, 4, &cell, &error), 0);
  ASSERT_NE(error, nullptr);
  EXPECT_STRNE(error, "");
  EXPECT_EQ(state(edit, 0), 1);
  EXPECT_EQ(state(edit, 13), 0);  // 起始选择位置: only while the program runs
  // Editable is a separate answer from whether a given value is accepted. Property 4 reports 1
  // here although the value 3 was refused above.
  EXPECT_EQ(Query<UnitPropertyStateFn>(corelib::kTypeCheckListBox, kUnitPropertyState)(list, 4), 1);

  // 5: the record as it now is, its property data holding the new values.
  int32_t length = 0;
  // The stored record is built from the control's current values, so each earlier set shows up
  // here.
  const uint8_t* record = stored(edit, &length);
  UnitRecord parsed;
  ASSERT_TRUE(UnitRecord::Parse(record, length, parsed));
  EXPECT_EQ(parsed.name, "编辑框1");
  EXPECT_TRUE(parsed.flags & kUnitDisabled);
  UnitValues values;
  // The value indices are the same numbers that were passed to set: 0 for text, 6 for the limit, 4
  // for the font.
  ASSERT_TRUE(DecodeValues(corelib::kTypeEditBox, parsed.properties.data(), parsed.properties.size(), &values, nullptr));
  EXPECT_EQ(values.values[0].bytes, content);
  EXPECT_EQ(values.values[6].i, 12);
  EXPECT_EQ(values.values[4].font.name, "Arial");
  EXPECT_EQ(values.values[4].font.size, 14);
  EXPECT_TRUE(values.values[4].font.bold);
}

TEST_F(WineUnitInterface, TheDesignedWindowAnswersTheDesignersMessages) {
  UnitValues self = DefaultValues(corelib::kTypeWindow);
  self.values[kWinTitle] = Value::Text("设计中的窗口");
  // The unit is marked visible and carries the title set just above.
  UnitRecord own = test::MakeUnitRecord(corelib::kTypeWindow, "", RECT{10, 10, 410, 310}, &self, 0, kUnitVisible);
  HWND window = Create(corelib::kTypeWindow, own, canvas_);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetParent(window), canvas_);
  // In design mode the window is a child of the canvas rather than a top-level window.
  EXPECT_TRUE(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD);
  wchar_t text[32] = {};
  GetWindowTextW(window, text, 32);
  EXPECT_STREQ(text, L"设计中的窗口");
  // With no menu, the designer reserves no height. After a menu is set, the height is one system
  // menu bar (SM_CYMENU). Clearing the menu with 0 at the end returns it to 0.
  EXPECT_EQ(SendMessageW(window, kMsgDesignMenuHeight, 0, 0), 0);
  HMENU menu = CreateMenu();
  AppendMenuW(menu, MF_STRING, 1, L"文件");
  EXPECT_EQ(SendMessageW(window, kMsgDesignSetMenu, reinterpret_cast<WPARAM>(menu), 0), 1);
  EXPECT_EQ(SendMessageW(window, kMsgDesignMenuHeight, 0, 0), GetSystemMetrics(SM_CYMENU));
  // A unit on it, and the designer's initialisation of each control.
  HWND button = Create(corelib::kTypeButton, test::MakeUnitRecord(corelib::kTypeButton, "按钮1", RECT{10, 30, 90, 62}),
                       window);
  ASSERT_NE(button, nullptr);
  // Each of these design messages answers 1 when handled.
  EXPECT_EQ(SendMessageW(button, kMsgDesignInit, 0, 0), 1);
  EXPECT_EQ(SendMessageW(window, kMsgDesignRelayout, 0, 0), 1);
  ShowWindow(window, SW_SHOW);
  EXPECT_EQ(SendMessageW(window, kMsgDesignRefresh, 0, 0), 1);
  // UpdateWindow forces the pending paint synchronously, so the notice reaches CanvasProc before
  // painted_ is checked.
  UpdateWindow(window);
  // After painting it tells its parent, with the painted rectangle and its DC.
  EXPECT_GT(painted_, 0);
  EXPECT_EQ(SendMessageW(window, kMsgDesignSetMenu, 0, 0), 1);
  EXPECT_EQ(SendMessageW(window, kMsgDesignMenuHeight, 0, 0), 0);
  // A close request does not close a designed window.
  SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(window));
  DestroyMenu(menu);
}

TEST_F(WineUnitInterface, TheWindowsIconComesFromItsPropertyData) {
  auto iconData = Query<UnitIconDataFn>(corelib::kTypeWindow, kUnitIconData);
  UnitValues self = DefaultValues(corelib::kTypeWindow);
  std::vector<uint8_t> none = EncodeValues(self);
  // Default values carry no icon, so no block is returned.
  EXPECT_EQ(iconData(none.data(), int32_t(none.size())), nullptr);
  const std::string icon("\0\0\1\0\1\0icon file bytes", 21);
  self.values[kWinIcon] = Value::Bytes(icon);
  std::vector<uint8_t> data = EncodeValues(self);
  // The caller owns the returned global block. It is locked, compared, unlocked and freed here.
  HGLOBAL block = static_cast<HGLOBAL>(iconData(data.data(), int32_t(data.size())));
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(GlobalSize(block), icon.size());
  EXPECT_EQ(std::memcmp(GlobalLock(block), icon.data(), icon.size()), 0);
  GlobalUnlock(block);
  GlobalFree(block);
  // Damaged data gives no icon.
  data.resize(data.size() - 3);
  EXPECT_EQ(iconData(data.data(), int32_t(data.size())), nullptr);
}

TEST_F(WineUnitInterface, DamagedDataCreatesTheUnitWithDefaultsAndShowsAWarning) {
  UnitRecord record = test::MakeUnitRecord(corelib::kTypeLabel, "标签1", RECT{10, 10, 90, 30});
  record.properties.assign({0x4C, 0x55, 0x4D, 0x55, 9, 9});
  // The warning box is read and closed from another thread.
  std::atomic<bool> stop = false;
  std::wstring seen;
  // Create blocks in a modal warning. This thread polls every 20 ms for a dialog-class window,
  // keeps the longest child text it sees, and confirms the box with IDOK.
  std::thread closer([&] {
    while (!stop) {
      HWND box = FindWindowW(L"#32770", nullptr);
      if (box) {
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
          wchar_t t[256] = {};
          GetWindowTextW(c, t, 256);
          if (wcslen(t) > seen.size()) seen = t;
        }
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        break;
      }
      Sleep(20);
    }
  });
  HWND label = Create(corelib::kTypeLabel, record, canvas_);
  // stop is set only after Create returns. If no box ever appears, the thread keeps polling until
  // this point.
  stop = true;
  closer.join();
  ASSERT_NE(label, nullptr);
  EXPECT_NE(seen.find(L"标签1"), std::wstring::npos);
  auto stored = Query<UnitStoredDataFn>(corelib::kTypeLabel, kUnitStoredData);
  int32_t length = 0;
  const uint8_t* bytes = stored(label, &length);
  UnitRecord parsed;
  ASSERT_TRUE(UnitRecord::Parse(bytes, length, parsed));
  UnitValues values;
  ASSERT_TRUE(DecodeValues(corelib::kTypeLabel, parsed.properties.data(), parsed.properties.size(), &values, nullptr));
  // Despite the unreadable input, the stored record holds exactly the type's default values.
  EXPECT_EQ(values, DefaultValues(corelib::kTypeLabel));
}


TEST_F(WineUnitInterface, TheItemListDialogEditsTheListOfAListBox) {
  UnitValues values = DefaultValues(corelib::kTypeListBox);
  // The list starts with two items, carrying values 7 and 8.
  values.values[5] = Value::Bytes(EncodeItemList({{"甲", 7}, {"乙", 8}}));
  HWND list = Create(corelib::kTypeListBox,
                     test::MakeUnitRecord(corelib::kTypeListBox, "列表框1", RECT{10, 10, 130, 110}, &values), canvas_);
  ASSERT_NE(list, nullptr);
  auto dialog = Query<UnitEditDialogFn>(corelib::kTypeListBox, kUnitEditDialog);
  // The dialog shows one item per line; another thread types the new list and confirms it.
  std::wstring shown;
  std::thread user([&] {
    // Sleep runs after every try, so the thread waits at most about 200 × 20 ms = 4 seconds for
    // the dialog. It finds the dialog by class and title and reads edit control 100.
    for (int i = 0; i < 200; ++i, Sleep(20)) {
      HWND box = FindWindowW(L"#32770", L"列表项目");
      if (!box) continue;
      wchar_t text[64] = {};
      GetDlgItemTextW(box, 100, text, 64);
      shown = text;
      SetDlgItemTextW(box, 100, L"甲\r\n丙\r\n丁");
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      return;
    }
  });
  // The dialog is modal, so this returns only after the thread confirms it. A result of 1 means
  // the list changed.
  const int32_t changed = dialog(list, 5, canvas_);
  user.join();
  EXPECT_EQ(shown, L"甲\r\n乙");
  ASSERT_EQ(changed, 1);
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
  // The values stay with the lines' positions; a new line gets 0.
  PropertyValue cell{};
  ASSERT_EQ(Query<UnitGetPropertyFn>(corelib::kTypeListBox, kUnitGetProperty)(list, 5, &cell), 1);
  std::vector<ListItem> items;
  ASSERT_TRUE(DecodeItemList(std::string(reinterpret_cast<const char*>(cell.block.data), size_t(cell.block.size)),
                             &items, nullptr));
  EXPECT_EQ(items, (std::vector<ListItem>{{"甲", 7}, {"丙", 8}, {"丁", 0}}));
  // Another property has no dialog.
  EXPECT_EQ(dialog(list, 4, canvas_), 0);
}

}  // namespace
}  // namespace lumo
