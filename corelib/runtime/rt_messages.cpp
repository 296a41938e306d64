#include "runtime/rt_messages.h"

#include "language/statement_symbols.h"
#include "language/statement_text.h"

namespace lumo::rt {

namespace {

std::string Where(ProgramModel& model, const LibraryLookup& libs, uint32_t subprogramId, int32_t statement) {
  const Subprogram* sub = model.subprograms().Find(ItemId(subprogramId));
  if (!sub) return "";
  std::string out = "子程序：" + sub->name + "\n";
  const ByteBuffer& code = sub->Block(kCodeBlockCount);
  if (statement >= 0 && statement < code.size()) {
    StatementSymbols symbols;
    StatementText text(model, libs, symbols);
    std::string line = text.Line(CodeView{code.data(), code.size()}, statement);
    if (!line.empty()) out += "语句：" + line + "\n";
  }
  return out;
}

}  // namespace

std::string DescribeRunError(ProgramModel& model, const LibraryLookup& libs, const Program& program,
                             const RunError& error) {
  std::string out = "运行时错误：" + error.message + "\n";
  if (error.function >= 0 && size_t(error.function) < program.functions.size())
    out += Where(model, libs, program.functions[size_t(error.function)].subprogramId, error.statement);
  return out;
}

std::string DescribeCompileError(ProgramModel& model, const LibraryLookup& libs, const CompileError& error) {
  return "程序不能运行：" + error.message + "\n" + Where(model, libs, error.subprogramId, error.statement);
}

}  // namespace lumo::rt
