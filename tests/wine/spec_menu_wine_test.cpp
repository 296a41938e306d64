// CreateSpecMenu of the real core library file: the menu bar of a window's menu item records as
// they lie in its unit table, with the titles, shortcut texts, states and command numbers a
// running window shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libraries/spec_menu_calls.h"
#include "model/program_model.h"
#include "model/unit_record.h"
#include "model/window_def.h"
#include "records/core_library.h"
#include "test_directory.h"
#include "units/menu_shortcuts.h"

namespace lumo {
namespace {

std::wstring MenuText(HMENU menu, UINT position) {
  wchar_t text[128] = {};
  GetMenuStringW(menu, position, text, 127, MF_BYPOSITION);
  return text;
}

TEST(WineSpecMenu, BuildsTheMenuBarOfAWindowsMenuItemRecords) {
  HMODULE dll = LoadLibraryW(test::TestLibPath(L"tamrin.lmx").c_str());
  ASSERT_NE(dll, nullptr);
  auto create = reinterpret_cast<CreateSpecMenuFn>(reinterpret_cast<void*>(GetProcAddress(dll, "CreateSpecMenu")));
  ASSERT_NE(create, nullptr);

  ProgramModel model;
  const ItemId windowId = model.windows().Add(std::make_unique<WindowDef>(&model, 400, 300));
  RecordTable& units = model.windows().Find(windowId)->units;
  struct Item {
    int32_t level;
    const char* title;
    int32_t shortcut;
    uint32_t flags;
  };
  const Item items[] = {
      {0, "文件(&F)", 0, 0},
      {1, "打开(&O)", units::MenuShortcutPosition('O', units::kShortcutCtrl), 0},
      {1, "-", 0, 0},
      {1, "退出", 0, MenuItemRecord::kDisabled},
      {0, "查看", 0, 0},
      {1, "状态条", 0, MenuItemRecord::kChecked},
      {1, "隐藏的", 0, MenuItemRecord::kHidden},
  };
  for (const Item& item : items) {
    MenuItemRecord r;
    r.type = LibraryTypeCode(0, uint32_t(corelib::kTypeMenu));
    r.name = "m";
    r.level = item.level;
    r.title = item.title;
    r.shortcut = item.shortcut;
    r.flags = item.flags;
    const std::vector<uint8_t> bytes = r.Build();
    ASSERT_TRUE(units.Add(bytes.data(), int32_t(bytes.size()), kTagMenuItem).valid());
  }
  const uint8_t* first = units.At(1);

  HMENU bar = static_cast<HMENU>(create(first, int32_t(std::size(items)), -1, 1, 0));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_EQ(MenuText(bar, 0), L"文件(&F)");
  EXPECT_EQ(MenuText(bar, 1), L"查看");
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(MenuText(file, 0), L"打开(&O)\tCtrl+O");
  EXPECT_EQ(GetMenuItemID(file, 0), 20001u);  // 20000 + the position among the menu items
  EXPECT_TRUE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_TRUE(GetMenuState(file, 2, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_EQ(GetMenuItemID(file, 2), 20003u);
  HMENU view = GetSubMenu(bar, 1);
  ASSERT_EQ(GetMenuItemCount(view), 1);  // the hidden item is left out
  EXPECT_TRUE(GetMenuState(view, 0, MF_BYPOSITION) & MF_CHECKED);
  DestroyMenu(bar);

  // A sub-range as a pop-up menu; nothing for no items or a numbering it does not offer.
  HMENU popup = static_cast<HMENU>(create(units.At(2), 3, -1, 0, 0));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(GetMenuItemCount(popup), 3);
  DestroyMenu(popup);
  EXPECT_EQ(create(first, 0, -1, 1, 0), nullptr);
  EXPECT_EQ(create(first, 2, 100, 1, 0), nullptr);
  FreeLibrary(dll);
}

}  // namespace
}  // namespace lumo
