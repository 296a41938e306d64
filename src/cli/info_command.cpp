// lumoc info FILE: the section records of a program stream, its user information, what the
// reader says of it and the decoded contents of its sections.
//
// Libraries: the lines of the program's library list are loaded through a library manager over
// the `lib` directory beside lumoc when that directory exists. A library that cannot be loaded
// does not refuse the listing (unlike opening the program in the IDE): its line is kept, the
// contents are listed all the same, and a note names every library that could not be loaded
// with the manager's reason. Without a `lib` directory (natively, for instance) no library is
// loaded and the lines are listed as stored.
#include <cinttypes>
#include <cstdio>

#include "cli/commands.h"
#include "cli/output.h"
#include "libraries/library_line.h"
#include "libraries/library_manager.h"
#include "model/program_model.h"
#include "platform/module_loader.h"
#include "platform/files.h"
#include "programfile/model_payloads.h"
#include "programfile/program_file.h"
#include "programfile/section.h"

namespace lumo::cli {

namespace {

std::string Hex32(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08" PRIX32, v);
  return b;
}

// Message texts end with CR LF and may hold several lines; print them one line each.
void PrintMessage(const char* prefix, const std::string& text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (!line.empty()) Out(std::string(prefix) + line + "\n");
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

void PrintUserInfo(const UserInfo& u) {
  Out("用户信息：\n");
  const std::pair<const char*, const std::string*> rows[] = {
      {"程序名称", &u.programName}, {"程序备注", &u.remark},   {"作者", &u.author},
      {"邮政编码", &u.postalCode},  {"联系地址", &u.address},  {"电话", &u.telephone},
      {"传真", &u.fax},             {"电子信箱", &u.email},    {"主页地址", &u.homePage},
      {"其它信息", &u.otherInfo}};
  for (const auto& [label, text] : rows) Out(std::string("  ") + label + "：" + *text + "\n");
  Out("  版本：" + std::to_string(u.majorVersion) + "." + std::to_string(u.minorVersion) + "\n");
}

std::string Count(int32_t n) { return std::to_string(n); }

// A library line shown as "name version description"; the stored text when it is not a line.
std::string LibraryLineText(const std::string& line) {
  auto f = ParseLibraryLine(line);
  if (!f) return line.empty() ? "（空）" : line;
  return f->baseName + " " + std::to_string(f->major) + "." + std::to_string(f->minor) + " " +
         f->description;
}

void PrintContents(const ProgramModel& model, const ModelSectionPayloads& payloads,
                   bool librariesLoaded) {
  Out("程序内容：\n");
  Out("  NextSerial：" + Hex32(model.nextSerial) + "\n");
  Out("  支持库：" + Count(int32_t(model.libraries.size())) +
      (librariesLoaded ? "" : "（未载入支持库，按文件内容列出）") + "\n");
  for (size_t i = 0; i < model.libraries.size(); ++i) {
    bool loaded = i < model.libraryStates.size() && model.libraryStates[i].info;
    Out("    " + std::to_string(i) + "  " + LibraryLineText(model.libraries[i]) +
        (librariesLoaded ? (loaded ? "（已载入）" : "（未能载入）") : "") + "\n");
  }
  int32_t subs = model.subprograms().Count();
  Out("  程序集：" + Count(model.programSets().Count()) + "  子程序：" + Count(subs) +
      "  全局容器：" + Count(model.globals().Count()) + "  自定义数据类型：" +
      Count(model.userTypes().Count()) + "  DLL命令：" + Count(model.dllCommands().Count()) +
      "\n");
  Out("  窗口：" + Count(model.windows().Count()) + "  常量和资源：" +
      Count(model.constants().Count()) + "  报表：" + Count(model.reports().Count()) + "\n");
  Out("  初始模块：" + Count(int32_t(model.initialModules.size())));
  for (const std::string& name : model.initialModules) Out("  " + name);
  Out("\n");
  if (!payloads.unloadedLibraries().empty()) {
    Out("以下支持库未能载入，程序内容照常列出：\n");
    for (const auto& u : payloads.unloadedLibraries()) {
      Out("  " + std::to_string(u.number) + "  " + LibraryLineText(u.line) + "\n");
      PrintMessage("    ", u.reason);
    }
  }
}

}  // namespace

int Info(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    Err("用法: lumoc info 文件\n");
    return 2;
  }
  const std::string& path = args[0];
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) {
    Out("打开程序“" + path + "”失败!\n");
    return 1;
  }

  StreamListing listing = ListSections(bytes.data(), bytes.size());
  Out("文件：" + path + "（" + std::to_string(bytes.size()) + " 字节）\n");
  Out(std::string("文件标志：") + (listing.magicOk ? "正确" : "不是Lumo程序文件") + "\n");
  for (const SectionListing& s : listing.sections) {
    std::string name = s.key == kSectionEnd ? "（结束记录）" : "“" + s.name + "”";
    Out("段 " + std::to_string(s.sequence) + "  键 " + Hex32(s.key) + "  " + name + "  标志 " +
        std::to_string(s.flags) + (s.flags & kSectionFlagLosable ? "（可丢失）" : "") +
        "  数据 " + std::to_string(s.dataSize) + " 字节  信息头校验" +
        (s.headerSumOk ? "正确" : "失败") + "  数据校验" +
        (!s.dataComplete ? "数据不全" : s.dataSumOk ? "正确" : "失败") + "\n");
  }
  if (listing.magicOk && !listing.reachedEnd) Out("（未找到结束记录）\n");

  UserInfo info;
  if (ReadUserInfo(bytes.data(), bytes.size(), info)) PrintUserInfo(info);

  // The manager is declared before the model so that the model releases its libraries first.
  const std::string exeDirectory = ExecutableDirectory();
  const std::string libDirectory = LibraryDirectoryIn(exeDirectory);
  ModuleLoader& loader = SystemModuleLoader();
  const bool haveLib = !exeDirectory.empty() && loader.DirectoryExists(libDirectory);
  LibraryManager manager(loader, libDirectory);
  ProgramModel model;
  ModelSectionPayloads payloads(haveLib ? &manager : nullptr,
                                ModelSectionPayloads::LibraryFailure::KeepLine);
  ProgramFileOptions options;
  CollectingSink sink;
  std::vector<std::vector<uint8_t>> editStates;
  ReadRequest request;
  request.filePath = path;
  request.editStates = &editStates;
  // Compiled output (module files, program data of executables) is read the way modules are.
  if (!listing.sections.empty() && listing.sections[0].key == kSectionSystemInfo &&
      listing.sections[0].dataComplete && listing.sections[0].dataSize >= 20) {
    uint32_t type = LoadLE32(bytes.data() + listing.sections[0].offset + kSectionRecordHeadSize + 16);
    if (type != kFileTypeSource) {
      request.moduleFlag = true;
      Out("文件类型：" + std::to_string(type) + "（编译后的程序，按模块读入）\n");
    }
  }
  bool ok = LoadProgram(model, bytes.data(), bytes.size(), request, payloads, options, sink);
  for (const FileMessage& m : sink.messages) {
    PrintMessage(m.kind == MessageKind::Error ? "错误：" : "警告：", m.text);
  }
  if (ok) PrintContents(model, payloads, haveLib);
  Out(ok ? "读入成功。\n" : "读入失败。\n");
  return ok ? 0 : 1;
}

}  // namespace lumo::cli
