#pragma once
// The DLL selection dialog (301) of a standalone build: a check box per DLL file name, all
// ticked when it opens; "全选" ticks all, "清除" clears all, OK returns the tick states.
#include <windows.h>

#include <string>
#include <vector>

namespace lumo {

class CDllSelectionDialog {
 public:
  CDllSelectionDialog(const std::vector<std::string>& names, std::vector<bool>& ticks)
      : names_(names), ticks_(ticks) {}
  // True when closed with OK; the ticks are then the list's.
  bool DoModal(HINSTANCE instance, HWND owner);

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
  void OnInit();
  void TickAll(bool tick);

  const std::vector<std::string>& names_;
  std::vector<bool>& ticks_;
  HWND dialog_ = nullptr;
  HWND list_ = nullptr;
};

}  // namespace lumo
