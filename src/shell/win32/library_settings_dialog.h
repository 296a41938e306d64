#pragma once
// The library settings dialog ("支持库设置", the program menu's "支持库配置"): every library
// file of the lib directory, the core library first (its check cannot be cleared: it is always
// loaded), with a check box that is cleared for the libraries the user excluded, and the
// description of the selected one. OK replaces the excluded list by the unchecked libraries and
// scans the installed list again; Cancel changes nothing.
#include <windows.h>

#include <vector>

#include "libraries/library_manager.h"

namespace lumo {

class CLibrarySettingsDialog {
 public:
  explicit CLibrarySettingsDialog(LibraryManager& libraries) : libraries_(libraries) {}

  // Shows the dialog modally over `owner`; true when it ended with OK (and the new settings
  // were applied).
  bool DoModal(HINSTANCE instance, HWND owner);

  // The note below the list.
  static constexpr const char* kNote = "安装新支持库请执行系统菜单“工具->安装新的支持库”。";

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
  void OnInit();
  void ShowDescription(int index);
  void OnOk();

  LibraryManager& libraries_;
  HWND dialog_ = nullptr;
  HWND list_ = nullptr;
  std::vector<LibraryFileEntry> entries_;
};

}  // namespace lumo
