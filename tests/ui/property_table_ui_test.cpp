// The property table in the work pane's 属性 tab, as lumo.exe is wired: a new window program,
// a button added in the designer and selected; 标题 changed in the table by real clicks and typing
// shows on the live button at once, Ctrl+Z takes it back and Ctrl+Y repeats it; 名称 changed the
// same way reaches the saved file (lumoc's text of it lists the renamed unit).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/installed_designer.h"
#include "designer/event_binding.h"
#include "designer/model_designer_edits.h"
#include "designer/win32/property_table.h"
#include "designer/win32/window_designer.h"
#include "designer/win32/window_designers.h"
#include "editor/win32/editor_page_views.h"
#include "model/unit_fields.h"
#include "model/unit_record.h"
#include "model/window_def.h"
#include "platform/files.h"
#include "platform/text_codec.h"
#include "records/core_library.h"
#include "saved_program_fixture.h"
#include "shell/frame_commands.h"
#include "shell/menu_table.h"
#include "shell/win32/environment.h"
#include "shell/win32/wide_text.h"
#include "ui_support.h"
#include "units/unit_values.h"

namespace lumo::designer {
namespace {

using uitest::MouseAt;
using uitest::MouseButton;
using uitest::PumpMessages;

constexpr const char* kTestRoot = "Software\\Tervala\\LumoPropertyTableTest";

void Key(WORD vk, bool ctrl = false) {
  std::vector<INPUT> in;
  auto add = [&](WORD k, bool up) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = k;
    i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    in.push_back(i);
  };
  if (ctrl) add(VK_CONTROL, false);
  add(vk, false);
  add(vk, true);
  if (ctrl) add(VK_CONTROL, true);
  SendInput(UINT(in.size()), in.data(), sizeof(INPUT));
  PumpMessages(300);
}

// Selects the whole text of the focused edit with End, then Shift+Home.
void SelectAllByKeys() {
  Key(VK_END);
  INPUT in[4] = {};
  for (INPUT& i : in) i.type = INPUT_KEYBOARD;
  in[0].ki.wVk = VK_SHIFT;
  in[1].ki.wVk = VK_HOME;
  in[2].ki.wVk = VK_HOME;
  in[2].ki.dwFlags = KEYEVENTF_KEYUP;
  in[3].ki.wVk = VK_SHIFT;
  in[3].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(4, in, sizeof(INPUT));
  PumpMessages(200);
}

void Type(const std::wstring& text) {
  for (wchar_t c : text) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wScan = in[1].ki.wScan = c;
    in[0].ki.dwFlags = KEYEVENTF_UNICODE;
    in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    PumpMessages(20);
  }
  PumpMessages(200);
}

void ClickAt(POINT p) {
  PumpMessages(GetDoubleClickTime() + 100);  // never a double click with the last one
  MouseAt(p);
  PumpMessages(50);
  MouseButton(MOUSEEVENTF_LEFTDOWN);
  MouseButton(MOUSEEVENTF_LEFTUP);
  PumpMessages(300);
}

POINT CentreOf(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The text of a combo box's list entry.
std::wstring ComboEntry(HWND combo, int index) {
  const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, WPARAM(index), 0);
  if (length == CB_ERR) return L"";
  std::wstring text(size_t(length) + 1, L'\0');
  SendMessageW(combo, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(size_t(length));
  return text;
}

std::wstring TextOf(HWND w) {
  wchar_t buffer[256] = {};
  GetWindowTextW(w, buffer, 255);
  return buffer;
}

int RowNamed(const PropertyTable& table, const std::string& name) {
  for (size_t i = 0; i < table.rows().size(); ++i)
    if (table.rows()[i].name == name) return int(i);
  return -1;
}

// The screen point in the middle of a row's name or value.
POINT InRow(const PropertyTable& table, int row, bool value) {
  RECT r = table.RowRect(row);
  POINT p{value ? table.nameWidth() + 20 : table.nameWidth() / 2, (r.top + r.bottom) / 2};
  ClientToScreen(table.table(), &p);
  return p;
}

// Makes `row` the current row with real clicks and keys: a click on the first row shown, then
// Down or Up until it is reached.
void GoToRow(PropertyTable& table, int row) {
  ClickAt(InRow(table, table.firstShownRow(), false));
  for (int guard = 0; table.currentRow() != row && guard < 40; ++guard) Key(table.currentRow() < row ? VK_DOWN : VK_UP);
}

// Confirms the first visible dialog of the thread (OK) and keeps its title.
std::wstring g_confirmed;
BOOL CALLBACK ConfirmDialog(HWND w, LPARAM) {
  wchar_t cls[16] = {};
  GetClassNameW(w, cls, 15);
  if (!IsWindowVisible(w) || std::wstring(cls) != L"#32770" || !g_confirmed.empty()) return TRUE;
  g_confirmed = TextOf(w);
  PostMessageW(w, WM_COMMAND, IDOK, 0);
  return FALSE;
}
void CALLBACK ConfirmDialogs(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), &ConfirmDialog, 0); }

