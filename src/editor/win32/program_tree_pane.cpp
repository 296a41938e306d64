/*
 * Mirrors a ProgramTreeModel in a Win32 tree-view control. Attach subclasses the tree, and its
 * parent for the tree's notifications, and gives the tree an image list drawn in code. Each item's
 * lParam points at its ProgramTreeNode and each node's `handle` at its item, so the nodes must
 * outlive the items. Rebuild refills the control from a freshly built model and restores the
 * expanded, selected and first visible nodes by their node data; Refresh applies small changes
 * through Apply. `applying_` keeps ShowDescription quiet while items change, and Enter, double
 * clicks, menu commands and selection changes go to ProgramTreeActions.
 */
#include "editor/win32/program_tree_pane.h"

#include <commctrl.h>

#include <algorithm>

#include "shell/program_tree_art.h"
#include "shell/win32/wide_text.h"

namespace lumo {

namespace {

// Separate IDs let each subclass be removed on its own with RemoveWindowSubclass.
constexpr UINT_PTR kTreeSubclassId = 0x7472;    // the tree control
constexpr UINT_PTR kParentSubclassId = 0x7473;  // its parent, for the tree's notifications

// The pictures lie side by side in one strip, each kNodePictureSize square; the negative height
// makes the DIB top-down, so the strip's first row is the top row. Magenta pixels become the mask,
// and a failed DIB gives no image list.
HIMAGELIST MakeNodeImages() {
  const std::vector<uint32_t> strip = DrawProgramNodePictures();
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = kNodePictureSize * kNodeImageCount;
  bi.bmiHeader.biHeight = -kNodePictureSize;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!bmp || !bits) return nullptr;
  std::copy(strip.begin(), strip.end(), static_cast<uint32_t*>(bits));  // 0x00RRGGBB = BGRA
  HIMAGELIST list = ImageList_Create(kNodePictureSize, kNodePictureSize, ILC_COLOR24 | ILC_MASK, kNodeImageCount, 0);
  if (list) ImageList_AddMasked(list, bmp, RGB(0xFF, 0x00, 0xFF));
  DeleteObject(bmp);
  return list;
}

// Walks from `item` up through its parents to the root, so an item counts as within itself.
bool IsWithin(HWND tree, HTREEITEM item, HTREEITEM ancestor) {
  for (; item; item = TreeView_GetParent(tree, item))
    if (item == ancestor) return true;
  return false;
}

}  // namespace

ProgramTreePane::ProgramTreePane(const ProgramModel& model, ProgramTreeActions& actions)
    : model_(model), actions_(actions) {}

// Items are deleted with `applying_` set, so selection notifications during deletion do not reach
// ShowDescription; the image list is detached from the tree before it is destroyed.
ProgramTreePane::~ProgramTreePane() {
  if (tree_ && IsWindow(tree_)) {
    RemoveWindowSubclass(tree_, &ProgramTreePane::TreeProc, kTreeSubclassId);
    // The items point at nodes that go with this object.
    applying_ = true;
    TreeView_DeleteAllItems(tree_);
    TreeView_SetImageList(tree_, nullptr, TVSIL_NORMAL);
  }
  if (parent_ && IsWindow(parent_)) RemoveWindowSubclass(parent_, &ProgramTreePane::ParentProc, kParentSubclassId);
  if (images_) ImageList_Destroy(images_);
}

// A null window or a second Attach is ignored.
void ProgramTreePane::Attach(HWND tree) {
  if (!tree || tree_) return;
  tree_ = tree;
  parent_ = GetParent(tree);
  SetWindowSubclass(tree_, &ProgramTreePane::TreeProc, kTreeSubclassId, reinterpret_cast<DWORD_PTR>(this));
  if (parent_) SetWindowSubclass(parent_, &ProgramTreePane::ParentProc, kParentSubclassId, reinterpret_cast<DWORD_PTR>(this));
  images_ = MakeNodeImages();
  if (images_) TreeView_SetImageList(tree_, images_, TVSIL_NORMAL);
}

