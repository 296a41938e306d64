#pragma once
// The new-program dialog (dialog 287): pages "新建" (program or module), "向导" (the wizards of
// the installation's "wizard" directory), "打开例程" (the samples of its "samples" directory) and
// "填写用户信息反馈表" (a feedback form), with the box "启动后不再显示此对话框".
#include <windows.h>

#include <string>

#include "shell/document_ui.h"
#include "shell/program_entries.h"

namespace lumo {

struct NewProgramDialogOptions {
  std::wstring title = L"新建";      // the welcome title when shown at start-up
  std::string installDirectory;      // GBK, with its trailing separator
  ProgramInfoReader readWizardInfo;  // reads a wizard's program information; null: no wizards
  // "show at start-up" (the configuration's switch); the box shows its inverse and writes it
  // back when the dialog closes. Null hides nothing and stores nothing.
  int32_t* showAtStartup = nullptr;
};

// Runs the dialog; false when cancelled. On OK `choice` holds the template number (0 program,
// 1 module) or kChoiceWizard / kChoiceSample with the chosen file.
bool RunNewProgramDialog(HWND owner, const NewProgramDialogOptions& options,
                         NewProgramChoice& choice);

}  // namespace lumo
