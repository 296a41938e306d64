// The menu editor as lumo.exe is wired: in the designer of a new program's start window, Ctrl+E
// opens 菜单编辑器; typed titles fill the names, Enter inserts the next row, a lonely menu-bar
// item is refused with its message, 右移 indents the row, a shortcut is chosen, 确定 stores the
// menu as one step. The designed window then shows its menu bar and the button placed before
// sits below it; Ctrl+Z takes the menu away, Ctrl+Y brings it back, Ctrl+S saves, and lumoc's
// text of the saved file lists the menu items.
#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/installed_designer.h"
#include "designer/designer_messages.h"
#include "designer/menu_rows.h"
#include "designer/model_designer_edits.h"
#include "designer/win32/menu_editor_ids.h"
#include "designer/win32/window_designer.h"
#include "designer/win32/window_designers.h"
#include "editor/win32/editor_page_views.h"
#include "model/unit_record.h"
#include "model/window_def.h"
#include "platform/files.h"
#include "platform/text_codec.h"
#include "records/core_library.h"
#include "saved_program_fixture.h"
#include "shell/frame_commands.h"
#include "shell/win32/environment.h"
#include "shell/win32/main_frame.h"
#include "shell/win32/wide_text.h"
#include "ui_support.h"
#include "units/menu_shortcuts.h"

