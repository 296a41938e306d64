#pragma once
// The program editor's window: one page of a program in an MDI view. It paints the page through
// a GdiCanvas (double-buffered, only the invalid rectangle), scrolls in whole rows (scroll bar
// and mouse wheel), moves the cursor by click and by keys (arrows, PgUp/PgDn, Home/End, with
// Ctrl to the page's ends, with Shift extending the row selection), keeps the cursor in view,
// animates the cursor outline and shows the cursor cell's prompt through `showPrompt`.
//
// Editing: a printable character, Space or a double click opens the in-place edit box over the
// cursor cell (Enter commits through the parser, Ctrl+Enter as a draft, Esc cancels; a failed
// commit keeps the box open with the errors in the prompt line); Enter, Ins, Del and Ctrl+Enter
// on the rows insert, delete and make drafts; Ctrl+Z and Ctrl+Y (the frame's undo and redo
// actions) undo and redo. Every change goes through the program's EditingSession, which records
// it for undo and has every window of the program rebuild its page.
//
//   auto view = std::make_unique<EditorView>(model, session, PageKind::kProgramSet, setId, requests,
//                                            options,
//                                            [&frame](const std::string& p) { frame.SetPromptText(p); });
//
// `requests` answers the questions of a commit (the compile-error question, the offers to add a
// missing name; ApplicationRequests in the environment).
//   frame.OpenView(std::move(view), title);
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "editor/editing_session.h"
#include "editor/editor_commands.h"
#include "editor/editor_options.h"
#include "editor/guide_pictures.h"
#include "editor/page_layout.h"
#include "editor/page_model.h"
#include "editor/page_view_state.h"
#include "editor/type_choice_list.h"
#include "language/name_input.h"
#include "libraries/name_phrases.h"
#include "libraries/model_library_lookup.h"
#include "shell/win32/child_frame.h"

namespace lumo {

// What name input needs in the edit box: the phrases of the phrase file (read when first
// needed), the core library's pinyin comparison, the default method's lead and the southern
// option, and the candidate list. The program editor holds one for all its windows.
struct NameInputSupport {
  std::function<const std::vector<std::string>&()> phrases;
  PinyinCalls pinyin;
  char defaultLead = ';';
  bool southern = true;
  CandidateChooser* chooser = nullptr;
  // How the parser reads input words in committed lines (the same method and chooser).
  const NameInput* names = nullptr;
};

class EditorView : public ViewContent, public ActionHandler, public EditingSession::Window {
 public:
  static constexpr const wchar_t* kClassName = L"LumoEditorView";
  static constexpr UINT_PTR kCursorTimer = 1;
  static constexpr UINT kCursorTimerMs = 1200;

  using PromptSink = std::function<void(const std::string& gbk)>;

  // The frame's undo and redo actions (menu 编辑, Ctrl+Z and Ctrl+Y).
  static constexpr uint32_t kFrameUndo = 0x02020032;
  static constexpr uint32_t kFrameRedo = 0x02020033;

  EditorView(ProgramModel& model, EditingSession& session, PageKind kind, ItemId programSet,
             RequestService& requests, EditorOptions options, PromptSink showPrompt = nullptr);
  ~EditorView() override;

  HWND CreateWindowIn(HWND view) override;
  int ViewKind() const override { return int(page_.kind()); }
  StatusCoordinates Coordinates() const override;
  ActionHandler* Actions() override { return this; }
  std::vector<uint8_t> EditState() const override { return state_.WriteEditState(); }
  // Puts cursor and selection where a saved edit-state block of this page has them; false when
  // the block is of another page.
  bool RestoreEditState(const std::vector<uint8_t>& block);

  // ActionHandler: the editor's actions (editor_actions.h), the frame's undo and redo, and the
  // menu commands of the editor that reach the view by their command ID.
  bool HandleAction(uint32_t action, uint32_t flags, uintptr_t argument) override;
  bool IsActionEnabled(uint32_t action) const override;
  // EditingSession::Window: the page is built again; an open edit box follows its row (or
  // closes when the row is gone).
  void ProgramChanged() override;

