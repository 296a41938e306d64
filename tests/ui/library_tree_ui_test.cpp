// The work pane's 支持库 tab: the installed libraries as a tree; selecting a node puts its
// description on the prompt line and remembers it; a rescan keeps the selection.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "editor/win32/editor_page_views.h"
#include "editor/win32/editor_view.h"
#include "libraries/library_descriptions.h"
#include "libraries/library_walk.h"
#include "shell/frame_text.h"
#include "shell/win32/environment.h"
#include "shell/win32/lumo_app.h"
#include "shell/win32/wide_text.h"
#include "platform/text_codec.h"
#include "frame_fixture.h"
#include "saved_program_fixture.h"
#include "ui_support.h"

namespace lumo {
namespace {

using uitest::PumpMessages;

std::wstring ItemText(HWND tree, HTREEITEM item) {
  wchar_t text[256] = {};
  TVITEMW tv{};
  tv.mask = TVIF_TEXT;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = 256;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  return text;
}

// The first child of `parent` (depth first below it) with this text.
HTREEITEM FindBelow(HWND tree, HTREEITEM parent, const std::wstring& text) {
  for (HTREEITEM item = TreeView_GetChild(tree, parent); item; item = TreeView_GetNextSibling(tree, item)) {
    if (ItemText(tree, item) == text) return item;
    if (HTREEITEM found = FindBelow(tree, item, text)) return found;
  }
  return nullptr;
}

std::wstring PromptEditText(CMainFrame& frame) {
  HWND edit = frame.statusDialog().promptEdit();
  std::wstring text(size_t(GetWindowTextLengthW(edit)) + 1, L'\0');
  GetWindowTextW(edit, text.data(), int(text.size()));
  text.resize(wcslen(text.c_str()));
  return text;
}

class LibraryTreeUiTest : public uitest::SavedProgramTest {
 protected:
  LibraryTreeUiTest() : SavedProgramTest("Software\\Tervala\\LumoLibraryTreeTest", "lumo library tree") {}
};

TEST_F(LibraryTreeUiTest, SelectingACommandShowsItsDescriptionOnThePromptLine) {
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  CEnvironment environment(app);
  ASSERT_TRUE(app.Start());
  PumpMessages(300);
  CMainFrame& frame = app.frame();
  frame.workDialog().SelectTab(CWorkDialog::kLibraryTab);
  HWND tree = frame.workDialog().libraryTree();
  ASSERT_NE(tree, nullptr);

  // One top node per installed library, the core library first and expanded.
  const auto& installed = app.libraries()->installed();
  ASSERT_FALSE(installed.empty());
  HTREEITEM core = TreeView_GetRoot(tree);
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(ItemText(tree, core), WideFromGbk(SafeText(installed[0].info->name)));
  EXPECT_TRUE(TreeView_GetItemState(tree, core, TVIS_EXPANDED) & TVIS_EXPANDED);

  std::vector<const LibraryInfo*> infos;
  for (const InstalledLibrary& lib : installed) infos.push_back(lib.info);
  const LibraryListDescriptions descriptions(infos);

  // A command under its category: its description, byte for byte, on the prompt line.
  HTREEITEM command = FindBelow(tree, core, L"信息框");
  ASSERT_NE(command, nullptr);
  SetFocus(tree);
  TreeView_SelectItem(tree, command);
  PumpMessages(100);
  int32_t index = -1;
  for (int32_t c = 0; c < installed[0].info->commandCount; ++c)
    if (std::string(SafeText(installed[0].info->commands[c].name)) == "信息框") index = c;
  ASSERT_GE(index, 0);
  const std::string expected = CommandHelp(descriptions, 0, index);
  EXPECT_EQ(frame.PromptText(), PromptWithFullStop(expected));
  const std::wstring shown = PromptEditText(frame);
  EXPECT_NE(shown.find(L"调用格式： 〈整数型〉 信息框 （提示信息，按钮，［窗口标题］）"), std::wstring::npos);
  EXPECT_NE(shown.find(L"参数<3>的名称为“窗口标题”，类型为“文本型（text）”，可以被省略。"), std::wstring::npos);
  EXPECT_TRUE(uitest::SaveScreenshot(std::wstring(L"library_tree_command")));

  // Remembered for the next run: the library (name and position) and the kind of node.
  EXPECT_EQ(app.config().libraryTreePosition, 0);
  EXPECT_EQ(app.config().libraryTreeNodeKind, 2);
  EXPECT_EQ(app.lists().libraryTreeNodeName, SafeText(installed[0].info->name));

  // A data type and a group.
  HTREEITEM types = FindBelow(tree, core, L"数据类型");
  ASSERT_NE(types, nullptr);
  TreeView_SelectItem(tree, types);
  PumpMessages(50);
  EXPECT_EQ(frame.PromptText(), "库定义数据类型列表。");
  EXPECT_EQ(app.config().libraryTreeNodeKind, 1);
  HTREEITEM rect = FindBelow(tree, types, L"矩形");
  ASSERT_NE(rect, nullptr);
  TreeView_SelectItem(tree, rect);
  PumpMessages(50);
  EXPECT_EQ(PromptEditText(frame).rfind(L"    数据类型名称：矩形    英文名称：rect\r\n", 0), 0u);

  // A member command under a data type; then a rescan keeps it selected.
  HTREEITEM move = FindBelow(tree, FindBelow(tree, types, L"按钮"), L"移动");
  ASSERT_NE(move, nullptr);
  TreeView_SelectItem(tree, move);
  PumpMessages(50);
  EXPECT_NE(PromptEditText(frame).find(L"对象．移动 （"), std::wstring::npos);
  ASSERT_TRUE(app.libraries()->ScanInstalled());
  PumpMessages(50);
  HTREEITEM after = TreeView_GetSelection(tree);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(ItemText(tree, after), L"移动");
  EXPECT_EQ(ItemText(tree, TreeView_GetParent(tree, after)), L"按钮");
  app.Exit(false);
}

// The editor's prompt for a statement calling a library command is the same description.
TEST_F(LibraryTreeUiTest, TheEditorsPromptDescribesALibraryCommandAsTheTreeDoes) {
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  CEnvironment environment(app);
  ProgramEditor editor(app, environment);
  ASSERT_TRUE(app.Start());
  PumpMessages(300);
  auto* view = dynamic_cast<EditorView*>(app.frame().ActiveContent());
  ASSERT_NE(view, nullptr);
  // Ctrl+End: the subprogram's one empty line; a call of 信息框 typed into it.
  SetFocus(view->hwnd());
  uitest::PressKey(view->hwnd(), VK_END, true, false, false);
  for (wchar_t c : std::wstring(L"信息框 (“你好”)")) {
    PostMessageW(GetFocus(), WM_CHAR, c, 1);
    PumpMessages(15);
  }
  uitest::PressKey(view->hwnd(), VK_RETURN, false, false, false);
  PumpMessages(200);
  // Enter stored the line and left the cursor on it; away and back, the cursor's prompt.
  uitest::PressKey(view->hwnd(), VK_UP, false, false, false);
  uitest::PressKey(view->hwnd(), VK_DOWN, false, false, false);
  PumpMessages(100);
  const std::string row = view->page().CodeText(view->state().cursorRow()).text;
  ASSERT_EQ(row.rfind("信息框", 0), 0u) << GbkToUtf8(row);

  const auto& installed = app.libraries()->installed();
  int32_t index = -1;
  for (int32_t c = 0; c < installed[0].info->commandCount; ++c)
    if (std::string(SafeText(installed[0].info->commands[c].name)) == "信息框") index = c;
  ASSERT_GE(index, 0);
  const std::string described = CommandDescription(ProgramDescriptions(environment.model()), 0, index);
  EXPECT_EQ(described.rfind("    调用格式： 〈整数型〉 信息框 （提示信息，按钮，［窗口标题］）\r\n", 0), 0u);
  EXPECT_EQ(app.frame().PromptText(), PromptWithFullStop(described));
  EXPECT_TRUE(uitest::SaveScreenshot(std::wstring(L"editor_library_command_prompt")));
  app.Exit(false);
}

}  // namespace
}  // namespace lumo