namespace lumo::designer {
namespace {

using uitest::MouseAt;
using uitest::MouseButton;
using uitest::PumpMessages;

constexpr const char* kTestRoot = "Software\\Tervala\\LumoMenuEditorTest";

void PressKeys(std::initializer_list<std::pair<WORD, bool>> keys) {
  std::vector<INPUT> in;
  for (const auto& [vk, up] : keys) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    in.push_back(i);
  }
  SendInput(UINT(in.size()), in.data(), sizeof(INPUT));
}
void Key(WORD vk) { PressKeys({{vk, false}, {vk, true}}); }
void CtrlKey(WORD vk) {
  PressKeys({{VK_CONTROL, false}, {vk, false}, {vk, true}, {VK_CONTROL, true}});
  PumpMessages(400);
}
// Lower-case letters and digits, typed key by key.
void Type(const char* text) {
  for (const char* c = text; *c; ++c) Key(WORD(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c));
  PumpMessages(200);
}

POINT CentreOf(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
// A real click; `pump` false leaves the click queued (a modal box it opens then runs after the
// caller returned).
void ClickAt(POINT p, bool pump = true) {
  PumpMessages(GetDoubleClickTime() + 100);
  MouseAt(p);
  PumpMessages(50);
  MouseButton(MOUSEEVENTF_LEFTDOWN);
  MouseButton(MOUSEEVENTF_LEFTUP);
  if (pump) PumpMessages(300);
}
void ClickItem(HWND dialog, int id, bool pump = true) { ClickAt(CentreOf(GetDlgItem(dialog, id)), pump); }

std::wstring Text(HWND dialog, int id) { return uitest::WindowText(GetDlgItem(dialog, id)); }
std::vector<std::wstring> ListRows(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_MENU_LIST);
  std::vector<std::wstring> rows;
  for (LRESULT i = 0, n = SendMessageW(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
    std::wstring row(size_t(SendMessageW(list, LB_GETTEXTLEN, WPARAM(i), 0)) + 1, L'\0');
    row.resize(size_t(SendMessageW(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(row.data()))));
    rows.push_back(row);
  }
  return rows;
}

// The line of lumoc's text (UTF-8) that starts with `gbkStart`, or "".
std::string LineOf(const std::string& text, const std::string& gbkStart) {
  const std::string start = GbkToUtf8(gbkStart);
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (line.find(start) != std::string::npos) return line;
    at = end + 1;
  }
  return {};
}

class MenuEditorUiTest : public uitest::SavedProgramTest {
 protected:
  MenuEditorUiTest() : SavedProgramTest(kTestRoot, "lumo_menuedit_") {}
  void SetUp() override {
    SavedProgramTest::SetUp();
    designed_ = TemporaryDirectory() + "lumo_menus_" + std::to_string(GetCurrentProcessId()) + ".lumo";
    DeleteFileW(WideFromGbk(designed_).c_str());
  }
  void TearDown() override {
    DeleteFileW(WideFromGbk(designed_).c_str());
    DeleteFileW(WideFromGbk(designed_.substr(0, designed_.size() - 5) + ".bak").c_str());
    SavedProgramTest::TearDown();
  }
  std::string designed_;
};

TEST_F(MenuEditorUiTest, AMenuIsEditedShownUndoneAndSaved) {
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  CEnvironment environment(app);
  ProgramEditor editor(app, environment);
  InstalledDesigner installed(app, environment.model(), editor);
  WindowDesigners& designers = installed.designers;
  ASSERT_TRUE(app.Start());
  PumpMessages(300);
  {
    uitest::DialogScript script;
    script.Then(WideFromGbk("新建"), [](HWND dialog) { uitest::ClickButton(dialog, IDOK); });
    SendMessageW(app.frame().hwnd(), WM_COMMAND, MAKEWPARAM(cmd::kNew, 0), 0);
    PumpMessages(800);
    EXPECT_EQ(script.pending(), 0u);
  }
  const ProgramModel& model = environment.model();
  auto* designer = dynamic_cast<WindowDesigner*>(app.frame().ActiveContent());
  ASSERT_NE(designer, nullptr);
  ASSERT_TRUE(designer->built());
  const ItemId window = designer->window();
  SetForegroundWindow(app.frame().hwnd());
  PumpMessages(300);

  // A button on the window first, placed through the unit box at (48, 64).
  UnitBox& box = designers.unitBox();
  for (size_t p = 1; p < box.buttonCount(); ++p) {
    box.Press(p);
    if (box.Chosen() && box.Chosen()->library == 0 && box.Chosen()->typeIndex == corelib::kTypeButton) break;
  }
  ASSERT_TRUE(box.Chosen().has_value());
  POINT client{0, 0};
  ClientToScreen(designer->liveWindow(), &client);
  ClickAt(POINT{client.x + 45, client.y + 61});
  const RecordTable& table = model.windows().Find(window)->units;
  ASSERT_EQ(table.Count(), 2);
  const ItemId button = table.IdAt(1);
  auto buttonTop = [&] {
    RECT r{};
    GetWindowRect(designer->ControlOf(button), &r);
    POINT origin{0, 0};
    ClientToScreen(designer->liveWindow(), &origin);
    return r.top - origin.y;
  };
  EXPECT_EQ(buttonTop(), 64);

  const std::wstring editorTitle = L"菜单编辑器";
  std::vector<std::wstring> shownRows;
  std::wstring refusal;
  {
    uitest::DialogScript script;
    script
        .Then(editorTitle,
              [&](HWND d) {
                // The empty menu starts with one empty row; the title typed fills the name.
                EXPECT_EQ(ListRows(d), (std::vector<std::wstring>{L""}));
                ClickItem(d, IDC_MENU_TITLE);
                Type("file");
                EXPECT_EQ(Text(d, IDC_MENU_NAME), L"file");
                // Enter reaches the dialog's own loop: 向后插入 is the default button.
                Key(VK_RETURN);
              })
        .Then(editorTitle,
              [&](HWND d) {
                EXPECT_EQ(SendDlgItemMessageW(d, IDC_MENU_LIST, LB_GETCURSEL, 0, 0), 1);
                Type("open");
                EXPECT_EQ(ListRows(d), (std::vector<std::wstring>{L"file", L"open"}));
                ClickItem(d, IDOK, false);  // refused: a menu-bar item without sub-items
              })
        .Then(WideFromGbk(kAppTitle),
              [&](HWND box) {
                refusal = uitest::MessageBoxText(box);
                uitest::ClickButton(box, IDOK);
              })
        .Then(editorTitle,
              [&](HWND d) {
                // The failing row is selected; the second row is chosen, indented, given Ctrl+O.
                EXPECT_EQ(SendDlgItemMessageW(d, IDC_MENU_LIST, LB_GETCURSEL, 0, 0), 0);
                RECT item{};
                HWND list = GetDlgItem(d, IDC_MENU_LIST);
                SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
                POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
                ClientToScreen(list, &at);
                ClickAt(at);
                EXPECT_EQ(Text(d, IDC_MENU_TITLE), L"open");
                ClickItem(d, IDC_MENU_RIGHT);
                const int32_t ctrlO = units::MenuShortcutPosition('O', units::kShortcutCtrl);
                SendDlgItemMessageW(d, IDC_MENU_SHORTCUT, CB_SETCURSEL, WPARAM(ctrlO), 0);
                SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_MENU_SHORTCUT, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_MENU_SHORTCUT)));
                ClickItem(d, IDC_MENU_CHECKED);
                shownRows = ListRows(d);
                uitest::SaveScreenshot(L"menu_editor_dialog");
                ClickItem(d, IDOK, false);
              });
    SetFocus(designer->canvas());
    CtrlKey('E');
    PumpMessages(500);
    EXPECT_EQ(script.pending(), 0u);
  }
  EXPECT_NE(refusal.find(L"不能存在单独无子菜单的顶层菜单。"), std::wstring::npos) << refusal;
  EXPECT_EQ(shownRows, (std::vector<std::wstring>{L"file", L"....open"}));

  // Stored directly after the window's record; the designed window shows the bar, the button
  // sits below it.
  std::vector<MenuRow> rows = ReadMenuRows(table);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(table.IdAt(1).tag(), kTagMenuItem);
  EXPECT_EQ(rows[0].name, "file");
  EXPECT_EQ(rows[1].name, "open");
  EXPECT_EQ(rows[1].level, 1);
  EXPECT_EQ(rows[1].shortcut, units::MenuShortcutPosition('O', units::kShortcutCtrl));
  EXPECT_EQ(rows[1].flags, uint32_t(MenuItemRecord::kChecked));
  const int32_t barHeight = int32_t(SendMessageW(designer->liveWindow(), message::kMenuBarHeight, 0, 0));
  EXPECT_GT(barHeight, 0);
  EXPECT_EQ(buttonTop(), 64 + barHeight);
  uitest::SaveScreenshot(L"menu_editor_menu_bar");

  // A click on the bar selects nothing and opens no menu.
  const std::vector<uint32_t> selected = designer->selection().units();
  ClickAt(POINT{client.x + 12, client.y + barHeight / 2});
  EXPECT_EQ(designer->selection().units(), selected);

  // Ctrl+Z: no menu, the button back at the top; Ctrl+Y: the menu again.
  SetFocus(designer->canvas());
  CtrlKey('Z');
  EXPECT_TRUE(ReadMenuRows(table).empty());
  EXPECT_EQ(SendMessageW(designer->liveWindow(), message::kMenuBarHeight, 0, 0), 0);
  EXPECT_EQ(buttonTop(), 64);
  uitest::SaveScreenshot(L"menu_editor_undone");
  CtrlKey('Y');
  EXPECT_EQ(ReadMenuRows(table).size(), 2u);
  EXPECT_EQ(buttonTop(), 64 + barHeight);

  {
    uitest::DialogScript script;
    script.Then(L"保存为:", [&](HWND d) { uitest::ChooseFileInDialog(d, WideFromGbk(designed_)); });
    CtrlKey('S');
    PumpMessages(800);
    EXPECT_EQ(script.pending(), 0u);
  }
  ASSERT_TRUE(FileExists(designed_));
  std::string text;
  ASSERT_EQ(uitest::RunLumoc(L"text \"" + WideFromGbk(designed_) + L"\"", &text), 0) << text;
  const std::string file = LineOf(text, "菜单项：file ");
  EXPECT_NE(file.find(GbkToUtf8("标题：file")), std::string::npos) << text;
  const std::string open = LineOf(text, "菜单项：open ");
  for (const std::string& field : {std::string("标题：open"), std::string("级别：1"),
                                   "快捷键：" + std::to_string(units::MenuShortcutPosition('O', units::kShortcutCtrl)),
                                   std::string("<选中>")})
    EXPECT_NE(open.find(GbkToUtf8(field)), std::string::npos) << field << "\n" << text;
  // The menu comes right after the window's line, before the button.
  EXPECT_LT(text.find(GbkToUtf8("菜单项：open")), text.find(GbkToUtf8("窗口单元：按钮1")));

  SendMessageW(app.frame().hwnd(), WM_CLOSE, 0, 0);
  PumpMessages(300);
  EXPECT_FALSE(IsWindow(app.frame().hwnd()));
  app.Exit(false);
  uitest::DrainMessages();
}

}  // namespace
}  // namespace lumo::designer
