/*
 * Holds the start-up and exit decisions that take plain values and return answers, so they can be
 * checked without the operating system. The sequence in startup_sequence.cpp feeds them what it
 * read and acts on the result; only AutoSaveTicker keeps state, a minute count carried from one
 * call of Tick to the next.
 */
#include "shell/startup_rules.h"

#include <cstdio>

#include "shell/frame_state.h"
#include "shell/system_config.h"

namespace lumo {

namespace {

// Only ASCII a to z change; any other byte, including each byte of a multibyte character, is
// returned as is.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool AsciiEqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

}  // namespace

bool IsResetRequest(bool shiftHeld, const InstallInfo& stored) {
  return shiftHeld || stored.version != kInstallVersion || stored.type != kInstallType ||
         stored.language != kInstallLanguage;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (const std::string& argument : arguments) {
    // An argument counts as a switch by its first character alone, even between parts of a path:
    // {"/s", "C:\My", "Files\a.txt"} gives switches {"/s"} and fileName "C:\My Files\a.txt".
    if (!argument.empty() && (argument[0] == '-' || argument[0] == '/')) {
      line.switches.push_back(argument);
      continue;
    }
    if (argument.empty()) continue;
    if (!line.fileName.empty()) line.fileName += ' ';
    line.fileName += argument;
  }
  return line;
}

std::string TempDirectoryUnwritableMessage(std::string_view directory) {
  return std::string("所取得的临时目录\"") + std::string(directory) + "\"内不能写入数据!";
}

bool IsStaleDebugExecutable(std::string_view fileName) {
  constexpr std::string_view prefix = "LDV";
  constexpr std::string_view suffix = ".TMP";
  // Seven characters is the least that can hold both ends, so "LDV.TMP" itself is accepted.
  if (fileName.size() < prefix.size() + suffix.size()) return false;
  return AsciiEqualNoCase(fileName.substr(0, prefix.size()), prefix) &&
         AsciiEqualNoCase(fileName.substr(fileName.size() - suffix.size()), suffix);
}

std::string DebugChannelName(uint32_t data1, uint16_t data2, uint16_t data3,
                             const std::array<uint8_t, 8>& data4) {
  auto word = [&](size_t at) {
    return uint32_t(data4[at]) | uint32_t(data4[at + 1]) << 8 | uint32_t(data4[at + 2]) << 16 |
           uint32_t(data4[at + 3]) << 24;
  };
  char text[64];
  // Each field prints without padding, so leading zeros vanish; the longest result is 40 digits,
  // well inside the 64-byte buffer.
  std::snprintf(text, sizeof text, "%x%x%x%x%x", unsigned(data1), unsigned(data2), unsigned(data3),
                unsigned(word(0)), unsigned(word(4)));
  return text;
}

FramePlacement DecideFramePlacement(std::string_view storedText, int32_t screenWidth,
                                    int32_t screenHeight) {
  const auto stored = ParseWindowPlacement(storedText, screenWidth, screenHeight);
  if (!stored) return FramePlacement{true, 0, 0, screenWidth, screenHeight};
  return FramePlacement{stored->maximised, stored->left, stored->top, stored->right, stored->bottom};
}

bool AutoSaveTicker::Tick(int32_t intervalMinutes, bool frameExists, bool previewOpen,
                          bool debugIdle) {
  // Counted before any check, so the count goes on growing while saving is disabled.
  ++minutes_;
  if (intervalMinutes <= 0) return false;
  // With an interval of 10 and a preview open at minute 10, nothing is saved; minute 11 saves if
  // nothing blocks then, and the count restarts.
  if (minutes_ < intervalMinutes || !frameExists || previewOpen || !debugIdle) return false;
  minutes_ = 0;
  return true;
}

bool ShouldDeleteAutoBackup(bool firstInstance, bool endedAbnormally) {
  return firstInstance && !endedAbnormally;
}

}  // namespace lumo
