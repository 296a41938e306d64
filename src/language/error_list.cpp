/*
 * Maps error and warning codes to their message formats and renders ErrorList entries as text
 * lines. Two constant tables are searched linearly by code. ErrorMessage fills a format's "%s"
 * through FillPlaceholder. FormatEntry puts a header with the table's label and the code in front
 * of it. Library entries bypass the tables: their stored text is the whole message.
 */
#include "language/error_list.h"

#include <cstdio>

#include "base/gbk.h"

namespace lumo {

namespace {

// A code paired with its message; the format may hold one "%s" for the entry's text.
struct CodeMessage {
  int32_t code;
  const char* format;
};

// Code 10007 has no entry, so it yields null and an empty message.
constexpr CodeMessage kErrors[] = {
    {1, "指定名称“%s”无效，名称首字符必须为全半角字母或汉字，其他字符必须为全半角字母、全半角数字或汉字。"},
    {2, "指定名称“%s”已经被使用。"},
    {3, "数组定义文本“%s”中包含无效字符（只能包含全半角数字，定义多维时中间用逗号分隔）。"},
    {4, "没有找到名为“%s”的数据类型。"},
    {5, "文本串缺少双引号或者回双引号。"},
    {6, "负号处于错误位置。"},
    {7, "左括号处于错误位置。"},
    {8, "右括号处于错误位置。"},
    {9, "括号符不匹配。"},
    {10, "括号表达式中存在多余的中括号符。"},
    {11, "逗号（参数分隔符）处于错误位置。"},
    {12, "日期时间串或者子程序名称串缺少结束符。"},
    {13, "资源数据指定串缺少单引号结束符。"},
    {14, "存在无效的字符、名称、运算符或表达式。"},
    {15, "左中括号处于错误位置。"},
    {16, "右中括号处于错误位置。"},
    {17, "中括号表达式中存在多余的括号符。"},
    {18, "中括号符不匹配。"},
    {19, "句点（对象成员引用符）处于错误位置。"},
    {20, "存在错误的赋值表达式。"},
    {21, "运算符处于错误位置。"},
    {22, "运算符的左侧运算数据非法。"},
    {23, "运算符的右侧运算数据非法。"},
    {24, "运算符无右侧运算数据。"},
    {25, "不能为参数数据，必须为命令。"},
    {26, "日期时间数据格式错误。"},
    {27, "找不到指定的子程序名称。"},
    {28, "找不到指定的资源名称。"},
    {29, "存在错误的括号表达式。"},
    {30, "找不到指定的容器名称。"},
    {31, "存在错误的数组元素指定表达式。"},
    {32, "指定数组元素时不能使用小数。"},
    {33, "存在错误的对象成员指定表达式。"},
    {34, "找不到指定的对象成员名称。"},
    {35, "命令调用名称不能为空。"},
    {36, "找不到指定的对象成员命令名称。"},
    {37, "找不到指定的命令／子程序／Dll命令／子程序指针调用名称。"},
    {38, "存在错误的参数提供表达式。"},
    {39, "为某支持库命令提供了过多的参数。"},
    {40, "常数集定义串缺少结束符。"},
    {41, "常数集内不能再嵌套常数集。"},
    {42, "常数集定义串格式错误。"},
    {43, "引用数组单元时必须从1开始。"},
    {44, "错误的常量数值格式（只能为数值、逻辑值、文本或日期时间）。"},
    {45, "窗口或窗口单元的名称不能为空。"},
    {46, "菜单的名称不能为空。"},
    {47, "指定菜单名称“%s”已经被某窗口单元所使用。"},
    {48, "错误的菜单缩进量。"},
    {49, "不能存在单独无子菜单的顶层菜单。"},
    {50, "常数集中存在未定义的成员。"},
    {51, "常数集中存在不同数据类型的成员。"},
    {10000, "保存程序失败!"},
    {10001, "指定数据类型名称未找到。"},
    {10002, "指定子程序名称“%s”未找到。"},
    {10003, "指定Dll命令名称“%s”未找到。"},
    {10004, "指定窗口单元名称“%s”未找到。"},
    {10005, "指定报表单元名称“%s”未找到。"},
    {10006, "指定容器名称“%s”未找到。"},
    {10008, "指定的成员名称“%s”未找到。"},
    {10009, "未找到对应的窗口或报表。"},
    {10010, "指定的常量或资源名称“%s”未找到。"},
    {10011, "所使用的常量或资源名称不能为空。"},
    {10012, "不能使用名称为空的数据类型成员容器。"},
    {10013, "自定义数据类型“%s”无成员容器。"},
    {10014, "指定窗口名称“%s”未找到。"},
    {10015, "指定报表名称“%s”未找到。"},
    {10016, "Dll命令的返回值数据类型只能设定为无、字节、短整数、整数、逻辑及文本型。"},
    {10017, "自定义数据类型“%s”被递归嵌套定义"},
    {10018, "不能写出编译后的文件"},
    {10019, "自定义数据类型中数组成员的成员数目不能为 0 "},
};

// Warning codes reuse numbers of error codes (1, 10000); only the table chosen tells them apart.
constexpr CodeMessage kWarnings[] = {
    {1, "将高精度数值转换到低精度数值（会丢失精度）。"},
    {10000, "保存备份文件失败!"},
};

// The array reference keeps the size, so the loop sees the whole table; the first matching code is
// returned.
template <size_t N>
const char* Find(const CodeMessage (&table)[N], int32_t code) {
  for (const CodeMessage& m : table)
    if (m.code == code) return m.format;
  return nullptr;
}

}  // namespace

const char* ErrorMessageFormat(ErrorTable table, int32_t code) {
  switch (table) {
    case ErrorTable::kError: return Find(kErrors, code);
    case ErrorTable::kWarning: return Find(kWarnings, code);
    // Library messages have no table, since their text stands alone.
    case ErrorTable::kLibrary: return nullptr;
  }
  // Reached only for a value outside the enum's three.
  return nullptr;
}

std::string ErrorMessage(ErrorTable table, int32_t code, std::string_view text) {
  const char* format = ErrorMessageFormat(table, code);
  // An unknown code gives an empty string, never a format with "%s" left in it.
  if (!format) return {};
  return FillPlaceholder(format, text);
}

std::string ErrorList::FormatEntry(const ErrorEntry& e) {
  if (e.table == ErrorTable::kLibrary) return "支持库错误：" + e.text + "\r\n";
  // The header holds the two-character label, the parentheses and any 32-bit code; snprintf cuts
  // it to the buffer size if it were longer.
  char head[48];
  std::snprintf(head, sizeof head, "%s(%d): ", e.table == ErrorTable::kWarning ? "警告" : "错误",
                int(e.code));
  // For example {kError, 10002, "abc"} gives "错误(10002): 指定子程序名称“abc”未找到。\r\n".
  return head + ErrorMessage(e.table, e.code, e.text) + "\r\n";
}

std::string ErrorList::Format() const {
  std::string text;
  // Entries appear in the order they were added; an empty list gives "".
  for (const ErrorEntry& e : entries_) text += FormatEntry(e);
  return text;
}

}  // namespace lumo
