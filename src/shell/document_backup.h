#pragma once
// The two kinds of backup the document handling makes: the ".bak" copy of a program file kept
// at the first save after it was opened, and the timed automatic backup "~~AutoBak.tmp" in the
// temporary directory, posted by a one-minute timer.
#include <string>

namespace lumo {

inline constexpr const char* kAutoBackupFileName = "~~AutoBak.tmp";

// The ".bak" name of a program file: its extension (from the last full stop after the last
// path separator) replaced by "bak", or ".bak" appended when the name has none.
std::string BackupPathFor(const std::string& path);

// The minute count behind the automatic backup timer (timer 111 of the main frame, every
// 60000 ms). Tick once a minute; it answers whether to post the automatic backup command now.
class AutoBackupTimer {
 public:
  static constexpr unsigned kTimerId = 111;
  static constexpr unsigned kPeriodMs = 60000;

  // `intervalMinutes` is the configured interval (0 disables); `canPost` holds when the main
  // frame exists, no preview of a designed window is open and no debug run exists. A posted
  // backup starts the count again.
  bool Tick(int intervalMinutes, bool canPost);
  int minutes() const { return minutes_; }

 private:
  int minutes_ = 0;
};

}  // namespace lumo
