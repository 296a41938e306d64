#pragma once
// The window designer of a window item, the content of a CLumoView (view kind 5): a scrolling
// canvas that hosts a live copy of the window, built by the unit types' own creation entries in
// design mode, every unit a real child control. The designer never draws the units: it takes
// over every mouse and keyboard message meant for them (a message hook of the thread, see
// window_designer.cpp), keeps the selection, draws the selection handles and grid dots after the
// designed window paints, and tracks the gestures (rubber bands, drags, resizes). What changes
// the window goes as a DesignerRequest to DesignerEdits; after a request succeeds the designer
// moves or rebuilds its live controls from the model.
//
//   auto designer = std::make_unique<WindowDesigner>(model, windowId, settings, edits,
//       DesignerServices{unitBox, preview, handlers, table, defaults, prompt}, failed);
//   frame.OpenView(...)  // CreateWindowIn builds the live window; built() tells whether it could
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "designer/design_geometry.h"
#include "designer/design_selection.h"
#include "designer/designer_edits.h"
#include "designer/event_binding.h"
#include "designer/property_rows.h"
#include "designer/win32/designer_watcher.h"
#include "designer/unit_defaults.h"
#include "designer/win32/unit_box.h"
#include "designer/window_preview.h"
#include "libraries/library_records.h"
#include "libraries/quick_key_calls.h"
#include "libraries/spec_menu_calls.h"
#include "model/program_model.h"
#include "model/unit_record.h"
#include "shell/action_handler.h"
#include "shell/win32/child_frame.h"

namespace lumo::designer {

inline constexpr const char* kBuildFailedMessage =
    "创建窗口失败，可能窗口中存在当前支持库所不支持的高版本窗口单元！";

struct DesignerSettings {
  Grid grid;
  int32_t margin = 10;  // from the canvas's corner to the designed window's
  // The core library's menu exports (null when the library lacks them: the designed window then
  // shows no menu bar, the menu editor offers no shortcuts).
  CreateSpecMenuFn createMenu = nullptr;
  GetAllQuickKeyStrFn menuShortcuts = nullptr;
};

// The prompt line of the main frame, where the designer reports what it did.
class DesignerPrompt {
 public:
  virtual ~DesignerPrompt() = default;
  virtual void ShowPrompt(const std::string& gbkText) = 0;
};

// The environment's pieces every designer works with; each lives longer than the designers.
struct DesignerServices {
  UnitBox& unitBox;
  WindowPreview& preview;          // the one window preview: while it exists every action is ignored
  EventHandlers& handlers;         // a double click on a unit (the window) goes to its default handler
  DesignerWatcher& watcher;        // the property table: told of selection and window changes
  const UnitDefaults& defaults;    // the data a window without its own is shown with
  DesignerPrompt& prompt;          // "撤消操作完毕" after an undo
};

class WindowDesigner : public ViewContent, public ActionHandler {
 public:
  static constexpr const wchar_t* kCanvasClass = L"LumoDesignCanvas";

  // `buildFailed` is called when the live window cannot be built as the view is created (the
  // view then closes itself). `defaults` gives the data a window without property data of its
  // own is shown with; `showPrompt` writes the main frame's prompt line (GBK).
  WindowDesigner(ProgramModel& model, ItemId window, DesignerSettings settings, DesignerEdits& edits,
                 DesignerServices services, std::function<void()> buildFailed);
  ~WindowDesigner() override;
  WindowDesigner(const WindowDesigner&) = delete;
  WindowDesigner& operator=(const WindowDesigner&) = delete;

  // ViewContent
  HWND CreateWindowIn(HWND view) override;
  int ViewKind() const override { return kDesignerViewKind; }
  ActionHandler* Actions() override { return this; }
  StatusCoordinates Coordinates() const override;
  std::vector<uint8_t> EditState() const override;

  // ActionHandler: the designer's actions, and menu commands translated by the command table.
  bool HandleAction(uint32_t action, uint32_t flags, uintptr_t argument) override;
  bool IsActionEnabled(uint32_t action) const override;

  // Whether the live window could be built (false: the view shows nothing and is to be closed
  // with kBuildFailedMessage).
  bool built() const { return live_ != nullptr; }
  ItemId window() const { return window_; }
  HWND canvas() const { return canvas_; }
  HWND liveWindow() const { return live_; }
  // The live control of a unit (the window's own id gives the designed window), or null.
  HWND ControlOf(ItemId unit) const;
  const DesignSelection& selection() const { return selection_; }

  // Restores a view state (an edit-state block of this window): the selection, then a repaint
  // (before the view is created: once the live window is built).
  bool RestoreEditState(const std::vector<uint8_t>& block);
  // Builds the live window again from the model (its data were replaced wholesale: undo of a
  // structural change, paste); the selection keeps the units that still exist.
  bool Rebuild();
  // Moves and sizes the live controls of `units` (the window's own id: the window) to their
  // stored geometry.
  void RefreshGeometry(const std::vector<ItemId>& units);

  // Whether the program may be changed now.
  bool Editable() const { return edits_.Editable(); }
  ProgramModel& model() const { return model_; }
  // Designer action 0x2020039: sets a property of the selected objects (which the argument must
  // name exactly) as one undo step and shows it on the live controls; without a value, the
  // unit type's own dialog edits the one selected unit's property (kind 1024).
  bool SetProperties(const SetPropertiesArgument& argument);
  // Makes `unit` (the window's id: the window) the only selection, as the unit chooser does.
  void SelectOnly(ItemId unit);

