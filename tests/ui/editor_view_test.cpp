// The program editor's window in the frame: a fixture program imported against the core
// library, shown in an MDI child; keys and clicks move the cursor, the page scrolls to keep it
// in view, Shift selects rows, the prompt line follows the cursor cell, and the page is drawn.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/candidate_list.h"
#include "editor/win32/candidate_list_dialog.h"
#include "editor/win32/editor_view.h"
#include "libraries/pinyin_name_input.h"
#include "frame_fixture.h"
#include "libraries/model_library_lookup.h"
#include "platform/text_codec.h"
#include "shell/win32/wide_text.h"
#include "programfile/program_import.h"
#include "programfile/program_text.h"
#include "records/core_library.h"
#include "shell/frame_commands.h"
#include "shell/menu_table.h"

namespace lumo {
namespace {

using uitest::PressKey;
using uitest::PumpMessages;

std::string ReadFixture(const std::string& name) {
  // The tests run under Wine: the source tree is on drive Z:.
  std::ifstream file("Z:" LUMO_SOURCE_DIR "/tests/fixtures/programs/" + name, std::ios::binary);
  std::stringstream s;
  s << file.rdbuf();
  return s.str();
}

class EditorViewTest : public uitest::FrameTest, public EditingSession::PageWindows {
 protected:
  // The page windows of the session: the views this test opened, brought to the front, and
  // new ones for pages not open yet (as the program editor does).
  EditorView* OpenPage(PageKind kind, ItemId set) {
    if (kind != PageKind::kProgramSet) set = ItemId();
    for (EditorView* v : views_) {
      if (v->page().kind() != kind || v->page().programSet() != set) continue;
      HWND child = GetParent(GetParent(v->hwnd()));
      SendMessageW(GetParent(child), WM_MDIACTIVATE, WPARAM(child), 0);
      SetFocus(v->hwnd());
      return v;
    }
    const std::string title = PageTitle(model_, kind, set);
    if (title.empty()) return nullptr;
    auto view = std::make_unique<EditorView>(model_, session_, kind, set, requests_, EditorOptions{},
                                             [this](const std::string& p) { prompts_.push_back(p); });
    EditorView* made = view.get();
    if (!frame_.OpenView(std::move(view), title)) return nullptr;
    views_.push_back(made);
    SetFocus(made->hwnd());
    return made;
  }
  bool ShowEditState(const std::vector<uint8_t>& block) override {
    PageKind kind{};
    ItemId set;
    if (!ReadEditStateTarget(block.data(), block.size(), &kind, &set)) return false;
    EditorView* v = OpenPage(kind, set);
    if (v && v->editBox()) SetFocus(v->editBox());
    return v && (v->editBox() || v->RestoreEditState(block));
  }
  bool RunOnPage(PageKind kind, ItemId set, uint32_t action) override {
    EditorView* v = OpenPage(kind, set);
    return v && (action == 0 || v->HandleAction(action, kUserActionFlags, 0));
  }

  // The program shown, as a program text in GBK (the literals of these tests are GBK already).
  virtual std::string ProgramText() { return Utf8ToGbk(ReadFixture("guess_number.txt")); }

