#pragma once
// The program editor installed in the environment: one EditingSession for the program the
// environment holds (its undo history is the document's modified state), the factories that
// make an EditorView of a page (the first program set's page of an opened program, the views
// saved with it), the pages 跳转到定义处 opens, and the program tree in the work pane's 程序 tab
// (program_tree_pane.h: built when a program comes or goes, refreshed from each step's
// records, its nodes opened, inserted and deleted here). Lives as long as the environment:
//   CEnvironment environment(app);
//   ProgramEditor editor(app, environment);
#include <windows.h>

#include <memory>
#include <vector>

#include "editor/editing_session.h"
#include "editor/editor_commands.h"
#include "editor/page_model.h"
#include "editor/application_requests.h"
#include "editor/win32/candidate_list_dialog.h"
#include "editor/win32/editor_view.h"
#include "editor/win32/program_tree_pane.h"
#include "editor/win32/question_dialogs.h"
#include "libraries/pinyin_name_input.h"
#include "shell/win32/environment.h"
#include "shell/win32/lumo_app.h"

namespace lumo {

// The views of the program's windows, which the window designer (standing above the editor)
// installs: the 程序 tab then opens a window's designer.
class WindowViews {
 public:
  virtual ~WindowViews() = default;
  // Opens the designer of a window, or brings its window to the front. False when the window
  // does not exist or cannot be built.
  virtual bool OpenWindowView(ItemId window) = 0;
  // After an undo or redo: the designers of the windows the step changed build their live
  // windows again, and the designer of the step's edit-state block (page kind 5) comes to the
  // front (opened when needed) with the block's selection. False when its window is gone.
  virtual bool ShowWindowEditState(const std::vector<uint8_t>& editState, const std::vector<ItemId>& changedWindows) = 0;
  // The view of a designer's edit-state block (page kind 5) saved with the program, and its
  // title; null when the block names no window of the program.
  virtual std::unique_ptr<ViewContent> SavedWindowView(const std::vector<uint8_t>& editState,
                                                       std::string* gbkTitle) = 0;
};

class ProgramEditor : public EditingSession::PageWindows, private ProgramPages, private ProgramTreeActions {
 public:
  ProgramEditor(CLumoApp& app, CEnvironment& environment);
  ~ProgramEditor();
  ProgramEditor(const ProgramEditor&) = delete;
  ProgramEditor& operator=(const ProgramEditor&) = delete;

  EditingSession& session() { return session_; }
  // The environment's request service: the questions after erroneous input, the message box and
  // the candidate list, over the system configuration's switch and remembered answers.
  RequestService& requests() { return requests_; }
  // The window of a page: brought to the front when open, opened otherwise; null when the page
  // does not exist.
  EditorView* OpenPage(PageKind kind, ItemId programSet = {});
  // The phrase editor on the phrase file beside the environment; the phrases are read again
  // when it was saved. (The system configuration dialog's 编辑名称输入词组 button calls this.)
  void EditPhrases();
  // Builds the program tree anew (with no program open: the "no program" node).
  void RefreshPageList() override;
  // The window designer's views (null: none again, and window nodes open nothing).
  void InstallWindowViews(WindowViews* views);
  // The work pane's program tree.
  ProgramTreePane& programTree() { return tree_; }

  // EditingSession::PageWindows: the window of a page brought to the front (opened when
  // needed), with an undo step's cursor and selection, or carrying out an action.
  bool ShowEditState(const std::vector<uint8_t>& editState) override;
  bool RunOnPage(PageKind kind, ItemId programSet, uint32_t action) override;

 private:
  // ProgramPages
  std::unique_ptr<ViewContent> PageView(ItemId programSet) override;
  std::unique_ptr<ViewContent> SavedView(const std::vector<uint8_t>& editState, std::string* gbkTitle) override;
  bool OpenWindow(ItemId window) override;

  std::unique_ptr<EditorView> MakeView(PageKind kind, ItemId programSet);
  // Name input's settings and the core library's pinyin comparison, taken when a view is made
  // (the libraries are loaded by then).
  void UpdateNameInput();
  void OpenDefinition(const EditorCommands::DefinitionTarget& target);
  // Opens the item a failed name linking names and selects its row.
  void OpenLinkFailure(const LinkFailure& failure);
  // ProgramTreeActions
  void JumpTo(const ProgramJump& jump) override;
  void InsertItem(ProgramInsert what, const ProgramTreeNode& node) override;
  bool CanInsert(ProgramInsert what) override;
  void DeleteItem(const ProgramTreeNode& node) override;
  bool CanDelete(const ProgramTreeNode& node) override;
  bool ProgramSetViewActive() override;
  void Prompt(const std::string& gbk) override;
  // The view a jump opens (moved to its item), or null.
  EditorView* OpenJump(const ProgramJump& jump);

  CLumoApp& app_;
  CEnvironment& environment_;
  EditingSession session_;
  WindowViews* windowViews_ = nullptr;
  ProgramTreePane tree_;
  CandidateListDialog candidates_;
  EnvironmentRequestUi requestUi_;
  ApplicationRequests requests_;
  // Name input's candidate list, asked through the request service.
  RequestCandidateChooser chooser_{requests_};
  NameInputSupport nameInput_;
  PinyinNameInput pinyinNames_{PinyinCalls{}, ';', true};
  std::vector<std::string> phrases_;
  bool phrasesRead_ = false;
};

}  // namespace lumo
