#pragma once
// The flow-control block operations. The user never types 否则, 如果结束 or the end of a loop:
// blocks come into being when a flow-control command is typed into a statement row, when rows
// are wrapped into a block, or when a block is converted into another kind, and the editor
// keeps them well-formed by itself (deleting rows repairs them: row_deletion.h).
//
// The flow-control commands are the commands of the core support library (library 0) with the
// command codes 1 如果, 2 如果真, 3 判断 and 4..11 the loop heads and tails (command_codes.h);
// a command is found by code as the first command of library 0 that has it. Calls the system
// builds itself (a loop's partner, the head of a wrapped or converted block, a new 判断 branch)
// carry the command's default arguments (default_call.h).
//
// Common to every operation here:
// - Rows are given as code offsets of the subprogram's rows (entries of its line table).
// - The code must be well-formed (block_structure.h); otherwise nothing changes.
// - Every change of the code goes through `edits` (the undoable byte operations), and on
//   return the line, block and reference tables of the subprogram equal what a full
//   RebuildIndex gives. The caller marks the program modified and redraws.
// - The result is true when the code changed, false when nothing changed (ReplaceRowWithStatement
//   also answers true for a row that holds the typed statement already).
#include <cstdint>
#include <string>
#include <vector>

#include "language/code_edits.h"
#include "language/code_tables.h"
#include "language/library_lookup.h"
#include "model/item_id.h"