  void SetUp() override {
    FrameTest::SetUp();
    model_.libraries.push_back("tamrin\r70A140DBBDB707F522344EEE0E783221\r2\r0\r系统核心支持库");
    model_.libraryStates.emplace_back();
    model_.libraryStates[0].info = corelib::Library();
    const std::string text = ProgramText();
    ASSERT_FALSE(text.empty());
    ModelLibraryLookup libs(model_);
    ImportError error;
    ASSERT_TRUE(ImportProgramText(text, model_, libs, &error))
        << error.message << " line " << error.line;
    CreateFrame(SW_SHOWNORMAL);
    frame_.SetBuiltFeatures(FeatureBit(Feature::kEditor));  // as the program editor installs it
    auto view = std::make_unique<EditorView>(model_, session_, PageKind::kProgramSet, model_.programSets().IdAt(0),
                                             requests_, EditorOptions{},
                                             [this](const std::string& p) { prompts_.push_back(p); });
    view_ = view.get();
    views_.push_back(view_);
    view_->SetCommandEnabledQuery([this](uint32_t command) { return frame_.IsCommandEnabled(command); });
    ASSERT_NE(frame_.OpenView(std::move(view), std::string(model_.programSets().NameAt(0))), nullptr);
    ASSERT_NE(view_->hwnd(), nullptr);
    SetFocus(view_->hwnd());
    PumpMessages(200);
  }
  void TearDown() override {
    frame_.CloseAllViews();
    PumpMessages(50);
    FrameTest::TearDown();
  }
  void Key(UINT vk, bool ctrl = false, bool shift = false) { PressKey(view_->hwnd(), vk, ctrl, shift, false); }
  int32_t Row() const { return view_->state().cursorRow(); }
  int ClientHeight() const {
    RECT rc{};
    GetClientRect(view_->hwnd(), &rc);
    return rc.bottom;
  }
  // The cursor row lies wholly inside the client area.
  bool CursorVisible() const {
    const PageViewState& s = view_->state();
    if (s.cursorRow() < s.topRow()) return false;
    return view_->layout().LastFullyVisibleRow(s.topRow(), ClientHeight()) >= s.cursorRow();
  }

