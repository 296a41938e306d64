#pragma once
// Texts the main frame makes: its title, the prompt line, the captions of library add-ins in
// the tool menu, and the command line and messages of external tools. All GBK.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

// The title: the application title, the run-state suffix (debug state 1 running, 2 paused,
// 3 paused on error, anything else none), then " - " and the document title when there is one.
std::string FrameTitle(int debugState, std::string_view documentTitle);

// The prompt text as it is kept: a text whose last byte is not a control character and that
// does not already end with "。" gets "。" appended. Empty stays empty.
std::string PromptWithFullStop(std::string_view text);

// The one-line form the status bar shows, and whether the text has several lines.
struct PromptLine {
  std::string text;
  bool severalLines = false;
};
// A line feed becomes a blank, "｜" and a blank (and marks several lines) unless it ends the
// text or another line break follows, where it is dropped; a blank or tab is kept only when the next character
// is not a blank; carriage returns and other control characters are dropped. GBK double-byte
// characters are never split.
PromptLine OneLinePrompt(std::string_view text);

// Library add-ins offered in the tool menu.
struct ToolAddIn {
  std::string name;         // GBK
  std::string description;  // GBK, the prompt text of the menu item
};
// The caption of add-in n (from 0): "&" + key + "." + name, the keys being 1..9, 0, A, B, ...
// Empty for n outside 0..35.
std::string ToolAddInCaption(int n, std::string_view name);

// External tools of the shell, started from the tools directory beside the executable.
struct ExternalTool {
  const char* file;       // file name in the tools directory
  const char* arguments;  // GBK, may be empty
};
// The tool of a shell action (0x4020019 structure editor, 0x402001A record editor, 0x402001C
// database conversion, 0x402001D report editor, 0x4020021 library installer), or null.
const ExternalTool* ExternalToolForAction(uint32_t action);
// `exeDirectory` ends with a backslash: directory + "tools\" + file in double quotes, then " " +
// arguments when there are any. The second form is the path of the file alone, unquoted.
std::string ExternalToolCommandLine(std::string_view exeDirectory, const ExternalTool& tool);
std::string ExternalToolPath(std::string_view exeDirectory, const ExternalTool& tool);
// The messages: the file is missing; starting it failed.
std::string ToolMissingMessage(std::string_view file);
std::string ToolStartFailedMessage(std::string_view file);

}  // namespace lumo
