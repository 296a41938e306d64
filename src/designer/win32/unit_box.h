#pragma once
// The unit box (窗口单元箱): in the main frame's dock pane, a pointer button and one toggle
// button per window-unit type of the program's libraries, with the type's picture (its image of
// the library's LIB_BITMAP, else its name's first character) and its name as tooltip. Exactly one
// button is down. The designer asks which type is chosen and returns the box to its pointer.
// The pane grows when its buttons do not fit: wider at a side, taller at the top or bottom.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "model/program_model.h"
#include "shell/win32/dock_pane.h"

namespace lumo::designer {

struct ChosenUnitType {
  int32_t library = 0;    // index in the program's library list
  int32_t typeIndex = 0;  // index in that library's data types
  // The box's code of a type: library in the low 16 bits, type index in the high 16 bits.
  uint32_t Code() const { return uint32_t(library & 0xFFFF) | uint32_t(typeIndex) << 16; }
};

class UnitBox {
 public:
  static constexpr int kFirstButtonId = 15000;  // + the button's position; 15000 is the pointer
  static constexpr int kButtonSize = 26;
  static constexpr int kFirstButtonOffset = 5;
  static constexpr int kButtonGap = 1;

  // The box fills the content part of the dock pane (the main frame's 窗口单元箱 pane).
  UnitBox(CCoolDialogBar& pane, const ProgramModel& model);
  ~UnitBox();
  UnitBox(const UnitBox&) = delete;
  UnitBox& operator=(const UnitBox&) = delete;

  // Makes the buttons again from the program's libraries (a program opened, libraries changed).
  void Refresh();
  std::optional<ChosenUnitType> Chosen() const;
  void ResetToPointer() { Press(0); }
  // Presses button `position` (0: the pointer), releasing every other.
  void Press(size_t position);
  HWND hwnd() const { return panel_; }
  HWND button(size_t position) const { return position < buttons_.size() ? buttons_[position] : nullptr; }
  size_t buttonCount() const { return buttons_.size(); }

 private:
  static LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PaneSubclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data);
  void Place();
  void Layout();
  // Makes the pane large enough for every button (asked for after the buttons or the pane's
  // size changed; it only ever grows, so a change it makes asks for nothing more).
  void FitPane();
  void ClearButtons();

  const ProgramModel& model_;
  CCoolDialogBar& pane_;
  HWND panel_ = nullptr;
  HWND tooltip_ = nullptr;
  std::vector<HWND> buttons_;
  std::vector<std::optional<ChosenUnitType>> types_;  // per button; nullopt: the pointer
  std::vector<HICON> icons_;
  size_t pressed_ = 0;
};

}  // namespace lumo::designer
