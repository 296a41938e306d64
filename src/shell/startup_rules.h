#pragma once
// The decisions of the environment's start-up and exit that do not depend on the operating
// system: when the remembered state is reset, how the command line names a file, the temporary
// directory's probe and stale debug executables, the debug channel's name, the stored window
// placement and where the frame appears, the automatic-backup tick, and the exit steps.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/document_backup.h"

namespace lumo {

// ---- registry values of section LumoInf that mark the settings' generation
inline constexpr const char* kInstallInfoSection = "LumoInf";
inline constexpr const char* kInstallVersionValue = "Ver";
inline constexpr const char* kInstallTypeValue = "Type";
inline constexpr const char* kInstallLanguageValue = "Language";
inline constexpr int32_t kInstallVersion = 0x50002;
inline constexpr int32_t kInstallType = 1;
inline constexpr int32_t kInstallLanguage = 1;
// Section "Install", value "Path": the library directory, written at every start.
inline constexpr const char* kInstallSection = "Install";
inline constexpr const char* kInstallPathValue = "Path";

// The three LumoInf values as read at start-up (a missing value reads as its default).
struct InstallInfo {
  int32_t version = kInstallVersion;
  int32_t type = kInstallType;
  int32_t language = kInstallLanguage;
};

// The remembered state (recent files) is reset when Shift is held at start-up, or when the
// settings were written by another generation of the environment.
bool IsResetRequest(bool shiftHeld, const InstallInfo& stored);

// ---- command line
struct CommandLine {
  std::vector<std::string> switches;  // arguments beginning with '-' or '/', in order
  std::string fileName;               // every other argument, joined with single blanks
};
// An unquoted path containing blanks arrives as several arguments; joined again they name the
// one file the user meant.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// ---- messages and files of start-up
inline constexpr const char* kNoRunDirectoryMessage = "不能取运行目录!";
inline constexpr const char* kNoTempDirectoryMessage = "不能取临时目录!";
inline constexpr const char* kTempProbeFileName = "lumotest.tmp";
inline constexpr size_t kTempProbeBytes = 4;
// Temporary debug executables are named by the system's unique temporary-file function with
// this prefix; it adds hexadecimal digits and ".TMP".
inline constexpr const char* kDebugExecutablePrefix = "LDV";
inline constexpr const char* kDebugExecutablePattern = "LDV*.TMP";

// "所取得的临时目录"DIR"内不能写入数据!"
std::string TempDirectoryUnwritableMessage(std::string_view directory);

// Whether a file of the temporary directory is a left-over debug executable: its name begins
// with "LDV" and ends with ".TMP", letters compared without regard to case as the file system
// does.
bool IsStaleDebugExecutable(std::string_view fileName);

// ---- debug channel name
// The name of the shared block between the environment and a debugged program: the fields of a
// fresh GUID printed with "%x" one after another: Data1, Data2, Data3, then Data4 read as two
// 32-bit words in the byte order of the machine the environment runs on (x86: little-endian,
// so Data4[3] is the high byte of the first word).
std::string DebugChannelName(uint32_t data1, uint16_t data2, uint16_t data3,
                             const std::array<uint8_t, 8>& data4);

// ---- window placement
// (the stored text is read by ParseWindowPlacement of frame_state.h, which also holds the rule.)
// Where the frame appears: the stored rectangle when it is valid (left and top at least 0 and
// at most the screen's size less a quarter of it), else the whole screen; maximised unless a
// valid stored placement says otherwise.
struct FramePlacement {
  bool maximised = true;
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};
FramePlacement DecideFramePlacement(std::string_view storedText, int32_t screenWidth,
                                    int32_t screenHeight);

// ---- automatic backup
// Only the first instance (no main frame existed at its start) runs the tick and owns the
// backup file.
inline constexpr unsigned kAutoSaveTimerId = 111;
inline constexpr unsigned kAutoSaveTimerMs = 60000;
inline constexpr unsigned kAutoSaveCommand = 116;

// The one-minute tick of the first instance. Every tick counts a minute; when the configured
// interval is reached and saving is possible now, the tick asks for the save and the count
// starts again; otherwise the count keeps growing and the first tick that qualifies saves.
class AutoSaveTicker {
 public:
  // True when command 116 is to be posted to the frame now.
  bool Tick(int32_t intervalMinutes, bool frameExists, bool previewOpen, bool debugIdle);
  int32_t minutes() const { return minutes_; }

 private:
  int32_t minutes_ = 0;
};

// ---- exit
// The backup file is deleted only by the first instance and only when it ends normally: after
// a crash it is what the next start offers to restore.
bool ShouldDeleteAutoBackup(bool firstInstance, bool endedAbnormally);

}  // namespace lumo