  ProgramModel model_;
  EditingSession session_{model_, 0, *this};
  // Every question returns to editing (the environment's dialogs have their own test).
  FixedRequests requests_{RequestAnswer::kRefuse};
  EditorView* view_ = nullptr;
  std::vector<EditorView*> views_;
  std::vector<std::string> prompts_;
};

TEST_F(EditorViewTest, KeysMoveTheCursorAndKeepItInView) {
  const int32_t rows = view_->page().RowCount();
  ASSERT_GT(rows, 20);  // more rows than the window shows, so moving must scroll
  ASSERT_EQ(Row(), 0);

  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(Row(), 2);
  Key(VK_UP);
  EXPECT_EQ(Row(), 1);

  // A page down moves by the rows the window shows (less one) and keeps the cursor visible.
  const int32_t before = Row();
  Key(VK_NEXT);
  EXPECT_GT(Row(), before + 1);
  EXPECT_TRUE(CursorVisible());

  Key(VK_END, true);
  EXPECT_EQ(Row(), rows - 1);
  EXPECT_GT(view_->state().topRow(), 0);
  EXPECT_TRUE(CursorVisible());
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_POS;
  GetScrollInfo(view_->hwnd(), SB_VERT, &si);
  EXPECT_EQ(si.nPos, view_->state().topRow());  // the scroll bar follows the page

  Key(VK_PRIOR);
  EXPECT_LT(Row(), rows - 1);
  EXPECT_TRUE(CursorVisible());

  Key(VK_HOME, true);
  EXPECT_EQ(Row(), 0);
  EXPECT_EQ(view_->state().topRow(), 0);

  // Home and End within a table row go to its first and last cell.
  Key(VK_END);
  EXPECT_EQ(view_->state().cursorCell(), view_->page().CellCount(0) - 1);
  Key(VK_HOME);
  EXPECT_EQ(view_->state().cursorCell(), 0);
}

TEST_F(EditorViewTest, ShiftExtendsTheSelectionFromWhereItStarted) {
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_TRUE(view_->state().selection().empty());
  Key(VK_DOWN, false, true);
  Key(VK_DOWN, false, true);
  ASSERT_EQ(view_->state().selection().size(), 1u);
  EXPECT_EQ(view_->state().selection()[0], (RowRange{2, 4}));
  // Back above the anchor: the selection runs from there to the anchor.
  for (int i = 0; i < 3; ++i) Key(VK_UP, false, true);
  ASSERT_EQ(view_->state().selection().size(), 1u);
  EXPECT_EQ(view_->state().selection()[0], (RowRange{1, 2}));
  // A move without Shift drops it.
  Key(VK_DOWN);
  EXPECT_TRUE(view_->state().selection().empty());
}

TEST_F(EditorViewTest, AClickPutsTheCursorOnTheRowUnderIt) {
  const PageLayout& layout = view_->layout();
  const int32_t top = view_->state().topRow();
  // The first code row of the first subprogram, if it is on the screen.
  const int32_t target = view_->page().SubprogramFirstCodeRow(0);
  ASSERT_LE(layout.RowTop(top, target) + layout.RowHeight(target), ClientHeight());
  const CanvasRect cell = layout.CellRect(top, target, 0);
  const int x = cell.left + 4, y = (cell.top + cell.bottom) / 2;
  PostMessageW(view_->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageW(view_->hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  PumpMessages(100);
  EXPECT_EQ(Row(), target);
  // The prompt line shows the cursor cell's prompt.
  ASSERT_FALSE(prompts_.empty());
  EXPECT_EQ(prompts_.back(), view_->page().Prompt(target, 0));
  EXPECT_FALSE(prompts_.back().empty());
}

TEST_F(EditorViewTest, TheCursorOutlineAnimatesAndThePageIsDrawn) {
  Key(VK_DOWN);
  const int32_t tick = view_->cursorTick();
  PumpMessages(EditorView::kCursorTimerMs * 2 + 300);
  EXPECT_GE(view_->cursorTick(), tick + 2);

  // Scroll a little so the screenshot shows code rows, then check the window is really painted:
  // the page shows text (pixels of the normal text colour) on the background colour.
  Key(VK_NEXT);
  PumpMessages(200);
  uitest::SaveScreenshot(L"editor_view");
  uitest::ScreenImage shot;
  ASSERT_TRUE(uitest::CaptureScreen(&shot));
  RECT rc{};
  GetClientRect(view_->hwnd(), &rc);
  POINT origin{0, 0};
  ClientToScreen(view_->hwnd(), &origin);
  const EditorOptions options;
  const COLORREF background = options.colour(kColourNormalBackground);
  const COLORREF text = options.colour(kColourNormalText);
  int backgroundPixels = 0, textPixels = 0, total = 0;
  for (int y = 0; y < rc.bottom; y += 1) {
    for (int x = kContentLeft; x < rc.right; x += 1) {
      const COLORREF p = shot.Pixel(origin.x + x, origin.y + y);
      ++total;
      if (p == background) ++backgroundPixels;
      if (p == text) ++textPixels;
    }
  }
  EXPECT_GT(backgroundPixels, total / 2);
  EXPECT_GT(textPixels, 50);
}

// Typing into the editor as a user does: characters arrive as WM_CHAR (what the keyboard and
// an input method deliver), Enter, Ctrl+Z and Ctrl+Y as key presses through the frame.
class EditorTypingTest : public EditorViewTest {
 protected:
  std::string ProgramText() override {
    return "程序集：程序集1\n"
           "子程序：_启动子程序  返回值类型：整数型\n"
           "局部容器：a  数据类型：整数型\n"
           "局部容器：b  数据类型：整数型\n"
           "局部容器：相乘  数据类型：整数型\n"
           "局部容器：相除  数据类型：整数型\n"
           "a ＝ 1\n"
           "返回 (0)\n";
  }
  void TypeChars(const std::wstring& text) {
    for (wchar_t c : text) {
      PostMessageW(GetFocus() ? GetFocus() : view_->hwnd(), WM_CHAR, c, 1);
      PumpMessages(15);
    }
  }
  // Enter, Ctrl+Z, ... as key presses to the focused window (the edit box while it is open).
  void Press(UINT vk, bool ctrl = false, bool shift = false) { PressKey(view_->hwnd(), vk, ctrl, shift, false); }
  std::string Code() {
    const Subprogram* sub = model_.subprograms().Find(view_->page().SubprogramId(0));
    return SubprogramCodeText(model_, ModelLibraryLookup(model_), view_->page().options().symbols, *sub);
  }
  // Puts the cursor on the code row that shows `gbk`, by a click on it.
  void ClickRow(const std::string& gbk) {
    const Page& page = view_->page();
    int32_t row = -1;
    for (int32_t r = page.SubprogramFirstCodeRow(0); r < page.RowCount() && row < 0; ++r)
      if (page.CodeText(r).text == gbk) row = r;
    ASSERT_GE(row, 0) << "no row shows the text";
    const CanvasRect cell = view_->layout().CellRect(view_->state().topRow(), row, 0);
    PostMessageW(view_->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 30, (cell.top + cell.bottom) / 2));
    PostMessageW(view_->hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 30, (cell.top + cell.bottom) / 2));
    PumpMessages(100);
    ASSERT_EQ(Row(), row);
  }
  std::wstring EditText() { return view_->editBox() ? uitest::WindowText(view_->editBox()) : L"<closed>"; }
  // The menus open on the screen (a popup and its open submenus).
  static int VisibleMenus() {
    int n = 0;
    for (HWND w = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); w; w = FindWindowExW(nullptr, w, L"#32768", nullptr))
      n += IsWindowVisible(w) ? 1 : 0;
    return n;
  }
};

TEST_F(EditorTypingTest, TypingABlockAndAStatementThenUndoAndRedo) {
  ClickRow("a ＝ 1");
  const std::string original = Code();
  ASSERT_EQ(original, "a ＝ 1\r\n返回(0)\r\n");

  // The first character opens the edit box with that character alone; the rest goes into it.
  TypeChars(L"\x5982");  // 如
  ASSERT_NE(view_->editBox(), nullptr);
  EXPECT_EQ(EditText(), L"\x5982");
  ASSERT_FALSE(prompts_.empty());
  EXPECT_NE(prompts_.back().find("编辑操作方法"), std::string::npos) << "the editing help follows the prompt";
  TypeChars(L"\x679c (a > 1)");  // 果 (a > 1)
  EXPECT_EQ(EditText(), L"\x5982\x679c (a > 1)");
  Press(VK_RETURN);
  EXPECT_EQ(view_->editBox(), nullptr);
  const std::string withBlock = "如果(a ＞ 1)\r\n否则\r\n如果结束\r\n返回(0)\r\n";
  EXPECT_EQ(Code(), withBlock);

  // Enter on the head: a new row in the then-branch; a statement typed into it.
  Press(VK_RETURN);
  TypeChars(L"b = a + 1");
  Press(VK_RETURN);
  const std::string withStatement = "如果(a ＞ 1)\r\n    b ＝ a ＋ 1\r\n否则\r\n如果结束\r\n返回(0)\r\n";
  EXPECT_EQ(Code(), withStatement);

  // A line that does not parse keeps the box open and shows the errors.
  Press(VK_DOWN);
  TypeChars(L"b = (");
  Press(VK_RETURN);
  EXPECT_EQ(EditText(), L"b = (");
  ASSERT_FALSE(prompts_.empty());
  EXPECT_EQ(prompts_.back().rfind("编译错误：错误(", 0), 0u) << prompts_.back();
  Press(VK_ESCAPE);
  EXPECT_EQ(view_->editBox(), nullptr);
  EXPECT_EQ(Code(), withStatement);

  // Ctrl+Z undoes the statement, then the new row, then the block; Ctrl+Y redoes them.
  Press('Z', true);
  EXPECT_EQ(prompts_.back(), kUndoCompletedText);
  Press('Z', true);
  EXPECT_EQ(Code(), withBlock);
  Press('Z', true);
  EXPECT_EQ(Code(), original);
  EXPECT_FALSE(session_.CanUndo());
  Press('Y', true);
  EXPECT_EQ(Code(), withBlock);
  Press('Y', true);
  Press('Y', true);
  EXPECT_EQ(Code(), withStatement);
  EXPECT_EQ(prompts_.back(), kRedoCompletedText);
}

TEST_F(EditorTypingTest, ScreenshotOfNestedBlocksACommentADraftAndASelection) {
  ClickRow("a ＝ 1");
  TypeChars(L"\x5982\x679c (a > 1)");  // 如果 (a > 1)
  Press(VK_RETURN);
  Press(VK_RETURN);
  TypeChars(L"\x5224\x65ad\x5faa\x73af\x9996 (b < 10)");  // 判断循环首 (b < 10)
  Press(VK_RETURN);
  Press(VK_RETURN);
  TypeChars(L"b = b + 1");
  Press(VK_RETURN);
  Press(VK_RETURN);
  TypeChars(L"\x8fd8\x6ca1\x60f3\x597d\x7684\x8bed\x53e5 (");  // 还没想好的语句 (
  Press(VK_RETURN, true);  // stored as a draft
  EXPECT_EQ(view_->editBox(), nullptr);
  // A comment on the loop's statement (Alt+Enter).
  Press(VK_UP);
  PressKey(view_->hwnd(), VK_RETURN, false, false, true);
  TypeChars(L"\x6bcf\x6b21\x52a0\x4e00");  // 每次加一
  Press(VK_RETURN);
  const std::string code = Code();
  EXPECT_NE(code.find("判断循环首"), std::string::npos) << code;
  EXPECT_NE(code.find("b ＝ b ＋ 1"), std::string::npos) << code;
  EXPECT_NE(code.find("备注：每次加一"), std::string::npos) << code;
  EXPECT_NE(code.find("还没想好的语句"), std::string::npos) << code;
  Press(VK_UP, false, true);
  Press(VK_UP, false, true);
  PumpMessages(200);
  uitest::SaveScreenshot(L"editor_typing_blocks");
}

TEST_F(EditorTypingTest, CommentEditResumeByTabAndTheContextMenu) {
  ClickRow("a ＝ 1");
  // Alt+Enter edits the row's comment; the statement stays as it was.
  PressKey(view_->hwnd(), VK_RETURN, false, false, true);
  ASSERT_NE(view_->editBox(), nullptr);
  TypeChars(L"\x6bcf\x6b21\x52a0\x4e00");  // 每次加一
  Press(VK_RETURN);
  EXPECT_EQ(view_->editBox(), nullptr);
  EXPECT_EQ(Code(), "a ＝ 1\r\n *备注：每次加一\r\n返回(0)\r\n");

  // Tab goes back to the last edit and opens it again: the comment, with its text.
  Press(VK_DOWN);
  Press(VK_TAB);
  ASSERT_NE(view_->editBox(), nullptr);
  EXPECT_EQ(EditText(), L"\x6bcf\x6b21\x52a0\x4e00");
  Press(VK_ESCAPE);
  EXPECT_EQ(view_->editBox(), nullptr);

  // The context menu's first item is labelled by the page kind.
  std::wstring first;
  uitest::DuringModalLoop(
      [&] { SendMessageW(view_->hwnd(), WM_CONTEXTMENU, WPARAM(view_->hwnd()), MAKELPARAM(-1, -1)); },
      [&] {
        HWND popup = FindWindowW(L"#32768", nullptr);
        if (!popup || !IsWindowVisible(popup)) return false;
        HMENU menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
        wchar_t text[128] = {};
        GetMenuStringW(menu, 0, text, 128, MF_BYPOSITION);
        first = text;
        EndMenu();
        return true;
      });
  EXPECT_EQ(first, WideFromGbk("&N.新子程序\tCtrl+N"));
}

TEST_F(EditorTypingTest, TheDataTypeListChoosesALocalsType) {
  // The type cell of the local a.
  const Page& page = view_->page();
  int32_t row = -1;
  for (int32_t r = 0; r < page.RowCount() && row < 0; ++r)
    if (page.Row(r).table == TableKind::kLocals && page.Row(r).rowClass == RowKind::kValue && page.Cell(r, 0).text == "a")
      row = r;
  ASSERT_GE(row, 0);
  const CanvasRect cell = view_->layout().CellRect(view_->state().topRow(), row, 1);
  PostMessageW(view_->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 4, (cell.top + cell.bottom) / 2));
  PostMessageW(view_->hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 4, (cell.top + cell.bottom) / 2));
  PumpMessages(100);
  ASSERT_EQ(view_->state().cursorCell(), 1);
  EXPECT_EQ(page.Cell(row, 1).text, "整数型");

  // Space opens the edit box with the list below it: system types first, by name and English name.
  TypeChars(L" ");
  ASSERT_NE(view_->editBox(), nullptr);
  HWND list = view_->typeList();
  ASSERT_NE(list, nullptr);
  EXPECT_GT(SendMessageW(list, LB_GETCOUNT, 0, 0), 10);
  const LRESULT text = SendMessageW(list, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(WideFromGbk("文本型 (").c_str()));
  ASSERT_NE(text, LB_ERR);
  PumpMessages(100);
  uitest::SaveScreenshot(L"editor_type_list");

  // Choosing an entry puts its plain name into the box; Enter in the list commits it.
  SetFocus(list);
  SendMessageW(list, LB_SETCURSEL, WPARAM(text), 0);
  SendMessageW(view_->hwnd(), WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(EditText(), WideFromGbk("文本型"));
  PressKey(list, VK_RETURN, false, false, false);
  EXPECT_EQ(view_->editBox(), nullptr);
  EXPECT_EQ(view_->typeList(), nullptr);
  EXPECT_EQ(view_->page().Cell(row, 1).text, "文本型");

  Press('Z', true);
  EXPECT_EQ(view_->page().Cell(row, 1).text, "整数型");
}

