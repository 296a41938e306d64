#pragma once
// The environment as one piece: the application object's start-up and exit, the main frame,
// and the program the frame holds with its document handling, connected to each other. It owns
// the program model and the document for the whole run and answers the groups of actions that
// are not the frame's own:
//   - documents (new, open, save, close, automatic backup, recent files, dropped files);
//   - shell actions that open dialogs (library settings, read-only switch);
//   - program-wide view actions while no view is open (the program settings dialog).
//
//   CLumoApp app(instance, showCommand);
//   CEnvironment environment(app);
//   return app.Run();
#include <functional>
#include <memory>

#include "base/message_sink.h"
#include "language/error_list.h"
#include "language/name_linking.h"
#include "model/program_model.h"
#include "shell/action_handler.h"
#include "shell/menu_table.h"
#include "shell/program_document.h"
#include "shell/win32/child_frame.h"
#include "shell/win32/library_tree.h"
#include "shell/win32/lumo_app.h"
#include "shell/win32/win32_document_ui.h"

namespace lumo {

// What the editor, which stands above the shell, installs in the environment: the windows of a
// program's pages and the page list of the work pane's 程序 tab.
class ProgramPages {
 public:
  virtual ~ProgramPages() = default;
  // The window content of a program set's page; null when it cannot be made.
  virtual std::unique_ptr<ViewContent> PageView(ItemId programSet) = 0;
  // The window content of a view saved with the program (its edit-state block) and the
  // window's title; null when the block names nothing that exists.
  virtual std::unique_ptr<ViewContent> SavedView(const std::vector<uint8_t>& editState,
                                                 std::string* gbkTitle) = 0;
  // Opens a window of the program in the window designer; false when no designer is installed
  // or the window cannot be built.
  virtual bool OpenWindow(ItemId window) = 0;
  // Lists the pages of the program the environment holds; with no program open, the 程序 tab
  // says so.
  virtual void RefreshPageList() = 0;
};

class CEnvironment {
 public:
  explicit CEnvironment(CLumoApp& app);
  ~CEnvironment();
  CEnvironment(const CEnvironment&) = delete;
  CEnvironment& operator=(const CEnvironment&) = delete;

  // The editor's pages (null: none again). The shell alone has none, by design: a program then
  // opens no window and the 程序 tab keeps its "no program" node (NoProgramPages).
  // A program opens with the views saved with it, or else its first program set's page.
  void InstallPages(ProgramPages* pages);

  // The undo history's position the document reads its modified state from (the editor's
  // history); kept and handed to the document when it is made. Null: the built-in counter.
  void SetUndoPosition(UndoPosition* position);
  // Opens the item a failed name linking names (installed by the editor, called by the builder).
  void SetLinkFailureOpener(std::function<void(const LinkFailure&)> opener) { linkFailureOpener_ = std::move(opener); }
  void OpenLinkFailure(const LinkFailure& failure) {
    if (linkFailureOpener_ && failure.place != LinkFailure::Place::kNone) linkFailureOpener_(failure);
  }
  // Features carried out by parts installed above the shell (the editor), added to the frame's.
  void AddBuiltFeatures(FeatureSet features);
  // Whether the program may be changed now (open and not read-only).
  bool ProgramEditable() const { return document_ && document_->CanEdit(); }
  // After a change made outside the document's own actions: the frame's modified mark follows.
  void ProgramChanged() { ShowModified(); }

  ProgramModel& model() { return model_; }
  // The shared error list (parser, saving, name linking, building).
  ErrorList& errors() { return errors_; }
  // Null until start-up reaches the opening of the first program.
  ProgramDocument* document() { return document_.get(); }

 private:
  class ShellActions;
  class ProgramActions;
  class DocumentActions;
  class DocumentWindows;
  class NoProgramPages;

  // Builds the document handling and registers every handler with the frame (once, when
  // start-up opens the first program: the frame and the libraries exist by then).
  void Connect();
  void ShowModified();
  // The windows of the program: the saved pages, or its first program set's page; where the
  // first window would be designed, the prompt line explains.
  void OpenProgramWindows(const EditStates& saved, FirstView first);
  // What the document handling collected, in one error box: after the current operation
  // (deferred), or at once when `now` (start-up: before the new-program dialog).
  void ShowQueuedErrors(bool now = false);

  CLumoApp& app_;
  bool newDialogAtStartup_ = false;  // start-up showed the new-program dialog (no splash then)
  ProgramModel model_;
  ErrorList errors_;
  CollectingSink messages_;
  std::unique_ptr<NoProgramPages> noPages_;
  ProgramPages* pages_;
  UndoPosition* undoPosition_ = nullptr;
  std::function<void(const LinkFailure&)> linkFailureOpener_;
  FeatureSet extraFeatures_ = 0;
  std::unique_ptr<DocumentWindows> ui_;
  std::unique_ptr<ProgramDocument> document_;
  std::unique_ptr<DocumentActions> documentActions_;
  std::unique_ptr<ShellActions> shellActions_;
  std::unique_ptr<ProgramActions> programActions_;
  // The 支持库 tab's tree, made at the first scan of the libraries (the frame exists by then).
  std::unique_ptr<CLibraryTree> libraryTree_;
};

}  // namespace lumo
