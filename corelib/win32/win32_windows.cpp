#include "win32_windows.h"

#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "model/item_id.h"
#include "model/program_model.h"
#include "model/unit_record.h"
#include "model/window_def.h"
#include "platform/win32/code_page_text.h"
#include "records/core_library.h"
#include "units/menu_items.h"
#include "win32/units/basic_window.h"
#include "win32/units/unit_messages.h"

namespace lumo::rt {

namespace {

using namespace units;
using namespace units::win32;

class Win32WindowSystem;

// A unit property that names another unit of the window (a 调节器's 伙伴单元) can only be
// connected once that unit exists: applied again after all units of the window are made.
void ConnectUnitReferences(UnitSlot& slot) {
  const int32_t type = slot.unit.cls->typeIndex;
  const DataTypeDesc& desc = corelib::Library()->types[type];
  for (int32_t p = 0; p < OwnPropertyCount(type) && p + 8 < desc.propertyCount; ++p) {
    const int16_t kind = desc.properties[p + 8].kind;
    if (kind == kPropUnitRef18 || kind == kPropUnitRef19) slot.unit.cls->apply(slot.unit, p, nullptr);
  }
}

// One loaded window with its units: the host of its slots and the adapter of their events.
class LiveWindow : public UnitHost, public UnitEvents {
 public:
  LiveWindow(Win32WindowSystem& system, uint32_t id) : system_(system), id_(id) {}

  uint32_t id() const { return id_; }
  UnitSlot* window() const { return window_; }
  const std::vector<UnitSlot*>& units() const { return units_; }
  bool closed() const { return closed_; }
  int loops = 0;  // modal loops waiting for this window (it is not freed meanwhile)

  void SetWindow(UnitSlot* slot) { window_ = slot; }
  void AddUnit(UnitSlot* slot) { units_.push_back(slot); }
  void MarkClosed() { closed_ = true; }
  UnitSlot* Unit(uint32_t unitId) const {
    for (UnitSlot* s : units_)
      if (s->unit.unitId == unitId) return s;
    return nullptr;
  }

  bool FireEvent(LiveUnit& unit, int32_t event, const std::vector<int32_t>& args, int32_t* result) override;
  void UnitGone(UnitSlot& slot) override {
    if (lastFocus_ == &slot) lastFocus_ = nullptr;
    if (&slot == window_) {
      window_ = nullptr;
      closed_ = true;
      // The units left are those with a hidden window of their own (a timer's message-only
      // window is no child of the window): they go with it.
      std::vector<UnitSlot*> rest;
      rest.swap(units_);
      for (UnitSlot* s : rest) {
        s->host = nullptr;
        s->unit.events = nullptr;
        if (s->unit.hwnd) DestroyWindow(s->unit.hwnd);
      }
      return;
    }
    units_.erase(std::remove(units_.begin(), units_.end(), &slot), units_.end());
  }
  void UnitFocused(UnitSlot& slot) override {
    if (&slot != window_) lastFocus_ = &slot;
  }
  bool WindowKey(UnitSlot& slot, WPARAM key) override;
  void MenuCommand(int32_t command) override;
  void WindowFocused() override {
    UnitSlot* target = lastFocus_ && CanFocus(*lastFocus_) ? lastFocus_ : nullptr;
    if (!target) {
      std::vector<UnitSlot*> order = TabOrder();
      if (!order.empty()) target = order.front();
    }
    if (target) SetFocus(target->unit.hwnd);
  }

