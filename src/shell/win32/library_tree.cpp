/*
 * Fills a tree-view control with the installed libraries' nodes and keeps track of its selection.
 * Rebuild deletes every item, remakes the image list (the tree's own pictures drawn from character
 * maps, then each library's LIB_BITMAP pictures), inserts the flat node list from BuildLibraryTree
 * and restores a selection. The parent window is subclassed so its TVN_SELCHANGED notifications
 * reach OnSelected, which records the node for the next Rebuild and the next run and shows its
 * description. Member commands repeat the same node data under several data types, so they are
 * told apart by their parent's data.
 */
#include "shell/win32/library_tree.h"

#include <array>
#include <vector>

#include "libraries/library_walk.h"
#include "shell/win32/library_images.h"
#include "shell/win32/wide_text.h"

namespace lumo {

namespace {

constexpr UINT_PTR kParentSubclassId = 0x4C42;  // "LB"
constexpr int kImageSize = 16;
constexpr COLORREF kTransparent = RGB(255, 0, 255);

// The tree's own pictures, 16 × 16 each, drawn from a character map: '.' transparent, other
// characters by the palette below.
constexpr const char* kPictures[kLibraryTreeImageCount][kImageSize] = {
    // library: a closed book
    {"................", "..bbbbbbbbbbb...", ".bBBBBBBBBBBBb..", ".bBBBBBBBBBBBb..",
     ".bBBwwwwwwwBBb..", ".bBBBBBBBBBBBb..", ".bBBwwwwwBBBBb..", ".bBBBBBBBBBBBb..",
     ".bBBBBBBBBBBBb..", ".bBBBBBBBBBBBb..", ".bBBBBBBBBBBBb..", ".bBBBBBBBBBBBb..",
     ".bwwwwwwwwwwwwb.", ".bbbbbbbbbbbbbb.", "................", "................"},
    // category: a folder
    {"................", "................", ".kkkkk..........", "kYYYYYk.........",
     "kYYYYYYkkkkkkkk.", "kYYYYYYYYYYYYYk.", "kYYYYYYYYYYYYYk.", "kYYYYYYYYYYYYYk.",
     "kYYYYYYYYYYYYYk.", "kYYYYYYYYYYYYYk.", "kYYYYYYYYYYYYYk.", "kYYYYYYYYYYYYYk.",
     "kkkkkkkkkkkkkkk.", "................", "................", "................"},
    // command: a green arrow
    {"................", "................", "......g.........", "......gg........",
     "......gGg.......", "gggggggGGg......", "gGGGGGGGGGg.....", "gGGGGGGGGGGg....",
     "gGGGGGGGGGg.....", "gggggggGGg......", "......gGg.......", "......gg........",
     "......g.........", "................", "................", "................"},
    // data type: a blue block
    {"................", "................", "..rrrrrrrrrrr...", "..rRRRRRRRRRr...",
     "..rRRRRRRRRRr...", "..rrrrrrrrrrr...", "..rRRRrRRRRRr...", "..rRRRrRRRRRr...",
     "..rrrrrrrrrrr...", "..rRRRrRRRRRr...", "..rRRRrRRRRRr...", "..rrrrrrrrrrr...",
     "................", "................", "................", "................"},
    // member command: a small arrow
    {"................", "................", "................", "................",
     ".......g........", ".......gg.......", "..ggggggGg......", "..gGGGGGGGg.....",
     "..ggggggGg......", ".......gg.......", ".......g........", "................",
     "................", "................", "................", "................"},
    // data types group: stacked blocks
    {"................", "......rrrrrrrr..", "......rRRRRRRr..", "......rrrrrrrr..",
     "................", "...rrrrrrrr.....", "...rRRRRRRr.....", "...rrrrrrrr.....",
     "................", "rrrrrrrr........", "rRRRRRRr........", "rrrrrrrr........",
     "................", "................", "................", "................"},
    // constants group: a box with a hash
    {"................", "kkkkkkkkkkkkkkk.", "kwwwwwwwwwwwwwk.", "kwwwpwwwwpwwwwk.",
     "kwwwpwwwwpwwwwk.", "kwppppppppppwwk.", "kwwwpwwwwpwwwwk.", "kwwwpwwwwpwwwwk.",
     "kwppppppppppwwk.", "kwwwpwwwwpwwwwk.", "kwwwpwwwwpwwwwk.", "kwwwwwwwwwwwwwk.",
     "kkkkkkkkkkkkkkk.", "................", "................", "................"},
    // constant: a hash
    {"................", "................", "................", "....p....p......",
     "....p....p......", "..pppppppppp....", "....p....p......", "....p....p......",
     "..pppppppppp....", "....p....p......", "....p....p......", "................",
     "................", "................", "................", "................"},
};

COLORREF PaletteColour(char c) {
  switch (c) {
    case 'b': return RGB(0, 0, 128);
    case 'B': return RGB(64, 96, 200);
    case 'w': return RGB(255, 255, 255);
    case 'k': return RGB(128, 96, 0);
    case 'Y': return RGB(255, 220, 100);
    case 'g': return RGB(0, 110, 0);
    case 'G': return RGB(80, 200, 80);
    case 'r': return RGB(0, 64, 160);
    case 'R': return RGB(150, 200, 255);
    case 'p': return RGB(160, 0, 120);
    // Any character outside the palette, '.' included, becomes the magenta that
    // ImageList_AddMasked treats as transparent.
    default: return kTransparent;
  }
}

// The strip of the tree's own pictures as a bitmap (magenta transparent).
HBITMAP DrawOwnPictures() {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  // All pictures side by side in one row, 16 pixels for each.
  info.bmiHeader.biWidth = kImageSize * kLibraryTreeImageCount;
  info.bmiHeader.biHeight = -kImageSize;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) return bitmap;
  auto* pixels = static_cast<uint32_t*>(bits);
  const int width = kImageSize * kLibraryTreeImageCount;
  for (int image = 0; image < kLibraryTreeImageCount; ++image)
    for (int y = 0; y < kImageSize; ++y)
      for (int x = 0; x < kImageSize; ++x) {
        // Picture image, row y, column x lands at y × width + image × 16 + x: picture 2, row 3,
        // column 5 is pixel 3 × width + 37.
        const COLORREF c = PaletteColour(kPictures[image][y][x]);
        // A COLORREF keeps red in its low byte while a 32-bit BI_RGB pixel wants blue there, so
        // the channels are repacked; the top byte stays 0.
        pixels[y * width + image * kImageSize + x] =
            uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
      }
  return bitmap;
}

}  // namespace

