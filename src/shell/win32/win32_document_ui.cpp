/*
 * Implements DocumentUi for Win32. Each question goes through Ask, and the pressed button is
 * mapped to an Answer. File choices use the common dialog with fixed titles and .lumo filters. The
 * new-program dialog takes its options from this object's fields, and the wait cursor is counted
 * by nesting depth.
 */
#include "shell/win32/win32_document_ui.h"

#include "shell/system_config.h"
#include "shell/win32/file_dialog.h"
#include "shell/win32/app_message_box.h"
#include "shell/win32/main_frame.h"
#include "shell/win32/wide_text.h"

namespace lumo {

namespace {

constexpr wchar_t kOpenTitle[] = L"请选择Lumo程序文件:";
// Description and pattern pairs separated by NULs; the literal's own final NUL ends the list.
constexpr wchar_t kOpenFilter[] = L"Lumo程序 (*.lumo)\0*.lumo\0所有文件 (*.*)\0*.*\0";
constexpr wchar_t kSaveTitle[] = L"保存为:";
constexpr wchar_t kSaveAsTitle[] = L"另存为:";
constexpr wchar_t kSaveFilter[] = L"Lumo程序 (*.lumo)\0*.lumo\0";
constexpr wchar_t kDefaultExtension[] = L"lumo";

}  // namespace

Win32DocumentUi::Win32DocumentUi(HWND owner, SystemConfig& config, std::string installDirectory)
    : owner_(owner), config_(config), installDirectory_(std::move(installDirectory)) {}

Answer Win32DocumentUi::Ask(const std::string& text, UINT type) {
  // The box gives the focus back to the window that had it.
  const int r = AppMessageBox(owner_, text, type | MB_ICONQUESTION);
  if (r == IDYES) return Answer::kYes;
  if (r == IDNO) return Answer::kNo;
  // Any other result, such as closing the box, counts as Cancel.
  return Answer::kCancel;
}

Answer Win32DocumentUi::AskYesNo(const std::string& text, bool defaultNo) {
  return Ask(text, MB_YESNO | (defaultNo ? MB_DEFBUTTON2 : MB_DEFBUTTON1));
}

Answer Win32DocumentUi::AskYesNoCancel(const std::string& text) { return Ask(text, MB_YESNOCANCEL); }

bool Win32DocumentUi::ChooseFileToOpen(std::string& path) {
  // Opening starts empty; saving keeps the caller's path as the suggested name.
  path.clear();
  return RunFileDialog(owner_, false, kOpenTitle, kOpenFilter, kDefaultExtension, path);
}

bool Win32DocumentUi::ChooseFileToSave(bool saveAs, std::string& path) {
  return RunFileDialog(owner_, true, saveAs ? kSaveAsTitle : kSaveTitle, kSaveFilter, kDefaultExtension,
                       path);
}

bool Win32DocumentUi::ChooseNewProgram(bool atStartup, NewProgramChoice& choice) {
  NewProgramDialogOptions options;
  // The welcome title is used only at start-up.
  if (atStartup) options.title = welcomeTitle;
  options.installDirectory = installDirectory_;
  options.readWizardInfo = readWizardInfo;
  // The dialog writes the switch straight into the configuration.
  options.showAtStartup = &config_.showNewProgramDialog;
  return RunNewProgramDialog(owner_, options, choice);
}

void Win32DocumentUi::SetWaitCursor(bool on) {
  if (on) {
    // Only the first on saves the cursor, and only the matching last off restores it: on, on, off
    // keeps the wait cursor. Extra offs at depth 0 are ignored.
    if (waitDepth_++ == 0) savedCursor_ = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  } else if (waitDepth_ > 0 && --waitDepth_ == 0) {
    SetCursor(savedCursor_ ? savedCursor_ : LoadCursorW(nullptr, IDC_ARROW));
  }
}

}  // namespace lumo