TEST_F(EditorTypingTest, SpaceInANameCellReplacesTheInputWordByItsPhrase) {
  // The core library's own pinyin exports, as the environment looks them up.
  HMODULE core = LoadLibraryW(L"lib\\tamrin.lmx");
  ASSERT_NE(core, nullptr);
  const std::vector<std::string> phrases = ReadPhrases("数值 计算机 相乘 相除");
  NameInputSupport support;
  support.phrases = [&]() -> const std::vector<std::string>& { return phrases; };
  support.pinyin.prepare = reinterpret_cast<PrepareComparePYQuickStrFn>(reinterpret_cast<void*>(GetProcAddress(core, "PrepareComparePYQuickStr")));
  support.pinyin.compare = reinterpret_cast<ComparePYQuickStrFn>(reinterpret_cast<void*>(GetProcAddress(core, "ComparePYQuickStr")));
  ASSERT_TRUE(support.pinyin.prepare && support.pinyin.compare);
  view_->SetNameInputSupport(&support);

  // The name cell of the local b.
  const Page& page = view_->page();
  int32_t row = -1;
  for (int32_t r = 0; r < page.RowCount() && row < 0; ++r)
    if (page.Row(r).table == TableKind::kLocals && page.Row(r).rowClass == RowKind::kValue && page.Cell(r, 0).text == "b")
      row = r;
  ASSERT_GE(row, 0);
  const CanvasRect cell = view_->layout().CellRect(view_->state().topRow(), row, 0);
  PostMessageW(view_->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 4, (cell.top + cell.bottom) / 2));
  PostMessageW(view_->hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 4, (cell.top + cell.bottom) / 2));
  PumpMessages(100);

  TypeChars(L"sz ");
  EXPECT_EQ(EditText(), WideFromGbk("数值"));
  TypeChars(L"_jsj ");
  EXPECT_EQ(EditText(), WideFromGbk("数值_计算机"));
  // xc'2 picks the second of two phrases without the list; a word without a phrase stays, selected.
  TypeChars(L"xc'2 ");
  EXPECT_EQ(EditText(), WideFromGbk("数值_计算机相除"));
  TypeChars(L"qqq ");
  EXPECT_EQ(EditText(), WideFromGbk("数值_计算机相除qqq"));
  Press(VK_RETURN);
  EXPECT_EQ(view_->page().Cell(row, 0).text, "数值_计算机相除qqq");
  view_->SetNameInputSupport(nullptr);
  FreeLibrary(core);
}