CLibraryTree::CLibraryTree(HWND tree, LibraryManager& libraries, CMainFrame& frame,
                           SystemConfig& config, RememberedLists& lists)
    : tree_(tree), parent_(GetParent(tree)), libraries_(libraries), frame_(frame), config_(config),
      lists_(lists) {
  // The tree's WM_NOTIFY messages go to the parent, so the subclass lets ParentProc see them
  // first; the id and this pointer let the destructor remove exactly this subclass.
  SetWindowSubclass(parent_, &CLibraryTree::ParentProc, kParentSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

CLibraryTree::~CLibraryTree() {
  if (IsWindow(parent_)) RemoveWindowSubclass(parent_, &CLibraryTree::ParentProc, kParentSubclassId);
  // The list is detached from the control before it is destroyed, so a tree that outlives this
  // object never draws from a freed list.
  if (IsWindow(tree_)) SendMessageW(tree_, TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
  if (images_) ImageList_Destroy(images_);
}

void CLibraryTree::MakeImages() {
  if (images_) {
    // The old list is detached before destruction, for the same reason as in the destructor.
    SendMessageW(tree_, TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
    ImageList_Destroy(images_);
  }
  // The starting capacity covers the tree's own pictures; the list grows by 16 as Rebuild appends
  // library pictures.
  images_ = ImageList_Create(kImageSize, kImageSize, ILC_COLOR32 | ILC_MASK, kLibraryTreeImageCount, 16);
  if (!images_) return;
  if (HBITMAP own = DrawOwnPictures()) {
    // The own pictures take the first indices, so every library picture is appended after them.
    ImageList_AddMasked(images_, own, kTransparent);
    DeleteObject(own);
  }
  SendMessageW(tree_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images_));
}

void CLibraryTree::Rebuild() {
  // While rebuilding_ is set, OnSelected records selections but leaves the prompt line alone.
  // Redraw is off, so the emptied and refilled tree is painted once at the end.
  rebuilding_ = true;
  SendMessageW(tree_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  MakeImages();

  // Each library's own pictures (its LIB_BITMAP, white transparent) follow the tree's own.
  std::vector<const LibraryInfo*> infos;
  // ranges gets one entry for each installed library, even one without pictures, so ranges[i]
  // belongs to infos[i].
  std::vector<LibraryImageRange> ranges;
  for (const InstalledLibrary& lib : libraries_.installed()) {
    infos.push_back(lib.info);
    LibraryImageRange range;
    // Without a tree image list there is nowhere to copy library pictures, so the library's bitmap
    // is not even loaded.
    if (HIMAGELIST own = images_ ? MakeLibraryImageList(static_cast<HMODULE>(lib.module)) : nullptr) {
      // The range starts at the list's current end: with 8 pictures present, a library offering 3
      // gets first 8 and count 3, and the next library starts at 11.
      range.first = ImageList_GetImageCount(images_);
      for (int i = 0; i < ImageList_GetImageCount(own); ++i) {
        // Each picture is copied through an icon so its white-transparent mask comes along;
        // ImageList_ReplaceIcon with -1 appends it.
        HICON icon = ImageList_GetIcon(own, i, ILD_TRANSPARENT);
        if (!icon) break;
        // Only pictures actually appended are counted.
        if (ImageList_ReplaceIcon(images_, -1, icon) >= 0) ++range.count;
        DestroyIcon(icon);
      }
      ImageList_Destroy(own);
      // A library none of whose pictures could be appended gets -1, as if it had none.
      if (range.count == 0) range.first = -1;
    }
    ranges.push_back(range);
  }

  const std::vector<LibraryTreeNode> nodes = BuildLibraryTree(infos, ranges);
  std::vector<HTREEITEM> items(nodes.size(), nullptr);
  for (size_t i = 0; i < nodes.size(); ++i) {
    const LibraryTreeNode& n = nodes[i];
    std::wstring text = WideFromGbk(n.text);
    TVINSERTSTRUCTW ins{};
    // A parent index must point at an earlier node, whose item is already inserted, so nodes have
    // to list every parent before its children.
    ins.hParent = n.parent >= 0 ? items[size_t(n.parent)] : TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    ins.item.pszText = text.data();
    ins.item.iImage = ins.item.iSelectedImage = n.image;
    // The node data goes into lParam; DataOf, NodeOf and Find read it back from there.
    ins.item.lParam = n.data;
    items[i] = reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
  }

  // The node selected before; else the library remembered in the configuration (by name, then
  // by position); else the first library, expanded.
  HTREEITEM select = haveSelection_ ? Find(selectedData_, selectedIsMember_, selectedTypeData_) : nullptr;
  if (!select) {
    const auto& installed = libraries_.installed();
    int library = -1;
    // Every library name is compared; with two libraries of the same name, the later one is
    // chosen.
    for (size_t l = 0; l < installed.size() && !lists_.libraryTreeNodeName.empty(); ++l)
      if (lists_.libraryTreeNodeName == SafeText(installed[l].info ? installed[l].info->name : nullptr))
        library = int(l);
    // The remembered position is used only when it lies within the installed list.
    if (library < 0 && config_.libraryTreePosition >= 0 &&
        size_t(config_.libraryTreePosition) < installed.size())
      library = config_.libraryTreePosition;
    if (library >= 0) select = Find(LibraryNodeData(library, kNodeLibrary), false, 0);
  }
  HTREEITEM first = reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  if (select) {
    SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(select));
    SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(select));
    SendMessageW(tree_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(select));
  } else if (first) {
    // With nothing to select, the first root item is only expanded.
    SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(first));
  }
  SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(tree_, nullptr, TRUE);
  rebuilding_ = false;
}

LibraryNode CLibraryTree::NodeOf(HTREEITEM item) const {
  // Only member commands lie under a data type (and they have no children themselves).
  HTREEITEM parent = reinterpret_cast<HTREEITEM>(
      SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)));
  // The parent is decoded as a top-level node to learn whether it is a data type; only then is the
  // item decoded as a member command.
  const bool underType =
      parent && DecodeLibraryNode(DataOf(parent), false).kind == LibraryNode::Kind::kDataType;
  return DecodeLibraryNode(DataOf(item), underType);
}