 private:
  struct LiveUnit {
    HWND control = nullptr;
    uint32_t parent = 0;      // parent container's id, 0: the window
    uint32_t typeFlags = 0;
  };
  struct Band {
    bool moved = false;      // went further than the drag threshold
    bool cancelled = false;  // Esc or the right button
    RECT rect{};             // screen coordinates, normalised
  };
  enum class TrackEnd { kReleased, kCancelled };

  static LRESULT CALLBACK CanvasProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK InputHook(int code, WPARAM wParam, LPARAM lParam);
  LRESULT OnCanvasMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // Takes over a message of the designed window or one of its controls; false lets it pass.
  bool TakeOver(MSG& m);

  bool Build();
  // Tab-page containers: the page each shows is kept across a rebuild; a click on a tab shows
  // its page and hides the units of the other pages.
  void RememberShownPages();
  void RestoreShownPage(uint32_t unit, HWND control);
  bool ClickOnTab(uint32_t unit, POINT screen);
  void ShowTabPage(uint32_t unit);
  int32_t ShownPage(uint32_t unit) const;
  void DestroyLive();
  // Gives the designed window the menu bar of its menu items (none without items).
  void InstallMenu(const RecordTable& units);
  // The menu editor (action kMenuEditor): the confirmed menu is stored as one step.
  bool EditMenu();
  HWND CreateUnitControl(const uint8_t* record, int32_t length, HWND parent, int32_t controlId, const Rect& rect,
                         uint32_t unitId, const UnitRecord& parsed);
  // The live window's corner for the scroll position, the scroll ranges for its size.
  void UpdateScrolling();
  void Scroll(int bar, int request, int thumb);

  // ---- geometry (screen coordinates unless named otherwise)
  RECT ScreenRectOf(HWND control) const;
  // Where a parent's stored coordinates start, on the screen: its client corner, below the
  // menu bar for the window.
  POINT StoredOrigin(uint32_t parent) const;
  HWND ParentControl(uint32_t parent) const;
  Rect StoredRectOf(uint32_t unit) const;
  // The unit under a screen point, deepest first and in z-order (0: the window itself).
  enum HitFilter { kAnyUnit, kContainers };
  uint32_t HitTest(POINT screen, HitFilter filter = kAnyUnit) const;
  uint32_t UnitOfControl(HWND control) const;
  uint32_t ParentOf(uint32_t unit) const;
  bool IsInside(uint32_t unit, uint32_t container) const;

  // ---- input
  void OnLeftDown(POINT screen, bool shift);
  // A left button press taken from a unit or the window: the second press of a double click
  // (also when the control's class makes no double-click messages) goes to the event handler.
  void OnUnitLeftDown(POINT screen, bool shift, bool doubleClick);
  void OnRightDown(POINT screen);
  // The context menu 5 pixels right of and below `screen`, and what its property entries open.
  void ShowContextMenu(POINT screen);
  const DataTypeDesc* UnitTypeOf(uint32_t unit) const;
  void EditPropertyInDialog(uint32_t unit, int32_t property);
  void OnCanvasLeftDown(POINT screen, bool shift);
  bool OnKey(UINT vk);  // true when the key was a designer action carried out
  void UpdateCursor(POINT screen);
  TrackEnd TrackMouse(const std::function<void(POINT)>& moved);
  Band TrackBand(POINT start);
  void AddUnitAt(POINT start, bool shift);
  // Tracks a resize by `handle` from `start` with XOR outlines (`from` drawn at `origin` on the
  // screen, clipped to `clip`); the finished rectangle, or nothing when cancelled or unchanged.
  std::optional<Rect> TrackResize(const Rect& from, Handle handle, POINT start, POINT origin, const RECT& clip);
  void ResizeUnit(uint32_t unit, Handle handle, POINT start);
  void ResizeWindow(Handle handle, POINT start);
  void DragSelection(uint32_t clicked, POINT start);
  void BandSelect(POINT start, uint32_t underStart, bool shift);

  // ---- drawing
  HDC OverlayDc() const;  // the canvas's DC drawing over its children
  void DrawXorRect(HDC dc, RECT screen, const RECT* clipScreen) const;
  void OnPainted(const RECT& painted, HDC dc);
  void PaintCanvas();
  void InvalidateUnit(uint32_t unit);
  void InvalidateSelection();
  void SelectionChanged(const std::vector<uint32_t>& before);

  // ---- actions
  bool RunRequest(DesignerRequest request, bool rebuild);
  std::vector<ItemId> SelectedIds(bool topLevel) const;

  ProgramModel& model_;
  ItemId window_;
  DesignerSettings settings_;
  DesignerEdits& edits_;
  UnitBox& unitBox_;
  WindowPreview& preview_;
  EventHandlers& handlers_;
  DesignerWatcher& watcher_;
  const UnitDefaults& defaults_;
  DesignerPrompt& prompt_;
  std::function<void()> buildFailed_;
  struct Press {
    DWORD time = 0;
    POINT at{};
    bool valid = false;
  } lastPress_;  // the last left press on the window or a unit

  HWND canvas_ = nullptr;
  HWND live_ = nullptr;
  uint32_t windowUnit_ = 0;  // the window's own unit record
  int32_t menuHeight_ = 0;
  HMENU menu_ = nullptr;  // the designed window's menu bar, owned here
  POINT scroll_{0, 0};  // scroll positions in steps
  std::unordered_map<uint32_t, LiveUnit> units_;        // every unit but the window
  std::unordered_map<HWND, uint32_t> unitOfControl_;
  std::vector<uint32_t> order_;  // the units in list order (z-order among siblings)
  DesignSelection selection_;
  std::unordered_map<uint32_t, int32_t> shownPages_;  // tab-page containers across a rebuild
  std::vector<uint32_t> restoredSelection_;  // a view state restored before the window is built
};

}  // namespace lumo::designer
