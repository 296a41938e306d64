/*
 * Shows one page of the program in a child window and turns mouse, keyboard, scroll and menu input
 * into editor actions that run through the shared editing session. Painting goes through a
 * PageLayout into an off-screen bitmap. The cursor, selection and top row live in state_, and
 * anchor_ is the fixed end of a Shift-extended selection. Editing a cell opens a subclassed EDIT
 * control over it, sometimes with a subclassed list of data types. Committing reads the box's text
 * and caret back as GBK bytes and runs a commit action, and the box closes only when the commands
 * report that the edit is over. Views join the session when built and leave it when destroyed.
 */
#include "editor/win32/editor_view.h"

#include <commdlg.h>
#include <windowsx.h>

#include <algorithm>

#include "editor/editor_actions.h"
#include "editor/editor_context_menu.h"
#include "editor/editor_texts.h"
#include "editor/page_painter.h"
#include "editor/undo_applier.h"
#include "editor/win32/gdi_canvas.h"
#include "shell/frame_commands.h"
#include "shell/menu_table.h"
#include "shell/win32/wide_text.h"

namespace lumo {

namespace {

bool RegisterEditorViewClass(HINSTANCE instance, WNDPROC proc) {
  WNDCLASSEXW wc{};
  // The class is registered once per instance. Later calls find it and keep the procedure it was
  // first registered with.
  if (GetClassInfoExW(instance, EditorView::kClassName, &wc)) return true;
  wc.cbSize = sizeof(wc);
  // CS_DBLCLKS is what makes the window receive WM_LBUTTONDBLCLK.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  wc.lpszClassName = EditorView::kClassName;
  return RegisterClassExW(&wc) != 0;
}

// The high bit of GetKeyState is set while the key is down.
bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The editor's menu commands that reach the view by their command ID, as editor actions.
struct MenuAction {
  uint32_t command;
  uint32_t action;
};
// EditorActionOf checks this table first, so these command ids become editor actions on every page
// kind.
constexpr MenuAction kMenuActions[] = {
    {cmd::kDelete, kActionDelete},
    {cmd::kMakeDraft, kActionMakeDraft},
    {cmd::kNewRowAfter, kActionNewRowAfter},
    {cmd::kNewRow, kActionNewRowBefore},
    {cmd::kEditRemark, kActionEditComment},
    {cmd::kReprocess, kActionReprocess},
    {cmd::kResumeLastEdit, kActionResumeLastEdit},
    {cmd::kNewLocal, kActionNewLocal},
    {cmd::kNewParameter, kActionNewParameter},
    {cmd::kGoToDefinition, kActionGoToDefinition},
    {cmd::kInsertBranch, kActionInsertBranch},
};

// The frame's actions of the 插入 menu's new items and the page kind each belongs to.
struct NewItemAction {
  uint32_t action;
  PageKind kind;
};
// This table alone decides which frame actions are new-item actions, both for running them and for
// enabling them.
constexpr NewItemAction kNewItemActions[] = {
    {kActionNewSubprogram, PageKind::kProgramSet}, {kActionNewDataType, PageKind::kDataTypes},
    {kActionNewGlobal, PageKind::kGlobals},        {kActionNewDllCommand, PageKind::kDllCommands},
    {kActionNewConstant, PageKind::kConstants},    {kActionNewPicture, PageKind::kPictures},
    {kActionNewSound, PageKind::kSounds},
};

// The page kind a new-item action of the 插入 menu belongs to; false for other actions.
bool NewItemPageOf(uint32_t action, PageKind* kind) {
  for (const NewItemAction& n : kNewItemActions)
    if (n.action == action) {
      *kind = n.kind;
      return true;
    }
  return false;
}

// The editor action of a menu command or frame action on a page of `kind` (a new item of the
// page's own kind is 新现行单元); the action itself otherwise.
uint32_t EditorActionOf(uint32_t action, PageKind kind) {
  for (const MenuAction& m : kMenuActions)
    if (m.command == action) return m.action;
  // Wrap and convert commands are ranges of kFlowMenuEntries ids, mapped by their offset. For
  // example, kWrapFirst + 2 becomes kActionWrapFirst + 2.
  if (action >= cmd::kWrapFirst && action < cmd::kWrapFirst + kFlowMenuEntries)
    return kActionWrapFirst + (action - cmd::kWrapFirst);
  if (action >= cmd::kConvertFirst && action < cmd::kConvertFirst + kFlowMenuEntries)
    return kActionConvertFirst + (action - cmd::kConvertFirst);
  PageKind itemKind{};
  // A new item of another page's kind keeps its frame action, and HandleAction sends it to that
  // page.
  if (NewItemPageOf(action, &itemKind) && itemKind == kind) return kActionNewItem;
  return action;
}

// F1 in the edit box: the file dialog's filters ("|" separated, as the texts are written).
constexpr const char kDllFileFilter[] = "DLL库文件 (*.DLL)|*.DLL|可执行文件 (*.EXE)|*.EXE|所有文件 (*.*)|*.*||";
constexpr const char kAnyFileFilter[] = "所有文件 (*.*)|*.*||";
constexpr uint32_t kShowPromptAction = 0x04020018;  // F1 in the frame; the edit box takes it

// GBK byte offsets in a text to UTF-16 positions (for the edit box's selection), and back.
int32_t WidePosition(const std::string& gbk, int32_t bytes) {
  // The byte count is clamped to the text first, so any offset past the end gives the full wide
  // length. For a text of two Chinese characters (4 bytes), offset 2 gives position 1.
  bytes = std::clamp(bytes, 0, int32_t(gbk.size()));
  return int32_t(WideFromGbk(std::string_view(gbk).substr(0, size_t(bytes))).size());
}

}  // namespace

EditorView::EditorView(ProgramModel& model, EditingSession& session, PageKind kind, ItemId programSet,
                       RequestService& requests, EditorOptions options, PromptSink showPrompt)
    : model_(model), session_(session), libs_(model), pictures_(model),
      page_(model, libs_, kind, programSet), state_(page_),
      commands_(model, libs_, page_, state_, session.codeEdits(), session.tableEdits(), requests),
      showPrompt_(std::move(showPrompt)) {
  page_.SetOptions(options);
  font_ = CreateEditorFont(options.font);
  MeasureFont();
  // The layout starts 600 pixels wide until OnSize gives it the real width. metrics_ must be
  // measured before this point.
  layout_ = std::make_unique<PageLayout>(page_, metrics_, 600, &pictures_);
  // Once registered, the session calls ProgramChanged on this view after each change.
  session_.AddWindow(this);
}

EditorView::~EditorView() {
  // The view leaves the session first, so that no change notice reaches it while it is being torn
  // down.
  session_.RemoveWindow(this);
  if (editBrush_) DeleteObject(editBrush_);
  if (hwnd_ && IsWindow(hwnd_)) {
    // Clearing the user-data slot before DestroyWindow makes WindowProc pass the destroy messages
    // to DefWindowProcW instead of to this object.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  // The font is deleted only after the window, and any box that used it, are gone.
  if (font_) DeleteObject(font_);
}

void EditorView::MeasureFont() {
  HDC screen = GetDC(nullptr);
  {
    // The measuring canvas goes out of scope before the screen DC is released.
    GdiCanvas measure(screen, font_, {});
    metrics_ = measure.Metrics();
  }
  ReleaseDC(nullptr, screen);
}

HWND EditorView::CreateWindowIn(HWND view) {
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(view, GWLP_HINSTANCE));
  if (!RegisterEditorViewClass(instance, WindowProc)) return nullptr;
  RECT rc{};
  GetClientRect(view, &rc);
  hwnd_ = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_CLIPSIBLINGS,
                          0, 0, rc.right, rc.bottom, view, nullptr, instance, this);
  return hwnd_;
}

