#pragma once
// The host of a program run by the core library on Windows: message boxes and the start
// window are real windows; output goes to the standard handles the process was given.
#include <string>

#include "runtime/rt_machine.h"

namespace lumo::units::win32 {
class UnitNotices;
}

namespace lumo::rt {

class Win32Host : public Host {
 public:
  // `programName` titles the message boxes and input boxes that have no title of their own
  // (the run time's error boxes, 信息框 and 输入框 without 窗口标题); `show` is the show
  // command the program was started with, used for its start window.
  explicit Win32Host(std::string programName = {}, int32_t show = 1);
  ~Win32Host() override;

  void Output(std::string_view gbk) override;
  void ErrorOutput(std::string_view gbk) override;
  // Written to the standard error output and shown in a message box.
  void ReportError(std::string_view gbk) override;
  // The program's live windows; what the user should hear about damaged unit data goes to
  // the standard error output and a warning box.
  std::unique_ptr<WindowSystem> MakeWindowSystem(const ProgramModel& model, EventSink& events) override;
  int32_t MessageBox(std::string_view text, std::string_view title, int32_t buttons) override;
  bool ReadLine(std::string* line) override;
  // A modal dialog with the prompt, an edit box holding the initial text, OK and Cancel.
  bool InputBox(std::string_view prompt, std::string_view title, std::string_view initial,
                std::string* text) override;
  void DoEvents() override;
  void Beep() override;
  int32_t ScreenWidth() override;
  int32_t ScreenHeight() override;
  // The system clipboard's Unicode text, converted from and to GBK.
  std::string ClipboardText() override;
  bool SetClipboardText(std::string_view gbk) override;
  bool ClipboardHasText() override;
  void ClearClipboard() override;
  // WAV sounds (a file or the bytes themselves); other music is not played (false).
  bool PlayMusic(std::string_view data, bool isFile, bool loop) override;
  void StopMusic() override;

 private:
  // Every message box of the run time: over the active window, titled `title`, or with the
  // program's name when the title is left out or empty.
  int32_t ShowMessageBox(std::string_view text, std::string_view title, uint32_t type);
  friend class HostNotices;
  std::string programName_;
  int32_t show_;
  std::string playing_;  // the WAV bytes PlaySound is playing from memory
  std::unique_ptr<units::win32::UnitNotices> notices_;
};

}  // namespace lumo::rt