  HWND hwnd() const { return hwnd_; }
  const Page& page() const { return page_; }
  const PageViewState& state() const { return state_; }
  const PageLayout& layout() const { return *layout_; }
  int32_t cursorTick() const { return tick_; }
  EditorCommands& commands() { return commands_; }
  // The frame's answers the context menu needs: whether a frame command is enabled (undo, the
  // clipboard, the block commands), and where 跳转到定义处 opens an item of another page.
  void SetCommandEnabledQuery(std::function<bool(uint32_t command)> query) { commandEnabled_ = std::move(query); }
  void SetDefinitionOpener(std::function<void(const EditorCommands::DefinitionTarget&)> opener) {
    commands_.SetDefinitionOpener(std::move(opener));
  }
  // Name input for the edit box (Space in a name cell looks up a phrase) and the parser.
  void SetNameInputSupport(const NameInputSupport* support) {
    nameSupport_ = support;
    commands_.SetNameInput(support ? support->names : nullptr);
  }
  // Puts the cursor on a subprogram's first code row (a definition opened from elsewhere), or
  // on the table row of an item (a variable, member, parameter, DLL command, ...).
  bool ShowSubprogram(ItemId subprogram);
  // Selects the row of a subprogram counted from its title row (0), as name linking names it.
  bool ShowSubprogramRow(ItemId subprogram, int32_t rowFromTitle);
  // The data type list while it is open, else null.
  HWND typeList() const { return typeList_; }
  // The in-place edit box while it is open, else null.
  HWND editBox() const { return edit_; }
  // After the program changed: the page is built again, the cursor kept on its row (clamped).
  void Refresh();

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
  void MeasureFont();
  void OnPaint();
  void OnSize(int width, int height);
  // The editor's keys; false for a key it does not use (Alt combinations go on to the menu).
  bool OnKey(WPARAM key, bool alt);
  void OnClick(int x, int y, bool shift);
  void ScrollBy(int32_t rows);
  void ScrollToRow(int32_t row);
  // Puts the cursor on a row of the page (after committing an open edit box).
  bool ShowRow(int32_t row);
  // After the cursor moved: the selection follows Shift, the cursor is scrolled into view, the
  // window redrawn and the prompt shown.
  void CursorMoved(bool extend);
  void UpdateScrollBar();
  int32_t VisibleRows() const;
  RECT CursorRect() const;
  void ShowPrompt();

  // Runs an editor action through the session and shows its outcome (page, scroll bar, prompt).
  bool Run(uint32_t action, uintptr_t argument = 0);
  bool UndoOrRedo(bool redo);
  // A new item of a page kind's table (the 插入 menu): on that page, brought to the front.
  bool NewItemOnPage(PageKind kind);
  // Where the edit box lies over the cursor cell.
  RECT EditBoxRect() const;
  // Opens the edit box after the commands opened their edit session (`typed`: its first text).
  bool BeginEdit(const std::string& typed = {});
  void OpenEditBox();
  void CloseEditBox();
  // Enter in the edit box: true when the edit was stored and the box closed.
  bool CommitEditBox(uint32_t commitAction);
  // Space in a name cell's edit box: the input word before the caret becomes the phrase it
  // matches (chosen from the candidate list when several do), or is selected when none does.
  void LookUpPhrase();
  bool EditingNameCell() const;
  // F1 in the edit box: a file chosen in the open-file dialog goes in at the caret.
  bool BrowseFileIntoEditBox();
  // The data type list ("数据类型选择框") under (or over) the edit box of a data type cell.
  void OpenTypeList();
  void CloseTypeList();
  // An entry of the list was selected (`commit`: confirmed by a double click or Enter).
  void ChooseTypeListEntry(bool commit);
  static LRESULT CALLBACK TypeListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // The context menu at a screen position (-1, -1: below the cursor cell).
  void ShowContextMenu(int screenX, int screenY);
  static LRESULT CALLBACK EditBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleEditBox(UINT msg, WPARAM wParam, LPARAM lParam);

  ProgramModel& model_;
  EditingSession& session_;
  ModelLibraryLookup libs_;
  LibraryGuidePictures pictures_;
  Page page_;
  PageViewState state_;
  std::unique_ptr<PageLayout> layout_;
  EditorCommands commands_;
  PromptSink showPrompt_;
  std::function<bool(uint32_t)> commandEnabled_;
  const NameInputSupport* nameSupport_ = nullptr;
  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
  FontMetrics metrics_;
  int width_ = 0, height_ = 0;
  int32_t anchor_ = 0;  // the row a Shift selection extends from
  int32_t tick_ = 0;
  bool focused_ = false;
  int wheelRest_ = 0;
  bool scrollToCursor_ = false;  // a restored cursor is scrolled into view once the size is known
  HWND edit_ = nullptr;
  HWND typeList_ = nullptr;
  WNDPROC typeListProc_ = nullptr;
  std::vector<TypeChoiceEntry> typeEntries_;
  WNDPROC editProc_ = nullptr;
  HBRUSH editBrush_ = nullptr;
};

}  // namespace lumo