 private:
  static bool CanFocus(const UnitSlot& s) {
    HWND w = s.unit.hwnd;
    return w && !(s.typeFlags & (kTypeFlagFunctional | kTypeFlagNoFocus)) && (s.record.flags & kUnitFocusable) &&
           IsWindowVisible(w) && IsWindowEnabled(w) && !(GetWindowLongPtrW(w, GWL_STYLE) & WS_DISABLED);
  }
  // The units that take the focus, by 停留顺序 and then by their place in the window.
  std::vector<UnitSlot*> TabOrder() const {
    std::vector<UnitSlot*> order;
    for (UnitSlot* s : units_)
      if (CanFocus(*s)) order.push_back(s);
    std::stable_sort(order.begin(), order.end(),
                     [](const UnitSlot* a, const UnitSlot* b) { return a->record.tabOrder < b->record.tabOrder; });
    return order;
  }
  void MoveFocus(UnitSlot& from, int direction) {
    std::vector<UnitSlot*> order = TabOrder();
    if (order.empty()) return;
    auto at = std::find(order.begin(), order.end(), &from);
    int32_t index = at == order.end() ? -1 : int32_t(at - order.begin());
    const int32_t n = int32_t(order.size());
    index = index < 0 ? (direction > 0 ? 0 : n - 1) : (index + direction + n) % n;
    HWND target = order[size_t(index)]->unit.hwnd;
    SetFocus(target);
    wchar_t cls[16] = {};
    GetClassNameW(target, cls, 16);
    if (lstrcmpiW(cls, L"Edit") == 0) SendMessageW(target, EM_SETSEL, 0, -1);
  }

  Win32WindowSystem& system_;
  uint32_t id_;
  UnitSlot* window_ = nullptr;
  std::vector<UnitSlot*> units_;  // in the order of the window's unit table
  UnitSlot* lastFocus_ = nullptr;
  bool closed_ = false;
};

class Win32WindowSystem : public WindowSystem {
 public:
  Win32WindowSystem(const ProgramModel& model, EventSink& events, UnitNotices& notices, int32_t startShow,
                    HelpViewer& help)
      : model_(model), events_(events), notices_(notices), help_(help), startShow_(startShow) {}
  ~Win32WindowSystem() override { CloseAll(); }

  EventSink& events() { return events_; }
  HelpViewer& help() { return help_; }

  bool LoadWindow(uint32_t window, uint32_t owner, bool modal, std::string* error) override;
  bool IsLoaded(uint32_t object) override {
    LiveWindow* w;
    UnitSlot* s;
    return Locate(object, &w, &s);
  }
  bool GetProperty(uint32_t object, int32_t property, Value* value, std::string* error) override {
    LiveWindow* w;
    UnitSlot* s;
    if (!Locate(object, &w, &s)) return NotLoaded(error);
    if (!s) return MenuItemProperty(w->window()->unit, object, property, value, nullptr, error);
    return GetUnitProperty(*s, property, value, error);
  }
  bool SetProperty(uint32_t object, int32_t property, const Value& value, std::string* error) override {
    LiveWindow* w;
    UnitSlot* s;
    if (!Locate(object, &w, &s)) return NotLoaded(error);
    if (!s) return MenuItemProperty(w->window()->unit, object, property, nullptr, &value, error);
    return SetUnitProperty(*s, property, value, error);
  }
  bool CallMethod(uint32_t object, int32_t command, const std::vector<Value>& args, Value* result,
                  std::string* error) override {
    LiveWindow* w;
    UnitSlot* s;
    if (!Locate(object, &w, &s)) return NotLoaded(error);
    if (!s) {
      if (error) *error = "菜单项目没有这个方法。";
      return false;
    }
    Value ignored;
    const bool done = CallUnitMethod(*s, command, args, result ? result : &ignored, error);
    return done;
  }
  // Waits for the next message and dispatches it, then frees the windows closed meanwhile;
  // false at WM_QUIT (posted again for the loop outside) or when the queue fails.
  bool DispatchNext() {
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(int(msg.wParam));
      return false;
    }
    if (!TranslateMenuShortcut(msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Reap();
    return true;
  }
  void RunMessageLoop() override {
    while (Open() && !events_.Ended() && DispatchNext()) {
    }
    if (events_.Ended()) CloseAll();
  }
  void CloseAll() override {
    for (auto& w : windows_)
      if (!w->closed() && w->window() && w->window()->unit.hwnd) DestroyWindow(w->window()->unit.hwnd);
    // The closed windows are freed by the message loops (this may run inside an event of one
    // of them).
  }

 private:
  static bool NotLoaded(std::string* error) {
    if (error) *error = "窗口或窗口单元尚未载入。";
    return false;
  }
  bool Open() const {
    for (const auto& w : windows_)
      if (!w->closed()) return true;
    return false;
  }
  LiveWindow* Find(uint32_t window) const {
    for (const auto& w : windows_)
      if (!w->closed() && w->id() == window) return w.get();
    return nullptr;
  }
  // The live window that holds `object` and its slot (null for a menu item).
  bool Locate(uint32_t object, LiveWindow** window, UnitSlot** slot) const {
    for (const auto& w : windows_) {
      if (w->closed() || !w->window()) continue;
      *window = w.get();
      if (w->id() == object) {
        *slot = w->window();
        return true;
      }
      if ((*slot = w->Unit(object))) return true;
      if (HasMenuItem(w->window()->unit, object)) return true;
    }
    return false;
  }
  void Reap() {
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                  [](const std::unique_ptr<LiveWindow>& w) { return w->closed() && w->loops == 0; }),
                   windows_.end());
  }
  bool Build(LiveWindow& live, const WindowDef& def, HWND owner, std::string* error);