bool CLibraryTree::Selected(LibraryNode* node) const {
  HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (!item) return false;
  *node = NodeOf(item);
  return true;
}

int32_t CLibraryTree::DataOf(HTREEITEM item) const {
  TVITEMW tv{};
  tv.mask = TVIF_PARAM;
  tv.hItem = item;
  SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  // The item's lParam, set by Rebuild, narrowed back to the 32-bit node data.
  return int32_t(tv.lParam);
}

HTREEITEM CLibraryTree::Find(int32_t data, bool memberCommand, int32_t typeData) const {
  // Depth first over the whole tree (a few thousand nodes at most).
  std::vector<HTREEITEM> stack;
  if (HTREEITEM root = reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_ROOT, 0)))
    stack.push_back(root);
  while (!stack.empty()) {
    HTREEITEM item = stack.back();
    stack.pop_back();
    // The next sibling is pushed before the first child, so a child's subtree is searched before
    // the sibling: a pre-order walk without recursion.
    if (HTREEITEM next = reinterpret_cast<HTREEITEM>(
            SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item))))
      stack.push_back(next);
    if (HTREEITEM child = reinterpret_cast<HTREEITEM>(
            SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item))))
      stack.push_back(child);
    // A node whose data does not match is skipped only after its child and sibling are queued, so
    // the walk still covers the whole tree.
    if (DataOf(item) != data) continue;
    const bool member = NodeOf(item).kind == LibraryNode::Kind::kMemberCommand;
    if (member != memberCommand) continue;
    // Any node other than a member command is unique by its data, so the first match is the
    // answer.
    if (!member) return item;
    HTREEITEM parent = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)));
    // A member command matches only under the data type whose data is typeData.
    if (parent && DataOf(parent) == typeData) return item;
  }
  return nullptr;
}

