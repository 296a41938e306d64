#pragma once
// The whole program as plain text, page by page in the copy-as-text form of the program
// editor: every program set with its variables and subprograms (head rows, parameters, locals
// and indented code), the data types with their members, the global variables, the DLL
// commands with their parameters, the constants and the picture and sound resources, the
// windows with their units, and the reports. Lines end with "\r\n"; the text is GBK.
#include <string>
#include <vector>

#include "language/library_lookup.h"
#include "language/statement_symbols.h"
#include "model/program_model.h"

namespace lumo {

// Every page of the program, in the order listed above, pages separated by an empty line.
std::string ProgramText(ProgramModel& model, const LibraryLookup& libs,
                        const StatementSymbols& symbols);

// The code rows of one subprogram: four spaces of indentation per enclosing block level, the
// block markers as lines of their own (否则, 默认, 如果结束, 如果真结束, 判断结束), drafts as
// "※草稿：" and the text, comments on a line of their own after their statement (" *备注：",
// or "※备注：" for an otherwise empty row). An empty statement writes an empty line, except
// directly after a marker line and directly before the end of a then-branch (where 否则
// begins) or of a 判断 branch. The statement text includes the arguments, so the parameter
// rows of expanded calls add no lines.
std::string SubprogramCodeText(ProgramModel& model, const LibraryLookup& libs,
                               const StatementSymbols& symbols, const Subprogram& sub);

// One table row: the first field as it is, every further non-empty field after filling the
// line with spaces up to the next multiple of six columns, at least two spaces. A GBK
// double-byte character takes two columns, as in a fixed-width font, so the column of a GBK
// text is simply its byte count. No line break is added.
std::string TableRowText(const std::vector<std::string>& fields);

}  // namespace lumo
