// The 插入 menu in a program set's page of the running environment: every item is chosen from
// the real menu with the keyboard (Alt+I, then the item's letter), and each enabled one adds its
// item to the program; items of other pages add it on their page, which comes to the front.
// Ctrl+N and Ctrl+G add a subprogram and a global as the context menu and the menu say.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/win32/editor_page_views.h"
#include "editor/win32/editor_view.h"
#include "libraries/library_manager.h"
#include "language/code_tables.h"
#include "model/item_id.h"
#include "platform/files.h"
#include "platform/module_loader.h"
#include "programfile/model_payloads.h"
#include "programfile/new_program.h"
#include "programfile/program_file.h"
#include "shell/win32/environment.h"
#include "shell/win32/lumo_app.h"
#include "shell/win32/wide_text.h"
#include "frame_fixture.h"
#include "saved_program_fixture.h"
#include "ui_support.h"

namespace lumo {
namespace {

using uitest::PumpMessages;

constexpr const char* kTestRoot = "Software\\Tervala\\LumoInsertMenuTest";

class InsertMenuTest : public uitest::SavedProgramTest {
 protected:
  InsertMenuTest() : SavedProgramTest(kTestRoot, "lumo insert ") {}

  // Opens 插入 with Alt+I on the focused window and chooses the item with this caption by its
  // letter; false (and the menu closed) when the item is greyed. The menu is captured once.
  bool ChooseInsertItem(HWND focus, const std::string& caption, wchar_t letter, bool screenshot) {
    bool found = false, enabled = false;
    uitest::DuringModalLoop([&] { uitest::PressKey(focus, 'I', false, false, true); },
                            [&] {
                              HWND popup = FindWindowW(L"#32768", nullptr);
                              if (!popup || !IsWindowVisible(popup)) return false;
                              HMENU menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
                              for (int i = 0; i < GetMenuItemCount(menu) && !found; ++i) {
                                wchar_t text[128] = {};
                                GetMenuStringW(menu, UINT(i), text, 128, MF_BYPOSITION);
                                if (GbkFromWide(text) != caption) continue;
                                found = true;
                                enabled = !(GetMenuState(menu, UINT(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED));
                              }
                              if (screenshot) uitest::SaveScreenshot(L"insert_menu_in_code_page");
                              if (found && enabled) PostMessageW(popup, WM_KEYDOWN, letter, 1);
                              else EndMenu();
                              return true;
                            });
    PumpMessages(150);
    EXPECT_TRUE(found) << "no item " << caption;
    return enabled;
  }

};

int32_t ConstantsTagged(const ProgramModel& model, uint32_t tag) {
  int32_t n = 0;
  for (int32_t i = 0; i < model.constants().Count(); ++i) n += model.constants().IdAt(i).tag() == tag ? 1 : 0;
  return n;
}

TEST_F(InsertMenuTest, EveryEnabledItemOfTheInsertMenuInACodePageAddsItsItem) {
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  CEnvironment environment(app);
  ProgramEditor editor(app, environment);
  ASSERT_TRUE(app.Start());
  PumpMessages(300);
  ProgramModel& model = environment.model();
  ASSERT_EQ(model.programSets().Count(), 1);
  const ItemId set = model.programSets().IdAt(0);
  const ItemId sub = model.programSets().At(0)->SubprogramIdAt(0);
  ASSERT_TRUE(sub.valid());
  auto subprogram = [&] { return model.subprograms().Find(sub); };
  auto lines = [&] { return subprogram()->Block(kBlockLines).size() / 4; };

  // Where the cursor stands when an item is chosen: on the subprogram's name row or on its
  // first code row.
  enum class Place { kName, kCode };
  struct Item {
    const char* caption;
    wchar_t letter;
    Place place;
    std::function<int64_t()> count;
    PageKind shows;  // the page in front afterwards
  };
  const std::vector<Item> items = {
      {"&P.新程序集", 'P', Place::kCode, [&] { return model.programSets().Count(); }, PageKind::kProgramSet},
      {"&S.新子程序", 'S', Place::kCode, [&] { return model.subprograms().Count(); }, PageKind::kProgramSet},
      {"&T.新数据类型", 'T', Place::kCode, [&] { return model.userTypes().Count(); }, PageKind::kDataTypes},
      {"&G.新全局容器\tCtrl+G", 'G', Place::kCode, [&] { return model.globals().Count(); }, PageKind::kGlobals},
      {"&D.新Dll命令", 'D', Place::kCode, [&] { return model.dllCommands().Count(); }, PageKind::kDllCommands},
      {"&C.新常量", 'C', Place::kCode, [&] { return ConstantsTagged(model, kTagConstant); }, PageKind::kConstants},
      {"&I.新图片或图片组资源", 'I', Place::kCode, [&] { return ConstantsTagged(model, kTagPicture); },
       PageKind::kPictures},
      {"&V.新声音资源", 'V', Place::kCode, [&] { return ConstantsTagged(model, kTagSound); }, PageKind::kSounds},
      {"&L.新局部容器\tCtrl+L", 'L', Place::kCode, [&] { return subprogram()->locals.Count(); }, PageKind::kProgramSet},
      {"&A.新参数", 'A', Place::kName, [&] { return subprogram()->parameters.Count(); }, PageKind::kProgramSet},
      {"&E.向后插入新行\tEnter", 'E', Place::kCode, [&] { return int64_t(lines()); }, PageKind::kProgramSet},
      {"&N.插入新行\tIns", 'N', Place::kCode, [&] { return int64_t(lines()); }, PageKind::kProgramSet},
  };
  bool first = true;
  for (const Item& item : items) {
    SCOPED_TRACE(item.caption);
    // Back in the first program set's page, the cursor on its place.
    EditorView* code = editor.OpenPage(PageKind::kProgramSet, set);
    ASSERT_NE(code, nullptr);
    const Page& page = code->page();
    int32_t index = -1;
    for (int32_t i = 0; i < page.SubprogramCount(); ++i)
      if (page.SubprogramId(i) == sub) index = i;
    ASSERT_GE(index, 0);
    const int32_t row = item.place == Place::kName ? 1 : page.SubprogramFirstCodeRow(index) - page.SubprogramFirstRow(index);
    ASSERT_TRUE(code->ShowSubprogramRow(sub, row));
    SetFocus(code->hwnd());
    PumpMessages(50);

    const int64_t before = item.count();
    ASSERT_TRUE(ChooseInsertItem(code->hwnd(), item.caption, item.letter, first)) << "greyed in a code page";
    first = false;
    EXPECT_EQ(item.count(), before + 1);
    auto* active = dynamic_cast<EditorView*>(app.frame().ActiveContent());
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->page().kind(), item.shows);
    if (item.shows != PageKind::kProgramSet) {
      // The cursor stands on the new item's name cell of that page.
      EXPECT_EQ(active->page().Row(active->state().cursorRow()).rowClass, RowKind::kValue);
    }
  }
  // 新程序集 opened the new set's page.
  ASSERT_EQ(model.programSets().Count(), 2);
  uitest::SaveScreenshot(L"insert_menu_items_added");

  // Ctrl+N in the code page: a new subprogram after the cursor's; Ctrl+G: a new global on its page.
  EditorView* code = editor.OpenPage(PageKind::kProgramSet, set);
  ASSERT_NE(code, nullptr);
  ASSERT_TRUE(code->ShowSubprogramRow(sub, 1));
  SetFocus(code->hwnd());
  const int32_t subs = model.subprograms().Count();
  uitest::PressKey(code->hwnd(), 'N', true, false, false);
  EXPECT_EQ(model.subprograms().Count(), subs + 1);
  EXPECT_EQ(code->page().Row(code->state().cursorRow()).rowClass, RowKind::kValue);
  const int32_t globals = model.globals().Count();
  uitest::PressKey(code->hwnd(), 'G', true, false, false);
  EXPECT_EQ(model.globals().Count(), globals + 1);
  auto* active = dynamic_cast<EditorView*>(app.frame().ActiveContent());
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->page().kind(), PageKind::kGlobals);
  PumpMessages(100);
  uitest::SaveScreenshot(L"insert_menu_ctrl_g_global_page");
  app.Exit(false);
}

}  // namespace
}  // namespace lumo