// Null when there is no tree or item, or the item query fails.
ProgramTreeNode* ProgramTreePane::NodeAt(HTREEITEM item) const {
  if (!tree_ || !item) return nullptr;
  TVITEMW tv{};
  tv.mask = TVIF_PARAM;
  tv.hItem = item;
  if (!SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv))) return nullptr;
  return reinterpret_cast<ProgramTreeNode*>(tv.lParam);
}

ProgramTreeNode* ProgramTreePane::SelectedNode() const {
  return tree_ ? NodeAt(TreeView_GetSelection(tree_)) : nullptr;
}

// Places one node under its parent's item (the root when the parent has no item yet), after the
// sibling the model reports as already placed, or first. A negative image index clears the image
// flags.
HTREEITEM ProgramTreePane::InsertItem(ProgramTreeNode& node) {
  const std::wstring text = WideFromGbk(node.text);
  TVINSERTSTRUCTW ins{};
  ins.hParent = node.parent && node.parent->handle ? static_cast<HTREEITEM>(node.parent->handle) : TVI_ROOT;
  const ProgramTreeNode* before = tree_model_.PlacedPredecessor(node);
  ins.hInsertAfter = before ? static_cast<HTREEITEM>(before->handle) : TVI_FIRST;
  ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  ins.item.pszText = const_cast<wchar_t*>(text.c_str());
  ins.item.lParam = reinterpret_cast<LPARAM>(&node);
  ins.item.iImage = ins.item.iSelectedImage = std::max(0, ProgramTreeModel::Image(node));
  if (ProgramTreeModel::Image(node) < 0) ins.item.mask &= ~UINT(TVIF_IMAGE | TVIF_SELECTEDIMAGE);
  HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
  node.handle = item;
  ++lastInserted_;
  return item;
}

// Walk hands out const nodes, but the handle must be stored in each one, hence the const_cast.
void ProgramTreePane::Fill() {
  lastInserted_ = 0;
  tree_model_.Walk([this](const ProgramTreeNode& node) {
    ProgramTreeNode& n = const_cast<ProgramTreeNode&>(node);
    // Walk goes parents first and siblings in order: each goes last under its parent.
    const std::wstring text = WideFromGbk(n.text);
    TVINSERTSTRUCTW ins{};
    ins.hParent = n.parent && n.parent->handle ? static_cast<HTREEITEM>(n.parent->handle) : TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM;
    if (ProgramTreeModel::Image(n) >= 0) {
      ins.item.mask |= TVIF_IMAGE | TVIF_SELECTEDIMAGE;
      ins.item.iImage = ins.item.iSelectedImage = ProgramTreeModel::Image(n);
    }
    ins.item.pszText = const_cast<wchar_t*>(text.c_str());
    ins.item.lParam = reinterpret_cast<LPARAM>(&n);
    n.handle = reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
    ++lastInserted_;
  });
}