// Chooses entry `index` of the table's open drop-down list with a click.
void ClickDropEntry(const PropertyTable& table, int index) {
  ASSERT_NE(table.dropList(), nullptr);
  RECT item{};
  SendMessageW(table.dropList(), LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item));
  POINT p{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  ClientToScreen(table.dropList(), &p);
  ClickAt(p);
  PumpMessages(200);
}

class PropertyTableTest : public uitest::SavedProgramTest {
 protected:
  PropertyTableTest() : SavedProgramTest(kTestRoot, "lumo_proptable_") {}
  void SetUp() override {
    SavedProgramTest::SetUp();
    saved_ = TemporaryDirectory() + "lumo_properties_" + std::to_string(GetCurrentProcessId()) + ".lumo";
    DeleteFileW(WideFromGbk(saved_).c_str());
  }
  void TearDown() override {
    DeleteFileW(WideFromGbk(saved_).c_str());
    DeleteFileW(WideFromGbk(saved_.substr(0, saved_.size() - 5) + ".bak").c_str());
    SavedProgramTest::TearDown();
  }
  std::string saved_;
};

// The caption in a unit's stored property data.
std::string StoredCaption(const ProgramModel& model, ItemId window, ItemId button) {
  const WindowDef* def = model.windows().Find(window);
  std::vector<uint8_t> data;
  if (!def || !ReadUnitBlock(def->units, button, kUnitDataBlock, &data)) return "?";
  units::UnitValues values;
  std::string message;
  units::DecodeValues(corelib::kTypeButton, data.data(), data.size(), &values, &message);
  const PropertyInfo* caption = units::OwnPropertyRecord(corelib::kTypeButton, 2);
  if (!caption || std::string(caption->name) != "标题") return "?";
  return values.values.at(2).bytes;
}

