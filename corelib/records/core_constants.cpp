// The core library's constants: numbers (message box buttons and icons, time parts, file
// modes, keys), logic values and texts. Programs refer to them by position, so new constants
// are only ever appended.
#include <iterator>

#include "core_library.h"

namespace lumo::corelib {

namespace {

// Builds a numeric constant record: the kind is kConstNumeric, the text pointer stays null, and
// the number goes in the final double field. Integer codes such as 48 for MB_ICONWARNING and
// fractional values such as pi therefore share one field.
constexpr ConstantInfo N(const char* name, const char* en, const char* desc, double value) {
  return ConstantInfo{name, en, desc, 0, kConstNumeric, nullptr, 0, value};
}
// Stores a logic constant in the same double field as a number, so 开 carries 1.0 and 关 carries
// 0.0. Only the kind kConstLogic separates it from a numeric 1 or 0.
constexpr ConstantInfo L(const char* name, const char* en, const char* desc, bool value) {
  return ConstantInfo{name, en, desc, 0, kConstLogic, nullptr, 0, value ? 1.0 : 0.0};
}
// Builds a text constant: the pointer refers to a string literal with static storage, so it stays
// valid for the whole program, and the numeric field is left at 0.0.
constexpr ConstantInfo T(const char* name, const char* en, const char* desc, const char* text) {
  return ConstantInfo{name, en, desc, 0, kConstText, text, 0, 0.0};
}

}  // namespace

// Values repeat across groups (MB_OKCANCEL, IDOK, year, read, DenyNone, FileBegin, ReadOnlyFile
// and TypeByte are all 1). A constant is identified by its position or name, never by its value.
// The array is declared in the header without a bound, so its length is published separately
// below.
constexpr ConstantInfo kConstants[] = {
    // message box buttons
    N("确认钮", "MB_OK", "信息框只显示“确认”按钮", 0),
    N("确认取消钮", "MB_OKCANCEL", "", 1),
    N("放弃重试忽略钮", "MB_ABORTRETRYIGNORE", "", 2),
    N("取消是否钮", "MB_YESNOCANCEL", "", 3),
    N("是否钮", "MB_YESNO", "", 4),
    N("重试取消钮", "MB_RETRYCANCEL", "", 5),
    // message box icons
    N("错误图标", "MB_ICONERROR", "", 16),
    N("询问图标", "MB_ICONQUESTION", "", 32),
    N("警告图标", "MB_ICONWARNING", "", 48),
    N("信息图标", "MB_ICONINFORMATION", "", 64),
    // message box results
    N("确认钮被按下", "IDOK", "", 1),
    N("取消钮被按下", "IDCANCEL", "", 2),
    N("放弃钮被按下", "IDABORT", "", 3),
    N("重试钮被按下", "IDRETRY", "", 4),
    N("忽略钮被按下", "IDIGNORE", "", 5),
    N("是钮被按下", "IDYES", "", 6),
    N("否钮被按下", "IDNO", "", 7),
    // time parts
    N("年份", "year", "用于“增减时间”和“取时间间隔”", 1),
    N("季度", "quarter", "", 2),
    N("月份", "month", "", 3),
    N("周", "week", "", 4),
    N("日", "day", "", 5),
    N("小时", "hour", "", 6),
    N("分钟", "minute", "", 7),
    N("秒", "second", "", 8),
    // file modes and positions
    N("读入", "read", "打开文件的方式：只读", 1),
    N("写出", "write", "打开文件的方式：只写", 2),
    N("读写", "ReadWrite", "打开文件的方式：读写", 3),
    N("重写", "rewrite", "打开文件的方式：清空后写入，文件不存在时建立", 4),
    N("无限制", "DenyNone", "共享方式", 1),
    N("禁止读", "DenyRead", "共享方式", 2),
    N("禁止写", "DenyWrite", "共享方式", 3),
    N("禁止读写", "DenyReadWrite", "共享方式", 4),
    N("文件首", "FileBegin", "读写位置", 1),
    N("文件尾", "FileEnd", "读写位置", 2),
    N("现行位置", "FileCurrent", "读写位置", 3),
    N("只读文件", "ReadOnlyFile", "文件属性", 1),
    N("隐藏文件", "HiddenFile", "文件属性", 2),
    N("子目录", "SubDir", "文件属性", 16),
    // keys
    N("回车键", "KeyEnter", "", 13),
    N("Esc键", "KeyEsc", "", 27),
    N("空格键", "KeySpace", "", 32),
    N("F1键", "KeyF1", "", 112),
    // numbers
    N("圆周率", "pi", "", 3.14159265358979323846),
    // logic
    L("开", "on", "逻辑值真的别名", true),
    L("关", "off", "逻辑值假的别名", false),
    // texts
    T("换行符", "CRLF", "回车符及换行符", "\r\n"),
    T("制表符", "TAB", "", "\t"),
    T("引号", "QUOTE", "半角双引号", "\""),
    T("左引号", "LeftQuote", "全角左双引号", "“"),
    T("右引号", "RightQuote", "全角右双引号", "”"),
    // data types of 取字节集数据
    N("字节型", "TypeByte", "用于“取字节集数据”：1 个字节", 1),
    N("短整数型", "TypeShort", "用于“取字节集数据”：2 个字节", 2),
    N("整数型", "TypeInt", "用于“取字节集数据”：4 个字节", 3),
    N("长整数型", "TypeLong", "用于“取字节集数据”：8 个字节", 4),
    N("小数型", "TypeFloat", "用于“取字节集数据”：4 个字节", 5),
    N("双精度小数型", "TypeDouble", "用于“取字节集数据”：8 个字节", 6),
    N("逻辑型", "TypeBool", "用于“取字节集数据”：4 个字节", 7),
    N("日期时间型", "TypeDateTime", "用于“取字节集数据”：8 个字节", 8),
    N("文本型", "TypeText", "用于“取字节集数据”：到零字节或字节集末尾为止", 9),
};

// Derived with std::size, so appending an entry updates the count without further edits;
// MakeLibrary copies it into the library record. The explicit extern is needed because a
// namespace-scope const object would otherwise have internal linkage and be invisible to
// core_library.cpp.
extern const int32_t kConstantCount = int32_t(std::size(kConstants));

}  // namespace lumo::corelib
