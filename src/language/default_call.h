#pragma once
// Calls that the system builds itself: the head or tail of a block made by wrapping or
// converting, the partner of a typed loop command, a new 判断 branch. They call a command of
// the core support library (library 0), found by its command code, with the command's default
// arguments.
#include <cstdint>
#include <string_view>
#include <vector>

#include "language/code_writer.h"
#include "language/library_lookup.h"

namespace lumo {

// The library that holds the flow-control commands and the operators.
inline constexpr int32_t kCoreLibrary = 0;

// Number of the first command of library 0 whose command code is `code`, or -1 when the
// library has none.
int32_t CoreCommandWithCode(const LibraryLookup& libs, int32_t code);

// The command code of a call of command `command` of library `library` when it is a
// flow-control command (1 to 11), else 0. Only library 0 holds flow-control commands.
int32_t FlowCodeOfCall(const LibraryLookup& libs, uint32_t command, uint16_t library);

// Appends the element an omitted argument stands for: the parameter's default value when it
// has one (a number default of a numeric type, 通用型 or 数值型 as 0x17, a logic default as 0x18,
// a text default as 0x1A), otherwise the empty element 0x16.
void AppendDefaultArgument(const LibraryParameter& parameter, CodeWriter& w);

// The call record (command field to the closing 0x01, no line kind) of command `command` of
// library `library` with no target and one default argument per declared parameter. The
// draft text is empty; `flags` and `comment` are written as given.
std::vector<uint8_t> DefaultCallRecord(const LibraryLookup& libs, int32_t library, int32_t command,
                                       uint16_t flags, std::string_view comment = {});

}  // namespace lumo
