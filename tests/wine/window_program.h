#pragma once
// A program with one window made in memory for the tests of the live windows and units: units
// and menu items with their stored property values, an event sink that records what the
// window system fires, and notices kept for checking.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/le.h"
#include "model/item_id.h"
#include "model/program_model.h"
#include "model/unit_record.h"
#include "model/window_def.h"
#include "records/core_library.h"
#include "runtime/rt_windows.h"
#include "units/unit_values.h"
#include "win32/units/unit_framework.h"

namespace lumo::test {

inline uint32_t UnitTypeCode(int32_t typeIndex) { return 0x00010000u | uint32_t(typeIndex + 1); }

// A unit record of a core library type with the given own values (defaults when empty).
inline UnitRecord MakeUnitRecord(int32_t typeIndex, const std::string& name, RECT r,
                                 const units::UnitValues* values = nullptr, uint32_t parent = 0,
                                 uint32_t flags = kUnitVisible | kUnitFocusable) {
  UnitRecord u;
  u.type = UnitTypeCode(typeIndex);
  u.name = name;
  u.left = r.left, u.top = r.top, u.width = r.right - r.left, u.height = r.bottom - r.top;
  u.parent = parent;
  u.flags = flags;
  u.properties = units::EncodeValues(values ? *values : units::DefaultValues(typeIndex));
  return u;
}

// A menu item record: name, title, level, flags and the position of its shortcut key.
inline std::vector<uint8_t> MakeMenuRecord(const std::string& name, const std::string& title, int32_t level,
                                           uint32_t flags = 0, int32_t shortcut = 0) {
  std::vector<uint8_t> r(24, 0);
  StoreLE32(r.data(), 0x00010003);
  auto text = [&](const std::string& s) {
    r.insert(r.end(), s.begin(), s.end());
    r.push_back(0);
  };
  auto u32 = [&](uint32_t v) {
    uint8_t b[4];
    StoreLE32(b, v);
    r.insert(r.end(), b, b + 4);
  };
  text(name);
  text("");
  u32(uint32_t(shortcut));
  u32(uint32_t(level));
  u32(flags);
  text(title);
  u32(0);
  r.insert(r.end(), 16, 0);
  return r;
}

class WindowProgram {
 public:
  explicit WindowProgram(int32_t width = 420, int32_t height = 320) {
    auto window = std::make_unique<WindowDef>(&model, width, height);
    window->name = "窗口1";
    windowId = model.windows().Add(std::move(window));
  }
  WindowDef& window() { return *model.windows().Find(windowId); }

  // Replaces the window's own values (title, border, ...).
  void SetWindowValues(const units::UnitValues& values, RECT r = {60, 60, 480, 380}) {
    UnitTable& t = window().units;
    const ItemId id = t.IdAt(0);
    UnitRecord self = MakeUnitRecord(corelib::kTypeWindow, "", r, &values, 0, kUnitVisible);
    std::vector<uint8_t> bytes = self.Build();
    t.Remove(0);
    t.Insert(0, id, bytes.data(), int32_t(bytes.size()));
  }
  ItemId AddUnit(const UnitRecord& record) {
    std::vector<uint8_t> bytes = record.Build();
    return window().units.Add(bytes.data(), int32_t(bytes.size()), kTagUnit);
  }
  ItemId AddUnit(int32_t typeIndex, const std::string& name, RECT r, const units::UnitValues* values = nullptr,
                 uint32_t parent = 0) {
    return AddUnit(MakeUnitRecord(typeIndex, name, r, values, parent));
  }
  ItemId AddMenu(const std::string& name, const std::string& title, int32_t level, uint32_t flags = 0,
                 int32_t shortcut = 0) {
    std::vector<uint8_t> bytes = MakeMenuRecord(name, title, level, flags, shortcut);
    return window().units.Add(bytes.data(), int32_t(bytes.size()), kTagMenuItem);
  }

  ProgramModel model;
  ItemId windowId;
};

// Records every event the window system fires; events with an answer are "bound" and return
// it, the others are not.
class RecordingSink : public rt::EventSink {
 public:
  struct Fired {
    uint32_t object;
    int32_t event;
    std::vector<int32_t> args;
  };
  void Bind(uint32_t object, int32_t event, int32_t answer) { answers_[{object, event}] = answer; }
  bool FireEvent(uint32_t object, int32_t event, const std::vector<int32_t>& args, int32_t* result) override {
    fired.push_back({object, event, args});
    if (onFire) onFire(object, event);
    auto it = answers_.find({object, event});
    if (it == answers_.end()) return false;
    *result = it->second;
    return true;
  }
  bool Ended() const override { return ended; }
  // The fired events of one object and number.
  std::vector<Fired> Of(uint32_t object, int32_t event) const {
    std::vector<Fired> out;
    for (const Fired& f : fired)
      if (f.object == object && f.event == event) out.push_back(f);
    return out;
  }

  std::vector<Fired> fired;
  bool ended = false;
  std::function<void(uint32_t, int32_t)> onFire;

 private:
  std::map<std::pair<uint32_t, int32_t>, int32_t> answers_;
};

class RecordingNotices : public units::win32::UnitNotices {
 public:
  void Notice(std::string_view gbk) override { notices.emplace_back(gbk); }
  std::vector<std::string> notices;
};

// Dispatches this thread's messages for `ms` milliseconds.
inline void Pump(DWORD ms) {
  const DWORD until = GetTickCount() + ms;
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  } while (int32_t(GetTickCount() - until) < 0);
}

}  // namespace lumo::test