StatusCoordinates EditorView::Coordinates() const {
  StatusCoordinates c;
  c.kind = StatusCoordinates::kLineColumn;
  // The status bar shows the row and cell counting from 1.
  c.first = state_.cursorRow() + 1;
  c.second = state_.cursorCell() + 1;
  return c;
}

void EditorView::Refresh() {
  // The page is rebuilt first, then the state adjusts to the new rows and the layout is
  // invalidated. anchor_ is clamped to the last row, which is 0 when the page is empty.
  page_.Rebuild();
  state_.AfterRebuild();
  layout_->Invalidate();
  anchor_ = std::min(anchor_, std::max(0, page_.RowCount() - 1));
  if (hwnd_) {
    UpdateScrollBar();
    InvalidateRect(hwnd_, nullptr, FALSE);
  }
}

LRESULT CALLBACK EditorView::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE is the first message that carries the create parameters. hwnd_ is set here so that
  // WM_CREATE can already use it.
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* self = static_cast<EditorView*>(cs->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<EditorView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Messages before WM_NCCREATE, and messages after WM_NCDESTROY or the destructor, go to the
  // default procedure.
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  return self->Handle(msg, wParam, lParam);
}

LRESULT EditorView::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      // The cursor timer runs only when the animated cursor option is on.
      if (page_.options().animatedCursor) SetTimer(hwnd_, kCursorTimer, kCursorTimerMs, nullptr);
      return 0;
    case WM_DESTROY:
      KillTimer(hwnd_, kCursorTimer);
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      // Only the edit box and the type list get the editing colours. The brush is made once and
      // kept until CloseEditBox deletes it.
      if (lParam && (reinterpret_cast<HWND>(lParam) == edit_ || reinterpret_cast<HWND>(lParam) == typeList_)) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, page_.options().colour(kColourEditingText));
        SetBkColor(dc, page_.options().colour(kColourEditingBackground));
        if (!editBrush_) editBrush_ = CreateSolidBrush(page_.options().colour(kColourEditingBackground));
        return reinterpret_cast<LRESULT>(editBrush_);
      }
      break;
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_SIZE:
      OnSize(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_GETDLGCODE:
      // The page window keeps the arrows, characters and Tab for itself instead of leaving them to
      // dialog navigation.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case WM_COMMAND:
      if (typeList_ && reinterpret_cast<HWND>(lParam) == typeList_) {
        // A selection change fills the box with the entry; a double-click also commits it.
        if (HIWORD(wParam) == LBN_SELCHANGE) ChooseTypeListEntry(false);
        if (HIWORD(wParam) == LBN_DBLCLK) ChooseTypeListEntry(true);
        return 0;
      }
      break;
    case WM_CONTEXTMENU:
      ShowContextMenu(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_RBUTTONDOWN: {
      // A right click moves the cursor to the clicked cell first.
      if (edit_ && !CommitEditBox(kActionCommitEdit)) return 0;
      SetFocus(hwnd_);
      const PageLayout::Hit hit = layout_->HitTest(state_.topRow(), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      // A right click on a row that is already selected keeps the selection, so the context menu
      // acts on all of it.
      if (hit.row >= 0 && !state_.IsSelected(hit.row)) OnClick(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), false);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The focus flag decides how the cursor is drawn and whether the timer repaints it.
      focused_ = msg == WM_SETFOCUS;
      if (focused_) ShowPrompt();
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_MOUSEACTIVATE:
      SetFocus(hwnd_);
      return MA_ACTIVATE;
    case WM_LBUTTONDOWN: {
      // A click first ends an open edit as leaving the cell does; a failed commit keeps it.
      const bool wasEditing = edit_ != nullptr;
      if (edit_ && !CommitEditBox(kActionCommitEdit)) return 0;
      SetFocus(hwnd_);
      const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
      const bool shift = (wParam & MK_SHIFT) != 0;
      const PageLayout::Hit hit = layout_->HitTest(state_.topRow(), x, y);
      // This is worked out before OnClick moves the cursor. Only a plain click on the cell that
      // already held the cursor, with no edit open before the click, starts editing.
      const bool onCursorCell = !wasEditing && !shift && hit.row >= 0 && hit.row == state_.cursorRow() &&
                                hit.cell >= 0 && hit.cell == state_.cursorCell();
      OnClick(x, y, shift);
      // A click on the cell that holds the cursor edits it (or resumes the last edit there).
      if (onCursorCell) {
        if (commands_.AtLastEditPosition()) Run(kActionResumeLastEdit);
        else BeginEdit();
      }
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      if (!edit_) BeginEdit();
      return 0;
    case WM_KEYDOWN:
      OnKey(wParam, false);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt keys not handled here go to DefWindowProcW, so the system's own Alt handling, such as
      // menu access, still happens.
      if (OnKey(wParam, true)) return 0;
      break;
    case WM_CHAR: {
      // A printable character opens the edit box with that character as its whole text;
      // Space opens it on the cell's own text.
      const wchar_t c = wchar_t(wParam);
      // Characters are ignored while a box is open, and so are control characters and DEL.
      if (edit_ || c < 0x20 || c == 0x7F) return 0;
      if (KeyDown(VK_CONTROL)) return 0;  // Ctrl+letters are commands, not text
      if (c == L' ') {
        // Space on a check cell toggles it instead of editing.
        if (page_.Cell(state_.cursorRow(), std::max(0, state_.cursorCell())).checkCell) Run(kActionToggleCheck);
        else if (commands_.AtLastEditPosition()) Run(kActionResumeLastEdit);
        else BeginEdit();
      } else {
        // The character, converted to GBK, becomes the box's whole text.
        BeginEdit(GbkFromWide(std::wstring_view(&c, 1)));
      }
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // Wheel deltas are added up so that wheels sending less than WHEEL_DELTA still scroll once
      // the sum reaches a notch. Each notch moves three rows, upward for positive deltas. For
      // example, deltas of 40, 40 and 40 reach 120 on the third, which scrolls by -3 and leaves 0.
      wheelRest_ += GET_WHEEL_DELTA_WPARAM(wParam);
      const int notches = wheelRest_ / WHEEL_DELTA;
      wheelRest_ -= notches * WHEEL_DELTA;
      if (notches != 0) ScrollBy(-notches * 3);
      return 0;
    }
    case WM_VSCROLL: {
      // A page step is the visible rows minus one, and at least 1.
      const int32_t page = std::max(1, VisibleRows() - 1);
      switch (LOWORD(wParam)) {
        case SB_LINEUP: ScrollBy(-1); break;
        case SB_LINEDOWN: ScrollBy(1); break;
        case SB_PAGEUP: ScrollBy(-page); break;
        case SB_PAGEDOWN: ScrollBy(page); break;
        case SB_TOP: ScrollToRow(0); break;
        case SB_BOTTOM: ScrollToRow(page_.RowCount() - 1); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          SCROLLINFO si{};
          si.cbSize = sizeof(si);
          si.fMask = SIF_TRACKPOS;
          GetScrollInfo(hwnd_, SB_VERT, &si);
          // The position is read through GetScrollInfo rather than from wParam, whose position
          // part has only 16 bits.
          ScrollToRow(si.nTrackPos);
          break;
        }
        default: break;
      }
      return 0;
    }
    case WM_TIMER:
      if (wParam == kCursorTimer) {
        // The tick drives the cursor's animation, and only the cursor's rectangle is repainted.
        ++tick_;
        if (focused_) {
          const RECT r = CursorRect();
          InvalidateRect(hwnd_, &r, FALSE);
        }
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

void EditorView::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  const RECT& r = ps.rcPaint;
  const int w = r.right - r.left, h = r.bottom - r.top;
  // An empty paint rectangle paints nothing but still ends the paint.
  if (w > 0 && h > 0) {
    // Drawn off screen in a bitmap the size of the invalid rectangle, whose origin is moved so
    // that the painter keeps working in client coordinates; then copied in one go.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    SetViewportOrgEx(memory, -r.left, -r.top, nullptr);
    {
      // The canvas's clip rectangle is in client coordinates, matching the moved origin.
      GdiCanvas canvas(memory, font_, {r.left, r.top, r.right, r.bottom}, &model_);
      // Below the last row the page's background continues.
      canvas.Fill({r.left, r.top, r.right, r.bottom}, page_.options().colour(kColourNormalBackground));
      PaintExtras extras;
      extras.focused = focused_;
      extras.cursorTick = tick_;
      PaintPage(*layout_, state_, extras, canvas);
    }
    // The origin is reset before BitBlt so that the copy reads the bitmap from its first pixel.
    SetViewportOrgEx(memory, 0, 0, nullptr);
    BitBlt(dc, r.left, r.top, w, h, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
  }
  EndPaint(hwnd_, &ps);
}

bool EditorView::RestoreEditState(const std::vector<uint8_t>& block) {
  // A block the state cannot read leaves the view unchanged.
  if (!state_.RestoreEditState(block.data(), block.size())) return false;
  anchor_ = state_.cursorRow();
  // Scrolling to the cursor is deferred until OnSize sees a height, because a restored view can
  // get its block before its window has a size.
  scrollToCursor_ = true;
  if (hwnd_ && height_ > 0) OnSize(width_, height_);
  return true;
}

void EditorView::OnSize(int width, int height) {
  width_ = width;
  height_ = height;
  // The layout width is never below 1.
  layout_->SetViewport(metrics_, std::max(width, 1));
  if (scrollToCursor_ && height > 0) {
    scrollToCursor_ = false;
    state_.ScrollCursorIntoView(*layout_, height_);
  }
  UpdateScrollBar();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

int32_t EditorView::VisibleRows() const {
  // An empty page counts as one visible row, so page steps and the scroll bar's page stay at least
  // 1.
  if (page_.RowCount() == 0) return 1;
  // For example, a top row of 10 and a last fully visible row of 29 give 20 rows.
  return layout_->LastFullyVisibleRow(state_.topRow(), height_) - state_.topRow() + 1;
}

void EditorView::UpdateScrollBar() {
  if (!hwnd_) return;
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  si.nMin = 0;
  // The range ends at the last row, or at 0 for an empty page.
  si.nMax = std::max(0, page_.RowCount() - 1);
  si.nPage = UINT(std::max(1, VisibleRows()));
  si.nPos = state_.topRow();
  SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
}

void EditorView::ScrollToRow(int32_t row) {
  const int32_t before = state_.topRow();
  state_.ScrollTo(row);
  // ScrollTo can clamp the row. When the top row did not change, nothing is redrawn.
  if (state_.topRow() == before) return;
  UpdateScrollBar();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void EditorView::ScrollBy(int32_t rows) { ScrollToRow(state_.topRow() + rows); }

RECT EditorView::CursorRect() const {
  const int32_t row = state_.cursorRow();
  // A cursor above the top row, or a page with no rows, gives an empty rectangle.
  if (row < state_.topRow() || page_.RowCount() == 0) return {0, 0, 0, 0};
  CanvasRect c = layout_->CellRect(state_.topRow(), row, std::max(0, state_.cursorCell()));
  // The outline is drawn around the cell; a little more covers its pen.
  return {c.left - 3, c.top - 3, c.right + 3, c.bottom + 3};
}

bool EditorView::OnKey(WPARAM key, bool alt) {
  // The modifiers are read from the key state when the message is handled.
  const bool ctrl = KeyDown(VK_CONTROL), shift = KeyDown(VK_SHIFT);
  const int32_t last = std::max(0, page_.RowCount() - 1);
  const int32_t row = state_.cursorRow(), cell = state_.cursorCell();
  if (alt) {
    // Alt+Enter edits the row's comment; Ctrl+Alt+Up/Down go to the previous or next item.
    if (key == VK_RETURN) return Run(kActionEditComment), true;
    if (ctrl && (key == VK_UP || key == VK_DOWN))
      return Run(key == VK_UP ? kActionPreviousItem : kActionNextItem), true;
    return false;
  }
  switch (key) {
    case VK_UP:
    case VK_DOWN:
      if (ctrl && shift) return Run(key == VK_UP ? kActionRelatedUp : kActionRelatedDown), true;
      state_.MoveRows(key == VK_UP ? -1 : 1);
      break;
    case VK_LEFT:
    case VK_RIGHT: {
      // On code rows the arrows also open and close argument rows.
      const uint32_t action = commands_.ArrowKeyAction(key == VK_RIGHT);
      // ArrowKeyAction gives either a plain cursor move or another action, such as opening or
      // closing argument rows. With Shift the cursor always moves, so the selection can grow.
      if (!shift && action != kActionCursorLeft && action != kActionCursorRight) return Run(action), true;
      state_.MoveCells(key == VK_LEFT ? -1 : 1);
      break;
    }
    case VK_PRIOR: state_.MoveRows(-std::max(1, VisibleRows() - 1)); break;
    case VK_NEXT: state_.MoveRows(std::max(1, VisibleRows() - 1)); break;
    case VK_HOME:
      if (ctrl) state_.SetCursor(0, 0);
      else state_.SetCursor(row, 0);
      break;
    case VK_END:
      if (ctrl) state_.SetCursor(last, 0);
      else state_.SetCursor(row, std::max(0, page_.CellCount(row) - 1));
      break;
    case VK_RETURN:
      // Ctrl+Enter makes a draft, Shift+Enter processes the row again, and Enter alone adds a row
      // after it.
      Run(ctrl ? kActionMakeDraft : shift ? kActionReprocess : kActionNewRowAfter);
      return true;
    case VK_INSERT:
      Run(kActionNewRowBefore);
      return true;
    case VK_DELETE:
      Run(kActionDelete);
      return true;
    case VK_TAB:
      Run(kActionResumeLastEdit);
      return true;
    case 'A':
      // Without Ctrl the letter is left to WM_CHAR, which opens the edit box with it.
      if (!ctrl) return false;
      Run(kActionSelectAll);
      return true;
    case 'N':
    case 'L':
      if (!ctrl) return false;
      Run(key == 'N' ? kActionNewItem : kActionNewLocal);
      return true;
    default:
      return false;
  }
  // A plain move that changed nothing skips the repaint and the prompt. With Shift, the selection
  // is rebuilt even when the cursor did not move.
  if (state_.cursorRow() == row && state_.cursorCell() == cell && !shift) return true;
  CursorMoved(shift);
  return true;
}

void EditorView::OnClick(int x, int y, bool shift) {
  const PageLayout::Hit hit = layout_->HitTest(state_.topRow(), x, y);
  if (hit.row < 0) return;
  // A click outside any cell of a row keeps the current cell index on the clicked row.
  state_.SetCursor(hit.row, hit.cell >= 0 ? hit.cell : state_.cursorCell());
  CursorMoved(shift);
}

void EditorView::CursorMoved(bool extend) {
  // The selection is rebuilt on every move. Shift selects between anchor_ and the cursor row,
  // while a plain move leaves no selection and makes the cursor row the new anchor. With Shift and
  // the anchor on the cursor row, nothing is selected.
  state_.ClearSelection();
  if (extend && anchor_ != state_.cursorRow()) {
    state_.AddSelection(anchor_, state_.cursorRow());
  } else if (!extend) {
    anchor_ = state_.cursorRow();
  }
  state_.ScrollCursorIntoView(*layout_, height_);
  tick_ = 0;  // the outline starts in its still colour after a move
  UpdateScrollBar();
  InvalidateRect(hwnd_, nullptr, FALSE);
  ShowPrompt();
}

void EditorView::ShowPrompt() {
  if (!showPrompt_) return;
  std::string prompt = page_.Prompt(state_.cursorRow(), std::max(0, state_.cursorCell()));
  // While a box is open, the editing help follows the cell's prompt.
  if (edit_) prompt += kEditingHelpText;
  showPrompt_(prompt);
}

// ---- actions

bool EditorView::HandleAction(uint32_t action, uint32_t /*flags*/, uintptr_t argument) {
  // Undo and redo are handled by the view itself, not by the editor commands.
  if (action == kFrameUndo) return UndoOrRedo(false);
  if (action == kFrameRedo) return UndoOrRedo(true);
  // F1 browses for a file only while a box is open.
  if (action == kShowPromptAction) return edit_ && BrowseFileIntoEditBox();
  action = EditorActionOf(action, page_.kind());
  PageKind itemKind{};
  // After EditorActionOf has turned this page's own kind into kActionNewItem, only new items of
  // other kinds reach this line.
  if (NewItemPageOf(action, &itemKind)) return NewItemOnPage(itemKind);
  if (action == kActionNewProgramSet) {
    // The new program set's page opens.
    if (!Run(action)) return false;
    // The session's page windows then open the new set's page; action 0 only opens it.
    session_.pages().RunOnPage(PageKind::kProgramSet, commands_.newProgramSet(), 0);
    return true;
  }
  if (!IsEditorEditAction(action) && (action >> 16) != 0x0101 && (action >> 16) != 0x0102) return false;
  if (action == kActionBeginEdit) return BeginEdit();
  return Run(action, argument);
}

bool EditorView::IsActionEnabled(uint32_t action) const {
  // Undo needs no open box, some history, and a writable program.
  if (action == kFrameUndo) return !edit_ && session_.CanUndo() && !session_.readOnly();
  if (action == kFrameRedo) return !edit_ && session_.CanRedo() && !session_.readOnly();
  if (action == kShowPromptAction) return edit_ != nullptr;
  action = EditorActionOf(action, page_.kind());
  PageKind itemKind{};
  if (NewItemPageOf(action, &itemKind)) {
    // An item of another page's kind is added on that page; a subprogram needs a program set.
    return !session_.readOnly() && (itemKind != PageKind::kProgramSet || model_.programSets().Count() > 0);
  }
  // In a read-only program, every modifying action is disabled.
  if (IsModifyingEditorAction(action) && session_.readOnly()) return false;
  return commands_.IsEnabled(action);
}

bool EditorView::Run(uint32_t action, uintptr_t argument) {
  // The read-only state can change between runs, so the commands are told of it before each one.
  commands_.SetReadOnly(session_.readOnly());
  const bool done = session_.Execute(commands_, state_, action, argument);
  if (hwnd_ && !edit_) {
    // The session rebuilt this page when the program changed; the cursor may have moved, and
    // the selection is the commands' own (Ctrl+A, a delete).
    anchor_ = state_.selection().empty() ? state_.cursorRow() : anchor_;
    state_.ScrollCursorIntoView(*layout_, height_);
    tick_ = 0;
    UpdateScrollBar();
    InvalidateRect(hwnd_, nullptr, FALSE);
    // An action that opened an edit session (the comment, the last edit) gets its box.
    if (commands_.editing()) OpenEditBox();
    else ShowPrompt();
  }
  // A status from the commands replaces the prompt just shown.
  if (!commands_.status().empty() && showPrompt_) showPrompt_(commands_.status());
  return done;
}

bool EditorView::NewItemOnPage(PageKind kind) {
  // An edit that fails to commit stops the new item.
  if (edit_ && !CommitEditBox(kActionCommitEdit)) return false;
  // A subprogram from a definition page goes into the first program set.
  const ItemId set = kind != PageKind::kProgramSet      ? ItemId()
                     : page_.kind() == PageKind::kProgramSet ? page_.programSet()
                     : model_.programSets().Count() > 0      ? model_.programSets().IdAt(0)
                                                             : ItemId();
  // A subprogram needs a program set, so without one nothing is added.
  if (kind == PageKind::kProgramSet && !set.valid()) return false;
  // The session's page windows open the target page when needed and run the new-item action there.
  return session_.pages().RunOnPage(kind, set, kActionNewItem);
}

bool EditorView::UndoOrRedo(bool redo) {
  if (edit_) return false;  // the edit box's own text is not the program's history
  if (session_.readOnly()) return false;
  if (!(redo ? session_.CanRedo() : session_.CanUndo())) {
    // Nothing to undo (redo): a beep, and nothing changes.
    MessageBeep(MB_OK);
    // Nothing to undo still counts as handled.
    return true;
  }
  // Passing state_ lets the session restore the step's cursor and selection on this page.
  if (!(redo ? session_.Redo(&state_) : session_.Undo(&state_))) return false;
  anchor_ = state_.cursorRow();
  state_.ScrollCursorIntoView(*layout_, height_);
  UpdateScrollBar();
  InvalidateRect(hwnd_, nullptr, FALSE);
  if (showPrompt_) showPrompt_(redo ? kRedoCompletedText : kUndoCompletedText);
  return true;
}

// ---- the in-place edit box

bool EditorView::BeginEdit(const std::string& typed) {
  // Only one box can be open at a time.
  if (edit_) return false;
  commands_.SetReadOnly(session_.readOnly());
  // When the commands refuse the edit, no box opens.
  if (!commands_.BeginEdit(typed)) return false;
  OpenEditBox();
  return true;
}

RECT EditorView::EditBoxRect() const {
  const CanvasRect c = layout_->CellRect(state_.topRow(), state_.cursorRow(), std::max(0, state_.cursorCell()));
  // The box is at least the font height plus 4 tall and at least 60 pixels wide, so a narrow cell
  // still gets a usable box. For example, a cell 20 pixels wide gets a 60-pixel box.
  const int32_t height = std::max<int32_t>(c.bottom - c.top, metrics_.height + 4);
  return {c.left, c.top, c.left + std::max<int32_t>(c.right - c.left, 60), c.top + height};
}

void EditorView::ProgramChanged() {
  Refresh();
  if (page_.kind() == PageKind::kProgramSet && !page_.exists() && hwnd_) {
    // The page's program set is gone (an undone 新程序集): its window closes once the change
    // is over.
    HWND view = GetParent(hwnd_);
    // Posting, rather than sending, lets the close happen after the current change is over.
    if (HWND child = view ? GetParent(view) : nullptr) PostMessageW(child, WM_CLOSE, 0, 0);
    return;
  }
  if (!edit_ || !commands_.editing()) return;
  // The program changed under the open edit box (a menu command, another window, an undo):
  // the box goes with its row, or closes when the row is gone.
  if (!commands_.FollowEdit(session_.lastCodeShifts())) {
    CloseEditBox();
    return;
  }
  if (typeList_) {  // opened below the box where it was
    const bool listFocused = GetFocus() == typeList_;
    // The list is closed rather than moved, and the focus returns to the box when the list had it.
    CloseTypeList();
    if (listFocused) SetFocus(edit_);
  }
  state_.ScrollCursorIntoView(*layout_, height_);
  UpdateScrollBar();
  const RECT r = EditBoxRect();
  // The box is moved onto the row's new cell rectangle.
  MoveWindow(edit_, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void EditorView::OpenEditBox() {
  // The cursor is scrolled into view first, so EditBoxRect lies on the visible cell.
  state_.ScrollCursorIntoView(*layout_, height_);
  UpdateScrollBar();
  const RECT r = EditBoxRect();
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd_, GWLP_HINSTANCE));
  const std::string& text = commands_.editText();
  edit_ = CreateWindowExW(0, L"EDIT", WideFromGbk(text).c_str(),
                          WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, r.left, r.top,
                          r.right - r.left, r.bottom - r.top, hwnd_, nullptr, instance, nullptr);
  if (!edit_) {
    // A box that could not be created also ends the commands' edit, so they are not left editing
    // without a box.
    commands_.CancelEdit();
    return;
  }
  SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  // The user data is set before subclassing, because EditBoxProc reads it on the first message it
  // receives.
  SetWindowLongPtrW(edit_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // The old procedure is kept so that unhandled messages can be forwarded to it and it can be
  // restored on close.
  editProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditorView::EditBoxProc)));
  // The commands' selection is in GBK bytes and is converted to UTF-16 positions for the box.
  SendMessageW(edit_, EM_SETSEL, WidePosition(text, commands_.selectionStart()),
               WidePosition(text, commands_.selectionEnd()));
  SetFocus(edit_);
  ShowPrompt();
  const RowInfo info = page_.Row(state_.cursorRow());
  const int32_t cell = std::max(0, state_.cursorCell());
  // The type list opens only when the option is on, a comment is not being edited, and the cell's
  // parser expects a data type.
  if (page_.options().dataTypeList && !commands_.editingComment() && size_t(cell) < info.columns.size() &&
      info.columns[size_t(cell)].parser == CellParser::kDataType)
    OpenTypeList();
}

void EditorView::CloseEditBox() {
  // The focus comes back to the page only when the box (or its type list) had it: a box closed
  // because another window changed its row leaves the focus where the user works.
  const HWND focus = GetFocus();
  const bool hadFocus = focus && (focus == edit_ || focus == typeList_ || focus == hwnd_);
  // The type list is closed even when no box is open.
  CloseTypeList();
  if (!edit_) return;
  HWND edit = edit_;
  // edit_ is cleared and the original procedure restored before DestroyWindow, so the destroy
  // messages never reach HandleEditBox.
  edit_ = nullptr;
  SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc_));
  DestroyWindow(edit);
  // The brush goes with the box; the next WM_CTLCOLOREDIT makes a new one.
  if (editBrush_) {
    DeleteObject(editBrush_);
    editBrush_ = nullptr;
  }
  if (hadFocus) SetFocus(hwnd_);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

bool EditorView::CommitEditBox(uint32_t commitAction) {
  if (!edit_) return true;
  const int length = GetWindowTextLengthW(edit_);
  // The buffer holds one more character for the terminator and is then cut to the count actually
  // copied.
  std::wstring wide(size_t(length) + 1, L'\0');
  wide.resize(size_t(GetWindowTextW(edit_, wide.data(), length + 1)));
  commands_.SetEditText(GbkFromWide(wide));
  // The caret selection, in GBK bytes, is kept for 进行上次编辑.
  DWORD start = 0, end = 0;
  SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // EM_GETSEL gives UTF-16 positions. Each one becomes the GBK byte length of the text before it,
  // so a caret after two Chinese characters gives byte 4.
  const auto bytes = [&wide](DWORD chars) {
    return int32_t(GbkFromWide(std::wstring_view(wide).substr(0, std::min<size_t>(chars, wide.size()))).size());
  };
  commands_.SetEditSelection(bytes(start), bytes(end));
  Run(commitAction);
  if (commands_.editing()) {
    // The commit failed: the box stays open with the parser's errors in the prompt line.
    SetFocus(edit_);
    return false;
  }
  CloseEditBox();
  // A commit that succeeds makes the cursor row the new anchor and shows its prompt.
  CursorMoved(false);
  return true;
}

LRESULT CALLBACK EditorView::EditBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<EditorView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Messages that reach this procedure after the box stopped being edit_ go to DefWindowProcW.
  if (!self || self->edit_ != hwnd) return DefWindowProcW(hwnd, msg, wParam, lParam);
  return self->HandleEditBox(msg, wParam, lParam);
}

LRESULT EditorView::HandleEditBox(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND edit = edit_;
  WNDPROC proc = editProc_;
  switch (msg) {
    case WM_GETDLGCODE:
      // The box asks for all keys so that Enter, Esc and the arrows reach it instead of dialog
      // navigation.
      return DLGC_WANTALLKEYS | CallWindowProcW(proc, edit, msg, wParam, lParam);
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        // Ctrl+Enter commits the text as a draft.
        CommitEditBox(KeyDown(VK_CONTROL) ? kActionCommitAsDraft : kActionCommitEdit);
        return 0;
      }
      if (wParam == VK_ESCAPE) {
        // The commands end the edit before the box is destroyed, and then the cell's prompt
        // returns.
        Run(kActionCancelEdit);
        CloseEditBox();
        ShowPrompt();
        return 0;
      }
      // Down with a type list open moves the focus into the list and selects its first entry when
      // none is selected.
      if (wParam == VK_DOWN && typeList_) {
        SetFocus(typeList_);
        if (SendMessageW(typeList_, LB_GETCURSEL, 0, 0) == LB_ERR) {
          SendMessageW(typeList_, LB_SETCURSEL, 0, 0);
          ChooseTypeListEntry(false);
        }
        return 0;
      }
      if (wParam == VK_UP || wParam == VK_DOWN) {
        // Leaving the row ends the edit; the cursor moves on when it was stored.
        const bool up = wParam == VK_UP;
        // The arrow moves the cursor only after a successful commit. A failed commit keeps the box
        // open.
        if (CommitEditBox(kActionCommitEdit)) OnKey(up ? VK_UP : VK_DOWN, false);
        return 0;
      }
      break;
    case WM_SYSKEYDOWN:
      if (wParam == VK_RETURN) {
        // Alt+Enter: a constant's value is stored as the typed text (a text constant).
        CommitEditBox(kActionCommitVerbatim);
        return 0;
      }
      break;
    case WM_CHAR:
    case WM_SYSCHAR:
      if (wParam == L'\r' || wParam == 27 || wParam == L'\n') return 0;  // no beep
      // In a name cell, Space looks up a phrase instead of typing a space.
      if (msg == WM_CHAR && wParam == L' ' && EditingNameCell()) {
        LookUpPhrase();
        return 0;
      }
      break;
    default:
      break;
  }
  return CallWindowProcW(proc, edit, msg, wParam, lParam);
}

bool EditorView::ShowSubprogram(ItemId item) {
  int32_t row = -1;
  // Subprogram title rows are searched first; value rows on definition pages come second.
  for (int32_t i = 0; i < page_.SubprogramCount() && row < 0; ++i)
    if (page_.SubprogramId(i) == item) row = page_.SubprogramFirstRow(i);
  // Definition pages: the item's own row.
  for (int32_t r = 0; r < page_.RowCount() && row < 0; ++r) {
    const RowInfo info = page_.Row(r);
    if (info.rowClass == RowKind::kValue && info.item == item) row = r;
  }
  return ShowRow(row);
}

bool EditorView::ShowSubprogramRow(ItemId item, int32_t rowFromTitle) {
  for (int32_t i = 0; i < page_.SubprogramCount(); ++i) {
    if (page_.SubprogramId(i) != item) continue;
    const int32_t first = page_.SubprogramFirstRow(i);
    // The offset is clamped into the subprogram's rows. With a first row of 40 and an end row of
    // 45, offset 9 gives row 44, and a negative offset gives row 40.
    return ShowRow(std::clamp(first + std::max(0, rowFromTitle), first, page_.SubprogramEndRow(i) - 1));
  }
  return false;
}

bool EditorView::ShowRow(int32_t row) {
  if (row < 0) return false;
  // An open edit must commit before the cursor can move, or nothing is shown.
  if (edit_ && !CommitEditBox(kActionCommitEdit)) return false;
  state_.SetCursor(row, 0);
  // Without a window, only the cursor is set.
  if (hwnd_) CursorMoved(false);
  return true;
}

// ---- name phrases

bool EditorView::EditingNameCell() const {
  if (!edit_ || commands_.editingComment()) return false;
  const RowInfo info = page_.Row(state_.cursorRow());
  const size_t cell = size_t(std::max(0, state_.cursorCell()));
  return cell < info.columns.size() && info.columns[cell].parser == CellParser::kName;
}

void EditorView::LookUpPhrase() {
  if (!edit_) return;
  const int length = GetWindowTextLengthW(edit_);
  std::wstring wide(size_t(length) + 1, L'\0');
  wide.resize(size_t(GetWindowTextW(edit_, wide.data(), length + 1)));
  DWORD start = 0, end = 0;
  SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const std::string text = GbkFromWide(wide);
  // The caret is the selection's end, counted in GBK bytes.
  const int32_t caret = int32_t(GbkFromWide(std::wstring_view(wide).substr(0, std::min<size_t>(end, wide.size()))).size());
  const PhraseWord word = FindPhraseWord(text, caret);
  if (word.empty()) return;
  const auto select = [&](int32_t from, int32_t to) {
    SendMessageW(edit_, EM_SETSEL, WidePosition(text, from), WidePosition(text, to));
  };
  std::vector<std::string> found;
  int32_t selection = -1;
  // Phrases are matched only when name-input support and a phrase source exist.
  if (nameSupport_ && nameSupport_->phrases)
    found = MatchingPhrases(nameSupport_->phrases(), word, nameSupport_->defaultLead, nameSupport_->southern,
                            nameSupport_->pinyin, &selection);
  std::string chosen;
  if (found.size() == 1) {
    chosen = found[0];
  } else if (found.size() > 1 && selection >= 0) {
    chosen = found[std::min<size_t>(size_t(selection), found.size() - 1)];
  } else if (found.size() > 1 && nameSupport_->chooser) {
    std::vector<NameCandidate> candidates;
    for (const std::string& p : found) candidates.push_back({p, ""});
    HWND edit = edit_;
    const CandidateChoice choice = nameSupport_->chooser->Choose(word.word, candidates, false);
    if (edit_ != edit) return;  // the edit ended meanwhile
    SetFocus(edit_);
    // Only a chosen entry within range replaces the word.
    if (choice.kind == CandidateChoice::Kind::kChosen && size_t(choice.index) < found.size())
      chosen = found[size_t(choice.index)];
    else
      return;  // closing the list replaces nothing
  }
  if (chosen.empty()) {
    select(word.start, word.end);  // nothing found (or an English word): the word is shown selected
    return;
  }
  select(word.start, word.end);
  // EM_REPLACESEL with TRUE lets the box's own undo reverse the replacement.
  SendMessageW(edit_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(WideFromGbk(chosen).c_str()));
}

// ---- the data type list

void EditorView::OpenTypeList() {
  CloseTypeList();
  // The entries are built again from the model each time the list opens.
  typeEntries_ = DataTypeChoiceList(model_);
  if (typeEntries_.empty() || !edit_) return;
  RECT box{};
  GetWindowRect(edit_, &box);
  // The box's screen rectangle is mapped into this view's client coordinates.
  MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&box), 2);
  // The list shows at most 12 rows, each the font height plus 2, plus 4 pixels, and is at least 28
  // average characters wide. For example, 20 entries with a 16-pixel font give 12 × 18 + 4 = 220
  // pixels.
  const int rows = std::min<int>(12, int(typeEntries_.size()));
  const int height = rows * (metrics_.height + 2) + 4;
  const int width = std::max<int>(box.right - box.left, 28 * metrics_.averageWidth);
  // Below the edit box; above it when there is no room below.
  int top = box.bottom;
  // The list moves above the box only when it does not fit below and does fit above.
  if (top + height > height_ && box.top - height >= 0) top = box.top - height;
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd_, GWLP_HINSTANCE));
  typeList_ = CreateWindowExW(0, L"LISTBOX", WideFromGbk("数据类型选择框").c_str(),
                              WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                              box.left, top, width, height, hwnd_, nullptr, instance, nullptr);
  if (!typeList_) return;
  SendMessageW(typeList_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  SendMessageW(typeList_, LB_SETITEMHEIGHT, 0, metrics_.height + 2);
  for (const TypeChoiceEntry& e : typeEntries_)
    SendMessageW(typeList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromGbk(e.text).c_str()));
  // The list is subclassed the same way as the edit box.
  SetWindowLongPtrW(typeList_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  typeListProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(typeList_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditorView::TypeListProc)));
  // The list is raised above its sibling windows.
  SetWindowPos(typeList_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void EditorView::CloseTypeList() {
  if (!typeList_) return;
  HWND list = typeList_;
  typeList_ = nullptr;
  // The original procedure is restored before destruction, and the entries are dropped with the
  // list.
  SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(typeListProc_));
  DestroyWindow(list);
  typeEntries_.clear();
}

