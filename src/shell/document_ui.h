#pragma once
// Everything the document handling needs from the user interface: questions, file dialogs, the
// new-program dialog, the status bar, the wait cursor, the frame title, the recent-file menu and
// the program's windows. The document's state machine talks only to this interface, so it runs
// natively against a scripted implementation; the Win32 implementation shows the real boxes.
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

enum class Answer { kYes, kNo, kCancel };

// What the new-program dialog gives: a template number (0 program, 1 module), or a negative
// choice with a path (-2 run the wizard at `path`, -3 open the sample at `path`).
struct NewProgramChoice {
  int32_t choice = 0;
  std::string path;  // GBK
};
inline constexpr int32_t kChoiceWizard = -2;
inline constexpr int32_t kChoiceSample = -3;

// Which window a program without saved editor windows shows first.
enum class FirstView {
  kDesigner,  // the program's first window in the designer (or the first program set when it has none)
  kEditor,    // the first program set in the editor
};

using EditStates = std::vector<std::vector<uint8_t>>;

class DocumentUi {
 public:
  virtual ~DocumentUi() = default;

  // Questions with the application title. AskYesNo's `defaultNo` preselects No.
  virtual Answer AskYesNo(const std::string& text, bool defaultNo) = 0;
  virtual Answer AskYesNoCancel(const std::string& text) = 0;

  // File dialogs; false when cancelled. `path` receives the chosen file (GBK).
  virtual bool ChooseFileToOpen(std::string& path) = 0;
  // `saveAs` selects the title "另存为:" instead of "保存为:"; `path` comes in as the name to
  // suggest (possibly empty).
  virtual bool ChooseFileToSave(bool saveAs, std::string& path) = 0;

  // The new-program dialog; false when cancelled. `atStartup` when shown for the start-up new
  // command (the dialog then carries the welcome title).
  virtual bool ChooseNewProgram(bool atStartup, NewProgramChoice& choice) = 0;
  virtual void RunWizard(const std::string& path) = 0;

  virtual std::string StatusText() = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void SetWaitCursor(bool on) = 0;
  // The program path shown in the frame title ("" for none).
  virtual void ShowDocumentTitle(const std::string& path) = 0;
  virtual void RecentFilesChanged(const std::vector<std::string>& paths) = 0;

  // The program's windows: close them all; open them for a program just loaded or created
  // (restoring the saved editor windows in order, or else the first view); the states of the
  // open editor windows, to be saved with the program; repaint.
  virtual void CloseProgramWindows() = 0;
  virtual void OpenProgramWindows(const EditStates& saved, FirstView first) = 0;
  virtual EditStates EditStatesToSave() = 0;
  virtual void RefreshWorkPanel() = 0;
  virtual void RefreshViews() = 0;
};

}  // namespace lumo
