// lumoc info FILE: the section records of a program stream, its user information and what the
// reader says of it.
#include <cinttypes>
#include <cstdio>

#include "cli/commands.h"
#include "model/program_model.h"
#include "platform/files.h"
#include "platform/text_codec.h"
#include "programfile/program_file.h"
#include "programfile/section.h"

namespace lumo::cli {

void Out(const std::string& gbk) { std::fputs(GbkToUtf8(gbk).c_str(), stdout); }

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

}  // namespace

int Info(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("用法: lumoc info 文件\n", stderr);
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

  ProgramModel model;
  OpaqueSectionPayloads payloads;
  ProgramFileOptions options;
  CollectingSink sink;
  std::vector<std::vector<uint8_t>> editStates;
  ReadRequest request;
  request.filePath = path;
  request.editStates = &editStates;
  bool ok = LoadProgram(model, bytes.data(), bytes.size(), request, payloads, options, sink);
  for (const FileMessage& m : sink.messages) {
    PrintMessage(m.kind == MessageKind::Error ? "错误：" : "警告：", m.text);
  }
  Out(ok ? "读入成功。\n" : "读入失败。\n");
  return ok ? 0 : 1;
}

}  // namespace lumo::cli