TEST_F(EditorTypingTest, InputWordsBecomeNamesAndTheCandidateListChooses) {
  // The core library's own pinyin exports, as the environment looks them up.
  HMODULE core = LoadLibraryW(L"lib\\tamrin.lmx");
  ASSERT_NE(core, nullptr);
  PinyinCalls calls;
  calls.prepare = reinterpret_cast<PrepareComparePYQuickStrFn>(reinterpret_cast<void*>(GetProcAddress(core, "PrepareComparePYQuickStr")));
  calls.compare = reinterpret_cast<ComparePYQuickStrFn>(reinterpret_cast<void*>(GetProcAddress(core, "ComparePYQuickStr")));
  calls.toBool = reinterpret_cast<PYToBoolFn>(reinterpret_cast<void*>(GetProcAddress(core, "PYToBool")));
  ASSERT_TRUE(calls.prepare && calls.compare && calls.toBool);
  CandidateListDialog chooser([this] { return GetAncestor(view_->hwnd(), GA_ROOT); }, nullptr, nullptr);
  PinyinNameInput names(calls, ';', true, &chooser);
  NameInputSupport support;
  support.pinyin = calls;
  support.chooser = &chooser;
  support.names = &names;
  view_->SetNameInputSupport(&support);

  ClickRow("a ＝ 1");
  TypeChars(L"a = qz (1.23)");
  Press(VK_RETURN);
  EXPECT_EQ(view_->editBox(), nullptr);
  EXPECT_EQ(Code(), "a ＝ 取整(1.23)\r\n返回(0)\r\n");

  // xc types both 相乘 and 相除: the list opens, the typed label 2 chooses 相除.
  std::vector<std::wstring> lines;
  uitest::DialogScript script;
  script.Then(WideFromGbk(kCandidateListTitle), [&](HWND d) {
    HWND list = GetDlgItem(d, 1002);
    for (int i = 0; i < int(SendMessageW(list, LB_GETCOUNT, 0, 0)); ++i) {
      wchar_t text[200] = {};
      SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      lines.push_back(text);
    }
    PostMessageW(list, WM_KEYDOWN, '2', 1);
  });
  Press(VK_DOWN);
  TypeChars(L"b = xc");
  Press(VK_RETURN);
  PumpMessages(200);
  EXPECT_EQ(script.pending(), 0u);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], WideFromGbk("1、相乘 （局部容器）"));
  EXPECT_EQ(Code(), "a ＝ 取整(1.23)\r\nb ＝ 相除\r\n");
  view_->SetNameInputSupport(nullptr);
  FreeLibrary(core);
}