bool CLibraryTree::Select(int32_t data, bool memberCommand, int32_t typeData) {
  HTREEITEM item = Find(data, memberCommand, typeData);
  if (!item) return false;
  // Selecting sends TVN_SELCHANGED to the parent, so OnSelected records the node and shows its
  // description just as it does for a click.
  SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  SendMessageW(tree_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
  return true;
}

void CLibraryTree::OnSelected(HTREEITEM item) {
  if (!item) return;
  const LibraryNode node = NodeOf(item);
  // These four fields let the next Rebuild find the same node again through Find.
  haveSelection_ = true;
  selectedData_ = DataOf(item);
  selectedIsMember_ = node.kind == LibraryNode::Kind::kMemberCommand;
  // For a member command the data of its parent data type is kept, because the same data appears
  // under several types.
  selectedTypeData_ = selectedIsMember_
                          ? DataOf(reinterpret_cast<HTREEITEM>(SendMessageW(
                                tree_, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item))))
                          : 0;

  std::vector<const LibraryInfo*> infos;
  for (const InstalledLibrary& lib : libraries_.installed()) infos.push_back(lib.info);
  const LibraryInfo* library =
      node.library >= 0 && size_t(node.library) < infos.size() ? infos[size_t(node.library)] : nullptr;
  // Remembered for the next run: the library by name and position, and the node's kind.
  config_.libraryTreePosition = library ? node.library : -1;
  config_.libraryTreeNodeKind = RememberedNodeKind(node);
  // A node outside the installed list stores position -1 and an empty library name.
  lists_.libraryTreeNodeName = library ? SafeText(library->name) : "";
  // During Rebuild the selection is still recorded above, but no description is shown.
  if (rebuilding_) return;
  // infos is moved into the descriptions and is not used after this line.
  const LibraryListDescriptions descriptions(std::move(infos));
  frame_.SetPromptText(LibraryNodeDescription(descriptions, node));
}

bool CLibraryTree::OnNotify(const NMHDR& header, LRESULT* result) {
  if (header.hwndFrom != tree_) return false;
  // Both character-set versions of the notification are accepted; only itemNew.hItem is read, and
  // it lies at the same offset in both structures.
  if (header.code == TVN_SELCHANGEDW || header.code == TVN_SELCHANGEDA) {
    OnSelected(reinterpret_cast<const NMTREEVIEWW&>(header).itemNew.hItem);
    *result = 0;
    return true;
  }
  return false;
}

LRESULT CALLBACK CLibraryTree::ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR self) {
  // A handled notification returns the tree's result; everything else, including notifications
  // from other controls, goes on to the parent's own procedure.
  if (msg == WM_NOTIFY) {
    LRESULT result = 0;
    if (reinterpret_cast<CLibraryTree*>(self)->OnNotify(*reinterpret_cast<NMHDR*>(lParam), &result))
      return result;
  }
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

}  // namespace lumo
