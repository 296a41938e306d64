/*
 * Builds the frame's GBK texts from plain inputs, keeping no state: the title, the prompt forms,
 * the add-in captions, and the path, command line and messages of the external tools looked up by
 * action code.
 */
#include "shell/frame_text.h"

#include <array>

#include "base/gbk.h"

namespace lumo {

namespace {
constexpr std::string_view kFullStop = "。";
constexpr std::string_view kBar = "｜";
}  // namespace

std::string FrameTitle(int debugState, std::string_view documentTitle) {
  std::string title = "全中文全可视Lumo语言";
  switch (debugState) {
    case 1: title += " [正在运行]"; break;
    case 2: title += " [运行暂停]"; break;
    case 3: title += " [出错暂停]"; break;
    default: break;
  }
  if (!documentTitle.empty()) {
    title += " - ";
    title += documentTitle;
  }
  return title;
}

std::string PromptWithFullStop(std::string_view text) {
  std::string out(text);
  if (out.empty()) return out;
  const uint8_t last = uint8_t(out.back());
  // Only the last byte is tested, so a prompt ending in a line feed gets no full stop.
  const bool control = last < 0x20 || last == 0x7F;
  if (!control && !out.ends_with(kFullStop)) out += kFullStop;
  return out;
}

PromptLine OneLinePrompt(std::string_view text) {
  PromptLine line;
  std::string& out = line.text;
  for (size_t i = 0; i < text.size();) {
    const size_t n = GbkCharLength(text, i);
    const uint8_t c = uint8_t(text[i]);
    // Double-byte characters are copied whole, so a trail byte is never tested as a blank or a
    // control character.
    if (n == 2) {
      out.append(text.substr(i, 2));
      i += 2;
      continue;
    }
    ++i;
    if (c == '\n') {
      // " ｜ " between two lines; nothing where the text ends or another line break follows.
      if (i < text.size() && text[i] != '\r' && text[i] != '\n') {
        out += ' ';
        out.append(kBar);
        out += ' ';
        line.severalLines = true;
      }
    } else if (c == ' ' || c == '\t') {
      // Of a run of blanks only the last is kept, so "a  b" becomes "a b"; a tab followed by a
      // blank is dropped as well.
      if (i >= text.size() || text[i] != ' ') out += char(c);
    } else if (c < 0x20 || c == 0x7F) {
      // carriage returns and other control characters are dropped
    } else {
      out += char(c);
    }
  }
  return line;
}

std::string ToolAddInCaption(int n, std::string_view name) {
  // There are 36 keys: n 0..8 give '1'..'9', n 9 gives '0', n 10..35 give 'A'..'Z'; n 12 gives
  // "&C.name".
  if (n < 0 || n >= 36) return {};
  char key;
  if (n < 9) {
    key = char('1' + n);
  } else if (n == 9) {
    key = '0';
  } else {
    key = char('A' + (n - 10));
  }
  std::string caption = "&";
  caption += key;
  caption += '.';
  caption += name;
  return caption;
}

namespace {
// The tool descriptions are static, so the pointers ExternalToolForAction returns stay valid for
// the whole run.
constexpr ExternalTool kStructureEditor{"dbwarden.exe", "/结构管理器"};
constexpr ExternalTool kRecordEditor{"dbwarden.exe", "/记录管理器"};
constexpr ExternalTool kDatabaseConversion{"dbshift.exe", ""};
constexpr ExternalTool kReportEditor{"lumogrid.exe", ""};
constexpr ExternalTool kLibraryInstaller{"lumolib.exe", ""};
}  // namespace

const ExternalTool* ExternalToolForAction(uint32_t action) {
  switch (action) {
    case 0x4020019: return &kStructureEditor;
    case 0x402001A: return &kRecordEditor;
    case 0x402001C: return &kDatabaseConversion;
    case 0x402001D: return &kReportEditor;
    case 0x4020021: return &kLibraryInstaller;
    default: return nullptr;
  }
}

std::string ExternalToolPath(std::string_view exeDirectory, const ExternalTool& tool) {
  std::string path(exeDirectory);
  path += "tools\\";
  path += tool.file;
  return path;
}

std::string ExternalToolCommandLine(std::string_view exeDirectory, const ExternalTool& tool) {
  // Quoted: an installation directory with blanks in its name is still one program name.
  std::string line = "\"" + ExternalToolPath(exeDirectory, tool) + "\"";
  // A null or empty argument text adds nothing, not even the separating blank.
  if (tool.arguments && tool.arguments[0]) {
    line += ' ';
    line += tool.arguments;
  }
  return line;
}

std::string ToolMissingMessage(std::string_view file) {
  std::string m = "找不到系统 tools 目录下的工具软件 ";
  m += file;
  m += " 。";
  return m;
}

std::string ToolStartFailedMessage(std::string_view file) {
  std::string m = "执行“";
  m += file;
  m += "”失败!";
  return m;
}

}  // namespace lumo