// The state is saved by node data because Build replaces the nodes, and the old pointers then lead
// nowhere. Without a program nothing is saved.
void ProgramTreePane::Rebuild() {
  if (!tree_) return;
  // What was expanded and selected, by node data (read before the nodes go).
  std::vector<uint32_t> expanded;
  // These initial values are kept when nothing is selected or visible.
  uint32_t selected = 0xFFFFFFFFu, firstVisible = 0xFFFFFFFFu;
  if (tree_model_.hasProgram()) {
    tree_model_.Walk([&](const ProgramTreeNode& node) {
      if (node.handle && (TreeView_GetItemState(tree_, static_cast<HTREEITEM>(node.handle), TVIS_EXPANDED) & TVIS_EXPANDED))
        expanded.push_back(ProgramTreeModel::NodeData(model_, node));
    });
    if (const ProgramTreeNode* node = SelectedNode()) selected = ProgramTreeModel::NodeData(model_, *node);
    if (const ProgramTreeNode* node = NodeAt(TreeView_GetFirstVisible(tree_))) firstVisible = ProgramTreeModel::NodeData(model_, *node);
  }
  applying_ = true;
  // Redrawing stays off while the items are refilled, then it is switched back on and the whole
  // control repainted.
  SendMessageW(tree_, WM_SETREDRAW, FALSE, 0);
  TreeView_DeleteAllItems(tree_);
  tree_model_.Build(model_);
  Fill();
  if (tree_model_.hasProgram()) {
    // The top node is always expanded; the saved expansions come after it, then the first visible
    // item and last the selection.
    TreeView_Expand(tree_, static_cast<HTREEITEM>(tree_model_.top()->handle), TVE_EXPAND);
    for (uint32_t data : expanded)
      if (ProgramTreeNode* node = tree_model_.NodeOfData(model_, data); node && node->handle)
        TreeView_Expand(tree_, static_cast<HTREEITEM>(node->handle), TVE_EXPAND);
    if (ProgramTreeNode* node = tree_model_.NodeOfData(model_, firstVisible); node && node->handle)
      TreeView_SelectSetFirstVisible(tree_, static_cast<HTREEITEM>(node->handle));
    if (ProgramTreeNode* node = tree_model_.NodeOfData(model_, selected); node && node->handle)
      TreeView_SelectItem(tree_, static_cast<HTREEITEM>(node->handle));
  }
  SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(tree_, nullptr, TRUE);
  applying_ = false;
}

// An empty change does nothing.
void ProgramTreePane::Refresh(const ProgramChange& change) {
  if (!tree_ || change.empty()) return;
  bool rebuilt = false;
  // A whole change (or a program that came or went) builds the tree again through Rebuild,
  // which remembers the expansion first.
  if (change.whole || tree_model_.hasProgram() != bool(model_.state & ProgramModel::kStateComplete)) {
    Rebuild();
    return;
  }
  const std::vector<ProgramTreeUpdate> updates = tree_model_.Refresh(model_, change, &rebuilt);
  // This path refills the control without restoring expansion or selection, unlike Rebuild.
  if (rebuilt) {  // the model built itself again: the control follows
    applying_ = true;
    TreeView_DeleteAllItems(tree_);
    Fill();
    applying_ = false;
    return;
  }
  Apply(updates);
}

// Updates run in their given order. When the selection lies inside a removed item, a new selection
// is chosen afterwards: the same node if it was inserted again, else for a removed program set its
// replacement or the global group.
void ProgramTreePane::Apply(const std::vector<ProgramTreeUpdate>& updates) {
  lastInserted_ = 0;
  if (updates.empty()) return;
  // Compared, never read: the node may be gone after the refresh.
  const ProgramTreeNode* const selectedBefore = SelectedNode();
  HTREEITEM selectedItem = TreeView_GetSelection(tree_);
  bool selectionLost = false, setLost = false;
  ItemId replacement;
  applying_ = true;
  for (const ProgramTreeUpdate& u : updates) {
    switch (u.op) {
      case ProgramTreeUpdate::Op::kInsert:
        InsertItem(*u.node);
        break;
      case ProgramTreeUpdate::Op::kRemove: {
        HTREEITEM item = static_cast<HTREEITEM>(u.handle);
        if (!item) break;
        // This must be checked before the item is deleted, because IsWithin walks the parents of
        // live items.
        if (selectedItem && IsWithin(tree_, selectedItem, item)) {
          selectedItem = nullptr;
          selectionLost = true;
          // A removed program set (with the selection in it) gives its place to the next set,
          // or to the global variable group when none is left.
          if (u.programSet) {
            setLost = true;
            replacement = u.replacement;
          }
        }
        TreeView_DeleteItem(tree_, item);
        break;
      }
      case ProgramTreeUpdate::Op::kRetext: {
        const std::wstring text = WideFromGbk(u.node->text);
        TVITEMW tv{};
        tv.mask = TVIF_TEXT;
        tv.hItem = static_cast<HTREEITEM>(u.node->handle);
        tv.pszText = const_cast<wchar_t*>(text.c_str());
        SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
        break;
      }
    }
  }
  applying_ = false;
  // When the selection survived, the prompt is left as it was.
  if (!selectionLost) return;
  // A renamed leaf that moved comes back selected at its new place.
  ProgramTreeNode* reselect = nullptr;
  for (const ProgramTreeUpdate& u : updates)
    if (u.op == ProgramTreeUpdate::Op::kInsert && u.node == selectedBefore) reselect = u.node;
  if (!reselect && setLost) {
    reselect = tree_model_.NodeOf(replacement);
    if (!reselect) reselect = tree_model_.globalGroup();
  }
  if (reselect && reselect->handle) TreeView_SelectItem(tree_, static_cast<HTREEITEM>(reselect->handle));
  ShowDescription();
}