  const ProgramModel& model_;
  EventSink& events_;
  UnitNotices& notices_;
  HelpViewer& help_;
  int32_t startShow_;
  bool shownFirst_ = false;
  std::vector<std::unique_ptr<LiveWindow>> windows_;
};

bool LiveWindow::FireEvent(LiveUnit& unit, int32_t event, const std::vector<int32_t>& args, int32_t* result) {
  if (system_.events().Ended()) return false;
  const uint32_t object = unit.cls && unit.cls->typeIndex == corelib::kTypeWindow ? id_ : unit.unitId;
  return system_.events().FireEvent(object, event, args, result);
}

bool LiveWindow::WindowKey(UnitSlot& slot, WPARAM key) {
  if (!window_) return false;
  const auto& v = window_->unit.values.values;
  if (key == VK_TAB) {
    MoveFocus(slot, GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
    return true;
  }
  if (key == VK_F1) {
    const std::string& file = v[kWinHelpFile].bytes;
    if (!v[kWinF1Help].i || file.empty()) return false;
    system_.help().OpenHelp(window_->unit.hwnd, file);
    return true;
  }
  if (key == VK_ESCAPE) {
    if (!v[kWinEscCloses].i) return false;
    PostMessageW(window_->unit.hwnd, WM_CLOSE, 0, 0);
    return true;
  }
  // Enter: a multi-line edit box keeps it; a focused button is clicked; otherwise the focus
  // moves on (回车下移焦点) or the default button is clicked.
  HWND w = slot.unit.hwnd;
  if (slot.unit.cls->typeIndex == corelib::kTypeEditBox && (GetWindowLongPtrW(w, GWL_STYLE) & ES_MULTILINE))
    return false;
  if (slot.unit.cls->typeIndex == corelib::kTypeButton) {
    SendMessageW(w, BM_CLICK, 0, 0);
    return true;
  }
  if (v[kWinEnterMovesFocus].i) {
    MoveFocus(slot, 1);
    return true;
  }
  for (UnitSlot* s : units_) {
    HWND b = s->unit.hwnd;
    if (s->unit.cls->typeIndex == corelib::kTypeButton && b && IsWindowVisible(b) && IsWindowEnabled(b) &&
        (GetWindowLongPtrW(b, GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON) {
      SendMessageW(b, BM_CLICK, 0, 0);
      return true;
    }
  }
  return false;
}

void LiveWindow::MenuCommand(int32_t command) {
  if (!window_) return;
  if (const uint32_t item = MenuItemOfCommand(window_->unit, command); item && !system_.events().Ended()) {
    int32_t ignored = 0;
    system_.events().FireEvent(item, kEvMenuChosen, {}, &ignored);
  }
}

bool Win32WindowSystem::Build(LiveWindow& live, const WindowDef& def, HWND owner, std::string* error) {
  int32_t length = 0;
  const uint8_t* bytes = def.units.At(0, &length);
  UnitRecord own;
  if (!bytes || !UnitRecord::Parse(bytes, length, own) || CoreTypeIndex(own.type) != corelib::kTypeWindow) {
    if (error) *error = "窗口“" + def.name + "”的数据已损坏。";
    return false;
  }
  // A window without property data (made outside the designer, e.g. from program text) is
  // titled with its name when the program still has it (a run from source; built programs
  // keep no window names).
  if (own.properties.empty() && !def.name.empty()) {
    units::UnitValues values = units::DefaultValues(corelib::kTypeWindow);
    values.values[size_t(units::win32::kWinTitle)] = units::Value::Text(def.name);
    own.properties = units::EncodeValues(values);
  }
  CreateRequest request;
  request.windowId = live.id();
  request.unitId = def.units.IdAt(0);
  request.parent = owner;
  request.rect = RECT{own.left, own.top, own.left + own.width, own.top + own.height};
  request.events = &live;
  request.host = &live;
  UnitSlot* window = CreateLiveUnit(own, request, notices_, error);
  if (!window) return false;
  live.SetWindow(window);
  HWND frame = window->unit.hwnd;

  // The menu items (tag 2) and the units, in the order of the table.
  std::vector<MenuItemDef> menu;
  struct Pending {
    int32_t index;
    uint32_t id;
    UnitRecord record;
  };
  std::vector<Pending> pending;
  for (int32_t i = 1; i < def.units.Count(); ++i) {
    const ItemId id = def.units.IdAt(i);
    bytes = def.units.At(i, &length);
    if (id.tag() == kTagMenuItem) {
      MenuItemDef item;
      if (ParseMenuItem(bytes, length, id, &item)) menu.push_back(std::move(item));
      else notices_.Notice("窗口“" + def.name + "”的一个菜单项目的数据已损坏，已被略过。");
      continue;
    }
    Pending p{i, id, {}};
    if (!bytes || !UnitRecord::Parse(bytes, length, p.record)) {
      if (error) *error = "窗口“" + def.name + "”中的一个窗口单元的数据已损坏。";
      DestroyWindow(frame);
      return false;
    }
    pending.push_back(std::move(p));
  }
  SetWindowMenuItems(window->unit, std::move(menu));

  // A unit inside a container is created once its container exists; a unit whose container is
  // missing is placed on the window.
  std::vector<std::pair<int32_t, UnitSlot*>> created;  // table position, slot
  while (!pending.empty()) {
    bool progress = false;
    for (size_t k = 0; k < pending.size();) {
      Pending& p = pending[k];
      HWND parent = p.record.parent == 0 ? frame : nullptr;
      if (!parent)
        if (UnitSlot* container = live.Unit(p.record.parent)) parent = container->unit.hwnd;
      if (!parent) {
        ++k;
        continue;
      }
      request = CreateRequest{};
      request.windowId = live.id();
      request.unitId = p.id;
      request.parent = parent;
      request.controlId = 1000 + p.index;
      request.rect = RECT{p.record.left, p.record.top, p.record.left + p.record.width, p.record.top + p.record.height};
      request.events = &live;
      request.host = &live;
      UnitSlot* slot = CreateLiveUnit(p.record, request, notices_, error);
      if (!slot) {
        DestroyWindow(frame);
        return false;
      }
      live.AddUnit(slot);
      created.emplace_back(p.index, slot);
      pending.erase(pending.begin() + std::ptrdiff_t(k));
      progress = true;
    }
    if (!progress) {
      notices_.Notice("窗口“" + def.name + "”中有窗口单元所在的容器不存在，已被放在窗口上。");
      for (Pending& p : pending) p.record.parent = 0;
    }
  }
  // Table order is the z-order among units of the same container, first on top.
  std::sort(created.begin(), created.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t k = 0; k < created.size(); ++k) {
    HWND w = created[k].second->unit.hwnd;
    if (!w || !(GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD)) continue;
    HWND after = HWND_TOP;
    for (size_t j = k; j-- > 0;) {
      HWND earlier = created[j].second->unit.hwnd;
      if (earlier && GetParent(earlier) == GetParent(w)) {
        after = earlier;
        break;
      }
    }
    // Units made in table order are in that order already (a new child goes below its
    // siblings); only those made later, inside their containers, are moved.
    if (GetWindow(w, GW_HWNDPREV) == (after == HWND_TOP ? nullptr : after)) continue;
    SetWindowPos(w, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  for (const auto& [index, slot] : created)
    if (slot->unit.cls->typeIndex == corelib::kTypeTabControl) ShowCurrentTabPage(*slot);
  for (const auto& [index, slot] : created) ConnectUnitReferences(*slot);
  return true;
}

bool Win32WindowSystem::LoadWindow(uint32_t window, uint32_t owner, bool modal, std::string* error) {
  if (LiveWindow* open = Find(window)) {
    HWND w = open->window()->unit.hwnd;
    if (!IsWindowVisible(w)) ShowWindow(w, SW_SHOW);
    SetForegroundWindow(w);
    return true;
  }
  const WindowDef* def = model_.windows().Find(ItemId(window));
  if (!def) {
    if (error) *error = "欲载入的窗口不存在。";
    return false;
  }
  HWND ownerWindow = nullptr;
  if (LiveWindow* o = owner ? Find(owner) : nullptr) ownerWindow = o->window()->unit.hwnd;
  if (!ownerWindow && modal) {
    HWND active = GetActiveWindow();
    if (UnitSlot* s = SlotOf(active); s && s->host) ownerWindow = active;
  }
  windows_.push_back(std::make_unique<LiveWindow>(*this, window));
  LiveWindow& live = *windows_.back();
  live.loops = 1;  // kept while it is being built
  if (!Build(live, *def, ownerWindow, error)) {
    live.MarkClosed();
    live.loops = 0;
    Reap();
    return false;
  }
  // 创建完毕: the window and its units exist; then the window shows where its 位置 says.
  UnitSlot* self = live.window();
  int32_t ignored = 0;
  live.FireEvent(self->unit, kEvWindowCreated, {}, &ignored);
  if (!live.closed() && live.window() && !events_.Ended() && (live.window()->record.flags & kUnitVisible)) {
    ShowWindowFirstTime(live.window()->unit, shownFirst_ ? SW_SHOWNORMAL : startShow_);
    shownFirst_ = true;
  }
  if (!modal || live.closed()) {
    live.loops = 0;
    return true;
  }
  // A modal window: its owner takes no input until it is closed.
  const bool ownerEnabled = ownerWindow && IsWindowEnabled(ownerWindow);
  if (ownerEnabled) EnableWindow(ownerWindow, FALSE);
  while (!live.closed() && !events_.Ended() && DispatchNext()) {
  }
  if (ownerEnabled && IsWindow(ownerWindow)) {
    EnableWindow(ownerWindow, TRUE);
    SetActiveWindow(ownerWindow);
  }
  live.loops = 0;
  Reap();
  return true;
}

}  // namespace

class ShellHelp : public HelpViewer {
 public:
  void OpenHelp(HWND window, std::string_view file) override {
    // Nothing waits for the viewer; a file that cannot be opened shows the shell's own message.
    ShellExecuteW(window, L"open", WideFromGbkText(file).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
};

HelpViewer& ShellHelpViewer() {
  static ShellHelp viewer;
  return viewer;
}

std::unique_ptr<WindowSystem> MakeWin32WindowSystem(const ProgramModel& model, EventSink& events,
                                                    UnitNotices& notices, int32_t startShow) {
  return std::make_unique<Win32WindowSystem>(model, events, notices, startShow, ShellHelpViewer());
}

std::unique_ptr<WindowSystem> MakeWin32WindowSystem(const ProgramModel& model, EventSink& events,
                                                    UnitNotices& notices, int32_t startShow, HelpViewer& help) {
  return std::make_unique<Win32WindowSystem>(model, events, notices, startShow, help);
}

}  // namespace lumo::rt
