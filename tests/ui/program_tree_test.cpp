// The program tree of the work pane's 程序 tab in the environment as lumo.exe runs it: a saved
// program with two program sets, a global and a window opens with its tree; a subprogram added
// in the editor appears as one new node while every other item of the control stays (no
// rebuild), undo takes it out again; a node's description goes to the prompt line; a double
// click on the window's node opens the window designer; the 程序 tab is kept for the next start.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "app/installed_designer.h"
#include "designer/model_designer_edits.h"
#include "designer/win32/window_designer.h"
#include "designer/win32/window_designers.h"
#include "editor/editor_actions.h"
#include "editor/win32/editor_page_views.h"
#include "frame_fixture.h"
#include "libraries/library_manager.h"
#include "libraries/model_library_lookup.h"
#include "platform/files.h"
#include "platform/module_loader.h"
#include "programfile/model_payloads.h"
#include "programfile/new_program.h"
#include "programfile/program_file.h"
#include "programfile/program_import.h"
#include "saved_program_fixture.h"
#include "shell/frame_commands.h"
#include "shell/win32/environment.h"
#include "shell/win32/wide_text.h"

namespace lumo {
namespace {

using uitest::PumpMessages;

constexpr const char* kTestRoot = "Software\\Tervala\\LumoProgramTreeTest";
constexpr const char* kProgram =
    "程序集：主程序集\n"
    "子程序：_启动子程序  返回值类型：整数型\n"
    "返回(0)\n"
    "子程序：计算\n"
    "窗口程序集：窗口程序集1\n"
    "全局容器：计数  数据类型：整数型   备注：点击的次数\n"
    "窗口：_启动窗口   左边：50    顶边：50    宽度：320   高度：220\n"
    "窗口单元：按钮1   类型：按钮  左边：24    顶边：16    宽度：96    高度：32\n";

class ProgramTreeTest : public uitest::SavedProgramTest {
 protected:
  ProgramTreeTest() : SavedProgramTest(kTestRoot, "lumo_tree_") {}
  void SetUp() override {
    SavedProgramTest::SetUp();
    LibraryManager libraries(SystemModuleLoader(), LibraryDirectoryIn(ExecutableDirectory()));
    ProgramModel model;
    std::string error;
    ASSERT_TRUE(EnsureCoreLibrary(model, libraries, error)) << error;
    ModelLibraryLookup lookup(model);
    ImportError importError;
    ASSERT_TRUE(ImportProgramText(kProgram, model, lookup, &importError)) << importError.message;
    model.state |= ProgramModel::kStateComplete;
    ModelSectionPayloads payloads(&libraries);
    CollectingSink sink;
    ASSERT_TRUE(SaveProgram(model, path_, true, payloads, ProgramFileOptions{}, sink));
    model.Reset();
  }

