/*
 * Builds the GBK error texts the run time shows: a headline with the message, then the
 * subprogram's name and the statement's text when they can be found. Statement text is rendered
 * from the subprogram's code block, except for a built program, which takes names and lines from
 * its SourceNames table.
 */
#include "runtime/rt_messages.h"

#include "language/statement_symbols.h"
#include "language/statement_text.h"
#include "programfile/source_names.h"

namespace lumo::rt {

std::string StatementLine(ProgramModel& model, const LibraryLookup& libs, uint32_t subprogramId,
                          int32_t statement) {
  const Subprogram* sub = model.subprograms().Find(ItemId(subprogramId));
  if (!sub) return {};
  const ByteBuffer& code = sub->Block(kCodeBlockCount);
  // An offset outside the code block, including a negative one, gives an empty line rather than a
  // read past the buffer.
  if (statement < 0 || statement >= code.size()) return {};
  StatementSymbols symbols;
  StatementText text(model, libs, symbols);
  return text.Line(CodeView{code.data(), code.size()}, statement);
}

namespace {

// The statement's subprogram and text. A built program takes them from its table of names
// (`names`), since its own data has neither.
std::string Where(ProgramModel& model, const LibraryLookup& libs, const SourceNames* names,
                  uint32_t subprogramId, int32_t statement) {
  const Subprogram* sub = model.subprograms().Find(ItemId(subprogramId));
  if (!sub) return "";
  const std::string* kept = names ? names->Subprogram(subprogramId) : nullptr;
  std::string out = "子程序：" + (kept ? *kept : sub->name) + "\n";
  // With a names table the code block is never read; a statement missing from the table just
  // leaves the 语句 line out.
  if (names) {
    if (const std::string* line = names->Statement(subprogramId, statement))
      out += "语句：" + *line + "\n";
    return out;
  }
  const ByteBuffer& code = sub->Block(kCodeBlockCount);
  if (statement >= 0 && statement < code.size()) {
    std::string line = StatementLine(model, libs, subprogramId, statement);
    if (!line.empty()) out += "语句：" + line + "\n";
  }
  return out;
}

}  // namespace

std::string DescribeRunError(ProgramModel& model, const LibraryLookup& libs, const Program& program,
                             const RunError& error) {
  std::string out = "运行时错误：" + error.message + "\n";
  // A function index outside the program's table adds no location, so the text is only the
  // headline.
  if (error.function >= 0 && size_t(error.function) < program.functions.size())
    out += Where(model, libs, program.sourceNames, program.functions[size_t(error.function)].subprogramId,
                 error.statement);
  return out;
}

std::string DescribeCompileError(ProgramModel& model, const LibraryLookup& libs, const CompileError& error) {
  // No names table is passed, so the statement is always rendered from the model's code.
  return "程序不能运行：" + error.message + "\n" + Where(model, libs, nullptr, error.subprogramId, error.statement);
}

std::string DescribeNotCompiled(ProgramModel& model, const LibraryLookup& libs, const CompileError& statement) {
  const Subprogram* sub = model.subprograms().Find(ItemId(statement.subprogramId));
  const std::string line = StatementLine(model, libs, statement.subprogramId, statement.statement);
  // A subprogram that cannot be found leaves an empty name between the quotes.
  return "子程序“" + (sub ? sub->name : std::string()) + "”中的语句“" + line + "”不能编译：" + statement.message;
}

}  // namespace lumo::rt
