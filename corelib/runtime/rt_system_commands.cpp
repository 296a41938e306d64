// Commands that reach the world outside the program (other programs, the screen, the
// clipboard, sound, the debugger) through the host, and the system's tick count.
#include "platform/process.h"
#include "runtime/rt_more_commands.h"

namespace lumo::rt {

namespace {

void SetText(Slot* result, std::string_view text) {
  result->b = NewBytes(text.data(), int32_t(text.size()));
}

// The music argument of the playing commands: a file name (a text) or the music's own bytes
// (a byte set). False, with the run ended, for any other kind of value.
bool MusicArgument(Machine& m, const NativeArgs& a, const char* command, std::string_view* data, bool* isFile) {
  const Kind kind = a.Omitted(0) ? Kind::kVoid : a.KindOf(0);
  if (kind != Kind::kText && kind != Kind::kBin) {
    m.Raise(std::string("“") + command + "”的参数必须是音乐的文件名（文本）或音乐数据（字节集）。");
    return false;
  }
  *data = View(a[0].b);
  *isFile = kind == Kind::kText;
  return true;
}

}  // namespace

void RunCommand(Machine& m, const NativeArgs& a, Slot* result) {
  result->i = m.host.RunCommandLine(a.Text(0), !a.Omitted(1) && a.Int(1) != 0, a.Omitted(2) ? 1 : a.Int(2));
}

void DoEventsCommand(Machine& m, const NativeArgs&, Slot*) { m.host.DoEvents(); }

// Counts milliseconds since the system started; after 2^31 of them (24.8 days) the 整数型
// turns negative and after 2^32 it starts again from 0.
void StartTime(Machine&, const NativeArgs&, Slot* result) { result->i = int32_t(MillisecondsSinceStart()); }

void BeepCommand(Machine& m, const NativeArgs&, Slot*) { m.host.Beep(); }

void ScreenWidthCommand(Machine& m, const NativeArgs&, Slot* result) { result->i = m.host.ScreenWidth(); }

void ScreenHeightCommand(Machine& m, const NativeArgs&, Slot* result) { result->i = m.host.ScreenHeight(); }

void GetClipboardCommand(Machine& m, const NativeArgs&, Slot* result) { SetText(result, m.host.ClipboardText()); }

void SetClipboardCommand(Machine& m, const NativeArgs& a, Slot* result) {
  result->i = m.host.SetClipboardText(a.Text(0));
}

void ClipboardHasTextCommand(Machine& m, const NativeArgs&, Slot* result) { result->i = m.host.ClipboardHasText(); }

void ClearClipboardCommand(Machine& m, const NativeArgs&, Slot*) { m.host.ClearClipboard(); }

// An empty file name or empty music data plays nothing (false) without asking the host.
void PlayMusicCommand(Machine& m, const NativeArgs& a, Slot* result) {
  std::string_view data;
  bool isFile = false;
  if (!MusicArgument(m, a, "播放音乐", &data, &isFile)) return;
  result->i = !data.empty() && m.host.PlayMusic(data, isFile, !a.Omitted(1) && a.Int(1) != 0);
}

void PlayMp3Command(Machine& m, const NativeArgs& a, Slot* result) {
  std::string_view data;
  bool isFile = false;
  if (!MusicArgument(m, a, "播放MP3", &data, &isFile)) return;
  result->i = !data.empty() && m.host.PlayMp3(data, isFile, a.Omitted(1) ? 1 : a.Int(1));
}

void StopMusicCommand(Machine& m, const NativeArgs&, Slot*) { m.host.StopMusic(); }

// Stops in the debugger: the debug channel's agent when the program runs under one (the
// statement hook), else the host's. Without a debugger there is nobody to pause for: the
// program goes on.
static bool StopInDebugger(Machine& m) {
  if (m.hook && m.hook->OnPauseRequest(m)) return true;
  return m.host.PauseInDebugger(m);
}

void PauseCommand(Machine& m, const NativeArgs&, Slot*) { StopInDebugger(m); }

// A false condition stops the program in the debugger; without one it ends the run with an
// error that names the statement.
void CheckCommand(Machine& m, const NativeArgs& a, Slot*) {
  if (a.Int(0) != 0) return;
  if (!StopInDebugger(m)) m.Raise("“检查”的条件不成立。");
}

void DiskSerialCommand(Machine& m, const NativeArgs&, Slot*) {
  m.Raise("本系统不提供“取硬盘特征字”命令：程序不能读取硬盘的特征数字。");
}

}  // namespace lumo::rt
