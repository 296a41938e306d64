#pragma once
// The program editor's window: one page of a program in an MDI view. It paints the page through
// a GdiCanvas (double-buffered, only the invalid rectangle), scrolls in whole rows (scroll bar
// and mouse wheel), moves the cursor by click and by keys (arrows, PgUp/PgDn, Home/End, with
// Ctrl to the page's ends, with Shift extending the row selection), keeps the cursor in view,
// animates the cursor outline and shows the cursor cell's prompt through `showPrompt`.
//
//   auto view = std::make_unique<EditorView>(model, PageKind::kProgramSet, setId, options,
//                                            [&frame](const std::string& p) { frame.SetPromptText(p); });
//   frame.OpenView(std::move(view), title);
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "editor/editor_options.h"
#include "editor/guide_pictures.h"
#include "editor/page_layout.h"
#include "editor/page_model.h"
#include "editor/page_view_state.h"
#include "libraries/model_library_lookup.h"
#include "shell/win32/child_frame.h"

namespace lumo {

class EditorView : public ViewContent {
 public:
  static constexpr const wchar_t* kClassName = L"LumoEditorView";
  static constexpr UINT_PTR kCursorTimer = 1;
  static constexpr UINT kCursorTimerMs = 1200;

  using PromptSink = std::function<void(const std::string& gbk)>;

  EditorView(ProgramModel& model, PageKind kind, ItemId programSet, EditorOptions options,
             PromptSink showPrompt = nullptr);
  ~EditorView() override;

  HWND CreateWindowIn(HWND view) override;
  int ViewKind() const override { return int(page_.kind()); }
  StatusCoordinates Coordinates() const override;

  HWND hwnd() const { return hwnd_; }
  const Page& page() const { return page_; }
  const PageViewState& state() const { return state_; }
  const PageLayout& layout() const { return *layout_; }
  int32_t cursorTick() const { return tick_; }
  // After the program changed: the page is built again, the cursor kept on its row (clamped).
  void Refresh();

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
  void MeasureFont();
  void OnPaint();
  void OnSize(int width, int height);
  void OnKey(WPARAM key);
  void OnClick(int x, int y, bool shift);
  void ScrollBy(int32_t rows);
  void ScrollToRow(int32_t row);
  // After the cursor moved: the selection follows Shift, the cursor is scrolled into view, the
  // window redrawn and the prompt shown.
  void CursorMoved(bool extend);
  void UpdateScrollBar();
  int32_t VisibleRows() const;
  RECT CursorRect() const;
  void ShowPrompt();

  ProgramModel& model_;
  ModelLibraryLookup libs_;
  LibraryGuidePictures pictures_;
  Page page_;
  PageViewState state_;
  std::unique_ptr<PageLayout> layout_;
  PromptSink showPrompt_;
  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
  FontMetrics metrics_;
  int width_ = 0, height_ = 0;
  int32_t anchor_ = 0;  // the row a Shift selection extends from
  int32_t tick_ = 0;
  bool focused_ = false;
  int wheelRest_ = 0;
};

}  // namespace lumo