void EditorView::ChooseTypeListEntry(bool commit) {
  if (!typeList_ || !edit_) return;
  const LRESULT i = SendMessageW(typeList_, LB_GETCURSEL, 0, 0);
  // Separators, and indexes outside the entries, are not chosen.
  if (i < 0 || size_t(i) >= typeEntries_.size() || typeEntries_[size_t(i)].separator()) return;
  const TypeChoiceEntry& entry = typeEntries_[size_t(i)];
  // The plain name goes into the edit box, wholly selected; its description to the prompt line.
  SetWindowTextW(edit_, WideFromGbk(entry.name).c_str());
  SendMessageW(edit_, EM_SETSEL, 0, -1);
  if (showPrompt_) showPrompt_(entry.description.empty() ? entry.name : entry.description);
  // Enter or a double-click also commits the chosen name.
  if (commit) CommitEditBox(kActionCommitEdit);
}

LRESULT CALLBACK EditorView::TypeListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<EditorView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self || self->typeList_ != hwnd) return DefWindowProcW(hwnd, msg, wParam, lParam);
  const WNDPROC proc = self->typeListProc_;
  switch (msg) {
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS | CallWindowProcW(proc, hwnd, msg, wParam, lParam);
    case WM_KEYDOWN:
      if (wParam == VK_TAB) {  // back to the edit box
        if (self->edit_) SetFocus(self->edit_);
        return 0;
      }
      if (wParam == VK_RETURN) {
        self->ChooseTypeListEntry(true);
        return 0;
      }
      if (wParam == VK_ESCAPE) {
        if (self->edit_) SetFocus(self->edit_);
        self->CloseTypeList();
        return 0;
      }
      break;
    case WM_CHAR:
      // These characters are swallowed so that the list does not beep.
      if (wParam == L'\t' || wParam == L'\r' || wParam == 27) return 0;
      break;
    default:
      break;
  }
  return CallWindowProcW(proc, hwnd, msg, wParam, lParam);
}

