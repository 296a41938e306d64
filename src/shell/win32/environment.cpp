#include "shell/win32/environment.h"

#include <algorithm>

#include "shell/first_view_prompt.h"
#include "shell/frame_commands.h"
#include "shell/frame_text.h"
#include "shell/menu_table.h"
#include "shell/win32/program_settings_dialog.h"

namespace lumo {

namespace {

// Actions the environment answers beyond the frame's own.
constexpr uint32_t kActionLibrarySettings = 0x04020020;
constexpr uint32_t kActionProgramSettings = 0x02020059;

// What this build carries out, for the frame's menus and buttons.
constexpr FeatureSet kEnvironmentFeatures =
    FeatureBit(Feature::kFrame) | FeatureBit(Feature::kDocuments) |
    FeatureBit(Feature::kProgramSettings) | FeatureBit(Feature::kLibrarySettings);

}  // namespace

// The document group, through the document; the status bar's modified flag follows every action.
class CEnvironment::DocumentActions : public ActionHandler {
 public:
  explicit DocumentActions(CEnvironment& env) : env_(env) {}
  bool HandleAction(uint32_t action, uint32_t flags, uintptr_t argument) override {
    const bool done = env_.document_->HandleAction(action, flags, argument);
    env_.ShowModified();
    env_.ShowQueuedErrors();
    return done;
  }
  bool IsActionEnabled(uint32_t action) const override { return env_.document_->IsActionEnabled(action); }
  bool IsActionChecked(uint32_t action) const override { return env_.document_->IsActionChecked(action); }

 private:
  CEnvironment& env_;
};

// Shell actions that are not the frame's own: the library settings dialog, the read-only switch.
class CEnvironment::ShellActions : public ActionHandler {
 public:
  explicit ShellActions(CEnvironment& env) : env_(env) {}
  bool HandleAction(uint32_t action, uint32_t flags, uintptr_t argument) override {
    if (action == kActionLibrarySettings) return env_.app_.RunLibrarySettings();
    if (action == kActionReadOnly) return env_.document_->HandleAction(action, flags, argument);
    return false;
  }
  bool IsActionEnabled(uint32_t action) const override {
    if (action == kActionLibrarySettings) return true;
    if (action == kActionReadOnly) return env_.document_->IsActionEnabled(action);
    return false;
  }
  bool IsActionChecked(uint32_t action) const override {
    return action == kActionReadOnly && env_.document_->IsActionChecked(action);
  }

 private:
  CEnvironment& env_;
};

// Program-wide actions of the view group that need no open view: the program settings dialog.
class CEnvironment::ProgramActions : public ActionHandler {
 public:
  explicit ProgramActions(CEnvironment& env) : env_(env) {}
  bool HandleAction(uint32_t action, uint32_t, uintptr_t) override {
    if (action != kActionProgramSettings || !IsActionEnabled(action)) return false;
    const bool changed =
        RunProgramSettingsDialog(env_.app_.frame().hwnd(), env_.model_, *env_.document_, [] {});
    env_.ShowModified();
    return changed;
  }
  bool IsActionEnabled(uint32_t action) const override {
    return action == kActionProgramSettings && env_.document_ && env_.document_->CanEdit();
  }

 private:
  CEnvironment& env_;
};

// The shell without the editor: no page windows, and the 程序 tab lists nothing of a program.
class CEnvironment::NoProgramPages : public ProgramPages {
 public:
  std::unique_ptr<ViewContent> PageView(ItemId) override { return nullptr; }
  std::unique_ptr<ViewContent> SavedView(const std::vector<uint8_t>&, std::string*) override { return nullptr; }
  bool OpenWindow(ItemId) override { return false; }
  void RefreshPageList() override {}
};

// The frame's and the views' side of the document handling's user interface; the dialogs are
// Win32DocumentUi's.
class CEnvironment::DocumentWindows : public Win32DocumentUi {
 public:
  explicit DocumentWindows(CEnvironment& env)
      : Win32DocumentUi(env.app_.frame().hwnd(), env.app_.config(), env.app_.startup().executableDirectory()),
        env_(env),
        frame_(env.app_.frame()) {}

