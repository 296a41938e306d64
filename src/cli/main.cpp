// lumoc: the command-line companion of the environment. Each command is a thin shell over the
// portable code; output is UTF-8. Exit codes: 0 success, 1 the program reported a failure,
// 2 bad usage.
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/output.h"
#include "platform/console.h"

namespace {

// Prints the command summary; the literal is GBK like every lumoc text, and Out turns it into
// UTF-8 on standard output.
void PrintHelp() {
  lumo::cli::Out(
      "用法: lumoc 命令 [参数]\n"
      "  info 文件     列出程序文件的每个数据段（序号、键、名称、标志、尺寸、校验），\n"
      "                用户信息，以及读入时的消息\n"
      "  new [--module] [--start-subprogram] 文件\n"
      "                建立新程序文件（--module 为模块；--start-subprogram 通过启动子程序启动）\n"
      "  text 文件     以文本列出整个程序（程序集、子程序代码、数据类型、全局容器、Dll命令、\n"
      "                常量与资源、窗口及其单元）\n"
      "  libs [目录]   像编辑环境一样扫描支持库目录（默认为本程序旁的 lib 目录），\n"
      "                列出载入的支持库及其说明，以及未能载入的文件和原因\n"
      "  parse 文件 子程序名 \"语句\" [--write] [--create]\n"
      "                把语句作为新行加到子程序末尾，显示其代码（十六进制）与文本，或错误列表；\n"
      "                --create 建立语句中未找到的名称，--write 保存程序\n"
      "  import 文本文件 程序文件\n"
      "                读入 lumoc text 所列的程序文本并写成程序文件\n"
      "  run 文件 [参数...]\n"
      "                运行程序（从“_启动子程序”开始），程序的输出写到标准输出，退出码为程序的返回值\n"
      "  build 文件 输出.exe [--standalone]\n"
      "                把程序编译成可执行文件（发布版本）；--standalone 把支持库与所选的DLL\n"
      "                存进可执行文件，使其不依赖已安装的支持库\n"
      "  help          显示本说明\n"
      "退出码: 0 成功, 1 程序报告失败, 2 用法错误\n");
}

}  // namespace

int main(int argc, char** argv) {
  lumo::PrepareUtf8Console();
  // The arguments are taken as GBK, the text form every command compares and stores, so the verb
  // tests below match the GBK literals.
  std::vector<std::string> args = lumo::GbkArguments(argc, argv);
  if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
    PrintHelp();
    // Calling lumoc with no arguments at all is bad usage and exits with 2 even though the help is
    // printed; an explicit help request succeeds with 0.
    return args.empty() ? 2 : 0;
  }
  const std::string& verb = args[0];
  // The verb is dropped here, so each command receives only its own arguments and checks their
  // count and form itself.
  std::vector<std::string> rest(args.begin() + 1, args.end());
  if (verb == "info") return lumo::cli::Info(rest);
  if (verb == "new") return lumo::cli::New(rest);
  if (verb == "text") return lumo::cli::Text(rest);
  if (verb == "libs") return lumo::cli::Libs(rest);
  if (verb == "parse") return lumo::cli::Parse(rest);
  if (verb == "import") return lumo::cli::Import(rest);
  if (verb == "run") return lumo::cli::Run(rest);
  if (verb == "build") return lumo::cli::Build(rest);
  // An unknown verb goes to standard error and exits with 2, the same code as a usage error.
  lumo::cli::Err("lumoc: 未知命令 “" + verb + "”。用 lumoc help 查看可用命令。\n");
  return 2;
}