// The prompt is cleared when nothing is selected or no program is loaded, and it is left alone
// while items are being changed.
void ProgramTreePane::ShowDescription() {
  if (applying_) return;
  const ProgramTreeNode* node = SelectedNode();
  if (!node || !tree_model_.hasProgram()) {
    actions_.Prompt("");
    return;
  }
  actions_.Prompt(ProgramTreeModel::Description(model_, *node));
}

void ProgramTreePane::JumpSelected() {
  if (const ProgramTreeNode* node = SelectedNode(); node && tree_model_.hasProgram()) actions_.JumpTo(ProgramTreeModel::Jump(*node));
}

// kInsert inserts the kind the node's menu offers; the kNew commands come from the root menu and
// insert a fixed kind.
void ProgramTreePane::RunMenuCommand(UINT command, ProgramTreeNode& node) {
  switch (command) {
    case tree_cmd::kJump: actions_.JumpTo(ProgramTreeModel::Jump(node)); break;
    case tree_cmd::kInsert: actions_.InsertItem(ProgramTreeModel::Menu(node, actions_.ProgramSetViewActive()).insert, node); break;
    case tree_cmd::kDelete: actions_.DeleteItem(node); break;
    case tree_cmd::kNewProgramSet: actions_.InsertItem(ProgramInsert::kProgramSet, node); break;
    case tree_cmd::kNewSubprogram: actions_.InsertItem(ProgramInsert::kSubprogram, node); break;
    case tree_cmd::kNewDataType: actions_.InsertItem(ProgramInsert::kUserType, node); break;
    case tree_cmd::kNewGlobal: actions_.InsertItem(ProgramInsert::kGlobal, node); break;
    case tree_cmd::kNewDllCommand: actions_.InsertItem(ProgramInsert::kDllCommand, node); break;
    default: break;
  }
}

