#pragma once
// The two kinds of backup the document handling makes: the ".bak" copy of a program file kept
// at the first save after it was opened, and the timed automatic backup "~~AutoBak.tmp" in the
// temporary directory (whose one-minute tick is the application's: AutoSaveTicker).
#include <string>
#include <string_view>

namespace lumo {

inline constexpr const char* kAutoBackupFileName = "~~AutoBak.tmp";

// The automatic backup file of the temporary directory `tempDirectory` (with or without its
// trailing separator). Start-up computes it once; the document handling, which alone writes and
// deletes the file, is given it.
std::string AutoBackupPathIn(std::string_view tempDirectory);

// The ".bak" name of a program file: its extension (from the last full stop after the last
// path separator) replaced by "bak", or ".bak" appended when the name has none.
std::string BackupPathFor(const std::string& path);

}  // namespace lumo
