// Units that list things: 选择夹 (tab pages), 树型框, 超级列表框, 驱动器框, 目录框, 文件框.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cwctype>

#include "platform/win32/code_page_text.h"
#include "records/core_library.h"
#include "units/item_lists.h"
#include "win32/units/control_units_common.h"
#include "win32/units/unit_support.h"

namespace lumo::units::win32 {

namespace {

using namespace corelib;

// ---- 选择夹: 表头方向, 子夹管理, 现行子夹, 多行表头, 字体 -------------------------------------------
enum TabProperty { kTabSide, kTabPages, kTabCurrent, kTabMultiRow, kTabFont };

// Returns nullptr without calling ApplyAllProperties when CreateUnitControl fails. Otherwise it
// returns the new window after ApplyAllProperties has run on it.
HWND CreateTab(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  if (!CreateUnitControl(unit, WC_TABCONTROLW, WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN, 0, parent, id, rect))
    return nullptr;
  ApplyAllProperties(unit);
  return unit.hwnd;
}

// TCM_GETITEMCOUNT gives the number of tabs now in the control, 0 when it is empty.
int32_t TabCount(const LiveUnit& unit) { return int32_t(SendMessageW(unit.hwnd, TCM_GETITEMCOUNT, 0, 0)); }

bool ApplyTab(LiveUnit& unit, int32_t property, std::string* error) {
  if (!CheckPropertyValue(unit, property, error)) return false;
  HWND h = unit.hwnd;
  switch (property) {
    case kTabSide: {
      // The side value sets up to three style bits. 1 sets only TCS_BOTTOM. 2 sets TCS_VERTICAL,
      // which puts the tabs on the left. 3 sets both, which puts them on the right. 0 clears both.
      const int32_t side = IntOf(unit, property);  // 上, 下, 左, 右
      SetStyleBits(h, TCS_BOTTOM, side == 1 || side == 3);  // TCS_RIGHT is the same bit
      SetStyleBits(h, TCS_VERTICAL, side >= 2);
      // Side tabs only come in several rows.
      SetStyleBits(h, TCS_MULTILINE, side >= 2 || BoolOf(unit, kTabMultiRow));
      break;
    }
    case kTabPages: {
      std::vector<TabPage> pages;
      std::string message;
      // The old tabs are deleted and whatever pages DecodeTabPages produced are inserted before ok
      // is reported. The control is therefore rebuilt even when decoding returns an error message.
      const bool ok = DecodeTabPages(BytesOf(unit, property), &pages, &message);
      SendMessageW(h, TCM_DELETEALLITEMS, 0, 0);
      for (size_t n = 0; n < pages.size(); ++n) {
        // caption lives for the whole iteration, so the pszText pointer stays valid until
        // TCM_INSERTITEMW has copied the text.
        std::wstring caption = WideFromGbkText(pages[n].caption);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageW(h, TCM_INSERTITEMW, n, reinterpret_cast<LPARAM>(&item));
      }
      // The stored current page is clamped to the new page count before it is selected. With 3
      // pages a stored 5 becomes 2. With no pages, max(0, -1) is 0, so the stored value becomes 0.
      SetInt(unit, kTabCurrent, std::clamp(IntOf(unit, kTabCurrent), 0, std::max(0, TabCount(unit) - 1)));
      SendMessageW(h, TCM_SETCURSEL, WPARAM(IntOf(unit, kTabCurrent)), 0);
      if (!ok && error) *error = message;
      return ok;
    }
    case kTabCurrent: {
      const int32_t page = IntOf(unit, property);
      // The upper bound is at least 1, so page 0 is accepted even when the control has no tabs.
      // Every other value outside the tabs is rejected with an error.
      if (page < 0 || page >= std::max(1, TabCount(unit))) {
        if (error) *error = "选择夹中没有这个子夹。";
        return false;
      }
      SendMessageW(h, TCM_SETCURSEL, WPARAM(page), 0);
      break;
    }
    // Multi-row stays forced for the left and right sides (side >= 2), matching the kTabSide case.
    // Clearing 多行表头 therefore has no effect while the tabs stand sideways.
    case kTabMultiRow: SetStyleBits(h, TCS_MULTILINE, BoolOf(unit, property) || IntOf(unit, kTabSide) >= 2); break;
    case kTabFont: ApplyFont(unit, unit.values.values[property].font); break;
    default: break;
  }
  return true;
}

void ReadTab(LiveUnit& unit, int32_t property) {
  if (property != kTabCurrent) return;
  // TCM_GETCURSEL returns -1 when no tab is selected, and that is stored as 0.
  const int32_t page = int32_t(SendMessageW(unit.hwnd, TCM_GETCURSEL, 0, 0));
  SetInt(unit, kTabCurrent, page < 0 ? 0 : page);
}

bool NotifyTab(LiveUnit& unit, UINT message, WPARAM, LPARAM lp, LRESULT* result) {
  // lp is read as an NMHDR only after the message is known to be WM_NOTIFY.
  if (message != WM_NOTIFY || reinterpret_cast<NMHDR*>(lp)->code != TCN_SELCHANGE) return false;
  ReadTab(unit, kTabCurrent);
  // The stored current page is refreshed before the event fires, so a handler that reads 现行子夹 sees
  // the newly chosen page.
  FireUnitEvent(unit, 0);  // 子夹被改变
  *result = 0;
  return true;
}

// ---- 树型框: 边框, 图片组, 显示连线, 显示加减框, 允许编辑, 现行选中项, 字体 ----------------------
enum TreeProperty { kTreeBorder, kTreeImages, kTreeLines, kTreeButtons, kTreeEditable, kTreeSelected, kTreeFont };

// TreeState owns the image list given to the tree view and destroys it together with the state.
struct TreeState : UnitState {
  HIMAGELIST images = nullptr;
  ~TreeState() override {
    if (images) ImageList_Destroy(images);
  }
};

// Items are numbered in the order they show when every item is expanded, from 0.
HTREEITEM NextInOrder(HWND tree, HTREEITEM item) {
  // A child comes first. Otherwise the walk climbs ancestors until one has a next sibling. Take
  // root A with children B and C, where B has child D. The order is A, B, D, C, and after C the
  // walk returns nullptr.
  if (HTREEITEM child = TreeView_GetChild(tree, item)) return child;
  for (HTREEITEM at = item; at; at = TreeView_GetParent(tree, at))
    if (HTREEITEM next = TreeView_GetNextSibling(tree, at)) return next;
  return nullptr;
}

// The walk is linear in index. A negative index, or one past the last item, gives nullptr.
HTREEITEM TreeItemAt(HWND tree, int32_t index) {
  if (index < 0) return nullptr;
  HTREEITEM item = TreeView_GetRoot(tree);
  for (int32_t n = 0; item && n < index; ++n) item = NextInOrder(tree, item);
  return item;
}

// Returns -1 when wanted is not in the tree, including when it is nullptr, as
// TreeView_GetSelection gives with no selection.
int32_t TreeIndexOf(HWND tree, HTREEITEM wanted) {
  int32_t n = 0;
  for (HTREEITEM item = TreeView_GetRoot(tree); item; item = NextInOrder(tree, item), ++n)
    if (item == wanted) return n;
  return -1;
}

HWND CreateTree(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  // The state is created before the window, so StateOf already finds a TreeState if
  // ApplyAllProperties reaches the kTreeImages case.
  NewState<TreeState>(unit);
  if (!CreateUnitControl(unit, WC_TREEVIEWW, WS_VISIBLE | WS_TABSTOP | TVS_SHOWSELALWAYS, 0, parent, id, rect))
    return nullptr;
  ApplyAllProperties(unit);
  return unit.hwnd;
}

bool ApplyTree(LiveUnit& unit, int32_t property, std::string* error) {
  // Returns true without touching the window or calling StateOf when the unit no longer has its
  // state.
  if (!unit.extra) return true;  // destroyed
  if (!CheckPropertyValue(unit, property, error)) return false;
  HWND h = unit.hwnd;
  switch (property) {
    case kTreeBorder: ApplyBorder(h, IntOf(unit, property)); break;
    case kTreeImages: {
      auto* state = StateOf<TreeState>(unit);
      HIMAGELIST old = state->images;
      // The new list is attached before the old one is destroyed, so the control never holds a
      // destroyed image list.
      state->images = ImageListOf(BytesOf(unit, property));
      TreeView_SetImageList(h, state->images, TVSIL_NORMAL);
      if (old) ImageList_Destroy(old);
      break;
    }
    // One property switches both the connecting lines and the lines at root level.
    case kTreeLines: SetStyleBits(h, TVS_HASLINES | TVS_LINESATROOT, BoolOf(unit, property)); break;
    case kTreeButtons: SetStyleBits(h, TVS_HASBUTTONS, BoolOf(unit, property)); break;
    case kTreeEditable: SetStyleBits(h, TVS_EDITLABELS, BoolOf(unit, property)); break;
    case kTreeSelected: {
      const int32_t index = IntOf(unit, property);
      HTREEITEM item = TreeItemAt(h, index);
      // A negative index gives a null item, and TreeView_SelectItem with null clears the
      // selection. Only a non-negative index with no matching item is an error.
      if (index >= 0 && !item) {
        if (error) *error = "树型框中没有这个项目。";
        return false;
      }
      TreeView_SelectItem(h, item);
      break;
    }
    case kTreeFont: ApplyFont(unit, unit.values.values[property].font); break;
    default: break;
  }
  return true;
}

void ReadTree(LiveUnit& unit, int32_t property) {
  // Stores -1 when nothing is selected, because TreeIndexOf finds no match.
  if (property == kTreeSelected) SetInt(unit, kTreeSelected, TreeIndexOf(unit.hwnd, TreeView_GetSelection(unit.hwnd)));
}

bool NotifyTree(LiveUnit& unit, UINT message, WPARAM, LPARAM lp, LRESULT* result) {
  if (message != WM_NOTIFY) return false;
  const auto* tv = reinterpret_cast<const NMTREEVIEWW*>(lp);
  switch (tv->hdr.code) {
    case TVN_SELCHANGEDW:
      ReadTree(unit, kTreeSelected);
      FireUnitEvent(unit, 0);  // 选择被改变
      *result = 0;
      return true;
    case TVN_ITEMEXPANDINGW: {
      // 将被展开 (项目索引, 是否展开): a handler answering 假 keeps the item as it is.
      const bool expand = (tv->action & TVE_EXPAND) != 0;
      int32_t allowed = 1;
      // The event gets the item's in-order index and 1 when the item is expanding or 0 when it is
      // collapsing. allowed starts at 1, so a handler that leaves it unchanged permits the change.
      const bool handled = FireUnitEvent(unit, 1, {TreeIndexOf(unit.hwnd, tv->itemNew.hItem), expand ? 1 : 0}, &allowed);
      *result = handled && !allowed ? TRUE : FALSE;
      return true;
    }
    default: return false;
  }
}

// ---- 超级列表框: 类型, 列设置, 图片组, 整行选择, 显示表格线, 边框, 字体 ----------------------------
enum ListViewProperty { kLvKind, kLvColumns, kLvImages, kLvFullRow, kLvGrid, kLvBorder, kLvFont };

struct ListViewState : UnitState {
  // The control is created with LVS_SHAREIMAGELISTS, so the list view does not destroy this list
  // itself. The state destroys it instead.
  HIMAGELIST images = nullptr;  // shared by the large and small icon views
  // Counts the columns actually inserted, so that the next column change knows how many to delete.
  int32_t columns = 0;
  ~ListViewState() override {
    if (images) ImageList_Destroy(images);
  }
};

HWND CreateListView(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  NewState<ListViewState>(unit);
  // LVS_SHAREIMAGELISTS keeps image-list ownership with ListViewState rather than the control.
  if (!CreateUnitControl(unit, WC_LISTVIEWW, WS_VISIBLE | WS_TABSTOP | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS,
                         0, parent, id, rect))
    return nullptr;
  ApplyAllProperties(unit);
  return unit.hwnd;
}

bool ApplyListView(LiveUnit& unit, int32_t property, std::string* error) {
  if (!unit.extra) return true;  // destroyed
  if (!CheckPropertyValue(unit, property, error)) return false;
  HWND h = unit.hwnd;
  auto* state = StateOf<ListViewState>(unit);
  switch (property) {
    case kLvKind: {
      // The value indexes this table directly: 0 icon, 1 small icon, 2 list, 3 report.
      static constexpr DWORD kViews[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
      // The view types are values inside LVS_TYPEMASK, not independent flags. The whole mask is
      // cleared first so the old view's bits do not mix with the new ones.
      SetStyleBits(h, LVS_TYPEMASK, false);
      SetStyleBits(h, kViews[IntOf(unit, property)], true);
      break;
    }
    case kLvColumns: {
      std::vector<ListColumn> columns;
      std::string message;
      const bool ok = DecodeColumns(BytesOf(unit, property), &columns, &message);
      // Column 0 is deleted once for each column counted. Each deletion shifts the remaining
      // columns down.
      for (; state->columns > 0; --state->columns) SendMessageW(h, LVM_DELETECOLUMN, 0, 0);
      for (size_t n = 0; n < columns.size(); ++n) {
        std::wstring caption = WideFromGbkText(columns[n].caption);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = columns[n].align == ItemAlign::kCentre ? LVCFMT_CENTER
                     : columns[n].align == ItemAlign::kRight ? LVCFMT_RIGHT
                                                             : LVCFMT_LEFT;
        column.cx = columns[n].width;
        column.pszText = caption.data();
        // LVM_INSERTCOLUMNW returns -1 on failure, so only columns that were really inserted are
        // counted.
        if (SendMessageW(h, LVM_INSERTCOLUMNW, n, reinterpret_cast<LPARAM>(&column)) >= 0) ++state->columns;
      }
      if (!ok && error) *error = message;
      return ok;
    }
    case kLvImages: {
      HIMAGELIST old = state->images;
      state->images = ImageListOf(BytesOf(unit, property));
      // The same list serves both the large-icon and small-icon views.
      ListView_SetImageList(h, state->images, LVSIL_NORMAL);
      ListView_SetImageList(h, state->images, LVSIL_SMALL);
      if (old) ImageList_Destroy(old);
      break;
    }
    case kLvFullRow:
      ListView_SetExtendedListViewStyleEx(h, LVS_EX_FULLROWSELECT, BoolOf(unit, property) ? LVS_EX_FULLROWSELECT : 0);
      break;
    case kLvGrid:
      ListView_SetExtendedListViewStyleEx(h, LVS_EX_GRIDLINES, BoolOf(unit, property) ? LVS_EX_GRIDLINES : 0);
      break;
    case kLvBorder: ApplyBorder(h, IntOf(unit, property)); break;
    case kLvFont: ApplyFont(unit, unit.values.values[property].font); break;
    default: break;
  }
  // Every property except kLvColumns, which returns earlier, ends with a full repaint.
  InvalidateRect(h, nullptr, TRUE);
  return true;
}

bool NotifyListView(LiveUnit& unit, UINT message, WPARAM, LPARAM lp, LRESULT* result) {
  if (message != WM_NOTIFY) return false;
  const auto* lv = reinterpret_cast<const NMLISTVIEW*>(lp);
  // An event fires only when a row moves from unselected to selected. Deselections and changes to
  // other item fields fire nothing, but the notification is still consumed.
  if (lv->hdr.code == LVN_ITEMCHANGED) {
    // A row that becomes the selected one is the new current row.
    if ((lv->uChanged & LVIF_STATE) && (lv->uNewState & LVIS_SELECTED) && !(lv->uOldState & LVIS_SELECTED))
      FireUnitEvent(unit, 0);  // 当前表项被改变
    *result = 0;
    return true;
  }
  if (lv->hdr.code == LVN_COLUMNCLICK) {
    // For LVN_COLUMNCLICK, iSubItem holds the index of the clicked column.
    FireUnitEvent(unit, 1, {lv->iSubItem});  // 表头被单击 (列索引)
    *result = 0;
    return true;
  }
  return false;
}

// ---- 驱动器框: 当前驱动器, 字体 --------------------------------------------------------------------
enum DriveProperty { kDrive, kDriveFont };

// Falls back to "C:\" when the call fails or the path needs more than MAX_PATH. In that case the
// return value is the required size, which is not below MAX_PATH.
std::wstring CurrentDirectory() {
  wchar_t buffer[MAX_PATH];
  const DWORD n = GetCurrentDirectoryW(MAX_PATH, buffer);
  return n > 0 && n < MAX_PATH ? std::wstring(buffer, n) : L"C:\\";
}

// Lowers each character on its own with towlower. It serves drive names and the case-insensitive
// name sort.
std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s) c = wchar_t(std::towlower(c));
  return s;
}

HWND CreateDriveBox(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  if (!CreateUnitControl(unit, L"COMBOBOX", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, parent,
                         id, rect))
    return nullptr;
  // GetLogicalDriveStringsW fills a list of null-terminated roots ended by an extra null, such as
  // "C:\", then "D:\", then an empty string. A result of 0, or one not below 511, leaves the combo
  // box empty.
  wchar_t drives[512];
  const DWORD n = GetLogicalDriveStringsW(511, drives);
  for (const wchar_t* d = drives; n > 0 && n < 511 && *d; d += wcslen(d) + 1) {
    // Only the first two characters of each root are kept, so "C:\" becomes "c:".
    const std::wstring name = Lower(std::wstring(d, 2));  // "c:"
    SendMessageW(unit.hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  ApplyAllProperties(unit);
  return unit.hwnd;
}

bool ApplyDriveBox(LiveUnit& unit, int32_t property, std::string* error) {
  if (!CheckPropertyValue(unit, property, error)) return false;
  if (property == kDriveFont) {
    ApplyFont(unit, unit.values.values[property].font);
    return true;
  }
  // The drive comes from the stored value or, when that is empty, from the current directory.
  // Either way it is cut to two lowercase characters, so "D:\work" gives "d:".
  std::wstring drive = Lower(WideFromGbkText(BytesOf(unit, kDrive)));
  if (drive.empty()) drive = Lower(CurrentDirectory());
  drive = drive.substr(0, 2);
  // CB_FINDSTRING searches the whole list from the start for an item beginning with the text. The
  // value "d" gives size 1 and fails the next check, and "dx" fails the colon check.
  const LRESULT at = SendMessageW(unit.hwnd, CB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(drive.c_str()));
  if (drive.size() < 2 || drive[1] != L':' || at == CB_ERR) {
    if (error) *error = "没有这个驱动器：" + BytesOf(unit, kDrive);
    return false;
  }
  SendMessageW(unit.hwnd, CB_SETCURSEL, WPARAM(at), 0);
  // A non-empty value is rewritten in its short form, so "D:\work" is stored as "d:". An empty
  // value stays empty.
  if (!BytesOf(unit, kDrive).empty()) SetText(unit, kDrive, GbkTextFromWide(drive));
  return true;
}

void ReadDriveBox(LiveUnit& unit, int32_t property) {
  if (property != kDrive) return;
  const LRESULT at = SendMessageW(unit.hwnd, CB_GETCURSEL, 0, 0);
  if (at == CB_ERR) return;
  wchar_t text[16] = {};
  // The length check protects the 16-character buffer. A longer item leaves text empty, and an
  // empty string is stored.
  if (SendMessageW(unit.hwnd, CB_GETLBTEXTLEN, WPARAM(at), 0) < 15)
    SendMessageW(unit.hwnd, CB_GETLBTEXT, WPARAM(at), reinterpret_cast<LPARAM>(text));
  SetText(unit, kDrive, GbkTextFromWide(text));
}

bool NotifyDriveBox(LiveUnit& unit, UINT message, WPARAM wp, LPARAM, LRESULT* result) {
  // CBN_SELCHANGE arrives as the notification code in the high word of WM_COMMAND's wParam.
  if (message != WM_COMMAND || HIWORD(wp) != CBN_SELCHANGE) return false;
  ReadDriveBox(unit, kDrive);
  FireUnitEvent(unit, 0);  // 驱动器被改变
  *result = 0;
  return true;
}

// ---- 目录框: 当前目录, 边框, 字体 ----------------------------------------------------------------
// The list shows the current directory's path one level per line, then its subdirectories;
// double-clicking a line makes it the current directory.
enum DirProperty { kDirPath, kDirBorder, kDirFont };

struct DirState : UnitState {
  // Index i of this vector is the directory shown on list line i. The list box lacks LBS_SORT, so
  // LB_ADDSTRING appends and the two stay in step.
  std::vector<std::wstring> paths;  // the directory of each line
};

bool IsDirectory(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring WithSlash(std::wstring path) {
  // An empty path stays empty, and a path already ending in either separator is left as it is.
  if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'\\';
  return path;
}

// The full path of a directory (absolute, without a trailing separator except at a drive's root).
std::wstring FullDirectory(const std::wstring& path) {
  wchar_t buffer[MAX_PATH];
  const DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH, buffer, nullptr);
  // The input is kept when GetFullPathNameW fails or needs more than MAX_PATH. Trailing separators
  // are stripped but a size of 3 is kept, so "C:\Temp\" becomes "C:\Temp" while "C:\" stays.
  std::wstring full = n > 0 && n < MAX_PATH ? std::wstring(buffer, n) : path;
  while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
  return full;
}

// Names in `directory` matching `pattern`: directories or files (hidden ones only on request).
std::vector<std::wstring> ListDirectory(const std::wstring& directory, const std::wstring& pattern,
                                        bool directories, bool hidden) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((WithSlash(directory) + pattern).c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    const bool isDir = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    // "." and ".." are skipped, and isDir must equal directories. One call therefore lists only
    // folders or only files.
    if (name == L"." || name == L".." || isDir != directories) continue;
    // Hidden and system entries are both left out unless hidden is true.
    if (!hidden && (found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) continue;
    names.push_back(name);
  } while (FindNextFileW(find, &found));
  FindClose(find);
  // Names sort by their lowercase copies, so "b" and "B" fall together before "c".
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    return Lower(a) < Lower(b);
  });
  return names;
}

HWND CreateDirBox(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  NewState<DirState>(unit);
  if (!CreateUnitControl(unit, L"LISTBOX", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                         0, parent, id, rect))
    return nullptr;
  ApplyAllProperties(unit);
  return unit.hwnd;
}

bool ShowDirectory(LiveUnit& unit, std::string* error) {
  const std::wstring asked = WideFromGbkText(BytesOf(unit, kDirPath));
  // An empty value means the process's current directory. Either path is made absolute before it
  // is checked.
  const std::wstring path = FullDirectory(asked.empty() ? CurrentDirectory() : asked);
  if (!IsDirectory(path)) {
    if (error) *error = "目录不存在：" + BytesOf(unit, kDirPath);
    return false;
  }
  auto* state = StateOf<DirState>(unit);
  state->paths.clear();
  SendMessageW(unit.hwnd, LB_RESETCONTENT, 0, 0);
  // Each level of the path: "C:\", "  Windows", "    System32".
  std::wstring prefix;
  size_t depth = 0;
  // Tracing "C:\Windows\System32": "C:" becomes path "C:\" and line "C:\". "Windows" becomes
  // "C:\Windows" with two spaces. "System32" becomes "C:\Windows\System32" with four spaces. For
  // "C:\" the loop ends after one line.
  for (size_t at = 0; at < path.size();) {
    size_t end = path.find(L'\\', at);
    if (end == std::wstring::npos) end = path.size();
    std::wstring part = path.substr(at, end - at);
    prefix += part;
    // Only the drive part gets a trailing backslash, because "C:" alone names the drive's current
    // directory rather than its root.
    if (depth == 0) prefix += L'\\', part += L'\\';
    state->paths.push_back(prefix);
    const std::wstring line = std::wstring(depth * 2, L' ') + part;
    SendMessageW(unit.hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    // The separator is added after the path is stored, so stored paths have no trailing backslash
    // except at the root.
    if (depth > 0) prefix += L'\\';
    ++depth;
    at = end + 1;
  }
  // The last line of the path part is the current directory, and it becomes the selected line.
  const int32_t current = int32_t(state->paths.size()) - 1;
  // Subdirectories are indented one step deeper than the current directory, since depth now equals
  // the number of path levels.
  for (const std::wstring& name : ListDirectory(path, L"*", true, false)) {
    state->paths.push_back(WithSlash(path) + name);
    const std::wstring line = std::wstring(depth * 2, L' ') + name;
    SendMessageW(unit.hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  SendMessageW(unit.hwnd, LB_SETCURSEL, WPARAM(current), 0);
  // An empty value (the program's current directory) stays empty in the stored values.
  if (!asked.empty()) SetText(unit, kDirPath, GbkTextFromWide(path));
  return true;
}

bool ApplyDirBox(LiveUnit& unit, int32_t property, std::string* error) {
  if (!unit.extra) return true;  // destroyed
  if (!CheckPropertyValue(unit, property, error)) return false;
  switch (property) {
    // A path change rebuilds the whole list, and its result decides the return value.
    case kDirPath: return ShowDirectory(unit, error);
    case kDirBorder: ApplyBorder(unit.hwnd, IntOf(unit, property)); return true;
    case kDirFont: ApplyFont(unit, unit.values.values[property].font); return true;
    default: return true;
  }
}

bool NotifyDirBox(LiveUnit& unit, UINT message, WPARAM wp, LPARAM, LRESULT* result) {
  // Returns before StateOf when the unit has no state.
  if (!unit.extra) return false;  // destroyed
  if (message != WM_COMMAND || HIWORD(wp) != LBN_DBLCLK) return false;
  auto* state = StateOf<DirState>(unit);
  const LRESULT at = SendMessageW(unit.hwnd, LB_GETCURSEL, 0, 0);
  *result = 0;
  // LB_GETCURSEL returns -1 when no line is selected. That case, and any index outside paths, is
  // consumed without change.
  if (at < 0 || size_t(at) >= state->paths.size()) return true;
  const std::string old = BytesOf(unit, kDirPath);
  const std::string chosen = GbkTextFromWide(state->paths[size_t(at)]);
  SetText(unit, kDirPath, chosen);
  // When the chosen directory can no longer be shown, the old value is restored and shown again,
  // and no event fires. A failure of that second call is ignored.
  if (!ShowDirectory(unit, nullptr)) {
    SetText(unit, kDirPath, old);
    ShowDirectory(unit, nullptr);
    return true;
  }
  // The event fires only when the stored bytes differ from before. Double-clicking the line of the
  // current directory under the same stored path fires nothing.
  if (BytesOf(unit, kDirPath) != old) FireUnitEvent(unit, 0);  // 目录被改变
  return true;
}

// ---- 文件框: 当前目录, 文件类型过滤器, 显示隐藏文件 -------------------------------------------------
enum FileBoxProperty { kFilePath, kFilePattern, kFileHidden };

HWND CreateFileBox(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  if (!CreateUnitControl(unit, L"LISTBOX", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                         WS_EX_CLIENTEDGE, parent, id, rect))
    return nullptr;
  ApplyAllProperties(unit);
  return unit.hwnd;
}

bool ApplyFileBox(LiveUnit& unit, int32_t property, std::string* error) {
  if (!CheckPropertyValue(unit, property, error)) return false;
  // A change to any of the three properties rereads the directory and rebuilds the whole list.
  const std::wstring asked = WideFromGbkText(BytesOf(unit, kFilePath));
  const std::wstring path = FullDirectory(asked.empty() ? CurrentDirectory() : asked);
  if (!IsDirectory(path)) {
    if (error) *error = "目录不存在：" + BytesOf(unit, kFilePath);
    return false;
  }
  // Several patterns are separated by semicolons: "*.txt;*.ini".
  std::wstring patterns = WideFromGbkText(BytesOf(unit, kFilePattern));
  if (patterns.empty()) patterns = L"*.*";
  std::vector<std::wstring> names;
  // Using <= lets the segment after the last semicolon be read. "*.txt;*.ini" gives "*.txt" and
  // "*.ini", and a trailing ";" gives an empty segment that is skipped.
  for (size_t at = 0; at <= patterns.size();) {
    size_t end = patterns.find(L';', at);
    if (end == std::wstring::npos) end = patterns.size();
    const std::wstring one = patterns.substr(at, end - at);
    if (!one.empty())
      for (std::wstring& n : ListDirectory(path, one, false, BoolOf(unit, kFileHidden))) names.push_back(std::move(n));
    at = end + 1;
  }
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) { return Lower(a) < Lower(b); });
  // A file matched by two patterns, such as "*.txt;a*" matching "a.txt", appears twice after
  // sorting and is kept once.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  SendMessageW(unit.hwnd, LB_RESETCONTENT, 0, 0);
  for (const std::wstring& n : names) SendMessageW(unit.hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
  // As with the directory box, an empty path value stays empty and a non-empty one is stored in
  // absolute form.
  if (!asked.empty()) SetText(unit, kFilePath, GbkTextFromWide(path));
  return true;
}

bool NotifyFileBox(LiveUnit& unit, UINT message, WPARAM wp, LPARAM, LRESULT* result) {
  if (message != WM_COMMAND || HIWORD(wp) != LBN_SELCHANGE) return false;
  FireUnitEvent(unit, 0);  // 选择被改变
  *result = 0;
  return true;
}

// kTree, kListView and kDirBox create a UnitState and pass DestroyUnitState in the last slot. The
// three units without state pass nullptr there.
const UnitClass kTab{kTypeTabControl, CreateTab, ApplyTab, ReadTab, NotifyTab, NoOwnMethod, EditItemList, nullptr};
const UnitClass kTree{kTypeTreeView, CreateTree, ApplyTree, ReadTree, NotifyTree, NoOwnMethod, nullptr, DestroyUnitState};
const UnitClass kListView{kTypeListView, CreateListView, ApplyListView, nullptr, NotifyListView, NoOwnMethod, EditItemList, DestroyUnitState};
const UnitClass kDriveBox{kTypeDriveBox, CreateDriveBox, ApplyDriveBox, ReadDriveBox, NotifyDriveBox, NoOwnMethod, nullptr, nullptr};
const UnitClass kDirBox{kTypeDirBox, CreateDirBox, ApplyDirBox, nullptr, NotifyDirBox, NoOwnMethod, nullptr, DestroyUnitState};
const UnitClass kFileBox{kTypeFileBox, CreateFileBox, ApplyFileBox, nullptr, NotifyFileBox, NoOwnMethod, nullptr, nullptr};

}  // namespace

// Linear search over the six unit classes. Returns nullptr for a type index not among them.
const UnitClass* ListUnitClass(int32_t typeIndex) {
  for (const UnitClass* c : {&kTab, &kTree, &kListView, &kDriveBox, &kDirBox, &kFileBox})
    if (c->typeIndex == typeIndex) return c;
  return nullptr;
}

}  // namespace lumo::units::win32
