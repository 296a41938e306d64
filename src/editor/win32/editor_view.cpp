#include "editor/win32/editor_view.h"

#include <windowsx.h>

#include <algorithm>

#include "editor/editor_actions.h"
#include "editor/editor_texts.h"
#include "editor/page_painter.h"
#include "editor/undo_applier.h"
#include "editor/win32/gdi_canvas.h"
#include "shell/menu_table.h"
#include "shell/win32/wide_text.h"

namespace lumo {

namespace {

bool RegisterEditorViewClass(HINSTANCE instance, WNDPROC proc) {
  WNDCLASSEXW wc{};
  if (GetClassInfoExW(instance, EditorView::kClassName, &wc)) return true;
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  wc.lpszClassName = EditorView::kClassName;
  return RegisterClassExW(&wc) != 0;
}

bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The editor's menu commands that reach the view by their command ID, as editor actions.
struct MenuAction {
  uint32_t command;
  uint32_t action;
};
constexpr MenuAction kMenuActions[] = {
    {cmd::kDelete, kActionDelete},
    {cmd::kMakeDraft, kActionMakeDraft},
    {cmd::kNewRowAfter, kActionNewRowAfter},
    {cmd::kNewRow, kActionNewRowBefore},
};

uint32_t EditorActionOf(uint32_t action) {
  for (const MenuAction& m : kMenuActions)
    if (m.command == action) return m.action;
  return action;
}

// GBK byte offsets in a text to UTF-16 positions (for the edit box's selection), and back.
int32_t WidePosition(const std::string& gbk, int32_t bytes) {
  bytes = std::clamp(bytes, 0, int32_t(gbk.size()));
  return int32_t(WideFromGbk(std::string_view(gbk).substr(0, size_t(bytes))).size());
}

}  // namespace

EditorView::EditorView(ProgramModel& model, EditingSession& session, PageKind kind, ItemId programSet,
                       EditorOptions options, PromptSink showPrompt)
    : model_(model), session_(session), libs_(model), pictures_(model),
      page_(model, libs_, kind, programSet), state_(page_),
      commands_(model, libs_, page_, state_, session.codeEdits(), session.tableEdits()), showPrompt_(std::move(showPrompt)) {
  page_.SetOptions(options);
  font_ = CreateEditorFont(options.font);
  MeasureFont();
  layout_ = std::make_unique<PageLayout>(page_, metrics_, 600, &pictures_);
  session_.AddWindow(this);
}

EditorView::~EditorView() {
  session_.RemoveWindow(this);
  if (editBrush_) DeleteObject(editBrush_);
  if (hwnd_ && IsWindow(hwnd_)) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  if (font_) DeleteObject(font_);
}

void EditorView::MeasureFont() {
  HDC screen = GetDC(nullptr);
  {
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
  c.first = state_.cursorRow() + 1;
  c.second = state_.cursorCell() + 1;
  return c;
}

void EditorView::Refresh() {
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
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* self = static_cast<EditorView*>(cs->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<EditorView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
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
      if (page_.options().animatedCursor) SetTimer(hwnd_, kCursorTimer, kCursorTimerMs, nullptr);
      return 0;
    case WM_DESTROY:
      KillTimer(hwnd_, kCursorTimer);
      return 0;
    case WM_CTLCOLOREDIT:
      if (reinterpret_cast<HWND>(lParam) == edit_ && edit_) {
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
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      focused_ = msg == WM_SETFOCUS;
      if (focused_) ShowPrompt();
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_MOUSEACTIVATE:
      SetFocus(hwnd_);
      return MA_ACTIVATE;
    case WM_LBUTTONDOWN:
      // A click first ends an open edit as leaving the cell does; a failed commit keeps it.
      if (edit_ && !CommitEditBox(false)) return 0;
      SetFocus(hwnd_);
      OnClick(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), (wParam & MK_SHIFT) != 0);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (!edit_) BeginEdit();
      return 0;
    case WM_KEYDOWN:
      OnKey(wParam);
      return 0;
    case WM_CHAR: {
      // A printable character opens the edit box with that character as its whole text;
      // Space opens it on the cell's own text.
      const wchar_t c = wchar_t(wParam);
      if (edit_ || c < 0x20 || c == 0x7F) return 0;
      if (c == L' ') BeginEdit();
      else BeginEdit(GbkFromWide(std::wstring_view(&c, 1)));
      return 0;
    }
    case WM_MOUSEWHEEL: {
      wheelRest_ += GET_WHEEL_DELTA_WPARAM(wParam);
      const int notches = wheelRest_ / WHEEL_DELTA;
      wheelRest_ -= notches * WHEEL_DELTA;
      if (notches != 0) ScrollBy(-notches * 3);
      return 0;
    }
    case WM_VSCROLL: {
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
          ScrollToRow(si.nTrackPos);
          break;
        }
        default: break;
      }
      return 0;
    }
    case WM_TIMER:
      if (wParam == kCursorTimer) {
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
  if (w > 0 && h > 0) {
    // Drawn off screen in a bitmap the size of the invalid rectangle, whose origin is moved so
    // that the painter keeps working in client coordinates; then copied in one go.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    SetViewportOrgEx(memory, -r.left, -r.top, nullptr);
    {
      GdiCanvas canvas(memory, font_, {r.left, r.top, r.right, r.bottom}, &model_);
      // Below the last row the page's background continues.
      canvas.Fill({r.left, r.top, r.right, r.bottom}, page_.options().colour(kColourNormalBackground));
      PaintExtras extras;
      extras.focused = focused_;
      extras.cursorTick = tick_;
      PaintPage(*layout_, state_, extras, canvas);
    }
    SetViewportOrgEx(memory, 0, 0, nullptr);
    BitBlt(dc, r.left, r.top, w, h, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
  }
  EndPaint(hwnd_, &ps);
}

bool EditorView::RestoreEditState(const std::vector<uint8_t>& block) {
  if (!state_.RestoreEditState(block.data(), block.size())) return false;
  anchor_ = state_.cursorRow();
  scrollToCursor_ = true;
  if (hwnd_ && height_ > 0) OnSize(width_, height_);
  return true;
}

void EditorView::OnSize(int width, int height) {
  width_ = width;
  height_ = height;
  layout_->SetViewport(metrics_, std::max(width, 1));
  if (scrollToCursor_ && height > 0) {
    scrollToCursor_ = false;
    state_.ScrollCursorIntoView(*layout_, height_);
  }
  UpdateScrollBar();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

int32_t EditorView::VisibleRows() const {
  if (page_.RowCount() == 0) return 1;
  return layout_->LastFullyVisibleRow(state_.topRow(), height_) - state_.topRow() + 1;
}

void EditorView::UpdateScrollBar() {
  if (!hwnd_) return;
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  si.nMin = 0;
  si.nMax = std::max(0, page_.RowCount() - 1);
  si.nPage = UINT(std::max(1, VisibleRows()));
  si.nPos = state_.topRow();
  SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
}

void EditorView::ScrollToRow(int32_t row) {
  const int32_t before = state_.topRow();
  state_.ScrollTo(row);
  if (state_.topRow() == before) return;
  UpdateScrollBar();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void EditorView::ScrollBy(int32_t rows) { ScrollToRow(state_.topRow() + rows); }

RECT EditorView::CursorRect() const {
  const int32_t row = state_.cursorRow();
  if (row < state_.topRow() || page_.RowCount() == 0) return {0, 0, 0, 0};
  CanvasRect c = layout_->CellRect(state_.topRow(), row, std::max(0, state_.cursorCell()));
  // The outline is drawn around the cell; a little more covers its pen.
  return {c.left - 3, c.top - 3, c.right + 3, c.bottom + 3};
}

void EditorView::OnKey(WPARAM key) {
  const bool ctrl = KeyDown(VK_CONTROL), shift = KeyDown(VK_SHIFT);
  const int32_t last = std::max(0, page_.RowCount() - 1);
  const int32_t row = state_.cursorRow(), cell = state_.cursorCell();
  switch (key) {
    case VK_UP: state_.MoveRows(-1); break;
    case VK_DOWN: state_.MoveRows(1); break;
    case VK_LEFT: state_.MoveCells(-1); break;
    case VK_RIGHT: state_.MoveCells(1); break;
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
      Run(ctrl ? kActionMakeDraft : kActionNewRowAfter);
      return;
    case VK_INSERT:
      Run(kActionNewRowBefore);
      return;
    case VK_DELETE:
      Run(kActionDelete);
      return;
    default:
      return;
  }
  if (state_.cursorRow() == row && state_.cursorCell() == cell && !shift) return;
  CursorMoved(shift);
}

void EditorView::OnClick(int x, int y, bool shift) {
  const PageLayout::Hit hit = layout_->HitTest(state_.topRow(), x, y);
  if (hit.row < 0) return;
  state_.SetCursor(hit.row, hit.cell >= 0 ? hit.cell : state_.cursorCell());
  CursorMoved(shift);
}

void EditorView::CursorMoved(bool extend) {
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
  if (edit_) prompt += kEditingHelpText;
  showPrompt_(prompt);
}

// ---- actions

bool EditorView::HandleAction(uint32_t action, uint32_t /*flags*/, uintptr_t argument) {
  if (action == kFrameUndo) return UndoOrRedo(false);
  if (action == kFrameRedo) return UndoOrRedo(true);
  action = EditorActionOf(action);
  if (!IsEditorEditAction(action) && (action >> 16) != 0x0101 && (action >> 16) != 0x0102) return false;
  if (action == kActionBeginEdit) return BeginEdit();
  return Run(action, argument);
}

bool EditorView::IsActionEnabled(uint32_t action) const {
  if (action == kFrameUndo) return !edit_ && session_.CanUndo() && !session_.readOnly();
  if (action == kFrameRedo) return !edit_ && session_.CanRedo() && !session_.readOnly();
  action = EditorActionOf(action);
  if (IsModifyingEditorAction(action) && session_.readOnly()) return false;
  return commands_.IsEnabled(action);
}

bool EditorView::Run(uint32_t action, uintptr_t argument) {
  const int32_t row = state_.cursorRow(), cell = state_.cursorCell();
  const bool done = session_.Execute(commands_, state_, action, argument);
  if (!commands_.status().empty() && showPrompt_) {
    showPrompt_(commands_.status());
  } else if (done || state_.cursorRow() != row || state_.cursorCell() != cell) {
    // The session rebuilt this page when the program changed; the cursor may have moved.
    CursorMoved(false);
  }
  return done;
}

bool EditorView::UndoOrRedo(bool redo) {
  if (edit_) return false;  // the edit box's own text is not the program's history
  if (session_.readOnly()) return false;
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
  if (edit_) return false;
  commands_.SetReadOnly(session_.readOnly());
  if (!commands_.BeginEdit(typed)) return false;
  OpenEditBox();
  return true;
}

void EditorView::OpenEditBox() {
  state_.ScrollCursorIntoView(*layout_, height_);
  UpdateScrollBar();
  const CanvasRect c = layout_->CellRect(state_.topRow(), state_.cursorRow(), std::max(0, state_.cursorCell()));
  const int32_t height = std::max<int32_t>(c.bottom - c.top, metrics_.height + 4);
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd_, GWLP_HINSTANCE));
  const std::string& text = commands_.editText();
  edit_ = CreateWindowExW(0, L"EDIT", WideFromGbk(text).c_str(),
                          WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, c.left, c.top,
                          std::max<int32_t>(c.right - c.left, 60), height, hwnd_, nullptr, instance, nullptr);
  if (!edit_) {
    commands_.CancelEdit();
    return;
  }
  SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  SetWindowLongPtrW(edit_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  editProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditorView::EditBoxProc)));
  SendMessageW(edit_, EM_SETSEL, WidePosition(text, commands_.selectionStart()),
               WidePosition(text, commands_.selectionEnd()));
  SetFocus(edit_);
  ShowPrompt();
}

void EditorView::CloseEditBox() {
  if (!edit_) return;
  HWND edit = edit_;
  edit_ = nullptr;
  SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc_));
  DestroyWindow(edit);
  if (editBrush_) {
    DeleteObject(editBrush_);
    editBrush_ = nullptr;
  }
  SetFocus(hwnd_);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