  std::string StatusText() override { return frame_.StatusText(); }
  void SetStatusText(const std::string& text) override { frame_.SetStatusText(text); }
  void ShowDocumentTitle(const std::string& path) override { frame_.SetDocumentTitle(path); }
  void RecentFilesChanged(const std::vector<std::string>& paths) override {
    env_.app_.recentFiles() = paths;  // written back at exit
    frame_.SetRecentFiles(paths, [this](int i) {
      env_.document_->OpenRecent(size_t(i));
      env_.ShowModified();
      env_.ShowQueuedErrors();
    });
  }
  void CloseProgramWindows() override { frame_.CloseAllViews(); }
  void OpenProgramWindows(const EditStates& saved, FirstView first) override { env_.OpenProgramWindows(saved, first); }
  EditStates EditStatesToSave() override {
    // In the order the views open again: the active one last, so it is in front again.
    std::vector<ViewContent*> contents = frame_.ViewContents();
    ViewContent* active = frame_.ActiveContent();
    std::stable_partition(contents.begin(), contents.end(), [active](ViewContent* c) { return c != active; });
    EditStates states;
    for (ViewContent* content : contents) {
      std::vector<uint8_t> state = content->EditState();
      if (!state.empty()) states.push_back(std::move(state));
    }
    return states;
  }
  void RefreshWorkPanel() override { env_.pages_->RefreshPageList(); }
  void RefreshViews() override {
    RedrawWindow(frame_.mdiClient(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
  void RunWizard(const std::string& path) override {
    // Wizard programs are not run by this version: say so rather than do nothing.
    frame_.PostDeferredMessage("本版本尚不能运行向导程序“" + path + "”。", MB_ICONINFORMATION | MB_OK);
  }

 private:
  CEnvironment& env_;
  CMainFrame& frame_;
};

CEnvironment::CEnvironment(CLumoApp& app)
    : app_(app), noPages_(std::make_unique<NoProgramPages>()), pages_(noPages_.get()) {
  app_.openByName = [this](const std::string& path) {
    Connect();
    const bool opened = document_->OpenAtStartup(path);
    ShowModified();
    // A file that cannot be opened: the reasons are shown now, before start-up goes on with a
    // new program (whose dialog would otherwise come first).
    ShowQueuedErrors(!opened);
    return opened;
  };
  app_.newProgram = [this] {
    Connect();
    newDialogAtStartup_ = app_.config().showNewProgramDialog != 0;
    document_->HandleAction(kActionNew, 0, kNewAtStartup);
    ShowModified();
    ShowQueuedErrors();
    return true;  // a cancelled new-program dialog leaves the frame without a program
  };
  app_.finishStartup = [this] {
    // The splash shows unless the new-program dialog already greeted the user.
    if (!newDialogAtStartup_) app_.frame().ShowSplash();
  };
  app_.librariesChanged = [this] {
    if (!libraryTree_ && app_.libraries())
      libraryTree_ = std::make_unique<CLibraryTree>(app_.frame().workDialog().libraryTree(),
                                                    *app_.libraries(), app_.frame(), app_.config(),
                                                    app_.lists());
    if (libraryTree_) libraryTree_->Rebuild();
    std::vector<ToolAddIn> addIns;
    for (const LibraryToolEntry& e : app_.libraryTools()) addIns.push_back({e.caption, e.prompt});
    app_.frame().SetToolAddIns(addIns, [this](int n) {
      app_.RunLibraryToolCommand(cmd::kFirstToolAddIn + uint32_t(n));
    });
  };
  app_.currentProgram = [this] { return &model_; };
  app_.releasePrograms = [this] {
    model_.Reset();
    libraryTree_.reset();  // it reads the installed libraries, which are freed next
  };
  app_.performAction = [this](uint32_t action, LibArg, LibArg) { app_.frame().DispatchAction(action); };
  app_.previewOpen = [] { return false; };  // until the window designers answer
  app_.debugIdle = [] { return true; };     // no debugger yet
}

CEnvironment::~CEnvironment() {
  if (document_) document_->OnExit(app_.endedAbnormally());
  // The application object outlives the environment (its exit frees the libraries): nothing it
  // or its frame calls later may reach into this object.
  app_.openByName = nullptr;
  app_.newProgram = nullptr;
  app_.finishStartup = nullptr;
  app_.librariesChanged = nullptr;
  libraryTree_.reset();
  app_.currentProgram = nullptr;
  app_.releasePrograms = nullptr;
  app_.performAction = nullptr;
  app_.previewOpen = nullptr;
  app_.debugIdle = nullptr;
  if (document_) {
    CMainFrame& frame = app_.frame();
    frame.CloseAllViews();  // their pages read the program this object owns
    frame.RegisterActionHandler(kActionGroupDocument, nullptr);
    frame.RegisterActionHandler(kActionGroupShell, nullptr);
    frame.RegisterActionHandler(kActionGroupView, nullptr);
    frame.SetQueryCloseHandler(nullptr);
    frame.SetDropFilesHandler(nullptr);
    frame.SetRecentFiles({}, nullptr);
    frame.SetToolAddIns({}, nullptr);
  }
}

void CEnvironment::Connect() {
  if (document_) return;
  CMainFrame& frame = app_.frame();
  ui_ = std::make_unique<DocumentWindows>(*this);
  document_ = std::make_unique<ProgramDocument>(model_, *app_.libraries(), app_.config(), errors_, messages_, *ui_);
  document_->SetMakesAutoBackups(app_.startup().firstInstance());
  document_->SetAutoBackupPath(app_.startup().autoBackupPath());
  document_->SetRecentFiles(app_.recentFiles());

  documentActions_ = std::make_unique<DocumentActions>(*this);
  shellActions_ = std::make_unique<ShellActions>(*this);
  programActions_ = std::make_unique<ProgramActions>(*this);
  frame.RegisterActionHandler(kActionGroupDocument, documentActions_.get());
  frame.RegisterActionHandler(kActionGroupShell, shellActions_.get());
  frame.RegisterActionHandler(kActionGroupView, programActions_.get());
  frame.SetBuiltFeatures(kEnvironmentFeatures | extraFeatures_);
  document_->SetUndoPosition(undoPosition_);
  frame.SetQueryCloseHandler([this] {
    // A save that fails while the frame closes keeps the frame and says why.
    const bool agreed = document_->QueryClose();
    ShowModified();
    ShowQueuedErrors();
    return agreed;
  });
  frame.SetDropFilesHandler([this](const std::string& path) {
    document_->OpenByName(path);
    ShowModified();
    ShowQueuedErrors();
  });
}

void CEnvironment::InstallPages(ProgramPages* pages) {
  pages_ = pages ? pages : noPages_.get();
  if (document_) pages_->RefreshPageList();
}

void CEnvironment::SetUndoPosition(UndoPosition* position) {
  undoPosition_ = position;
  if (document_) document_->SetUndoPosition(position);
}

void CEnvironment::AddBuiltFeatures(FeatureSet features) {
  extraFeatures_ |= features;
  if (document_) app_.frame().SetBuiltFeatures(kEnvironmentFeatures | extraFeatures_);
}

void CEnvironment::OpenProgramWindows(const EditStates& saved, FirstView first) {
  CMainFrame& frame = app_.frame();
  frame.CloseAllViews();
  // The views open when the program was saved, as they were.
  for (const std::vector<uint8_t>& state : saved) {
    std::string title;
    if (std::unique_ptr<ViewContent> content = pages_->SavedView(state, &title))
      frame.OpenView(std::move(content), title);
  }
  if (frame.childCount() > 0) return;
  // The first window opens in the window designer. Without one (or when the window cannot be
  // built) the prompt line says so and how the pages are reached, so a new program is never a
  // silent frame.
  if (first == FirstView::kDesigner && model_.windows().Count() > 0 && pages_->OpenWindow(model_.windows().IdAt(0)))
    return;
  if (first == FirstView::kDesigner) frame.SetPromptText(FirstViewPrompt(model_), true);
  if (model_.programSets().Count() == 0) return;
  std::unique_ptr<ViewContent> content = pages_->PageView(model_.programSets().IdAt(0));
  if (content) frame.OpenView(std::move(content), std::string(model_.programSets().NameAt(0)));
}

void CEnvironment::ShowModified() {
  if (document_) app_.frame().SetModified(document_->IsModified());
}

// What the document handling collected (a file that cannot be read and the reader's reasons,
// a failed .bak copy, a failed save) reaches the user in one error box once the action is over.
void CEnvironment::ShowQueuedErrors(bool now) {
  std::string text;
  for (const FileMessage& m : messages_.messages) {
    std::string line = m.text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    text += line + "\r\n";
  }
  messages_.messages.clear();
  if (!errors_.entries().empty()) {
    text += errors_.Format();
    errors_.Clear();
  }
  if (text.empty()) return;
  if (now) app_.frame().MessageBoxGbk(text, MB_ICONERROR | MB_OK);
  else app_.frame().PostDeferredMessage(text, MB_ICONERROR | MB_OK);
}

}  // namespace lumo
