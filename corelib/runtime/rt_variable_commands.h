#pragma once
// The core commands that work on the caller's variables: the array commands (重定义数组,
// 加入成员, 数组排序, ...), 交换容器, the address commands, 取命令行 and 输入框. The compiler passes
// each of them the address of the variable (CallArg kind kRef, with the variable's kind and
// array spec); 连续赋值 is compiled into assignments and has no entry here.
#include <span>

#include "runtime/rt_commands.h"

namespace lumo::rt {

// Entries of the run time's command table, by command position.
std::span<const CoreCommandEntry> VariableCommands();

}  // namespace lumo::rt
