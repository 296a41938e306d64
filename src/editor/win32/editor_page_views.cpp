/*
 * Connects the program editor to the application frame and the environment. It owns the editing
 * session, the program tree, the candidate dialog and the request service, and it builds an
 * EditorView for each page. To open a page it first looks among the frame's open views for one
 * with the same kind and program set and activates it; only when none is found does it make a new
 * view. Edit-state blocks whose first byte is kDesignerViewKind go to the installed WindowViews.
 * Tree actions open the right page and run an editor action there, so each becomes a step of the
 * shared session.
 */
#include "editor/win32/editor_page_views.h"

#include <commctrl.h>

#include <algorithm>

#include "editor/win32/phrase_editor_dialog.h"
#include "libraries/library_manager.h"
#include "libraries/pinyin_name_input.h"
#include "platform/files.h"
#include "editor/editor_actions.h"
#include "shell/win32/app_message_box.h"
#include "shell/win32/wide_text.h"

namespace lumo {

namespace {

constexpr PageKind kDefinitionPages[] = {PageKind::kDataTypes, PageKind::kGlobals,   PageKind::kDllCommands,
                                         PageKind::kConstants, PageKind::kPictures, PageKind::kSounds};

// The MDI child frame that holds a view's content window.
HWND ChildFrameOf(HWND content) {
  // The content window sits inside a view window whose parent is the MDI child. A null content, or
  // a window without a parent, gives null.
  HWND view = content ? GetParent(content) : nullptr;
  return view ? GetParent(view) : nullptr;
}

}  // namespace

// Members are built in declaration order, and the dependencies here rely on it: candidates_ must
// exist before requestUi_ takes it, and requestUi_ must exist before requests_, which chooser_
// later uses. A negative undo-memory setting is clamped to zero before it becomes the session's
// limit.
ProgramEditor::ProgramEditor(CLumoApp& app, CEnvironment& environment)
    : app_(app),
      environment_(environment),
      session_(environment.model(), uint32_t(std::max(0, app.config().UndoMemoryKilobytes())), *this),
      tree_(environment.model(), *this),
      candidates_([&app] { return app.frame().hwnd(); }, [&app] { return app.frame().PromptText(); },
                  [&app](const std::string& p) { app.frame().SetPromptText(p); }),
      requestUi_(app.frame(), candidates_),
      requests_(app.config(), requestUi_) {
  // chooser_ asks through the request service, which shows candidates_.
  nameInput_.chooser = &chooser_;
  nameInput_.phrases = [this]() -> const std::vector<std::string>& {
    // The phrase file beside the environment, read the first time a phrase is needed; a file
    // that cannot be read gives no phrases.
    if (!phrasesRead_) {
      // The flag is set before the read is attempted, so a missing file is not tried again on
      // every lookup. EditPhrases clears the flag to force a fresh read.
      phrasesRead_ = true;
      std::vector<uint8_t> bytes;
      if (ReadWholeFile(ExecutableDirectory() + kPhraseFileName, bytes))
        phrases_ = ReadPhrases(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    return phrases_;
  };
  session_.SetReadOnlyQuery([&environment] { return !environment.ProgramEditable(); });
  // After each step the environment learns of the change, and the tree updates only from that
  // step's records.
  session_.SetChangedHandler([this] {
    environment_.ProgramChanged();
    // The nodes of the items the step added, removed or renamed, nothing else.
    tree_.Refresh(session_.lastChange());
  });
  // The environment keeps this pointer into the session, along with the page installer and the
  // link-failure opener. The destructor clears all three.
  environment.SetUndoPosition(&session_.position());
  environment.SetLinkFailureOpener([this](const LinkFailure& failure) { OpenLinkFailure(failure); });
  environment.AddBuiltFeatures(FeatureBit(Feature::kEditor));
  environment.InstallPages(this);
}

std::unique_ptr<ViewContent> ProgramEditor::PageView(ItemId programSet) {
  return MakeView(PageKind::kProgramSet, programSet);
}

std::unique_ptr<ViewContent> ProgramEditor::SavedView(const std::vector<uint8_t>& state, std::string* title) {
  // Designer blocks need the installed window views; without them there is no view.
  if (!state.empty() && state[0] == kDesignerViewKind)
    return windowViews_ ? windowViews_->SavedWindowView(state, title) : nullptr;
  PageKind kind{};
  ItemId set;
  // A block whose target cannot be read gives no view.
  if (!ReadEditStateTarget(state.data(), state.size(), &kind, &set)) return nullptr;
  *title = PageTitle(environment_.model(), kind, set);
  if (title->empty()) return nullptr;  // a program set no longer there
  auto view = MakeView(kind, set);
  // The view takes the block's cursor and selection. Scrolling to the cursor waits until the
  // window has a size.
  view->RestoreEditState(state);
  return view;
}

// Without installed window views, a window opens nothing.
bool ProgramEditor::OpenWindow(ItemId window) { return windowViews_ && windowViews_->OpenWindowView(window); }

ProgramEditor::~ProgramEditor() {
  // The pages' windows hold the session: they go first.
  app_.frame().CloseAllViews();
  // The session member is destroyed after this body, once every EditorView that refers to it has
  // closed.
  environment_.InstallPages(nullptr);
  environment_.SetUndoPosition(nullptr);
  environment_.SetLinkFailureOpener(nullptr);
}

void ProgramEditor::InstallWindowViews(WindowViews* views) { windowViews_ = views; }

void ProgramEditor::UpdateNameInput() {
  const SystemConfig& config = app_.config();
  nameInput_.defaultLead = config.InputMethodLead();
  nameInput_.southern = config.southernAccent != 0;
  // Without a library manager, the previous pinyin calls stay in place.
  if (LibraryManager* libs = app_.libraries()) nameInput_.pinyin = CorePinyinCalls(*libs);
  // The parser reads committed lines with the same method, option and candidate list.
  pinyinNames_ = PinyinNameInput(nameInput_.pinyin, nameInput_.defaultLead, nameInput_.southern, &chooser_);
  nameInput_.names = &pinyinNames_;
}

std::unique_ptr<EditorView> ProgramEditor::MakeView(PageKind kind, ItemId programSet) {
  // Name-input settings are read again for every new view, so a changed configuration reaches any
  // view made after the change.
  UpdateNameInput();
  CMainFrame& frame = app_.frame();
  auto view = std::make_unique<EditorView>(environment_.model(), session_, kind, programSet, requests_,
                                           EditorOptionsFromConfig(app_.config()),
                                           [&frame](const std::string& prompt) { frame.SetPromptText(prompt); });
  view->SetCommandEnabledQuery([&frame](uint32_t command) { return frame.IsCommandEnabled(command); });
  view->SetDefinitionOpener([this](const EditorCommands::DefinitionTarget& t) { OpenDefinition(t); });
  view->SetNameInputSupport(&nameInput_);
  return view;
}

EditorView* ProgramEditor::OpenPage(PageKind kind, ItemId programSet) {
  // Only program-set pages are told apart by their set. For every other kind the id is cleared, so
  // the lookup matches the one page of that kind.
  if (kind != PageKind::kProgramSet) programSet = ItemId();
  CMainFrame& frame = app_.frame();
  for (ViewContent* content : frame.ViewContents()) {
    auto* view = dynamic_cast<EditorView*>(content);
    if (!view || view->page().kind() != kind || view->page().programSet() != programSet) continue;
    // WM_MDIACTIVATE goes to the MDI client, which is the child frame's parent, and it brings that
    // child to the front.
    if (HWND child = ChildFrameOf(view->hwnd())) SendMessageW(GetParent(child), WM_MDIACTIVATE, WPARAM(child), 0);
    SetFocus(view->hwnd());
    return view;
  }
  const std::string title = PageTitle(environment_.model(), kind, programSet);
  // An empty title means the page does not exist, for example a removed program set, so nothing
  // opens.
  if (title.empty()) return nullptr;
  std::unique_ptr<EditorView> made = MakeView(kind, programSet);
  EditorView* view = made.get();
  // When the frame cannot open the view, the result is null.
  if (!frame.OpenView(std::move(made), title)) return nullptr;
  if (view->hwnd()) SetFocus(view->hwnd());
  return view;
}

bool ProgramEditor::ShowEditState(const std::vector<uint8_t>& editState) {
  // The designers also need the windows the last undo or redo changed, taken from the session's
  // undo applier.
  if (!editState.empty() && editState[0] == kDesignerViewKind)
    return windowViews_ && windowViews_->ShowWindowEditState(editState, session_.undo().applier().changedWindows());
  PageKind kind{};
  ItemId set;
  if (!ReadEditStateTarget(editState.data(), editState.size(), &kind, &set)) return false;
  EditorView* view = OpenPage(kind, set);
  if (!view) return false;
  // A window with an open edit box keeps its cursor on the edited row, and the box the focus.
  if (HWND box = view->editBox()) {
    SetFocus(box);
    return true;
  }
  return view->RestoreEditState(editState);
}

bool ProgramEditor::RunOnPage(PageKind kind, ItemId programSet, uint32_t action) {
  EditorView* view = OpenPage(kind, programSet);
  if (!view) return false;
  // Action 0 only opens the page and counts as success. Any other action returns the view's own
  // HandleAction result.
  return action == 0 || view->HandleAction(action, kUserActionFlags, 0);
}

void ProgramEditor::OpenDefinition(const EditorCommands::DefinitionTarget& target) {
  const ProgramModel& model = environment_.model();
  EditorView* view = nullptr;
  // A subprogram opens the page of the program set that owns it. Every other target is looked up
  // on the DLL commands page.
  if (target.kind == EditorCommands::DefinitionTarget::Kind::kSubprogram) {
    const Subprogram* sub = model.subprograms().Find(target.item);
    if (sub) view = OpenPage(PageKind::kProgramSet, sub->ownerSet);
  } else {
    view = OpenPage(PageKind::kDllCommands);
  }
  // A subprogram that is no longer in the model leaves view null, and nothing is shown.
  if (view) view->ShowSubprogram(target.item);
}

void ProgramEditor::OpenLinkFailure(const LinkFailure& failure) {
  ProgramModel& model = environment_.model();
  using Place = LinkFailure::Place;
  // row is read per place. For a subprogram it counts from the title row. For a program set or the
  // globals it indexes a variable. For a type or DLL command it indexes a member or parameter, and
  // a negative row means the item itself.
  const int32_t row = failure.row;
  switch (failure.place) {
    case Place::kSubprogram: {
      const Subprogram* sub = model.subprograms().Find(failure.item);
      if (EditorView* view = sub ? OpenPage(PageKind::kProgramSet, sub->ownerSet) : nullptr)
        view->ShowSubprogramRow(failure.item, row);
      break;
    }
    case Place::kProgramSet: {
      const ProgramSet* set = model.programSets().Find(failure.item);
      if (EditorView* view = set ? OpenPage(PageKind::kProgramSet, failure.item) : nullptr)
        view->ShowSubprogram(set->variables.IdAt(row));
      break;
    }
    case Place::kGlobal:
      if (EditorView* view = OpenPage(PageKind::kGlobals)) view->ShowSubprogram(model.globals().IdAt(row));
      break;
    case Place::kUserType: {
      const UserType* type = model.userTypes().Find(failure.item);
      if (EditorView* view = type ? OpenPage(PageKind::kDataTypes) : nullptr)
        view->ShowSubprogram(row < 0 ? failure.item : type->members.IdAt(row));
      break;
    }
    case Place::kDllCommand: {
      const DllCommand* dll = model.dllCommands().Find(failure.item);
      if (EditorView* view = dll ? OpenPage(PageKind::kDllCommands) : nullptr)
        view->ShowSubprogram(row < 0 ? failure.item : dll->parameters.IdAt(row));
      break;
    }
    case Place::kNone:
      break;
  }
}

void ProgramEditor::EditPhrases() {
  CMainFrame& frame = app_.frame();
  // Only when the phrase editor reports a save is the phrase list read again on its next use.
  if (EditNamePhrases(frame.hwnd(), ExecutableDirectory() + kPhraseFileName, [&frame] { return frame.PromptText(); },
                      [&frame](const std::string& p) { frame.SetPromptText(p); }))
    phrasesRead_ = false;
}

// ---- the program tree

void ProgramEditor::RefreshPageList() {
  // The tree is pointed at the work pane's control before every rebuild.
  tree_.Attach(app_.frame().workDialog().programTree());
  tree_.Rebuild();
}

EditorView* ProgramEditor::OpenJump(const ProgramJump& jump) {
  // The kind is cast directly to PageKind, so only values 1 to 8 are accepted, minus the
  // designer's kind, which has its own views.
  if (jump.viewKind < 1 || jump.viewKind > 8 || jump.viewKind == kDesignerViewKind) return nullptr;
  EditorView* view = OpenPage(PageKind(jump.viewKind), jump.programSet);
  if (view && jump.item) view->ShowSubprogram(jump.item);
  return view;
}

void ProgramEditor::JumpTo(const ProgramJump& jump) {
  // Jumps are ignored until the model is complete. A view kind of 0 means the node opens nothing.
  if (!(environment_.model().state & ProgramModel::kStateComplete) || jump.viewKind == 0) return;
  if (jump.viewKind == kDesignerViewKind) {
    if (windowViews_) windowViews_->OpenWindowView(jump.item);
    return;
  }
  // A page that could not be opened is reported in a message box on the frame.
  if (!OpenJump(jump)) AppMessageBox(app_.frame().hwnd(), "创建文档失败!", MB_OK | MB_ICONERROR);
}

bool ProgramEditor::ProgramSetViewActive() {
  auto* view = dynamic_cast<EditorView*>(app_.frame().ActiveContent());
  return view && view->page().kind() == PageKind::kProgramSet;
}

bool ProgramEditor::CanInsert(ProgramInsert what) {
  if (!environment_.ProgramEditable()) return false;
  switch (what) {
    case ProgramInsert::kNone:
    case ProgramInsert::kWindow: return false;  // windows are added by the designer's own commands
    case ProgramInsert::kSubprogram: return ProgramSetViewActive();
    // Each of the other kinds is added on its own page, so any editable program accepts them.
    default: return true;
  }
}

void ProgramEditor::InsertItem(ProgramInsert what, const ProgramTreeNode& node) {
  if (!CanInsert(what)) return;
  const ProgramModel& model = environment_.model();
  switch (what) {
    case ProgramInsert::kSubprogram:
      app_.frame().DispatchAction(kActionNewSubprogram);
      return;
    case ProgramInsert::kProgramSet: {
      // After the node's program set, else after the active page's, else at the end.
      if (node.kind == ProgramNodeKind::kProgramSet) {
        // Running the action on the node's own page places the new set after that set.
        RunOnPage(PageKind::kProgramSet, node.item, kActionNewProgramSet);
      } else if (dynamic_cast<EditorView*>(app_.frame().ActiveContent())) {
        app_.frame().DispatchAction(kActionNewProgramSet);
      } else if (model.programSets().Count() > 0) {
        // With no active editor view, the last program set's page runs the action, so the new set
        // goes at the end.
        RunOnPage(PageKind::kProgramSet, model.programSets().IdAt(model.programSets().Count() - 1), kActionNewProgramSet);
      } else {
        // With no program set at all, the globals page runs the action.
        RunOnPage(PageKind::kGlobals, ItemId(), kActionNewProgramSet);
      }
      return;
    }
    case ProgramInsert::kGlobal: RunOnPage(PageKind::kGlobals, ItemId(), kActionNewGlobal); return;
    case ProgramInsert::kUserType: RunOnPage(PageKind::kDataTypes, ItemId(), kActionNewDataType); return;
    case ProgramInsert::kDllCommand: RunOnPage(PageKind::kDllCommands, ItemId(), kActionNewDllCommand); return;
    case ProgramInsert::kConstant: RunOnPage(PageKind::kConstants, ItemId(), kActionNewConstant); return;
    case ProgramInsert::kPicture: RunOnPage(PageKind::kPictures, ItemId(), kActionNewPicture); return;
    case ProgramInsert::kSound: RunOnPage(PageKind::kSounds, ItemId(), kActionNewSound); return;
    case ProgramInsert::kNone:
    case ProgramInsert::kWindow: return;
  }
}

bool ProgramEditor::CanDelete(const ProgramTreeNode& node) {
  // Windows are deleted by the designer's own commands.
  return environment_.ProgramEditable() && node.kind != ProgramNodeKind::kWindow;
}

void ProgramEditor::DeleteItem(const ProgramTreeNode& node) {
  if (!CanDelete(node)) return;
  ProgramModel& model = environment_.model();
  // The item's page comes to the front; the deletion is one undo step whose snapshots are that
  // page's cursor, so undo shows the page again.
  ProgramJump jump = ProgramTreeModel::Jump(node);
  // A program set's jump opens its page without moving to an item inside it.
  if (node.kind == ProgramNodeKind::kProgramSet) jump.item = ItemId();
  EditorView* view = OpenJump(jump);
  // Without a view there is no page cursor, and both snapshots are empty.
  const std::vector<uint8_t> before = view ? view->EditState() : std::vector<uint8_t>();
  TableEdits& edits = session_.tableEdits();
  const ItemId item = node.item;
  const ProgramNodeKind kind = node.kind;  // the node goes with the item
  // The lambdas capture locals by reference, so ExecuteStep must run them before this function
  // returns.
  session_.ExecuteStep(
      before,
      [&] {
        switch (kind) {
          case ProgramNodeKind::kSubprogram: return edits.DeleteSubprogram(item);
          case ProgramNodeKind::kProgramSet: return edits.DeleteProgramSet(item);
          case ProgramNodeKind::kGlobal: {
            // A global is deleted as one record at its index. An id that is no longer present
            // gives -1, and the step fails.
            const int32_t index = model.globals().IndexOf(item);
            return index >= 0 && edits.DeleteRecords(ItemTable::kGlobals, ItemId(), index, 1);
          }
          case ProgramNodeKind::kUserType: return edits.DeleteUserType(item);
          case ProgramNodeKind::kDllCommand: return edits.DeleteDllCommand(item);
          // Any other node kind makes the step fail without deleting anything.
          default: return false;
        }
      },
      [&] { return before; });
}

// Tree messages go to the frame's prompt line.
void ProgramEditor::Prompt(const std::string& gbk) { app_.frame().SetPromptText(gbk); }

}  // namespace lumo
