#include "editor/win32/editor_page_views.h"

#include <commctrl.h>

#include <algorithm>

#include "editor/win32/phrase_editor_dialog.h"
#include "libraries/library_manager.h"
#include "libraries/pinyin_name_input.h"
#include "platform/files.h"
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
      session_(environment.model(), uint32_t(std::max(0, app.config().UndoMemoryKilobytes()))),
      candidates_([&app] { return app.frame().hwnd(); }, [&app] { return app.frame().PromptText(); },
                  [&app](const std::string& p) { app.frame().SetPromptText(p); }) {
  nameInput_.chooser = &candidates_;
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
  environment.SetPageViewFactory([this](ProgramModel&, ItemId programSet) -> std::unique_ptr<ViewContent> {
    RefreshPageList();
    return MakeView(PageKind::kProgramSet, programSet);
  });
  environment.SetSavedViewFactory([this](ProgramModel& model, const std::vector<uint8_t>& state,
                                         std::string* title) -> std::unique_ptr<ViewContent> {
    RefreshPageList();
    PageKind kind{};
    ItemId set;
    if (!ReadEditStateTarget(state.data(), state.size(), &kind, &set)) return nullptr;
    *title = PageTitle(model, kind, set);
    if (title->empty()) return nullptr;  // a program set no longer there
    auto view = MakeView(kind, set);
    view->RestoreEditState(state);
    return view;
  });
}

ProgramEditor::~ProgramEditor() {
  // The pages' windows hold the session: they go first.
  app_.frame().CloseAllViews();
  environment_.SetPageViewFactory(nullptr);
  environment_.SetSavedViewFactory(nullptr);
  environment_.SetUndoPosition(nullptr);
  environment_.SetLinkFailureOpener(nullptr);
  if (pageList_ && IsWindow(pageList_)) {
    SetWindowLongPtrW(pageList_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pageListProc_));
    SetWindowLongPtrW(pageList_, GWLP_USERDATA, 0);
  }
}

void ProgramEditor::UpdateNameInput() {
  const SystemConfig& config = app_.config();
  nameInput_.defaultLead = config.InputMethodLead();
  nameInput_.southern = config.southernAccent != 0;
  if (LibraryManager* libs = app_.libraries()) nameInput_.pinyin = CorePinyinCalls(*libs);
  // The parser reads committed lines with the same method, option and candidate list.
  pinyinNames_ = PinyinNameInput(nameInput_.pinyin, nameInput_.defaultLead, nameInput_.southern, &candidates_);
  nameInput_.names = &pinyinNames_;
}

std::unique_ptr<EditorView> ProgramEditor::MakeView(PageKind kind, ItemId programSet) {
  UpdateNameInput();
  CMainFrame& frame = app_.frame();
  auto view = std::make_unique<EditorView>(environment_.model(), session_, kind, programSet,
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
  for (int32_t i = 0; i < model.programSets().Count(); ++i)
    listed_.push_back({PageKind::kProgramSet, model.programSets().IdAt(i)});
  // Every open program has its definition pages, also one without program sets yet (a new
  // program started through its window).
  const ProgramDocument* document = environment_.document();
  if (model.programSets().Count() > 0 || (document && document->isOpen()))
    for (PageKind kind : kDefinitionPages) listed_.push_back({kind, ItemId()});
  SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
  TreeView_DeleteAllItems(tree);
  for (size_t i = 0; i < listed_.size(); ++i) {
    const std::wstring text = WideFromGbk(PageTitle(model, listed_[i].kind, listed_[i].set));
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
  if (i < listed_.size()) OpenPage(listed_[i].kind, listed_[i].set);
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
