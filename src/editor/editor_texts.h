#pragma once
// Texts the program editor shows in the prompt line (GBK, as every UI text).

namespace lumo {

// Shown after the cell's prompt while the in-place edit box is open.
inline constexpr const char kEditingHelpText[] =
    "\r\n--- 编辑操作方法：\r\n一、F1 键可以浏览并选择输入文件名；\r\n二、Ctrl + F 可以进行搜寻，F3 或 "
    "Shift + F3 键可以继续向后或向前搜寻文本；\r\n三、Ctrl + → 或 Ctrl + ← 以单词为单位移动光标，"
    "同时按下 Shift 键可以进行选择；\r\n四、Tab、Alt + → 或 Shift + Tab、Alt + ← 以 8 "
    "个字符为单位快速移动光标，使用光标键时同时按下 Shift 键可以进行选择；\r\n五、Ctrl + A "
    "可以全选；\r\n六、在输入程序语句时以 Ctrl + Enter "
    "键结束可以强行将当前输入内容以草稿形式保存；\r\n七、在常量表中输入常量值时以 Alt + Enter "
    "结束可以强行将当前输入内容作为文本类型常量保存，此方法可用作输入带有双引号的文本常量内容。\r\n";

// A committed row whose new items could not be added to the program's tables.
inline constexpr const char kItemsNotCreatedText[] = "编译错误：不能将本行所需的新项目加入程序。";

// A parameter row cannot be kept as a draft (the answer 存为草稿 to a question asked there).
inline constexpr const char kArgumentNoDraftText[] = "参数行不能存为草稿，请修改后再确认，或按 Esc 键放弃。";

}  // namespace lumo
