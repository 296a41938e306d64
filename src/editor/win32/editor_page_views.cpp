#include "editor/win32/editor_page_views.h"

#include <commctrl.h>

#include <algorithm>

#include "editor/win32/phrase_editor_dialog.h"
#include "libraries/library_manager.h"
#include "libraries/pinyin_name_input.h"
#include "platform/files.h"
#include "shell/win32/program_tree.h"
#include "shell/win32/wide_text.h"

namespace lumo {

namespace {

constexpr PageKind kDefinitionPages[] = {PageKind::kDataTypes, PageKind::kGlobals,   PageKind::kDllCommands,
                                         PageKind::kConstants, PageKind::kPictures, PageKind::kSounds};

// The MDI child frame that holds a view's content window.
HWND ChildFrameOf(HWND content) {
  HWND view = content ? GetParent(content) : nullptr;
  return view ? GetParent(view) : nullptr;
}

}  // namespace

ProgramEditor::ProgramEditor(CLumoApp& app, CEnvironment& environment)
    : app_(app),
      environment_(environment),
      session_(environment.model(), uint32_t(std::max(0, app.config().UndoMemoryKilobytes())), *this),
      candidates_([&app] { return app.frame().hwnd(); }, [&app] { return app.frame().PromptText(); },
                  [&app](const std::string& p) { app.frame().SetPromptText(p); }),
      requestUi_(app.frame(), candidates_),
      requests_(app.config(), requestUi_) {
  nameInput_.chooser = &chooser_;
  nameInput_.phrases = [this]() -> const std::vector<std::string>& {
    // The phrase file beside the environment, read the first time a phrase is needed; a file
    // that cannot be read gives no phrases.
    if (!phrasesRead_) {
      phrasesRead_ = true;
      std::vector<uint8_t> bytes;
      if (ReadWholeFile(ExecutableDirectory() + kPhraseFileName, bytes))
        phrases_ = ReadPhrases(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    return phrases_;
  };
  session_.SetReadOnlyQuery([&environment] { return !environment.ProgramEditable(); });
  session_.SetChangedHandler([this] {
    environment_.ProgramChanged();
    RefreshPageList();  // names of program sets may have changed, sets come and go
  });
  environment.SetUndoPosition(&session_.position());
  environment.SetLinkFailureOpener([this](const LinkFailure& failure) { OpenLinkFailure(failure); });
  environment.AddBuiltFeatures(FeatureBit(Feature::kEditor));
  environment.InstallPages(this);
}

std::unique_ptr<ViewContent> ProgramEditor::PageView(ItemId programSet) {
  return MakeView(PageKind::kProgramSet, programSet);
}

std::unique_ptr<ViewContent> ProgramEditor::SavedView(const std::vector<uint8_t>& state, std::string* title) {
  if (!state.empty() && state[0] == kDesignerViewKind)
    return windowViews_ ? windowViews_->SavedWindowView(state, title) : nullptr;
  PageKind kind{};
  ItemId set;
  if (!ReadEditStateTarget(state.data(), state.size(), &kind, &set)) return nullptr;
  *title = PageTitle(environment_.model(), kind, set);
  if (title->empty()) return nullptr;  // a program set no longer there
  auto view = MakeView(kind, set);
  view->RestoreEditState(state);
  return view;
}

bool ProgramEditor::OpenWindow(ItemId window) { return windowViews_ && windowViews_->OpenWindowView(window); }

ProgramEditor::~ProgramEditor() {
  // The pages' windows hold the session: they go first.
  app_.frame().CloseAllViews();
  environment_.InstallPages(nullptr);
  environment_.SetUndoPosition(nullptr);
  environment_.SetLinkFailureOpener(nullptr);
  if (pageList_ && IsWindow(pageList_)) {
    SetWindowLongPtrW(pageList_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pageListProc_));
    SetWindowLongPtrW(pageList_, GWLP_USERDATA, 0);
  }
}

void ProgramEditor::InstallWindowViews(WindowViews* views) {
  windowViews_ = views;
  RefreshPageList();
}

void ProgramEditor::UpdateNameInput() {
  const SystemConfig& config = app_.config();
  nameInput_.defaultLead = config.InputMethodLead();
  nameInput_.southern = config.southernAccent != 0;
  if (LibraryManager* libs = app_.libraries()) nameInput_.pinyin = CorePinyinCalls(*libs);
  // The parser reads committed lines with the same method, option and candidate list.
  pinyinNames_ = PinyinNameInput(nameInput_.pinyin, nameInput_.defaultLead, nameInput_.southern, &chooser_);
  nameInput_.names = &pinyinNames_;
}

std::unique_ptr<EditorView> ProgramEditor::MakeView(PageKind kind, ItemId programSet) {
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
  if (kind != PageKind::kProgramSet) programSet = ItemId();
  CMainFrame& frame = app_.frame();
  for (ViewContent* content : frame.ViewContents()) {
    auto* view = dynamic_cast<EditorView*>(content);
    if (!view || view->page().kind() != kind || view->page().programSet() != programSet) continue;
    if (HWND child = ChildFrameOf(view->hwnd())) SendMessageW(GetParent(child), WM_MDIACTIVATE, WPARAM(child), 0);
    SetFocus(view->hwnd());
    return view;
  }
  const std::string title = PageTitle(environment_.model(), kind, programSet);
  if (title.empty()) return nullptr;
  std::unique_ptr<EditorView> made = MakeView(kind, programSet);
  EditorView* view = made.get();
  if (!frame.OpenView(std::move(made), title)) return nullptr;
  if (view->hwnd()) SetFocus(view->hwnd());
  return view;
}

bool ProgramEditor::ShowEditState(const std::vector<uint8_t>& editState) {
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
  return action == 0 || view->HandleAction(action, kUserActionFlags, 0);
}

void ProgramEditor::OpenDefinition(const EditorCommands::DefinitionTarget& target) {
  const ProgramModel& model = environment_.model();
  EditorView* view = nullptr;
  if (target.kind == EditorCommands::DefinitionTarget::Kind::kSubprogram) {
    const Subprogram* sub = model.subprograms().Find(target.item);
    if (sub) view = OpenPage(PageKind::kProgramSet, sub->ownerSet);
  } else {
    view = OpenPage(PageKind::kDllCommands);
  }
  if (view) view->ShowSubprogram(target.item);
}

void ProgramEditor::OpenLinkFailure(const LinkFailure& failure) {
  ProgramModel& model = environment_.model();
  using Place = LinkFailure::Place;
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
  if (EditNamePhrases(frame.hwnd(), ExecutableDirectory() + kPhraseFileName, [&frame] { return frame.PromptText(); },
                      [&frame](const std::string& p) { frame.SetPromptText(p); }))
    phrasesRead_ = false;
}

// ---- the page list

void ProgramEditor::RefreshPageList() {
  HWND tree = app_.frame().workDialog().programTree();
  if (!tree) return;
  if (pageList_ != tree) {
    pageList_ = tree;
    SetWindowLongPtrW(tree, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    pageListProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ProgramEditor::PageListProc)));
  }
  const ProgramModel& model = environment_.model();
  listed_.clear();
  if (!(model.state & ProgramModel::kStateComplete)) {
    ShowNoProgram(tree);
    return;
  }
  // Every open program has the definition pages, also one made only of a window.
  for (int32_t i = 0; i < model.programSets().Count(); ++i)
    listed_.push_back({PageKind::kProgramSet, model.programSets().IdAt(i), ItemId()});
  for (PageKind kind : kDefinitionPages) listed_.push_back({kind, ItemId(), ItemId()});
  if (windowViews_)
    for (int32_t i = 0; i < model.windows().Count(); ++i)
      listed_.push_back({PageKind::kProgramSet, ItemId(), model.windows().IdAt(i)});
  SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
  TreeView_DeleteAllItems(tree);
  for (size_t i = 0; i < listed_.size(); ++i) {
    const std::wstring text = WideFromGbk(listed_[i].window ? std::string(model.windows().NameAt(model.windows().IndexOf(listed_[i].window)))
                                                            : PageTitle(model, listed_[i].kind, listed_[i].set));
    TVINSERTSTRUCTW insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<wchar_t*>(text.c_str());
    insert.item.lParam = LPARAM(i);
    SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
  }
  SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(tree, nullptr, TRUE);
}

void ProgramEditor::OpenSelectedListPage() {
  HTREEITEM item = TreeView_GetSelection(pageList_);
  if (!item) return;
  TVITEMW tv{};
  tv.mask = TVIF_PARAM;
  tv.hItem = item;
  if (!SendMessageW(pageList_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv))) return;
  const size_t i = size_t(tv.lParam);
  if (i >= listed_.size()) return;
  if (listed_[i].window) {
    if (windowViews_) windowViews_->OpenWindowView(listed_[i].window);
  } else {
    OpenPage(listed_[i].kind, listed_[i].set);
  }
}

LRESULT CALLBACK ProgramEditor::PageListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<ProgramEditor*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  const LRESULT result = CallWindowProcW(self->pageListProc_, hwnd, msg, wParam, lParam);
  if (msg == WM_LBUTTONDBLCLK || (msg == WM_KEYDOWN && wParam == VK_RETURN)) self->OpenSelectedListPage();
  if (msg == WM_GETDLGCODE && lParam && reinterpret_cast<MSG*>(lParam)->wParam == VK_RETURN)
    return result | DLGC_WANTALLKEYS;
  return result;
}

}  // namespace lumo