namespace lumo {

class ProgramModel;

// ---- status-line texts of wrapping
inline constexpr const char kWrapSpansSubprograms[] = "错误：所定义的块跨越了多个子程序";
inline constexpr const char kWrapCutsLoop[] = "错误：所定义块与某循环体相交";
inline constexpr const char kWrapCutsBlock[] =
    "错误：所定义块与某“如果”或“如果真”或“判断”语句块相交";
inline constexpr const char kWrapCutsBranch[] = "错误：所定义块与某“如果”或“判断”语句块的分支相交";

// Stores the statement typed into a statement row. The line parser calls this after it has
// built the row's new call record and created the items reserved during the parse; it is the
// one way a typed statement reaches the code, for plain statements and flow-control commands
// alike. The tables are rebuilt here from the first changed row.
//
//   sub        the subprogram being edited
//   rowOffset  the code offset of the statement row (a call-bearing line, not a parameter row)
//   call       the new call record: command field to the closing 0x01, without a line kind
//              byte. The parser has already taken over the row's breakpoint flag, comment and
//              expansion into it; they are stored as given.
//
// A call of a flow-control command turns the row into a whole block, H being `call`, V an
// empty line with the generated flag and G the partner command (the next command after a loop
// head, the one before a loop tail) with default arguments and the generated flag:
//   如果          6B H  V  50  V  51 72  V
//   如果真        6C H  V  52 73  V
//   判断          6D 6E H  V  53 6F  V  54 74  V
//   loop head     70 H  55  71 G
//   loop tail     70 G  55  71 H
// Any other call (also an empty or a draft line) is a plain statement, 6A H.
//
// When the row already holds a line of the kind the new content starts with (its first line
// that is not generated: 6A for a plain statement, 6B, 6C, 6E for a 判断 branch, 70 or 71), and
// for a loop head or tail also the same command, only the row's call record is overwritten and
// every block around it stays: retyping the condition of a 如果 or of any 判断 branch keeps its
// branches. Otherwise the row is deleted with the repair of DeleteRows (a block headed by it
// dissolves into plain statements, the other end of a loop whose head or tail it was becomes a
// plain line, a 判断 branch row joins its statements to the branch in front) and the new
// content takes its place.
//
// True when the row holds the statement afterwards: also when it held exactly this call
// already, in which case no byte operation is made. False, with nothing changed, when the
// subprogram does not exist, the code is not well-formed, `rowOffset` is no statement row,
// `call` is not exactly one call record, or the partner of a typed loop command does not exist
// in library 0.
bool ReplaceRowWithStatement(ProgramModel& model, ItemId sub, int32_t rowOffset,
                             const std::vector<uint8_t>& call, const LibraryLookup& libs,
                             CodeEdits& edits);

// Inserts an empty line (flags 0) at `at`, a unit boundary of the code, as a new row to type
// into, and brings the tables up to date. False, with nothing changed, when the subprogram does
// not exist or `at` is no unit boundary.
bool InsertEmptyRow(ProgramModel& model, ItemId sub, int32_t at, CodeEdits& edits);

// Wraps the selected rows into a new block (加到当前块首尾). `firstSub`/`firstRow` and
// `lastSub`/`lastRow` are the two ends of the selection; `commandCode` is 1 如果, 2 如果真,
// 3 判断 or a loop head code (4, 6, 8, 10); any other code does nothing. (For the command
// chosen in the library tree, FlowCodeOfCall in default_call.h gives its code.)
//
// Both ends move back from parameter rows to their statement rows; a selection that begins
// at the first branch of a 判断 block takes the block's 0x6D along, and one that ends at the
// last row of blocks begun inside it takes their closing markers along (so that whole blocks
// can be wrapped). The selection must not cut
// a block: a loop that it cuts gives kWrapCutsLoop, another block kWrapCutsBlock, and a branch
// boundary of an enclosing 如果 or 判断 inside it kWrapCutsBranch. Ends in two subprograms
// give kWrapSpansSubprograms. The message goes to `*status` (which is emptied otherwise) and
// nothing changes.
//
// With H the head command with default arguments and V an empty line (flags 0):
//   loop     70 H  [rows]  55 71 T       (T the tail command with default arguments)
//   如果     6B H  [rows]  50 V 51 72
//   如果真   6C H  [rows]  52 73
//   判断     6D 6E H  [rows]  53 6F V 54 74
// A 如果, 如果真 or 判断 that would be the last thing in its branch (or in the code) is
// followed by one more empty line.
bool WrapRows(ProgramModel& model, ItemId firstSub, int32_t firstRow, ItemId lastSub,
              int32_t lastRow, int32_t commandCode, const LibraryLookup& libs, CodeEdits& edits,
              std::string* status);

// Converts the block whose head is at `headRow` (转换为) into the kind of `commandCode`
// (1 如果, 2 如果真, 3 判断 or a loop head code). The row must be a 如果, 如果真 or loop head,
// or the first branch of a 判断 block (see IsConvertibleHead); converting into the present
// command does nothing.
//
// The head's call keeps its argument (only command and library change) when it has exactly
// one and the new command has exactly one parameter; otherwise it becomes a call of the new
// command with default arguments, keeping the row's comment and breakpoint. With A the first
// part's statements, B the else or default part's, V an empty line (flags 0) and T a new
// tail call with default arguments:
//   如果 → 如果真  6C H A B 52 73          如果 → loop   70 H A B 55 71 T
//   如果 → 判断    6D 6E H A 53 6F B 54 74
//   如果真 → 如果  6B H A 50 V 51 72       如果真 → 判断 6D 6E H A 53 6F V 54 74
//   如果真 → loop  70 H A 55 71 T
//   loop → 如果    6B H A 50 V 51 72       loop → 如果真 6C H A 52 73
//   loop → 判断    6D 6E H A 53 6F V 54 74 (+ V behind when last in its branch)
//   loop → loop    the tail call is replaced by the new T (keeping its comment, breakpoint)
//   判断 → 如果, 如果真, loop: the first branch becomes the block as for 如果真 above; further
//     branches stay a 判断 block (with the default) right behind it; a default branch alone
//     leaves its statements there as plain statements.
// A branch of a new 如果 or 判断 that would have no row gets an empty line.
bool ConvertBlock(ProgramModel& model, ItemId sub, int32_t headRow, int32_t commandCode,
                  const LibraryLookup& libs, CodeEdits& edits);

// Inserts an empty 判断 branch (插入判断分支): 6E with a 判断 call with default arguments, an
// empty line (flags 0) and 0x53, in front of the branch of `row` (a 6E row), or in front of
// 默认 when `row` is the first row of the default branch.
bool InsertSwitchBranch(ProgramModel& model, ItemId sub, int32_t row, const LibraryLookup& libs,
                        CodeEdits& edits);

// Whether the menus apply at a row of well-formed code: a block head ConvertBlock takes, a row
// InsertSwitchBranch takes.
bool IsConvertibleHead(CodeView code, int32_t row);
bool IsBranchInsertionRow(CodeView code, int32_t row);

}  // namespace lumo