bool EditorView::BrowseFileIntoEditBox() {
  const RowInfo info = page_.Row(state_.cursorRow());
  // Only DLL-command rows whose dllHeadRow is 1 get the library filter. Every other cell gets all
  // files.
  const bool dllFile = info.table == TableKind::kDllCommand && info.dllHeadRow == 1;
  std::wstring filter = WideFromGbk(dllFile ? kDllFileFilter : kAnyFileFilter);
  // The dialog expects pairs separated by NULs and ending in a double NUL. Each '|' becomes a NUL,
  // and the trailing "||" supplies the final two.
  std::replace(filter.begin(), filter.end(), L'|', L'\0');
  wchar_t path[MAX_PATH] = {};
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = GetAncestor(hwnd_, GA_ROOT);
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = path;
  ofn.nMaxFile = MAX_PATH;
  // OFN_NOCHANGEDIR keeps the process's current directory unchanged.
  ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  HWND edit = edit_;
  const bool chosen = GetOpenFileNameW(&ofn) != 0;
  // The edit can end during the file dialog's modal loop, so only the same box, still open, takes
  // the path.
  if (!edit_ || edit_ != edit) return false;
  SetFocus(edit_);
  // Cancelling the file dialog still counts as handled.
  if (!chosen) return true;
  SendMessageW(edit_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(path));
  return true;
}