// Only a click on an item's picture or label opens a menu. The item is selected first, so the menu
// refers to the selection. The root node gets the five new-item entries, and any other node gets
// jump, insert and delete with its own texts.
void ProgramTreePane::ContextMenu(POINT screen) {
  POINT client = screen;
  ScreenToClient(tree_, &client);
  TVHITTESTINFO hit{};
  hit.pt = client;
  HTREEITEM item = TreeView_HitTest(tree_, &hit);
  if (!item || !(hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL))) return;
  TreeView_SelectItem(tree_, item);
  ProgramTreeNode* node = NodeAt(item);
  if (!node || !tree_model_.hasProgram()) return;
  const bool setView = actions_.ProgramSetViewActive();
  const ProgramNodeMenu entries = ProgramTreeModel::Menu(*node, setView);
  HMENU menu = CreatePopupMenu();
  auto add = [menu](UINT id, const std::string& gbk, bool enabled) {
    AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, WideFromGbk(gbk).c_str());
  };
  if (entries.rootMenu) {
    add(tree_cmd::kNewProgramSet, "新程序集", actions_.CanInsert(ProgramInsert::kProgramSet));
    add(tree_cmd::kNewSubprogram, "新子程序", setView);
    add(tree_cmd::kNewDataType, "新数据类型", actions_.CanInsert(ProgramInsert::kUserType));
    add(tree_cmd::kNewGlobal, "新全局容器", actions_.CanInsert(ProgramInsert::kGlobal));
    add(tree_cmd::kNewDllCommand, "新Dll命令", actions_.CanInsert(ProgramInsert::kDllCommand));
  } else {
    add(tree_cmd::kJump, "&J.跳转", entries.jumpEnabled);
    add(tree_cmd::kInsert, entries.insertText, entries.insertEnabled && actions_.CanInsert(entries.insert));
    add(tree_cmd::kDelete, entries.deleteText, entries.deleteEnabled && actions_.CanDelete(*node));
  }
  // TPM_RETURNCMD returns the chosen ID instead of posting WM_COMMAND; zero means the menu was
  // dismissed.
  const UINT command = UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                                           screen.x + 5, screen.y + 5, 0, GetParent(tree_), nullptr));
  DestroyMenu(menu);
  // The node may be gone when the menu's loop let a change through.
  if (command && NodeAt(TreeView_GetSelection(tree_)) == node) RunMenuCommand(command, *node);
}

// On WM_NCDESTROY the subclass is removed and `tree_` cleared, so the destructor and ParentProc
// leave the destroyed window alone.
LRESULT CALLBACK ProgramTreePane::TreeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR data) {
  auto* self = reinterpret_cast<ProgramTreePane*>(data);
  if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, &ProgramTreePane::TreeProc, kTreeSubclassId);
    self->tree_ = nullptr;
    return DefSubclassProc(hwnd, msg, wParam, lParam);
  }
  // Asking for all keys when Enter arrives keeps a dialog manager from treating Enter as its
  // default button, so the tree receives it and jumps.
  if (msg == WM_GETDLGCODE && lParam && reinterpret_cast<MSG*>(lParam)->wParam == VK_RETURN)
    return DefSubclassProc(hwnd, msg, wParam, lParam) | DLGC_WANTALLKEYS;
  if (msg == WM_KEYDOWN && wParam == VK_RETURN) {
    self->JumpSelected();
    return 0;
  }
  if (msg == WM_LBUTTONDBLCLK) {
    // On a node's label or picture: the node is chosen and opened (its view, not its folding).
    TVHITTESTINFO hit{};
    // The coordinates are cast to short so that negative client positions keep their sign.
    hit.pt = POINT{short(LOWORD(lParam)), short(HIWORD(lParam))};
    HTREEITEM item = TreeView_HitTest(hwnd, &hit);
    if (item && (hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL))) {
      TreeView_SelectItem(hwnd, item);
      self->JumpSelected();
      return 0;
    }
  }
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

// Only notifications sent by this pane's tree are handled; all other messages go on to the
// parent's own procedure.
LRESULT CALLBACK ProgramTreePane::ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR data) {
  auto* self = reinterpret_cast<ProgramTreePane*>(data);
  if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, &ProgramTreePane::ParentProc, kParentSubclassId);
    self->parent_ = nullptr;
    return DefSubclassProc(hwnd, msg, wParam, lParam);
  }
  if (msg == WM_NOTIFY && self->tree_) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr->hwndFrom == self->tree_) {
      switch (hdr->code) {
        case TVN_SELCHANGEDW:
          self->ShowDescription();
          return 0;
        case NM_RCLICK: {
          // NM_RCLICK carries no position, so the menu opens at the current cursor position.
          POINT pt{};
          GetCursorPos(&pt);
          self->ContextMenu(pt);
          return 1;  // handled: no WM_CONTEXTMENU
        }
        default:
          break;
      }
    }
  }
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

}  // namespace lumo
