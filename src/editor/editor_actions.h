#pragma once
// The action codes the program editor executes (its vocabulary). The high word is the group:
// 0x0101 cursor moves, 0x0102 cursor moves that extend the selection, 0x0202 editing; bit 31
// marks a command that acts on the current program item as a whole. The frame and the keyboard
// handler translate menu commands and keys into these codes.
#include <cstdint>

namespace lumo {

// ---- cursor moves (group 0x0101): move the cursor and clear the selection
inline constexpr uint32_t kActionCursorUp = 0x01010001;
inline constexpr uint32_t kActionCursorDown = 0x01010002;
inline constexpr uint32_t kActionCursorLeft = 0x01010003;
inline constexpr uint32_t kActionCursorRight = 0x01010004;

// ---- selection moves (group 0x0102): extend the selection from the anchor as the cursor moves
inline constexpr uint32_t kActionSelectUp = 0x01020001;
inline constexpr uint32_t kActionSelectDown = 0x01020002;

// ---- editing (group 0x0202)
// Open and close the in-place editor: these two change nothing in the program by themselves.
// argument: a single-byte first typed character, or 0 (a double-byte one: BeginEdit)
inline constexpr uint32_t kActionBeginEdit = 0x02020001;
inline constexpr uint32_t kActionCancelEdit = 0x02020002;
// Modifying actions (refused while the program is read-only).
inline constexpr uint32_t kActionCommitEdit = 0x02020003;      // Enter in the edit box
inline constexpr uint32_t kActionCommitAsDraft = 0x02020004;   // Ctrl+Enter in the edit box
inline constexpr uint32_t kActionNewRowAfter = 0x02020005;     // 向后插入新行, Enter
inline constexpr uint32_t kActionNewRowBefore = 0x02020006;    // 插入新行, Ins
inline constexpr uint32_t kActionDelete = 0x02020007;          // 删除, Del
inline constexpr uint32_t kActionMakeDraft = 0x02020008;       // 置为草稿, Ctrl+Enter

inline constexpr bool IsEditorEditAction(uint32_t action) { return (action >> 16 & 0x7FFF) == 0x0202; }
// The editing actions that change the program (all of group 0x0202 but opening and closing the
// in-place editor).
inline constexpr bool IsModifyingEditorAction(uint32_t action) {
  return IsEditorEditAction(action) && action != kActionBeginEdit && action != kActionCancelEdit;
}

// ---- the table commands (group 0x0202, modifying)
// Alt+Enter in a constant's value cell: the text is stored as it is, as a text constant.
inline constexpr uint32_t kActionCommitVerbatim = 0x02020020;
// Space on a yes/no cell (参考, 可空, 数组 of parameters, 静态, 传址): sets or clears it.
inline constexpr uint32_t kActionToggleCheck = 0x02020021;
// New items (bit 31: they act on the current program item as a whole).
// 新现行单元, Ctrl+N: a new item of the page's kind after the cursor's.
inline constexpr uint32_t kActionNewItem = 0x82020022;
// 新局部容器, Ctrl+L: a new local of the cursor's subprogram.
inline constexpr uint32_t kActionNewLocal = 0x82020023;
// 新参数 on a subprogram's or DLL command's table rows: a new parameter.
inline constexpr uint32_t kActionNewParameter = 0x82020024;

// ---- code-row and navigation commands
// Cursor and selection moves.
inline constexpr uint32_t kActionRelatedUp = 0x01010010;         // 到上相关位置, Ctrl+Shift+Up
inline constexpr uint32_t kActionRelatedDown = 0x01010011;       // 到下相关位置, Ctrl+Shift+Down
inline constexpr uint32_t kActionPreviousItem = 0x01010012;      // 到上一单元, Ctrl+Alt+Up
inline constexpr uint32_t kActionNextItem = 0x01010013;          // 到下一单元, Ctrl+Alt+Down
inline constexpr uint32_t kActionGoToDefinition = 0x01010014;    // 跳转到定义处
inline constexpr uint32_t kActionResumeLastEdit = 0x01010015;    // 进行上次编辑, Tab
inline constexpr uint32_t kActionToOwnerStatement = 0x01010016;  // Left on a parameter row
inline constexpr uint32_t kActionSelectAll = 0x01020010;         // Ctrl+A
// Modifying actions.
inline constexpr uint32_t kActionEditComment = 0x02020040;       // 修改备注, Alt+Enter
inline constexpr uint32_t kActionReprocess = 0x02020041;         // 重新处理, Shift+Enter
inline constexpr uint32_t kActionExpandArguments = 0x02020042;   // Right on a collapsed row
inline constexpr uint32_t kActionCollapseArguments = 0x02020043; // Left on an expanded row

// ---- the block commands (modifying)
// 加到当前块首尾: wraps the selected rows (or the cursor row) into a new block; 转换为: converts
// the block headed by the cursor row. Each comes in seven forms, one per flow command, in the
// order of the menus: 如果, 如果真, 判断, 判断循环首, 循环判断首, 计次循环首, 容器循环首.
inline constexpr uint32_t kActionWrapFirst = 0x02020050;     // .. kActionWrapFirst + 6
inline constexpr uint32_t kActionConvertFirst = 0x02020060;  // .. kActionConvertFirst + 6
inline constexpr int kFlowMenuEntries = 7;
// 插入判断分支: an empty 判断 branch before the cursor's branch (or before 默认).
inline constexpr uint32_t kActionInsertBranch = 0x02020070;
// The flow command code of the n-th entry of the block menus (1 如果, 2 如果真, 3 判断, then the
// loop heads 4 判断循环首, 6 循环判断首, 10 计次循环首, 8 容器循环首).
inline constexpr int32_t FlowMenuCommandCode(int n) {
  constexpr int32_t kCodes[kFlowMenuEntries] = {1, 2, 3, 4, 6, 10, 8};
  return n >= 0 && n < kFlowMenuEntries ? kCodes[n] : 0;
}
// The entry of a wrap or convert action (0..6), or -1 for other actions.
inline constexpr int WrapEntryOf(uint32_t action) {
  return action >= kActionWrapFirst && action < kActionWrapFirst + kFlowMenuEntries ? int(action - kActionWrapFirst) : -1;
}
inline constexpr int ConvertEntryOf(uint32_t action) {
  return action >= kActionConvertFirst && action < kActionConvertFirst + kFlowMenuEntries
             ? int(action - kActionConvertFirst)
             : -1;
}

// ---- new items of the 插入 menu (group 0x0202; the frame's codes of its menu commands)
// 新程序集: a new program set after the page's (its page opens).
inline constexpr uint32_t kActionNewProgramSet = 0x02020037;
// 新子程序, 新数据类型, 新全局容器 (Ctrl+G), 新Dll命令, 新常量, 新图片或图片组资源, 新声音资源:
// a new item of one page kind. On its own page each is 新现行单元; from another page, that
// page is brought to the front (opened when needed) and the item is added there.
inline constexpr uint32_t kActionNewSubprogram = 0x0202000A;
inline constexpr uint32_t kActionNewDataType = 0x0202000B;
inline constexpr uint32_t kActionNewGlobal = 0x0202000C;
inline constexpr uint32_t kActionNewDllCommand = 0x0202000D;
inline constexpr uint32_t kActionNewConstant = 0x02020010;
inline constexpr uint32_t kActionNewPicture = 0x02020011;
inline constexpr uint32_t kActionNewSound = 0x02020012;

}  // namespace lumo
