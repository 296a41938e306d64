#pragma once
// The document handling's user interface on Win32: message boxes with the application title,
// the common open and save dialogs, the new-program dialog (287) and the wait cursor. What
// belongs to the main frame and the views (status bar, title, recent-file menu, the program's
// windows, the work panel, wizards) stays abstract: the frame's owner derives from this class
// and carries it out (CEnvironment), so nothing of it can be left unconnected.
#include <windows.h>

#include <string>
#include <vector>

#include "shell/document_ui.h"
#include "shell/win32/new_program_dialog.h"

namespace lumo {

struct SystemConfig;

class Win32DocumentUi : public DocumentUi {
 public:
  // `owner`: the window the boxes and dialogs belong to (the main frame; may be set later).
  // `config`: its "show the new-program dialog at start-up" switch is written by that dialog.
  Win32DocumentUi(HWND owner, SystemConfig& config, std::string installDirectory);

  void SetOwner(HWND owner) { owner_ = owner; }
  // The new-program dialog's title at start-up, and how it reads wizards' program information.
  std::wstring welcomeTitle = L"欢迎使用全中文全可视Lumo语言";
  ProgramInfoReader readWizardInfo;

  Answer AskYesNo(const std::string& text, bool defaultNo) override;
  Answer AskYesNoCancel(const std::string& text) override;
  bool ChooseFileToOpen(std::string& path) override;
  bool ChooseFileToSave(bool saveAs, std::string& path) override;
  bool ChooseNewProgram(bool atStartup, NewProgramChoice& choice) override;
  void SetWaitCursor(bool on) override;

 private:
  Answer Ask(const std::string& text, UINT type);

  HWND owner_;
  SystemConfig& config_;
  std::string installDirectory_;
  int waitDepth_ = 0;
  HCURSOR savedCursor_ = nullptr;
};

}  // namespace lumo
