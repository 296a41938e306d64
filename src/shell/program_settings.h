#pragma once
// The values of the program configuration dialog ("程序配置对话框"): the program's name, remark,
// debug command line and icon, and the author information. The dialog edits a copy; nothing
// reaches the model until ApplyProgramSettings (its OK).
#include <cstdint>
#include <string>
#include <vector>

#include "model/user_info.h"

namespace lumo {

class ProgramModel;

struct ProgramSettings {
  UserInfo info;  // the texts; the version and reserved words go back unchanged
  std::string debugCommandLine;
  std::vector<uint8_t> icon;  // an icon file; empty: no icon
  bool iconChanged = false;   // set or cleared in the dialog
};

ProgramSettings ProgramSettingsOf(const ProgramModel& model);

// Writes the settings into the model; the icon data only when it was changed. Returns whether
// the icon was replaced (the caller discards icon handles and redraws the designers).
bool ApplyProgramSettings(const ProgramSettings& settings, ProgramModel& model);

// The entries of an icon file's directory the program icon uses: the first image of 16 colours
// and 32 pixels wide (large) and the first of 16 colours and 16 pixels wide (small).
struct ProgramIconImages {
  int large = -1;  // index in the directory, -1 when missing
  int small = -1;
};

enum class IconFileCheck {
  kOk,
  kNotIcon,        // "指定文件不是图标文件。"
  kUnreadable,     // "不能读入指定的图标文件。"
  kNo16ColourPair, // "指定图标文件中必须同时具有 32 X 32 的 16 色大图标及 16 X 16 的 16 色小图标。"
};

// Checks the bytes of an icon file: a 6-byte header (reserved 0, type 1 or 2, image count)
// and 16-byte directory entries whose images lie inside the file, with both program images.
IconFileCheck CheckIconFile(const std::vector<uint8_t>& bytes, ProgramIconImages* images = nullptr);
const char* IconFileCheckMessage(IconFileCheck check);

// "设置程序图标": reads the file at `path` and, when it passes the check, puts it into
// `settings` as the changed icon. Otherwise `settings` keeps its icon and `message` receives the
// text to show.
bool SetIconFromFile(const std::string& path, ProgramSettings& settings, std::string& message);
// "清除图标".
void ClearIcon(ProgramSettings& settings);

}  // namespace lumo