void EditorView::ShowContextMenu(int screenX, int screenY) {
  // No context menu is shown while a box is open.
  if (edit_) return;
  if (screenX == -1 && screenY == -1) {  // from the keyboard: at the cursor cell
    const RECT r = CursorRect();
    POINT p{r.left + 8, r.bottom};
    ClientToScreen(hwnd_, &p);
    screenX = p.x;
    screenY = p.y;
  }
  const std::vector<ContextMenuItem> items =
      EditorContextMenu(commands_, page_.kind(), [this](uint32_t command) {
        // Without a command query, every frame command in the menu is disabled.
        return commandEnabled_ ? commandEnabled_(command) : false;
      });
  // Items get ids from 1 in the order they are met; the id leads back to the item.
  std::vector<const ContextMenuItem*> byId;
  std::function<HMENU(const std::vector<ContextMenuItem>&)> build = [&](const std::vector<ContextMenuItem>& list) {
    HMENU menu = CreatePopupMenu();
    for (const ContextMenuItem& item : list) {
      if (item.separator()) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      } else if (!item.submenu.empty()) {
        AppendMenuW(menu, MF_POPUP | (item.enabled ? 0 : MF_GRAYED),
                    reinterpret_cast<UINT_PTR>(build(item.submenu)), WideFromGbk(item.label).c_str());
      } else {
        byId.push_back(&item);
        // The id is the item's 1-based position in byId.
        AppendMenuW(menu, MF_STRING | (item.enabled ? 0 : MF_GRAYED), byId.size(), WideFromGbk(item.label).c_str());
      }
    }
    return menu;
  };
  HMENU menu = build(items);
  // With TPM_RETURNCMD the chosen id is returned instead of being sent as WM_COMMAND, and 0 means
  // the menu was dismissed.
  const UINT id = UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN, screenX, screenY,
                                      0, hwnd_, nullptr));
  // Destroying the top menu also destroys the submenus attached to it.
  DestroyMenu(menu);
  if (id == 0 || id > byId.size()) return;
  const ContextMenuItem& chosen = *byId[id - 1];
  // Items with an action run through HandleAction. Items with only a command go to the frame as if
  // chosen from its menu.
  if (chosen.action != 0) {
    HandleAction(chosen.action, kUserActionFlags, 0);
  } else if (chosen.command != 0) {
    // The frame carries it out as the menu item of the same command.
    SendMessageW(GetAncestor(hwnd_, GA_ROOT), WM_COMMAND, MAKEWPARAM(chosen.command, 0), 0);
  }
}

}  // namespace lumo