bool EditorView::CommitEditBox(bool asDraft) {
  if (!edit_) return true;
  const int length = GetWindowTextLengthW(edit_);
  std::wstring wide(size_t(length) + 1, L'\0');
  wide.resize(size_t(GetWindowTextW(edit_, wide.data(), length + 1)));
  commands_.SetEditText(GbkFromWide(wide));
  Run(asDraft ? kActionCommitAsDraft : kActionCommitEdit);
  if (commands_.editing()) {
    // The commit failed: the box stays open with the parser's errors in the prompt line.
    SetFocus(edit_);
    return false;
  }
  CloseEditBox();
  CursorMoved(false);
  return true;
}

LRESULT CALLBACK EditorView::EditBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<EditorView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self || self->edit_ != hwnd) return DefWindowProcW(hwnd, msg, wParam, lParam);
  return self->HandleEditBox(msg, wParam, lParam);
}

LRESULT EditorView::HandleEditBox(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND edit = edit_;
  WNDPROC proc = editProc_;
  switch (msg) {
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS | CallWindowProcW(proc, edit, msg, wParam, lParam);
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        CommitEditBox(KeyDown(VK_CONTROL));
        return 0;
      }
      if (wParam == VK_ESCAPE) {
        Run(kActionCancelEdit);
        CloseEditBox();
        ShowPrompt();
        return 0;
      }
      if (wParam == VK_UP || wParam == VK_DOWN) {
        // Leaving the row ends the edit; the cursor moves on when it was stored.
        const bool up = wParam == VK_UP;
        if (CommitEditBox(false)) OnKey(up ? VK_UP : VK_DOWN);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == L'\r' || wParam == 27 || wParam == L'\n') return 0;  // no beep
      break;
    default:
      break;
  }
  return CallWindowProcW(proc, edit, msg, wParam, lParam);
}

}  // namespace lumo