  static std::wstring Text(HWND tree, HTREEITEM item) {
    wchar_t text[128] = {};
    TVITEMW tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = 128;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
    return text;
  }
  // The child of `parent` (null: the top level) with the text, or null.
  static HTREEITEM Child(HWND tree, HTREEITEM parent, const std::string& gbk) {
    const std::wstring wanted = WideFromGbk(gbk);
    HTREEITEM item = parent ? TreeView_GetChild(tree, parent) : TreeView_GetRoot(tree);
    for (; item; item = TreeView_GetNextSibling(tree, item))
      if (Text(tree, item) == wanted) return item;
    return nullptr;
  }
  static std::vector<std::wstring> Children(HWND tree, HTREEITEM parent) {
    std::vector<std::wstring> out;
    for (HTREEITEM item = TreeView_GetChild(tree, parent); item; item = TreeView_GetNextSibling(tree, item))
      out.push_back(Text(tree, item));
    return out;
  }
  static void DoubleClick(HWND tree, HTREEITEM item) {
    RECT rc{};
    TreeView_EnsureVisible(tree, item);
    TreeView_GetItemRect(tree, item, &rc, TRUE);
    SendMessageW(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
  }
  static void Close(CLumoApp& app) {
    SendMessageW(app.frame().hwnd(), WM_CLOSE, 0, 0);
    PumpMessages(200);
    app.Exit(false);
    uitest::DrainMessages();
  }
};

TEST_F(ProgramTreeTest, TreeFollowsEditsOpensTheDesignerAndKeepsItsTab) {
  {
    CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
    CEnvironment environment(app);
    ProgramEditor editor(app, environment);
    InstalledDesigner installed(app, environment.model(), editor);
    ASSERT_TRUE(app.Start());
    PumpMessages(300);
    const ProgramModel& model = environment.model();
    HWND tree = app.frame().workDialog().programTree();
    uitest::ClickTab(app.frame().workDialog().VisibleTabControl(), CWorkDialog::kProgramTab);
    PumpMessages(100);
    ASSERT_EQ(app.frame().workDialog().CurrentTab(), CWorkDialog::kProgramTab);

    // The root and its children in their order.
    HTREEITEM root = TreeView_GetRoot(tree);
    ASSERT_EQ(Text(tree, root), WideFromGbk("程序数据"));
    EXPECT_EQ(Children(tree, root),
              (std::vector<std::wstring>{WideFromGbk("主程序集"), WideFromGbk("窗口程序集1"), WideFromGbk("全局容器"),
                                         WideFromGbk("自定义数据类型"), WideFromGbk("Dll命令"), WideFromGbk("窗口"),
                                         WideFromGbk("常量表..."), WideFromGbk("资源表")}));
    HTREEITEM set = Child(tree, root, "主程序集");
    ASSERT_NE(set, nullptr);
    TreeView_Expand(tree, set, TVE_EXPAND);
    EXPECT_EQ(Children(tree, set), (std::vector<std::wstring>{WideFromGbk("_启动子程序"), WideFromGbk("计算")}));
    HTREEITEM globals = Child(tree, root, "全局容器");
    TreeView_Expand(tree, globals, TVE_EXPAND);
    HTREEITEM windows = Child(tree, root, "窗口");
    TreeView_Expand(tree, windows, TVE_EXPAND);

    // Selecting the global puts its description with its remark on the prompt line.
    TreeView_SelectItem(tree, Child(tree, globals, "计数"));
    PumpMessages(50);
    EXPECT_EQ(app.frame().PromptText(), "全局容器中的数据可以被程序中所有的子程序访问。\r\n备注：点击的次数。");

    // Double click on the set's node: its page; a new subprogram there is one new node.
    DoubleClick(tree, set);
    PumpMessages(200);
    auto* view = dynamic_cast<EditorView*>(app.frame().ActiveContent());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->page().programSet(), model.programSets().IdAt(0));
    const UINT countBefore = TreeView_GetCount(tree);
    HTREEITEM calc = Child(tree, set, "计算");
    ASSERT_TRUE(app.frame().DispatchAction(kActionNewSubprogram));
    PumpMessages(200);
    const int32_t subs = model.programSets().At(0)->SubprogramCount();
    ASSERT_EQ(subs, 3);
    std::string added;
    for (int32_t i = 0; i < subs; ++i) {
      const std::string name = model.subprograms().Find(model.programSets().At(0)->SubprogramIdAt(i))->name;
      if (name != "_启动子程序" && name != "计算") added = name;
    }
    EXPECT_EQ(TreeView_GetCount(tree), countBefore + 1);
    EXPECT_EQ(editor.programTree().lastInserted(), 1u);  // one item inserted, none filled again
    EXPECT_EQ(Child(tree, set, "计算"), calc);            // the same control item as before
    HTREEITEM fresh = Child(tree, set, added);
    ASSERT_NE(fresh, nullptr) << added;
    TreeView_SelectItem(tree, fresh);
    PumpMessages(50);
    EXPECT_EQ(app.frame().PromptText(), "子程序用来记录一系列命令，该系列命令用来完成指定的功能。");
    uitest::SaveScreenshot(L"program_tree_new_subprogram");

    // Undo takes the node out again; redo brings it back.
    SendMessageW(app.frame().hwnd(), WM_COMMAND, MAKEWPARAM(cmd::kUndo, 0), 0);
    PumpMessages(200);
    EXPECT_EQ(TreeView_GetCount(tree), countBefore);
    EXPECT_EQ(Child(tree, set, added), nullptr);
    EXPECT_EQ(Child(tree, set, "计算"), calc);

    // The context menu's entries: 插入新全局容器 on the group adds a global (one new node),
    // 删除子程序 on 计算 deletes it from its page (its node goes, the others stay).
    ProgramTreePane& pane = editor.programTree();
    pane.RunMenuCommand(tree_cmd::kInsert, *pane.NodeAt(globals));
    PumpMessages(200);
    ASSERT_EQ(model.globals().Count(), 2);
    EXPECT_EQ(pane.lastInserted(), 1u);
    EXPECT_NE(Child(tree, globals, std::string(model.globals().NameAt(1))), nullptr);
    EXPECT_EQ(Children(tree, globals).size(), 2u);
    pane.RunMenuCommand(tree_cmd::kDelete, *pane.NodeAt(calc));
    PumpMessages(200);
    EXPECT_EQ(model.subprograms().FindIdByName("计算"), ItemId());
    EXPECT_EQ(Child(tree, set, "计算"), nullptr);
    EXPECT_NE(Child(tree, set, "_启动子程序"), nullptr);
    SendMessageW(app.frame().hwnd(), WM_COMMAND, MAKEWPARAM(cmd::kUndo, 0), 0);
    PumpMessages(200);
    EXPECT_NE(Child(tree, set, "计算"), nullptr);
    SendMessageW(app.frame().hwnd(), WM_COMMAND, MAKEWPARAM(cmd::kUndo, 0), 0);  // the new global
    PumpMessages(200);
    EXPECT_EQ(Children(tree, globals).size(), 1u);

    // Double click on the window's node: the window designer.
    DoubleClick(tree, Child(tree, windows, "_启动窗口"));
    PumpMessages(300);
    auto* designer = dynamic_cast<designer::WindowDesigner*>(app.frame().ActiveContent());
    ASSERT_NE(designer, nullptr);
    EXPECT_TRUE(designer->built());
    EXPECT_EQ(designer->window(), model.windows().IdAt(0));
    uitest::SaveScreenshot(L"program_tree_window_designer");
    Close(app);
  }
  // The 程序 tab comes back with the next start.
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  CEnvironment environment(app);
  ProgramEditor editor(app, environment);
  ASSERT_TRUE(app.Start());
  PumpMessages(300);
  EXPECT_EQ(app.frame().workDialog().CurrentTab(), CWorkDialog::kProgramTab);
  Close(app);
}

}  // namespace
}  // namespace lumo