TEST_F(PropertyTableTest, CaptionTypedIntoTheTableShowsOnTheLiveButtonAndIsUndone) {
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
  const ItemId window = designer->window();
  if (!IsWindowVisible(designers.unitBox().hwnd())) app.frame().ToggleUnitBox();
  PropertyTable& table = designers.propertyTable();
  // The 属性 tab, chosen with a click on its tab.
  CWorkDialog& work = app.frame().workDialog();
  if (!IsWindowVisible(work.hwnd())) app.frame().ToggleWorkPane();
  SetForegroundWindow(app.frame().hwnd());
  PumpMessages(300);
  {
    HWND tabs = work.VisibleTabControl();
    RECT tab{};
    SendMessageW(tabs, TCM_GETITEMRECT, CWorkDialog::kPropertyTab, reinterpret_cast<LPARAM>(&tab));
    POINT p{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
    ClientToScreen(tabs, &p);
    ClickAt(p);
  }
  uitest::SaveScreenshot(L"property_table_tab");
  ASSERT_TRUE(IsWindowVisible(table.table())) << table.table() << " tab " << work.CurrentTab() << " page "
                                              << IsWindowVisible(work.Page(CWorkDialog::kPropertyTab)) << " work "
                                              << IsWindowVisible(work.hwnd());
  // The window itself is selected: the table shows its rows, and the unit chooser names it.
  EXPECT_EQ(table.designer(), designer);
  ASSERT_GT(RowNamed(table, "宽度"), 0);
  EXPECT_EQ(TextOf(table.unitChooser()), WideFromGbk("_启动窗口"));
  // The window's 底色 from the colour picker: the 32 colours, 默认底色 and 其它颜色....
  const int back = RowNamed(table, "底色");
  ASSERT_GT(back, 0);
  GoToRow(table, back);
  ClickAt(InRow(table, back, true));
  ASSERT_NE(table.dropList(), nullptr);
  EXPECT_EQ(SendMessageW(table.dropList(), LB_GETCOUNT, 0, 0), 34);
  ClickDropEntry(table, 12);  // 红色
  EXPECT_EQ(table.dropList(), nullptr);
  EXPECT_EQ(table.ShownValue(back), "红色");
  uitest::SaveScreenshot(L"property_table_window_colour");

  // 按钮 from the unit box, then a click on the window adds 按钮1, the only selection.
  UnitBox& box = designers.unitBox();
  size_t buttonPosition = 0;
  for (size_t p = 1; p < box.buttonCount() && buttonPosition == 0; ++p) {
    box.Press(p);
    if (box.Chosen() && box.Chosen()->typeIndex == corelib::kTypeButton) buttonPosition = p;
  }
  box.ResetToPointer();
  ASSERT_NE(buttonPosition, 0u);
  ClickAt(CentreOf(box.button(buttonPosition)));
  POINT client{0, 0};
  ClientToScreen(designer->liveWindow(), &client);
  ClickAt(POINT{client.x + 45, client.y + 61});
  ASSERT_EQ(designer->selection().units().size(), 1u);
  const ItemId button(designer->selection().units().front());
  HWND live = designer->ControlOf(button);
  ASSERT_NE(live, nullptr);
  // The table followed the selection: the button's rows, 标题 among them.
  EXPECT_EQ(TextOf(table.unitChooser()), WideFromGbk("按钮1（按钮）"));
  const int caption = RowNamed(table, "标题");
  ASSERT_GT(caption, 0);
  // The event chooser offers the 11 common events and 被单击 when it opens; closed, it asks again.
  EXPECT_EQ(TextOf(table.eventChooser()), WideFromGbk("在此处选择加入事件处理子程序"));
  ClickAt(CentreOf(table.eventChooser()));
  EXPECT_EQ(SendMessageW(table.eventChooser(), CB_GETCOUNT, 0, 0), 12);
  Key(VK_ESCAPE);
  EXPECT_EQ(SendMessageW(table.eventChooser(), CB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(TextOf(table.eventChooser()), WideFromGbk("在此处选择加入事件处理子程序"));

  // 标题: a click on the row, a click into its value, typing and Enter.
  const std::string captionBefore = StoredCaption(model, window, button);
  EXPECT_EQ(table.ShownValue(caption), captionBefore);
  GoToRow(table, caption);
  ASSERT_EQ(table.currentRow(), caption);
  ClickAt(InRow(table, caption, true));
  EXPECT_EQ(GetFocus(), table.edit());
  SelectAllByKeys();  // the typing replaces the caption
  Type(L"OK按钮");
  Key(VK_RETURN);
  EXPECT_EQ(TextOf(live = designer->ControlOf(button)), L"OK按钮");
  EXPECT_EQ(StoredCaption(model, window, button), "OK按钮");
  EXPECT_EQ(table.ShownValue(caption), "OK按钮");
  EXPECT_EQ(GetFocus(), table.table());
  uitest::SaveScreenshot(L"property_table_caption");

  // 类型 from its list of options, shown as "index.name".
  const int kind = RowNamed(table, "类型");
  GoToRow(table, kind);
  ClickAt(InRow(table, kind, true));
  ClickDropEntry(table, 1);
  EXPECT_EQ(table.ShownValue(kind), "默认");
  // 字体 from the system font dialog, confirmed as it opens.
  const int font = RowNamed(table, "字体");
  GoToRow(table, font);
  const std::string fontBefore = table.ShownValue(font);
  {
    // Whatever dialog comes up is confirmed (so a wrong title cannot hang the test), and its
    // title is checked afterwards.
    g_confirmed.clear();
    const UINT_PTR timer = SetTimer(nullptr, 0, 500, &ConfirmDialogs);
    ClickAt(InRow(table, font, true));
    PumpMessages(800);
    KillTimer(nullptr, timer);
    EXPECT_EQ(g_confirmed, WideFromGbk("字体"));
  }
  // The dialog's font (the first of its list when it does not know the starting face) is the
  // button's now: a face and a size.
  const std::string chosenFont = table.ShownValue(font);
  EXPECT_NE(chosenFont, fontBefore);
  EXPECT_GT(chosenFont.find("，"), 0u) << chosenFont;
  Key('Z', true);
  EXPECT_EQ(table.ShownValue(font), fontBefore);

  // 禁止: a double click on the value toggles it.
  const int disabled = RowNamed(table, "禁止");
  GoToRow(table, disabled);
  EXPECT_EQ(table.ShownValue(disabled), "假");
  PumpMessages(GetDoubleClickTime() + 100);
  MouseAt(InRow(table, disabled, true));
  for (int i = 0; i < 2; ++i) {
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
  }
  PumpMessages(300);
  EXPECT_EQ(table.ShownValue(disabled), "真");
  int32_t flags = 0;
  ASSERT_TRUE(ReadUnitWord(model.windows().Find(window)->units, button, kUnitPropDisabled, &flags));
  EXPECT_NE(flags & kUnitDisabled, 0);
  Key('Z', true);
  EXPECT_EQ(table.ShownValue(disabled), "假");
  Key('Z', true);
  EXPECT_EQ(table.ShownValue(kind), "通常");

  // An integer row refuses letters: 左边 takes "-5x" as -5.
  const int left = RowNamed(table, "左边");
  GoToRow(table, left);
  ClickAt(InRow(table, left, true));
  SelectAllByKeys();
  Type(L"-5x");
  Key(VK_RETURN);
  int32_t stored = 0;
  ASSERT_TRUE(ReadUnitWord(model.windows().Find(window)->units, button, kUnitPropLeft, &stored));
  EXPECT_EQ(stored, -5);
  Key('Z', true);  // back to the left it had
  ASSERT_TRUE(ReadUnitWord(model.windows().Find(window)->units, button, kUnitPropLeft, &stored));
  EXPECT_EQ(stored, 48);

  // Ctrl+Z in the designer: the caption goes back, on the live button and in the table.
  SetFocus(designer->canvas());
  Key('Z', true);
  EXPECT_EQ(StoredCaption(model, window, button), captionBefore);
  EXPECT_EQ(TextOf(designer->ControlOf(button)), WideFromGbk(captionBefore));
  EXPECT_EQ(table.ShownValue(RowNamed(table, "标题")), captionBefore);
  uitest::SaveScreenshot(L"property_table_caption_undone");
  Key('Y', true);
  EXPECT_EQ(TextOf(designer->ControlOf(button)), L"OK按钮");

  // Alt+Enter in the designer focuses the table.
  SetFocus(designer->canvas());
  {
    INPUT in[4] = {};
    for (INPUT& i : in) i.type = INPUT_KEYBOARD;
    in[0].ki.wVk = VK_MENU;
    in[1].ki.wVk = VK_RETURN;
    in[2].ki.wVk = VK_RETURN;
    in[2].ki.dwFlags = KEYEVENTF_KEYUP;
    in[3].ki.wVk = VK_MENU;
    in[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, in, sizeof(INPUT));
    PumpMessages(300);
  }
  EXPECT_EQ(GetFocus(), table.table());

  // 被单击 chosen in the event chooser (a click on its entry): the handler is made in the
  // window's program set and opened in the program editor.
  ClickAt(CentreOf(table.eventChooser()));
  const int clickEvent = int(SendMessageW(table.eventChooser(), CB_GETCOUNT, 0, 0)) - 1;
  ASSERT_EQ(ComboEntry(table.eventChooser(), clickEvent), WideFromGbk("被单击"));
  {
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(table.eventChooser(), &info));
    SendMessageW(info.hwndList, LB_SETTOPINDEX, WPARAM(clickEvent), 0);
    RECT entry{};
    ASSERT_NE(SendMessageW(info.hwndList, LB_GETITEMRECT, WPARAM(clickEvent), reinterpret_cast<LPARAM>(&entry)), LB_ERR);
    MapWindowPoints(info.hwndList, nullptr, reinterpret_cast<POINT*>(&entry), 2);
    ClickAt(POINT{(entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2});
    PumpMessages(500);
  }
  const ItemId handler = FindSetSubprogram(model, WindowProgramSet(model, window), "_按钮1_被单击");
  ASSERT_TRUE(handler.valid());
  ASSERT_NE(app.frame().ActiveContent(), nullptr);
  EXPECT_NE(app.frame().ActiveContent()->ViewKind(), kDesignerViewKind);  // the editor's page
  uitest::SaveScreenshot(L"property_table_event_handler");

  // 名称 typed the same way (the handler follows); Ctrl+S saves and lumoc lists the renamed unit.
  const int name = RowNamed(table, "名称");
  GoToRow(table, name);
  ClickAt(InRow(table, name, true));
  SelectAllByKeys();
  Type(L"确定按钮");
  Key(VK_RETURN);
  EXPECT_EQ(TextOf(table.unitChooser()), WideFromGbk("确定按钮（按钮）"));
  EXPECT_EQ(model.subprograms().Find(handler)->name, "_确定按钮_被单击");
  {
    uitest::DialogScript script;
    script.Then(L"保存为:", [&](HWND d) { uitest::ChooseFileInDialog(d, WideFromGbk(saved_)); });
    SetFocus(designer->canvas());
    Key('S', true);
    PumpMessages(800);
    EXPECT_EQ(script.pending(), 0u);
  }
  ASSERT_TRUE(FileExists(saved_));
  std::string text;
  ASSERT_EQ(uitest::RunLumoc(L"text \"" + WideFromGbk(saved_) + L"\"", &text), 0) << text;
  EXPECT_NE(text.find(GbkToUtf8("窗口单元：确定按钮")), std::string::npos) << text;
  EXPECT_EQ(StoredCaption(model, window, button), "OK按钮");

  SendMessageW(app.frame().hwnd(), WM_CLOSE, 0, 0);
  PumpMessages(300);
  app.Exit(false);
  uitest::DrainMessages();
}

}  // namespace
}  // namespace lumo::designer