// The edit box stays with its row while a menu command or an undo in another window changes
// the code around it, and closes when its row is deleted; Enter never writes into another row.
TEST_F(EditorTypingTest, AnOpenEditFollowsItsRowThroughAMenuCommandAndAnUndoInAnotherWindow) {
  ClickRow("返回(0)");
  TypeChars(L"b = 2");
  ASSERT_NE(view_->editBox(), nullptr);
  const int32_t editRow = Row();

  // 插入新行 from the frame's menu (as the frame routes the pick): a row above the edited one.
  SendMessageW(frame_.hwnd(), WM_COMMAND, MAKEWPARAM(cmd::kNewRow, 0), 0);
  PumpMessages(100);
  ASSERT_NE(view_->editBox(), nullptr) << "the edit box stays open";
  EXPECT_EQ(EditText(), L"b = 2");
  EXPECT_EQ(Row(), editRow + 1);
  // The box moved down with its row.
  const CanvasRect cell = view_->layout().CellRect(view_->state().topRow(), Row(), 0);
  RECT box{};
  GetWindowRect(view_->editBox(), &box);
  MapWindowPoints(nullptr, view_->hwnd(), reinterpret_cast<POINT*>(&box), 2);
  EXPECT_EQ(box.top, cell.top);
  uitest::SaveScreenshot(L"editor_edit_follows_its_row");
  SetFocus(view_->editBox());
  Press(VK_RETURN);
  EXPECT_EQ(view_->editBox(), nullptr);
  EXPECT_EQ(Code(), "a ＝ 1\r\n\r\nb ＝ 2\r\n");

  // An edit open here, Ctrl+Z pressed in the window of another page: the undone step's page
  // comes to the front and shows it; the edit box follows its row up as the row above goes.
  ASSERT_EQ(view_->page().CodeText(Row()).text, "b ＝ 2");  // the cursor stayed on the stored row
  TypeChars(L"b = 3");
  ASSERT_NE(view_->editBox(), nullptr);
  ASSERT_TRUE(RunOnPage(PageKind::kConstants, ItemId(), 0));
  EditorView* constants = views_.back();
  ASSERT_EQ(frame_.ActiveContent(), constants);
  PressKey(constants->hwnd(), 'Z', true, false, false);  // undoes the typed statement: 返回(0)
  EXPECT_EQ(frame_.ActiveContent(), view_) << "the page of the undone step comes to the front";
  EXPECT_EQ(Code(), "a ＝ 1\r\n\r\n返回(0)\r\n");
  ASSERT_NE(view_->editBox(), nullptr);
  EXPECT_EQ(EditText(), L"b = 3");
  ASSERT_TRUE(RunOnPage(PageKind::kConstants, ItemId(), 0));
  PressKey(constants->hwnd(), 'Z', true, false, false);  // undoes the new row above the edit
  EXPECT_EQ(Code(), "a ＝ 1\r\n返回(0)\r\n");
  ASSERT_NE(view_->editBox(), nullptr);
  EXPECT_EQ(Row(), editRow);
  // Nothing left to undo: a beep, and nothing changes.
  ASSERT_TRUE(RunOnPage(PageKind::kConstants, ItemId(), 0));
  PressKey(constants->hwnd(), 'Z', true, false, false);
  EXPECT_EQ(Code(), "a ＝ 1\r\n返回(0)\r\n");
  ASSERT_TRUE(RunOnPage(PageKind::kProgramSet, view_->page().programSet(), 0));
  SetFocus(view_->editBox());
  Press(VK_RETURN);
  EXPECT_EQ(Code(), "a ＝ 1\r\nb ＝ 3\r\n");

  // 删除 from the menu deletes the edited row itself: the box closes, its text is not stored.
  ClickRow("a ＝ 1");
  TypeChars(L"a = 9");
  SendMessageW(frame_.hwnd(), WM_COMMAND, MAKEWPARAM(cmd::kDelete, 0), 0);
  PumpMessages(100);
  EXPECT_EQ(view_->editBox(), nullptr);
  EXPECT_EQ(Code(), "b ＝ 3\r\n");
}

