#pragma once
// A window's 背景音乐: WAV data played from memory by the system's sound player, MIDI data
// through the MCI sequencer from a temporary file (deleted when the music stops). Data that is
// neither, or whose chunks do not fit inside it, is never handed to the system; a machine
// without a sound device plays nothing and nothing waits for it.
#include <windows.h>

#include <cstdint>
#include <string>

namespace lumo::units::win32 {

enum class MusicKind { kNone, kWave, kMidi };

// What `data` holds, checked chunk by chunk within its bounds: a RIFF WAVE file with a format
// and a data chunk, a standard MIDI file with a header and at least one whole track, or none.
MusicKind MusicKindOf(const std::string& data);

// 播放次数 choices.
enum PlayTimes : int32_t { kPlayLoop = 0, kPlayOnce = 1, kPlayNever = 2 };

// The music of one window. The system plays one WAV sound at a time for the whole process:
// stopping stops it only when it is still this window's.
class WindowMusic {
 public:
  WindowMusic() = default;
  WindowMusic(const WindowMusic&) = delete;
  WindowMusic& operator=(const WindowMusic&) = delete;
  ~WindowMusic() { Stop(); }

  // Starts `data` `times` (a PlayTimes choice) for window `owner` (which receives
  // MM_MCINOTIFY for MIDI and hands it to Notified). False when nothing plays: no or damaged
  // data, 不播放, or no device.
  bool Play(HWND owner, const std::string& data, int32_t times);
  void Stop();
  // The MCI sequencer finished a pass: a looping MIDI piece starts again.
  void Notified(WPARAM flags, LPARAM device);
  bool playing() const { return wave_ || midiDevice_ != 0; }

 private:
  std::string data_;  // the WAV bytes the player reads while it plays
  bool wave_ = false;
  bool loop_ = false;
  HWND owner_ = nullptr;
  uint32_t midiDevice_ = 0;
  std::wstring midiFile_;
};

}  // namespace lumo::units::win32
