#pragma once
// Shared pieces of the main frame's UI tests: a fixture that creates the frame and removes it,
// a recording action handler, a view content of a chosen kind, keys posted as a user's, and
// texts of windows and menus.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "shell/action_handler.h"
#include "shell/win32/main_frame.h"
#include "ui_support.h"

namespace lumo::uitest {

// Records every action it is given; enables what `enabled` says.
class RecordingHandler : public ActionHandler {
 public:
  struct Call {
    uint32_t action, flags;
    uintptr_t argument;
  };
  std::vector<Call> calls;
  std::function<bool(uint32_t)> enabled = [](uint32_t) { return true; };
  std::set<uint32_t> checked;
  bool HandleAction(uint32_t action, uint32_t flags, uintptr_t argument) override {
    calls.push_back({action, flags, argument});
    return true;
  }
  bool IsActionEnabled(uint32_t action) const override { return enabled(action); }
  bool IsActionChecked(uint32_t action) const override { return checked.count(action) != 0; }
};

// A view content of a given kind with an optional handler and coordinates.
class FakeContent : public ViewContent {
 public:
  explicit FakeContent(int kind, ActionHandler* actions = nullptr) : kind_(kind), actions_(actions) {}
  HWND CreateWindowIn(HWND) override { return nullptr; }
  int ViewKind() const override { return kind_; }
  ActionHandler* Actions() override { return actions_; }
  StatusCoordinates Coordinates() const override { return coordinates; }
  StatusCoordinates coordinates;

 private:
  int kind_;
  ActionHandler* actions_;
};

std::wstring ClassName(HWND hwnd);
// The rectangle of a window in its parent's client coordinates.
RECT RectInParent(HWND child, HWND parent);
// The GBK caption of a menu item by command ID ("" when there is none).
std::string MenuCaption(HMENU menu, UINT id);
// A key press as the user gives it, to the window that has the focus (else `fallback`):
// the modifiers are set in the thread's key state while the message is taken from the queue.
void PressKey(HWND fallback, UINT vk, bool ctrl, bool shift, bool alt);
// Saves a screenshot of the screen as NAME.bmp in the screenshot directory.
void SaveScreenshot(const wchar_t* name);
// Runs `check` from a timer while a modal loop (a menu, a message box) runs on this thread;
// `start` opens that loop. The check gets ~3 s; it must end the loop itself.
void DuringModalLoop(const std::function<void()>& start, const std::function<bool()>& check);

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void CreateFrame(int show = SW_SHOWNORMAL);
  CMainFrame frame_;
};

}  // namespace lumo::uitest