// 加到当前块首尾 → 如果 from the main menu with the keyboard (Alt+E, K, Enter), then
// 转换为 → 计次循环首 from the context menu: the selected rows get their block.
TEST_F(EditorTypingTest, TheBlockCommandsAreReachedFromTheMenus) {
  ClickRow("a ＝ 1");
  Press(VK_DOWN, false, true);  // a ＝ 1 and 返回(0) selected
  ASSERT_EQ(view_->state().selection().size(), 1u);
  // Each key waits for the menu it opens (a letter becomes its character only when the menu
  // reads it, after keys posted with it).
  int step = 0;
  uitest::DuringModalLoop([&] { PressKey(view_->hwnd(), 'E', false, false, true); },
                          [&] {
                            HWND popup = FindWindowW(L"#32768", nullptr);
                            if (!popup || VisibleMenus() <= step) return false;
                            PostMessageW(popup, WM_KEYDOWN, step == 0 ? 'K' : VK_RETURN, 1);
                            return ++step == 2;
                          });
  PumpMessages(150);
  EXPECT_EQ(Code(), "如果()\r\n    a ＝ 1\r\n    返回(0)\r\n否则\r\n如果结束\r\n");
  uitest::SaveScreenshot(L"editor_wrapped_by_the_menu");

  // The context menu's 转换为 offers the other kinds for the head row.
  ASSERT_EQ(view_->page().CodeText(Row()).text, "如果()") << "the cursor is on the new head";
  bool converted = false;
  step = 0;
  uitest::DuringModalLoop(
      [&] { SendMessageW(view_->hwnd(), WM_CONTEXTMENU, WPARAM(view_->hwnd()), MAKELPARAM(-1, -1)); },
      [&] {
        HWND popup = FindWindowW(L"#32768", nullptr);
        if (!popup || VisibleMenus() <= step) return false;
        if (step == 0) {
          PostMessageW(popup, WM_KEYDOWN, 'Z', 1);  // &Z.转换为 ->
          step = 1;
          return false;
        }
        for (int i = 0; i < 5; ++i) PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 1);  // past the separator
        PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 1);
        converted = true;
        return true;
      });
  PumpMessages(150);
  ASSERT_TRUE(converted);
  EXPECT_NE(Code().find("循环"), std::string::npos) << Code();
}

// A click on the cell that holds the cursor edits it; a click elsewhere only moves.
TEST_F(EditorTypingTest, AClickOnTheCursorCellOpensTheEditBox) {
  ClickRow("a ＝ 1");
  EXPECT_EQ(view_->editBox(), nullptr) << "the first click only moves the cursor";
  ClickRow("a ＝ 1");
  ASSERT_NE(view_->editBox(), nullptr);
  EXPECT_EQ(EditText(), WideFromGbk("a ＝ 1"));
  Press(VK_ESCAPE);
  EXPECT_EQ(view_->editBox(), nullptr);
  ClickRow("返回(0)");
  EXPECT_EQ(view_->editBox(), nullptr);
}

}  // namespace
}  // namespace lumo
