// The core library's commands. Positions matter: flow control comes first with the command
// codes 1 to 11 (each loop tail directly after its head, as the block editor expects), then
// the operators with codes 16 to 32 in code order, then the ordinary commands by category,
// then the member commands that the data types list by index.
#include <cstddef>
#include <iterator>

#include "core_library.h"

namespace lumo::corelib {

namespace {

using namespace lumo::libtype;

// Short local names for the argument flags used in the lists below. AD and AT add kHasDefault
// themselves, so no list passes it explicitly.
constexpr int32_t kHasDefault = kArgFlagHasDefault;
constexpr int32_t kOpt = kArgFlagOptional;
constexpr int32_t kVar = kArgFlagVariableOnly;
constexpr int32_t kVarArray = kArgFlagVariableArrayOnly;
constexpr int32_t kVarOrArray = kArgFlagVariableOrArray;
constexpr int32_t kArrayData = kArgFlagArrayDataOnly;
constexpr int32_t kArrayOrNot = kArgFlagArrayOrNot;

// Command flags. kRepeat is set on commands that take any number of operands, such as 相乘, 并且, 连续赋值
// and 写出字节集. kCompanion is set only on the four loop tails. kDebugOnly is set on 输出调试文本, 暂停 and
// 检查.
constexpr uint16_t kRepeat = kCmdFlagRepeatLastArg;
constexpr uint16_t kCompanion = kCmdFlagCompanion1;
constexpr uint16_t kDebugOnly = kCmdFlagDebugOnly;

// Types of this library inside its own records: high word 0, type position + 1.
constexpr uint32_t kOwnWindow = kTypeWindow + 1;
// Used by aPopup, so 弹出菜单 takes a menu type of this library. By the rule above, a type at position
// 5 would be written as 6 with a high word of 0.
constexpr uint32_t kOwnMenu = kTypeMenu + 1;

// A plain argument with a zero RecordDefault and only the flags given, so it is not marked as
// having a default. All three helpers put 0 in the third field.
constexpr ArgInfo A(const char* name, uint32_t type, const char* desc, int32_t flags = 0) {
  return ArgInfo{name, desc, 0, type, RecordDefault{0}, flags};
}
// An argument with a numeric or logic default value.
constexpr ArgInfo AD(const char* name, uint32_t type, const char* desc, int32_t def, int32_t flags = 0) {
  // kHasDefault is always added, even when def is 0. This lets a default of zero be told apart
  // from no default; for example, 是否保留以前的内容 defaults to 0 (false) rather than being required.
  return ArgInfo{name, desc, 0, type, RecordDefault{def}, flags | kHasDefault};
}
// A text argument with a default text.
constexpr ArgInfo AT(const char* name, const char* desc, const char* def, int32_t flags = 0) {
  // The type is fixed to kText, and the text goes into RecordDefault through its .text member. The
  // description comes before the default, so in aSplit the arguments "" and "," mean an empty
  // description and a "," separator.
  return ArgInfo{name, desc, 0, kText, RecordDefault{.text = def}, flags | kHasDefault};
}

// N is deduced from the array reference, so the argument count stored in the record always matches
// the list passed in. Unless given, flags and code default to 0 and level defaults to 1.
template <size_t N>
constexpr CommandInfo C(const char* name, const char* en, int16_t cat, uint32_t ret, const char* desc,
                        const ArgInfo (&args)[N], uint16_t flags = 0, int16_t code = 0, int16_t level = 1) {
  // The field order differs from the parameter order: the description comes third and the category
  // fourth, then flags, return type, code, level, a 0, the count and the argument pointer.
  return CommandInfo{name, en, desc, cat, flags, ret, code, level, 0, int32_t(N), args};
}
// A zero-length array cannot be bound to the array reference that C takes, so argument-less
// commands store a count of 0 and a null argument pointer instead.
constexpr CommandInfo C0(const char* name, const char* en, int16_t cat, uint32_t ret, const char* desc,
                         uint16_t flags = 0, int16_t code = 0, int16_t level = 1) {
  return CommandInfo{name, en, desc, cat, flags, ret, code, level, 0, 0, nullptr};
}
// Member commands always pass code 0, so they cannot carry a command code. The level is their last
// parameter, so a flag and a level come right after the arguments.
template <size_t N>
constexpr CommandInfo M(const char* name, const char* en, uint32_t ret, const char* desc,
                        const ArgInfo (&args)[N], uint16_t flags = 0, int16_t level = 1) {
  return C(name, en, kMemberCommandCategory, ret, desc, args, flags, 0, level);
}
// The argument-less form of M, built on C0 with kMemberCommandCategory and code 0.
constexpr CommandInfo M0(const char* name, const char* en, uint32_t ret, const char* desc,
                         uint16_t flags = 0, int16_t level = 1) {
  return C0(name, en, kMemberCommandCategory, ret, desc, flags, 0, level);
}

// ---- argument lists -------------------------------------------------------------------------

constexpr ArgInfo aCondition[] = {A("条件", kBool, "本条件值的结果决定下一步程序执行位置")};
// 容器循环首 arguments. The start and step default to 1, and the target has no default, so it must be
// given. The loop variable may be omitted, but if supplied it must be a variable (kVar). With
// target 3 and the defaults, the loop variable takes 1, 2 and 3.
constexpr ArgInfo aForEach[] = {
    AD("容器起始值", kInt, "循环开始时赋予循环容器的值", 1),
    A("容器目标值", kInt, "循环容器超过本值时结束循环"),
    AD("容器递增值", kInt, "每次循环后加到循环容器上的值，可以为负数", 1),
    A("循环容器", kInt, "用作记录当前循环位置的整数型容器", kOpt | kVar),
};
// Only the count is required. The optional recording variable is also kVar-only and, by its
// description, counts entries from 1.
constexpr ArgInfo aCount[] = {
    A("循环次数", kInt, "本数值决定将要进行的循环次数，必须大于或等于零"),
    A("已循环次数记录容器", kInt, "每次进入循环体时，本容器被赋予已进入循环的次数，从 1 开始", kOpt | kVar),
};
// The value is kAll and optional, so 返回 works both in subroutines with a return value and in those
// without one.
constexpr ArgInfo aReturn[] = {A("返回到调用方的值", kAll, "子程序有返回值时必须提供", kOpt)};

// Operator argument lists. Each has the fixed arity of a single call, and kRepeat on the command
// row lets the last operand repeat.
constexpr ArgInfo aNegate[] = {A("欲取负的数值", kNumeric, "")};
constexpr ArgInfo aMul[] = {A("被乘数", kNumeric, ""), A("乘数", kNumeric, "")};
// Shared by 相除 and 整除. 求余数 has its own aMod, which has the same two arguments.
constexpr ArgInfo aDiv[] = {A("被除数", kNumeric, ""), A("除数", kNumeric, "除数不能为零")};
constexpr ArgInfo aMod[] = {A("被除数", kNumeric, ""), A("除数", kNumeric, "除数不能为零")};
// Typed kAll rather than kNumeric, because 相加 also joins text and byte sets. The description of
// the second argument requires it to match the first.
constexpr ArgInfo aAdd[] = {A("被加数", kAll, "可以为数值、文本或字节集"), A("加数", kAll, "类型必须与被加数相匹配")};
constexpr ArgInfo aSub[] = {A("被减数", kNumeric, ""), A("减数", kNumeric, "")};
// Shared by all six ordering and equality comparisons. 近似等于 uses aLike, which is text-only,
// instead.
constexpr ArgInfo aCompare[] = {A("被比较值", kAll, ""), A("比较值", kAll, "类型必须与被比较值相匹配")};
constexpr ArgInfo aLike[] = {A("被比较文本", kText, ""), A("比较文本", kText, "")};
// Shared by 并且 and 或者. Both carry kRepeat, so any number of logic values can follow the first.
constexpr ArgInfo aLogic2[] = {A("逻辑值一", kBool, ""), A("逻辑值二", kBool, "")};
// For 赋值 the target comes first (kVarOrArray) and the source second (kArrayOrNot). aStore below
// lists the same two in reverse order, so for 连续赋值 the repeatable last argument is the target.
constexpr ArgInfo aAssign[] = {
    A("被赋值的容器或数组", kAll, "", kVarOrArray),
    A("用作赋值的值或数组", kAll, "", kArrayOrNot),
};

// Shared by the one-argument maths commands 取符号 through 求反对数. The exceptions are 求正弦, 求余弦 and 求正切,
// which use aAngle in radians.
constexpr ArgInfo aDouble[] = {A("欲计算的数值", kDouble, "")};
constexpr ArgInfo aAngle[] = {A("欲进行计算的角", kDouble, "单位为弧度")};
// The position defaults to 0, which rounds to a whole number. By the description, position 2 turns
// 3.14159 into 3.14 and position -1 turns 1234 into 1230.
constexpr ArgInfo aRound[] = {
    A("欲被四舍五入的数值", kDouble, ""),
    AD("被舍入的位置", kInt, "大于 0 表示小数点右边的位置，小于 0 表示小数点左边的位置", 0),
};
constexpr ArgInfo aPow[] = {A("欲求次方数值", kDouble, ""), A("次方数", kDouble, "")};
// Optional with no default; by its description, an omitted seed uses the current time.
constexpr ArgInfo aSeed[] = {A("欲置入的种子数值", kInt, "省略时以当前时间作为种子", kOpt)};
// The minimum defaults to 0. The maximum is optional with no default and means no upper limit when
// omitted.
constexpr ArgInfo aRandom[] = {
    AD("欲取随机数的最小值", kInt, "", 0),
    A("欲取随机数的最大值", kInt, "省略时为无限制", kOpt),
};
constexpr ArgInfo aCheckResult[] = {A("欲校验的计算结果", kDouble, "")};
constexpr ArgInfo aNot[] = {A("被反转的逻辑值", kBool, "")};
constexpr ArgInfo aInt1[] = {A("欲计算的整数", kInt, "")};
// Shared by 位与, 位或 and 位异或, each with kRepeat. This list and aInt1 and aShift are used only by
// commands marked kLevelIntermediate.
constexpr ArgInfo aBits2[] = {A("位运算数值一", kInt, ""), A("位运算数值二", kInt, "")};
constexpr ArgInfo aShift[] = {A("欲移动的整数", kInt, ""), A("欲移动的位数", kInt, "")};
// Reversed against aAssign so that the target, being the last argument, can be repeated under
// kRepeat.
constexpr ArgInfo aStore[] = {
    A("用作赋值的值或数组", kAll, "", kArrayOrNot),
    A("被赋值的容器或数组", kAll, "可以重复提供多个被赋值的容器", kVarOrArray),
};
// Both arguments are kVar, so 交换容器 accepts only variables, not computed values.
constexpr ArgInfo aSwap[] = {A("容器一", kAll, "", kVar), A("容器二", kAll, "", kVar)};
// Shared by 取容器数据地址 and the hidden 取容器地址.
constexpr ArgInfo aVarAddr[] = {A("容器", kAll, "", kVarOrArray)};

// 重定义数组 carries kRepeat, so the last argument gives one upper bound per dimension; a
// two-dimensional array passes two bounds. 是否保留以前的内容 defaults to 0, meaning old contents are not
// kept.
constexpr ArgInfo aReDim[] = {
    A("欲重定义的数组容器", kAll, "", kVarArray),
    AD("是否保留以前的内容", kBool, "", 0),
    A("数组对应维的上限值", kInt, "每一维提供一个上限值"),
};
// kVarOrArray rather than kVarArray, so a non-array variable is accepted; by the description, it
// yields -1.
constexpr ArgInfo aArrayCount[] = {A("欲检查的容器", kAll, "为数组时返回成员数目，否则返回 -1", kVarOrArray)};
// The dimension defaults to 1 and is counted from 1.
constexpr ArgInfo aUBound[] = {
    A("欲取某维最大下标的数组容器", kAll, "", kVarArray),
    AD("欲取其最大下标的维", kInt, "从 1 开始", 1),
};
// The destination must be an array variable, and the source must be array data (kArrayData), not a
// single value.
constexpr ArgInfo aCopyArray[] = {
    A("复制到的数组容器", kAll, "", kVarArray),
    A("待复制的数组数据", kAll, "", kArrayData),
};
// kArrayOrNot lets one call add either a single member or, by the description, every member of an
// array.
constexpr ArgInfo aAddElement[] = {
    A("欲加入成员的数组容器", kAll, "", kVarArray),
    A("欲加入的成员数据", kAll, "提供数组时加入其全部成员", kArrayOrNot),
};
// Positions in the array lists are counted from 1, unlike the item indexes of the member commands
// (aInsertItem, aItemIndex), which start at 0.
constexpr ArgInfo aInsertElement[] = {
    A("欲插入成员的数组容器", kAll, "", kVarArray),
    A("欲插入的位置", kInt, "从 1 开始"),
    A("欲插入的成员数据", kAll, "", kArrayOrNot),
};
// The delete count defaults to 1, so giving only the array and a position removes one member.
constexpr ArgInfo aRemoveElement[] = {
    A("欲删除成员的数组容器", kAll, "", kVarArray),
    A("欲删除的位置", kInt, "从 1 开始"),
    AD("欲删除的成员数目", kInt, "", 1),
};
constexpr ArgInfo aArrayOnly[] = {A("欲处理的数组容器", kAll, "", kVarArray)};
// Typed kNumeric, so only numeric arrays are accepted. The direction defaults to 1 (true), which
// means ascending.
constexpr ArgInfo aSortArray[] = {
    A("数值数组容器", kNumeric, "", kVarArray),
    AD("排序方向是否为从小到大", kBool, "", 1),
};
constexpr ArgInfo aZeroArray[] = {A("数值数组容器", kNumeric, "", kVarArray)};

// A single integer in milliseconds, with no default.
constexpr ArgInfo aSleep[] = {A("欲等待的时间", kInt, "单位为毫秒")};
constexpr ArgInfo aCmdLine[] = {A("存放被取回命令行文本的数组容器", kText, "每个命令行参数占一个成员", kVarArray)};
constexpr ArgInfo aEnvName[] = {A("环境变量名称", kText, "")};
constexpr ArgInfo aEnvPut[] = {A("环境变量名称", kText, ""), A("欲写入内容", kText, "")};
// Waiting defaults to 0 (false), and the window mode defaults to 1. The mode values 1 to 4 are the
// ones listed in the description.
constexpr ArgInfo aRun[] = {
    A("欲运行的命令行", kText, ""),
    AD("是否等待程序运行完毕", kBool, "", 0),
    AD("被运行程序窗口显示方式", kInt, "1 普通激活方式，2 隐藏，3 最小化，4 最大化", 1),
};
// The window to load is required and the parent is optional. Dialog mode defaults to 1, so by
// default the call does not return until the window closes.
constexpr ArgInfo aLoad[] = {
    A("欲载入的窗口", kAll, "程序中的窗口"),
    A("父窗口", kAll, "省略时没有父窗口", kOpt),
    AD("是否采用对话框方式", kBool, "为真时在窗口关闭前不返回", 1),
};

constexpr ArgInfo aText1[] = {A("欲处理的文本", kText, "")};
constexpr ArgInfo aTextCount[] = {A("欲取其部分的文本", kText, ""), A("欲取出字符的数目", kInt, "")};
// Both the start position and the count are required; the start is counted from 1.
constexpr ArgInfo aTextMid[] = {
    A("欲取其部分的文本", kText, ""),
    A("起始取出位置", kInt, "从 1 开始"),
    A("欲取出字符的数目", kInt, ""),
};
// The code is typed kByte, so 字符 takes a single byte value.
constexpr ArgInfo aChr[] = {A("欲取其字符的字符代码", kByte, "")};
// The position defaults to 1, so omitting it reads the first character's code.
constexpr ArgInfo aAsc[] = {A("欲取字符代码的文本", kText, ""), AD("欲取其代码的字符位置", kInt, "从 1 开始", 1)};
// Shared by 寻找文本 and 倒找文本. The start is optional and, by the description, means the head or, when
// searching backwards, the tail. 是否不区分大小写 defaults to 0, so the search is case-sensitive unless
// asked otherwise.
constexpr ArgInfo aFindText[] = {
    A("被搜寻的文本", kText, ""),
    A("欲寻找的文本", kText, ""),
    A("起始搜寻位置", kInt, "省略时从头（倒找时从尾）开始", kOpt),
    AD("是否不区分大小写", kBool, "", 0),
};
// The replacement text is optional; by the description, omitting it deletes the span.
constexpr ArgInfo aReplaceText[] = {
    A("欲被替换的文本", kText, ""),
    A("起始替换位置", kInt, "从 1 开始"),
    A("替换长度", kInt, ""),
    A("用作替换的文本", kText, "省略时删除被替换的部分", kOpt),
};
// The case flag has the opposite sense to the one in aFindText: 是否区分大小写 defaults to 1, so both
// lists default to case-sensitive matching. The start position defaults to 1, and the replacement
// count is optional, meaning all occurrences.
constexpr ArgInfo aReplaceSub[] = {
    A("欲被替换的文本", kText, ""),
    A("欲被替换的子文本", kText, ""),
    A("用作替换的子文本", kText, "省略时删除找到的子文本", kOpt),
    AD("进行替换的起始位置", kInt, "", 1),
    A("替换进行的次数", kInt, "省略时替换全部", kOpt),
    AD("是否区分大小写", kBool, "", 1),
};
constexpr ArgInfo aSpace[] = {A("重复次数", kInt, "")};
constexpr ArgInfo aRepeatText[] = {A("重复次数", kInt, ""), A("待重复文本", kText, "")};
// The case-sensitivity flag defaults to 1 (true), matching the default of aReplaceSub.
constexpr ArgInfo aTextCompare[] = {
    A("待比较文本一", kText, ""),
    A("待比较文本二", kText, ""),
    AD("是否区分大小写", kBool, "", 1),
};
// The only list that uses AT. The separator defaults to ",", and the optional count limits how
// many pieces are returned. The 分割文本 row also carries kCmdFlagReturnsArray.
constexpr ArgInfo aSplit[] = {
    A("待分割文本", kText, ""),
    AT("用作分割的文本", "", ","),
    A("要返回的子文本数目", kInt, "省略时返回全部", kOpt),
};

// Shared by 到数值 and the five 到字节 through 到小数 conversions. They differ only in return type.
constexpr ArgInfo aAnyValue[] = {A("待转换的文本或数值", kAll, "")};
// Shared by 数值到大写 and 数值到金额. The simplified flag defaults to 0, so traditional forms are produced
// by default.
constexpr ArgInfo aNumToChinese[] = {
    A("欲转换形式的数值", kDouble, ""),
    AD("是否转换为简体", kBool, "为真时用简体字的大写数字（壹贰叁、万、亿），为假时用繁体字的大写数字（壹貳參、萬、億）", 0),
};
// Decimal places are optional, meaning all significant digits. Thousands separators default to
// off.
constexpr ArgInfo aNumToText[] = {
    A("欲转换为文本的数值", kDouble, ""),
    A("小数保留位数", kInt, "省略时保留全部有效位", kOpt),
    AD("是否进行千分位分隔", kBool, "", 0),
};
constexpr ArgInfo aRadix[] = {A("欲取进制文本的数值", kInt, "")};
// kArrayOrNot pairs with kCmdFlagReturnsAnyArray on the 到文本 row. By the description, an array
// argument gives a text array back.
constexpr ArgInfo aToText[] = {A("待转换的数据", kAll, "数组时转换每一个成员", kArrayOrNot)};

constexpr ArgInfo aTime1[] = {A("时间", kDateTime, "")};
constexpr ArgInfo aToTime[] = {A("欲转换的文本", kAll, "例如“2024年1月2日”")};
// The part to change is one of the unit constants named in the description. The amount is required
// and may be negative.
constexpr ArgInfo aTimeChange[] = {
    A("时间", kDateTime, ""),
    A("被增加部分", kInt, "#年份、#月份、#日 等常量"),
    A("增加值", kInt, "可以为负数"),
};
constexpr ArgInfo aTimeDiff[] = {
    A("时间一", kDateTime, ""),
    A("时间二", kDateTime, ""),
    A("取间隔部分", kInt, "#年份、#月份、#日 等常量"),
};
// Only the year is required. Month and day default to 1, and hour, minute and second default to 0,
// so giving only a year yields the first day of that year at midnight.
constexpr ArgInfo aSpecTime[] = {
    A("年", kInt, ""),
    AD("月", kInt, "", 1),
    AD("日", kInt, "", 1),
    AD("小时", kInt, "", 0),
    AD("分钟", kInt, "", 0),
    AD("秒", kInt, "", 0),
};
// The part defaults to 1, which by the description converts both the date and the time.
constexpr ArgInfo aTimeToText[] = {
    A("欲转换到文本的时间", kDateTime, ""),
    AD("转换部分", kInt, "1 全部，2 日期部分，3 时间部分", 1),
};

constexpr ArgInfo aBin1[] = {A("字节集数据", kBin, "")};
constexpr ArgInfo aToBin[] = {A("欲转换为字节集的数据", kAll, "", kArrayOrNot)};
// The data type is one of the type constants named in the description. The start index defaults to
// 1.
constexpr ArgInfo aBinData[] = {
    A("欲取出其中数据的字节集", kBin, ""),
    A("欲取出数据的类型", kInt, "#字节型、#整数型 等常量"),
    AD("起始索引位置", kInt, "从 1 开始", 1),
};
constexpr ArgInfo aBinCount[] = {A("欲取其部分的字节集", kBin, ""), A("欲取出字节的数目", kInt, "")};
constexpr ArgInfo aBinMid[] = {
    A("欲取其部分的字节集", kBin, ""),
    A("起始取出位置", kInt, "从 1 开始"),
    A("欲取出字节的数目", kInt, ""),
};
// The start position is optional with no default, unlike aBinData, whose start defaults to 1.
constexpr ArgInfo aFindBin[] = {
    A("被搜寻的字节集", kBin, ""),
    A("欲寻找的字节集", kBin, ""),
    A("起始搜寻位置", kInt, "", kOpt),
};
// The replacement byte set is optional. The start and length are both required.
constexpr ArgInfo aReplaceBin[] = {
    A("欲替换其部分的字节集", kBin, ""),
    A("起始替换位置", kInt, ""),
    A("替换长度", kInt, ""),
    A("用作替换的字节集", kBin, "", kOpt),
};
constexpr ArgInfo aSpaceBin[] = {A("零字节数目", kInt, "")};

// Optional; by the description, an omitted drive means the current drive.
constexpr ArgInfo aDrive[] = {A("磁盘驱动器字符", kText, "省略时为当前驱动器", kOpt)};
constexpr ArgInfo aPath1[] = {A("目录或文件名称", kText, "")};
constexpr ArgInfo aFileFromTo[] = {A("原文件名", kText, ""), A("目标文件名", kText, "")};
// Both are optional. By the description, omitting the name continues the previous search, and the
// attribute is a sum of attribute constants.
constexpr ArgInfo aDir[] = {
    A("欲寻找的文件或目录名称", kText, "可以使用通配符；省略时继续上一次寻找", kOpt),
    A("欲寻找文件的属性", kInt, "#只读文件、#隐藏文件、#子目录 等常量之和", kOpt),
};

// The open mode defaults to 3 and the share mode defaults to 1. Both take the constants named in
// the descriptions.
constexpr ArgInfo aOpenFile[] = {
    A("欲打开的文件名称", kText, ""),
    AD("打开方式", kInt, "#读入、#写出、#读写、#重写 等常量", 3),
    AD("共享方式", kInt, "#无限制、#禁止读、#禁止写、#禁止读写 等常量", 1),
};
// Shared by every file command that needs only the number that 打开文件 returned.
constexpr ArgInfo aFileNo[] = {A("文件号", kInt, "由“打开文件”返回")};
constexpr ArgInfo aReadBin[] = {A("文件号", kInt, ""), A("欲读入数据的长度", kInt, "")};
constexpr ArgInfo aWriteBin[] = {A("文件号", kInt, ""), A("欲写出的字节集数据", kBin, "")};
// The length is optional; by the description, omitting it reads to the end of the file.
constexpr ArgInfo aReadText[] = {A("文件号", kInt, ""), A("欲读入文本数据的长度", kInt, "省略时读到文件尾", kOpt)};
constexpr ArgInfo aWriteText[] = {A("文件号", kInt, ""), A("欲写出的文本", kText, "")};
constexpr ArgInfo aWriteLine[] = {A("文件号", kInt, ""), A("欲写出的文本", kText, "", kOpt)};
// The origin defaults to 1, and the distance is optional with no default.
constexpr ArgInfo aSeek[] = {
    A("文件号", kInt, ""),
    AD("起始移动位置", kInt, "#文件首、#文件尾、#现行位置", 1),
    A("移动距离", kInt, "", kOpt),
};
// Skipping blanks defaults to 0 (false).
constexpr ArgInfo aEof[] = {A("文件号", kInt, ""), AD("是否需要跳过空白", kBool, "", 0)};
constexpr ArgInfo aFileName[] = {A("文件名", kText, "")};
constexpr ArgInfo aWriteFile[] = {A("文件名", kText, ""), A("欲写入文件的数据", kBin, "")};

// The prompt is kAll, so any value can be shown. The buttons default to 0, and the title is
// optional.
constexpr ArgInfo aMsgBox[] = {
    A("提示信息", kAll, ""),
    AD("按钮", kInt, "#确认钮、#确认取消钮 等常量加上图标常量", 0),
    A("窗口标题", kText, "省略时为程序名称", kOpt),
};
// Only the fourth argument is required, and it must be a variable that receives the input. The
// input mode defaults to 1, the first of the four listed.
constexpr ArgInfo aInputBox[] = {
    A("提示信息", kText, "", kOpt),
    A("窗口标题", kText, "", kOpt),
    A("初始文本", kText, "", kOpt),
    A("存放输入内容的容器", kAll, "文本型或数值型容器", kVar),
    AD("输入方式", kInt, "1 文本，2 整数，3 小数，4 密码", 1),
};
constexpr ArgInfo aClipText[] = {A("准备置入剪辑板的文本", kText, "")};
// The music is kAll, so either byte-set data or a file name may be passed. Looping defaults to 0
// (false).
constexpr ArgInfo aPlayMusic[] = {A("欲播放的音乐", kAll, "字节集数据或文件名"), AD("是否循环播放", kBool, "", 0)};
constexpr ArgInfo aPlayMp3[] = {A("欲播放的MP3文件名或数据", kAll, ""), AD("播放次数", kInt, "", 1)};
constexpr ArgInfo aDebugText[] = {A("准备输出的调试信息", kAll, "")};
// The direction comes first with a default of 1, and the content comes last. This order lets
// kRepeat on 标准输出 repeat the content while the direction is given at most once.
constexpr ArgInfo aStdOut[] = {AD("输出方向", kInt, "1 为标准输出，2 为标准错误输出", 1),
                               A("欲输出的内容", kAll, "")};
// Echo defaults to 1 (true); the description says input is always echoed anyway.
constexpr ArgInfo aStdIn[] = {AD("是否回显", kBool, "本版本中输入总是由控制台回显", 1)};
constexpr ArgInfo aAssert[] = {A("被校验的条件", kBool, "为假时暂停程序并报告")};

// Member command arguments.
constexpr ArgInfo aZOrder[] = {AD("层次", kInt, "0 到最顶层，1 到最底层", 0)};
// All four arguments are optional, so 移动 can change any subset of position and size; by the
// description, omitted ones stay unchanged.
constexpr ArgInfo aMove[] = {
    A("左边", kInt, "", kOpt),
    A("顶边", kInt, "", kOpt),
    A("宽度", kInt, "", kOpt),
    A("高度", kInt, "", kOpt),
};
constexpr ArgInfo aTray[] = {A("图标数据", kBin, "", kOpt), A("提示文本", kText, "", kOpt)};
// The menu must be of this library's menu type (kOwnMenu). The horizontal position is optional and
// defaults to the mouse, and the vertical position is also optional.
constexpr ArgInfo aPopup[] = {
    A("欲弹出的菜单", kOwnMenu, ""),
    A("水平显示位置", kInt, "省略时为鼠标位置", kOpt),
    A("垂直显示位置", kInt, "", kOpt),
};
constexpr ArgInfo aAddText[] = {A("欲加入的文本", kText, "")};
constexpr ArgInfo aAddItem[] = {A("欲加入的项目文本", kText, ""), A("欲加入的项目数值", kInt, "", kOpt)};
// Item indexes in the member lists are counted from 0. The item value is optional, as in aAddItem.
constexpr ArgInfo aInsertItem[] = {
    A("插入位置", kInt, "从 0 开始"),
    A("欲插入的项目文本", kText, ""),
    A("欲插入的项目数值", kInt, "", kOpt),
};
constexpr ArgInfo aItemIndex[] = {A("项目索引", kInt, "从 0 开始")};
constexpr ArgInfo aSetItemText[] = {A("项目索引", kInt, ""), A("欲置入的项目文本", kText, "")};
// Used by 置选中状态. 取选中状态 reuses aItemIndex.
constexpr ArgInfo aSetChecked[] = {A("项目索引", kInt, "从 0 开始"), A("是否选中", kBool, "")};
// All four arguments are optional, so 清除 can clear the whole canvas or only a rectangle.
constexpr ArgInfo aCanvasClear[] = {
    A("左边", kInt, "", kOpt), A("顶边", kInt, "", kOpt), A("宽度", kInt, "", kOpt), A("高度", kInt, "", kOpt)};
constexpr ArgInfo aLine[] = {
    A("起始横坐标", kInt, ""), A("起始纵坐标", kInt, ""), A("终止横坐标", kInt, ""), A("终止纵坐标", kInt, "")};
constexpr ArgInfo aPrint[] = {A("欲输出的数据", kAll, "")};
// A datagram needs an explicit address and port on each send, unlike aSendData, which uses an
// established connection.
constexpr ArgInfo aSendDatagram[] = {
    A("目标地址", kText, ""), A("目标端口", kInt, ""), A("欲发送的数据", kBin, "")};
constexpr ArgInfo aConnect[] = {A("服务器地址", kText, ""), A("服务器端口", kInt, "")};
constexpr ArgInfo aSendData[] = {A("欲发送的数据", kBin, "")};
// Shared by 取对方地址 and 取对方端口. The client is optional and, by the description, matters only for a
// server; omitting it uses the client of the latest event.
constexpr ArgInfo aPeer[] = {
    A("客户地址", kInt, "仅用于服务器：“客户进入”等事件给出的客户地址；省略时为最近一次事件的客户", kOpt)};
constexpr ArgInfo aClient[] = {A("客户地址", kInt, "“客户进入”等事件给出的客户地址")};
constexpr ArgInfo aSendToClient[] = {A("客户地址", kInt, "“客户进入”等事件给出的客户地址"),
                                     A("欲发送的数据", kBin, "")};
// Only the connection text is required; the user name and password are optional.
constexpr ArgInfo aDbOpen[] = {
    A("连接文本", kText, "数据源的连接描述"),
    A("用户名", kText, "", kOpt),
    A("密码", kText, "", kOpt),
};
constexpr ArgInfo aSql[] = {A("SQL语句", kText, "")};
// kAll lets the field be given either by name or by a 1-based position.
constexpr ArgInfo aField[] = {A("字段名称或位置", kAll, "字段名称文本或从 1 开始的位置")};
// The only argument typed kCondition. When it is omitted, all records are counted.
constexpr ArgInfo aCountRecords[] = {A("筛选条件", kCondition, "只计算符合本条件的记录；省略时计算全部记录", kOpt)};

}  // namespace

// Sized by kCommandCount, and rows are addressed by index, so adding or moving a row shifts every
// later index. The static_asserts below catch this. English names repeat (open, reset, close), and
// 打开 appears twice among the member rows, so a name does not identify a row uniquely. Among the
// flow rows, 到循环尾, 跳出循环, 返回 and 结束 carry code 0.
constexpr CommandInfo kCommands[kCommandCount] = {
    // ---- flow control: codes 1 to 11 ----
    C("如果", "if", kCatFlow, 0, "条件为真时执行其下的语句，否则执行“否则”以下的语句", aCondition, 0, kCodeIf),
    C("如果真", "IfTrue", kCatFlow, 0, "条件为真时执行其下的语句，没有“否则”部分", aCondition, 0, kCodeIfTrue),
    C("判断", "switch", kCatFlow, 0, "多分支判断中的一个分支：条件为真时执行本分支，否则检查下一分支，都不成立时执行“默认”部分", aCondition, 0, kCodeSwitch),
    C("判断循环首", "while", kCatFlow, 0, "条件为真时执行循环体，到“判断循环尾”后回到本处重新判断", aCondition, 0, kCodeWhileHead),
    C0("判断循环尾", "wend", kCatFlow, 0, "“判断循环首”的循环尾，回到循环首重新判断条件", kCompanion, kCodeWhileTail),
    C0("循环判断首", "DoWhile", kCatFlow, 0, "先执行循环体，到“循环判断尾”时判断是否继续循环", 0, kCodeDoHead),
    C("循环判断尾", "loop", kCatFlow, 0, "条件为真时回到“循环判断首”继续循环", aCondition, kCompanion, kCodeDoTail),
    C("容器循环首", "for", kCatFlow, 0, "循环容器从起始值开始，每次递增，超过目标值时结束循环", aForEach, 0, kCodeForEachHead),
    C0("容器循环尾", "next", kCatFlow, 0, "“容器循环首”的循环尾", kCompanion, kCodeForEachTail),
    C("计次循环首", "counter", kCatFlow, 0, "执行循环体指定的次数", aCount, 0, kCodeCountHead),
    C0("计次循环尾", "CounterLoop", kCatFlow, 0, "“计次循环首”的循环尾", kCompanion, kCodeCountTail),
    C0("到循环尾", "continue", kCatFlow, 0, "跳到所处循环的循环尾，开始下一次循环"),
    C0("跳出循环", "break", kCatFlow, 0, "跳出所处的循环，到循环尾的下一条语句继续执行"),
    C("返回", "return", kCatFlow, 0, "结束当前子程序，回到调用方；子程序有返回值时提供返回值", aReturn),
    C0("结束", "end", kCatFlow, 0, "结束整个程序的运行"),

    // ---- operators: codes 16 to 32 in code order ----
    C("负", "neg", kCatArithmetic, kNumeric, "返回数值的相反数", aNegate, 0, kCodeNegate),
    C("相乘", "mul", kCatArithmetic, kNumeric, "返回各数值相乘的积", aMul, kRepeat, kCodeMultiply),
    C("相除", "div", kCatArithmetic, kDouble, "返回被除数依次除以各除数的商", aDiv, kRepeat, kCodeDivide),
    C("整除", "IDiv", kCatArithmetic, kNumeric, "返回相除后的整数部分", aDiv, kRepeat, kCodeIntDivide),
    C("求余数", "mod", kCatArithmetic, kNumeric, "返回相除后的余数", aMod, kRepeat, kCodeRemainder),
    C("相加", "add", kCatArithmetic, kAll, "返回各数值之和；文本或字节集时将其依次连接", aAdd, kRepeat, kCodeAdd),
    C("相减", "sub", kCatArithmetic, kNumeric, "返回被减数依次减去各减数的差", aSub, kRepeat, kCodeSubtract),
    C("等于", "equal", kCatLogic, kBool, "两值相等时返回真", aCompare, 0, kCodeEqual),
    C("不等于", "NotEqual", kCatLogic, kBool, "两值不相等时返回真", aCompare, 0, kCodeNotEqual),
    C("小于", "less", kCatLogic, kBool, "被比较值小于比较值时返回真", aCompare, 0, kCodeLess),
    C("大于", "more", kCatLogic, kBool, "被比较值大于比较值时返回真", aCompare, 0, kCodeGreater),
    C("小于或等于", "LessOrEqual", kCatLogic, kBool, "被比较值小于或等于比较值时返回真", aCompare, 0, kCodeLessEqual),
    C("大于或等于", "MoreOrEqual", kCatLogic, kBool, "被比较值大于或等于比较值时返回真", aCompare, 0, kCodeGreaterEqual),
    C("近似等于", "like", kCatLogic, kBool, "被比较文本以比较文本开头时返回真", aLike, 0, kCodeApproxEqual),
    C("并且", "and", kCatLogic, kBool, "所有逻辑值都为真时返回真", aLogic2, kRepeat, kCodeAnd),
    C("或者", "or", kCatLogic, kBool, "任一逻辑值为真时返回真", aLogic2, kRepeat, kCodeOr),
    C("赋值", "set", kCatVariables, 0, "将值或数组赋予容器或数组容器", aAssign, 0, kCodeAssign),

    // ---- arithmetic and maths ----
    C("取符号", "sgn", kCatArithmetic, kInt, "正数返回 1，零返回 0，负数返回 -1", aDouble),
    C("取绝对值", "abs", kCatArithmetic, kDouble, "返回数值的绝对值", aDouble),
    C("取整", "int", kCatArithmetic, kInt, "返回不大于该数的最大整数", aDouble),
    C("绝对取整", "fix", kCatArithmetic, kInt, "去掉小数部分后返回", aDouble),
    C("四舍五入", "round", kCatArithmetic, kDouble, "按指定位置四舍五入", aRound),
    C("求次方", "pow", kCatArithmetic, kDouble, "返回数值的指定次方", aPow),
    C("求平方根", "sqr", kCatArithmetic, kDouble, "返回数值的平方根", aDouble),
    C("求正弦", "sin", kCatArithmetic, kDouble, "返回角的正弦值", aAngle),
    C("求余弦", "cos", kCatArithmetic, kDouble, "返回角的余弦值", aAngle),
    C("求正切", "tan", kCatArithmetic, kDouble, "返回角的正切值", aAngle),
    C("求反正切", "atn", kCatArithmetic, kDouble, "返回数值的反正切值，单位为弧度", aDouble),
    C("求自然对数", "log", kCatArithmetic, kDouble, "返回数值的自然对数", aDouble),
    C("求反对数", "exp", kCatArithmetic, kDouble, "返回 e 的指定次方", aDouble),
    C("置随机数种子", "randomize", kCatArithmetic, 0, "为随机数发生器置入初始种子", aSeed),
    C("取随机数", "rnd", kCatArithmetic, kInt, "返回指定范围内的随机整数", aRandom),
    C("是否运算正确", "IsCalcOK", kCatArithmetic, kBool, "检查计算结果是否为有效数值（不是溢出或非数）", aCheckResult, 0, 0, kLevelIntermediate),

    // ---- logic and bits ----
    C("取反", "not", kCatLogic, kBool, "返回与逻辑值相反的值", aNot),
    C("位取反", "BNot", kCatBits, kInt, "将整数的每一位取反", aInt1, 0, 0, kLevelIntermediate),
    C("位与", "band", kCatBits, kInt, "返回各整数按位与的结果", aBits2, kRepeat, 0, kLevelIntermediate),
    C("位或", "bor", kCatBits, kInt, "返回各整数按位或的结果", aBits2, kRepeat, 0, kLevelIntermediate),
    C("位异或", "bxor", kCatBits, kInt, "返回各整数按位异或的结果", aBits2, kRepeat, 0, kLevelIntermediate),
    C("左移", "shl", kCatBits, kInt, "将整数左移指定的位数", aShift, 0, 0, kLevelIntermediate),
    C("右移", "shr", kCatBits, kInt, "将整数右移指定的位数", aShift, 0, 0, kLevelIntermediate),

    // ---- variables ----
    C("连续赋值", "store", kCatVariables, 0, "将同一个值赋予多个容器", aStore, kRepeat),
    C("交换容器", "swap", kCatVariables, 0, "交换两个同类型容器的内容", aSwap),
    C("取容器数据地址", "GetVarDataAddr", kCatVariables, kInt, "返回容器中数据的内存地址", aVarAddr, 0, 0, kLevelAdvanced),
    C("取容器地址", "GetVarAddr", kCatVariables, kInt, "已由“取容器数据地址”取代，保留以供旧程序使用", aVarAddr, kCmdFlagHidden, 0, kLevelAdvanced),

    // ---- arrays ----
    C("重定义数组", "ReDim", kCatArrays, 0, "重新定义数组容器的维数和各维的上限", aReDim, kRepeat),
    C("取数组成员数", "GetAryElementCount", kCatArrays, kInt, "返回数组的成员数目", aArrayCount),
    C("取数组下标", "UBound", kCatArrays, kInt, "返回数组指定维的最大下标", aUBound),
    C("复制数组", "CopyAry", kCatArrays, 0, "将数组数据复制到数组容器中", aCopyArray),
    C("加入成员", "AddElement", kCatArrays, 0, "在数组的尾部加入成员", aAddElement),
    C("插入成员", "InsElement", kCatArrays, 0, "在数组的指定位置插入成员", aInsertElement),
    C("删除成员", "RemoveElement", kCatArrays, kInt, "删除数组中的成员，返回被删除的数目", aRemoveElement),
    C("清除数组", "RemoveAll", kCatArrays, 0, "删除数组的全部成员", aArrayOnly),
    C("数组排序", "SortAry", kCatArrays, 0, "对数值数组的成员排序", aSortArray),
    C("数组清零", "ZeroAry", kCatArrays, 0, "将数值数组的全部成员置为零", aZeroArray),

    // ---- program control and environment ----
    C("延时", "sleep", kCatEnvironment, 0, "暂停程序的执行指定的时间", aSleep),
    C("取命令行", "GetCmdLine", kCatEnvironment, 0, "取回启动程序时附加的命令行参数", aCmdLine),
    C0("取运行目录", "GetRunPath", kCatEnvironment, kText, "返回程序文件所在的目录"),
    C0("取执行文件名", "GetRunFileName", kCatEnvironment, kText, "返回程序文件的名称"),
    C("读环境变量", "GetEnv", kCatEnvironment, kText, "返回环境变量的内容", aEnvName),
    C("写环境变量", "PutEnv", kCatEnvironment, kBool, "修改或建立环境变量", aEnvPut),
    C("运行", "run", kCatEnvironment, kBool, "运行指定的程序或命令行", aRun),
    C0("处理事件", "DoEvents", kCatEnvironment, 0, "处理等待中的窗口消息，使界面在长时间运算中保持响应"),
    C("载入", "load", kCatEnvironment, kBool, "载入并显示程序中的窗口", aLoad),

    // ---- text ----
    C("取文本长度", "len", kCatText, kInt, "返回文本的字节数", aText1),
    C("取文本左边", "left", kCatText, kText, "返回文本左边的指定数目的字符", aTextCount),
    C("取文本右边", "right", kCatText, kText, "返回文本右边的指定数目的字符", aTextCount),
    C("取文本中间", "mid", kCatText, kText, "返回文本中从指定位置开始的指定数目的字符", aTextMid),
    C("字符", "chr", kCatText, kText, "返回字符代码对应的字符", aChr),
    C("取代码", "asc", kCatText, kInt, "返回文本中指定位置的字符代码", aAsc),
    C("寻找文本", "InStr", kCatText, kInt, "返回欲寻找的文本第一次出现的位置，找不到时返回 -1", aFindText),
    C("倒找文本", "InStrRev", kCatText, kInt, "从后向前寻找，返回最后一次出现的位置，找不到时返回 -1", aFindText),
    C("到大写", "UCase", kCatText, kText, "将文本中的小写英文字母变为大写", aText1),
    C("到小写", "LCase", kCatText, kText, "将文本中的大写英文字母变为小写", aText1),
    C("到全角", "QJCase", kCatText, kText, "将文本中的半角字母、空格和数字变为全角", aText1),
    C("到半角", "BJCase", kCatText, kText, "将文本中的全角字母、空格和数字变为半角", aText1),
    C("删首空", "LTrim", kCatText, kText, "删除文本首部的全角或半角空格", aText1),
    C("删尾空", "RTrim", kCatText, kText, "删除文本尾部的全角或半角空格", aText1),
    C("删首尾空", "trim", kCatText, kText, "删除文本首部和尾部的全角或半角空格", aText1),
    C("删全部空", "TrimAll", kCatText, kText, "删除文本中所有的全角或半角空格", aText1),
    C("文本替换", "ReplaceText", kCatText, kText, "将文本中指定位置的部分替换为另一文本", aReplaceText),
    C("子文本替换", "RpSubText", kCatText, kText, "将文本中的子文本替换为另一文本", aReplaceSub),
    C("取空白文本", "space", kCatText, kText, "返回指定数目的半角空格", aSpace),
    C("取重复文本", "string", kCatText, kText, "返回重复指定次数的文本", aRepeatText),
    C("文本比较", "StrComp", kCatText, kInt, "第一个文本小于、等于、大于第二个时分别返回小于零、零、大于零的值", aTextCompare),
    C("分割文本", "split", kCatText, kText, "将文本按分割文本分成若干子文本，以数组返回", aSplit, kCmdFlagReturnsArray),

    // ---- conversion ----
    C("到数值", "val", kCatConversion, kDouble, "将文本或数值转换为双精度小数", aAnyValue),
    C("数值到大写", "NumToChinese", kCatConversion, kText, "将数值转换为中文大写形式", aNumToChinese),
    C("数值到金额", "NumToRMB", kCatConversion, kText, "将数值转换为中文金额形式", aNumToChinese),
    C("数值到格式文本", "NumToText", kCatConversion, kText, "将数值转换为指定格式的文本", aNumToText),
    C("取十六进制文本", "GetHexText", kCatConversion, kText, "返回整数的十六进制文本", aRadix),
    C("取八进制文本", "GetOctText", kCatConversion, kText, "返回整数的八进制文本", aRadix),
    C("到字节", "ToByte", kCatConversion, kByte, "将文本或数值转换为字节", aAnyValue),
    C("到短整数", "ToShort", kCatConversion, kShort, "将文本或数值转换为短整数", aAnyValue),
    C("到整数", "ToInt", kCatConversion, kInt, "将文本或数值转换为整数", aAnyValue),
    C("到长整数", "ToLong", kCatConversion, kInt64, "将文本或数值转换为长整数", aAnyValue),
    C("到小数", "ToFloat", kCatConversion, kFloat, "将文本或数值转换为小数", aAnyValue),
    C("到文本", "ToText", kCatConversion, kText, "将数据转换为文本；数组时返回文本数组", aToText, kCmdFlagReturnsAnyArray),

    // ---- time ----
    C0("取现行时间", "now", kCatTime, kDateTime, "返回当前的系统日期及时间"),
    C("到时间", "ToTime", kCatTime, kDateTime, "将文本转换为日期时间", aToTime),
    C("增减时间", "TimeChg", kCatTime, kDateTime, "返回增加或减少了一段时间后的时间", aTimeChange),
    C("取时间间隔", "TimeDiff", kCatTime, kDouble, "返回两个时间之间相隔的年、月、日等数目", aTimeDiff),
    C("取年份", "year", kCatTime, kInt, "返回时间中的年份", aTime1),
    C("取月份", "month", kCatTime, kInt, "返回时间中的月份", aTime1),
    C("取日", "day", kCatTime, kInt, "返回时间中的日", aTime1),
    C("取星期几", "WeekDay", kCatTime, kInt, "返回星期几，星期日为 1", aTime1),
    C("取小时", "hour", kCatTime, kInt, "返回时间中的小时", aTime1),
    C("取分钟", "minute", kCatTime, kInt, "返回时间中的分钟", aTime1),
    C("取秒", "second", kCatTime, kInt, "返回时间中的秒", aTime1),
    C("指定时间", "GetSpecTime", kCatTime, kDateTime, "返回由年、月、日、时、分、秒组成的时间", aSpecTime),
    C("取日期", "GetDatePart", kCatTime, kDateTime, "返回时间的日期部分", aTime1),
    C("取时间", "GetTimePart", kCatTime, kDateTime, "返回时间的时间部分", aTime1),
    C("时间到文本", "TimeToText", kCatTime, kText, "将时间转换为文本", aTimeToText),
    C0("取启动时间", "GetTickCount", kCatTime, kInt, "返回系统启动后经过的毫秒数"),

    // ---- bytes ----
    C("取字节集长度", "BinLen", kCatBytes, kInt, "返回字节集的字节数", aBin1),
    C("到字节集", "ToBin", kCatBytes, kBin, "将数据转换为字节集", aToBin),
    C("取字节集数据", "GetBinElement", kCatBytes, kAll, "从字节集的指定位置取出指定类型的数据", aBinData),
    C("取字节集左边", "BinLeft", kCatBytes, kBin, "返回字节集左边的指定数目的字节", aBinCount),
    C("取字节集右边", "BinRight", kCatBytes, kBin, "返回字节集右边的指定数目的字节", aBinCount),
    C("取字节集中间", "BinMid", kCatBytes, kBin, "返回字节集中指定位置的指定数目的字节", aBinMid),
    C("寻找字节集", "InBin", kCatBytes, kInt, "返回欲寻找的字节集第一次出现的位置，找不到时返回 -1", aFindBin),
    C("字节集替换", "RpBin", kCatBytes, kBin, "将字节集中指定位置的部分替换为另一字节集", aReplaceBin),
    C("取空白字节集", "SpaceBin", kCatBytes, kBin, "返回指定数目的零字节", aSpaceBin),

    // ---- disk ----
    C("取磁盘总空间", "GetDiskTotalSpace", kCatDisk, kInt, "返回磁盘的总空间，单位为千字节", aDrive),
    C("取磁盘剩余空间", "GetDiskFreeSpace", kCatDisk, kInt, "返回磁盘的剩余空间，单位为千字节", aDrive),
    C("创建目录", "MkDir", kCatDisk, kBool, "创建一个新的目录", aPath1),
    C("删除目录", "RmDir", kCatDisk, kBool, "删除一个目录及其中的所有内容", aPath1),
    C("改变目录", "ChDir", kCatDisk, kBool, "改变当前目录", aPath1),
    C0("取当前目录", "CurDir", kCatDisk, kText, "返回当前目录"),
    C("复制文件", "FileCopy", kCatDisk, kBool, "复制一个文件", aFileFromTo),
    C("移动文件", "FileMove", kCatDisk, kBool, "将文件移动到新的位置", aFileFromTo),
    C("删除文件", "kill", kCatDisk, kBool, "删除一个文件", aPath1),
    C("文件更名", "name", kCatDisk, kBool, "更改文件或目录的名称", aFileFromTo),
    C("文件是否存在", "IsFileExist", kCatDisk, kBool, "文件存在时返回真", aPath1),
    C("寻找文件", "dir", kCatDisk, kText, "返回符合条件的文件或目录名称，找不到时返回空文本", aDir),
    C("取文件时间", "FileDateTime", kCatDisk, kDateTime, "返回文件最后被修改的时间", aPath1),
    C("取文件尺寸", "FileLen", kCatDisk, kInt, "返回文件的字节数，失败时返回 -1", aPath1),

    // ---- files ----
    C("打开文件", "open", kCatFiles, kInt, "打开文件以便读写，返回文件号，失败时返回 0", aOpenFile),
    C("关闭文件", "close", kCatFiles, 0, "关闭被打开的文件", aFileNo),
    C0("关闭所有文件", "reset", kCatFiles, 0, "关闭所有被打开的文件"),
    C("读入字节集", "ReadBin", kCatFiles, kBin, "从文件的当前读写位置读入字节集", aReadBin),
    C("写出字节集", "WriteBin", kCatFiles, kBool, "在文件的当前读写位置写出字节集", aWriteBin, kRepeat),
    C("读入文本", "ReadText", kCatFiles, kText, "从文件的当前读写位置读入文本", aReadText),
    C("写出文本", "WriteText", kCatFiles, kBool, "在文件的当前读写位置写出文本", aWriteText, kRepeat),
    C("读入一行", "ReadLine", kCatFiles, kText, "读入一行文本，不含行尾的回车换行符", aFileNo),
    C("写文本行", "WriteLine", kCatFiles, kBool, "写出文本并在其后加上回车换行符", aWriteLine, kRepeat),
    C("移动读写位置", "FSeek", kCatFiles, kBool, "移动文件的读写位置", aSeek),
    C("移到文件首", "SeekToBegin", kCatFiles, kBool, "将读写位置移到文件首", aFileNo),
    C("移到文件尾", "SeekToEnd", kCatFiles, kBool, "将读写位置移到文件尾", aFileNo),
    C("是否在文件尾", "EOF", kCatFiles, kBool, "读写位置在文件尾时返回真", aEof),
    C("取读写位置", "loc", kCatFiles, kInt, "返回文件的当前读写位置", aFileNo),
    C("取文件长度", "lof", kCatFiles, kInt, "返回被打开文件的字节数", aFileNo),
    C("读入文件", "ReadFile", kCatFiles, kBin, "返回整个文件的内容，失败时返回空字节集", aFileName),
    C("写到文件", "WriteFile", kCatFiles, kBool, "将字节集写入文件，文件存在时被覆盖", aWriteFile, kRepeat),

    // ---- system: message boxes, input, screen, clipboard ----
    C("信息框", "MsgBox", kCatSystem, kInt, "显示信息框，返回被按下的按钮", aMsgBox),
    C("输入框", "InputBox", kCatSystem, kBool, "显示输入框，用户确认输入后返回真", aInputBox),
    C0("鸣叫", "beep", kCatSystem, 0, "发出系统提示音"),
    C0("取屏幕宽度", "GetScreenWidth", kCatSystem, kInt, "返回屏幕的宽度，单位为像素点"),
    C0("取屏幕高度", "GetScreenHeight", kCatSystem, kInt, "返回屏幕的高度，单位为像素点"),
    C0("取剪辑板文本", "GetClipBoardText", kCatSystem, kText, "返回剪辑板中的文本"),
    C("置剪辑板文本", "SetClipBoardText", kCatSystem, kBool, "将文本置入剪辑板", aClipText),
    C0("剪辑板中可有文本", "IsHaveTextInClip", kCatSystem, kBool, "剪辑板中有文本时返回真"),
    C0("清除剪辑板", "ClearClipBoard", kCatSystem, 0, "清除剪辑板中的所有数据"),

    // ---- media ----
    C("播放音乐", "PlayMusic", kCatMedia, kBool, "播放 WAV 或 MID 音乐", aPlayMusic),
    C("播放MP3", "PlayMP3", kCatMedia, kBool, "播放 MP3 音乐；独立编译的程序需要附带 MP3 辅助运行库", aPlayMp3, 0, kCodeNeedsMp3Runtime),
    C0("停止播放", "StopMusic", kCatMedia, 0, "停止正在播放的音乐"),

    // ---- debugging ----
    C("输出调试文本", "OutputDebugText", kCatDebug, 0, "在调试输出窗口中输出文本", aDebugText, kDebugOnly | kRepeat),
    C0("暂停", "stop", kCatDebug, 0, "暂停程序的执行，回到调试环境", kDebugOnly),
    C("检查", "assert", kCatDebug, 0, "条件不成立时暂停程序并报告", aAssert, kDebugOnly),
    C0("取硬盘特征字", "GetHDiskCode", kCatSystem, kInt, "返回硬盘的特征数字；本版本不提供", kCmdFlagUnsupported, 0, kLevelAdvanced),

    // ---- member commands (category -1) ----
    M0("销毁", "destroy", 0, "销毁本窗口或本窗口单元"),
    M0("获取焦点", "SetFocus", 0, "将输入焦点移到本对象上"),
    M0("可有焦点", "IsFocus", kBool, "本对象拥有输入焦点时返回真"),
    M("调整层次", "ZOrder", 0, "调整本对象在同级窗口单元中的层次", aZOrder),
    M("移动", "move", 0, "改变本对象的位置和尺寸；省略的参数保持不变", aMove),
    M0("刷新显示", "refresh", 0, "立即重画本对象"),
    M0("禁止重画", "LockUpdate", 0, "暂时禁止本对象重画，以加快大量修改", 0, kLevelIntermediate),
    M0("允许重画", "UnlockUpdate", 0, "恢复本对象的重画", 0, kLevelIntermediate),
    M0("取窗口句柄", "GetHWnd", kInt, "返回本对象的窗口句柄", 0, kLevelAdvanced),
    M("置托盘图标", "SetTrayIcon", 0, "在任务条的托盘区显示或删除图标", aTray, 0, kLevelIntermediate),
    M("弹出菜单", "PopupMenu", 0, "在指定位置弹出菜单", aPopup),
    M("加入文本", "AddText", 0, "在内容的尾部加入文本", aAddText, kRepeat),
    M("加入项目", "AddItem", kInt, "在列表尾部加入项目，返回其索引", aAddItem),
    M("插入项目", "InsItem", kInt, "在指定位置插入项目，返回其索引", aInsertItem),
    M("删除项目", "DelItem", kBool, "删除指定的项目", aItemIndex),
    M0("清空", "reset", 0, "删除全部项目"),
    M0("取项目数", "GetCount", kInt, "返回项目的数目"),
    M("取项目文本", "GetItemText", kText, "返回指定项目的文本", aItemIndex),
    M("置项目文本", "SetItemText", 0, "设置指定项目的文本", aSetItemText),
    M("清除", "cls", 0, "以背景颜色清除画板的全部或部分", aCanvasClear),
    M("画直线", "line", 0, "以当前画笔画一条直线", aLine),
    M("写出", "print", 0, "在当前位置写出数据的文本", aPrint, kRepeat),
    M0("打开", "open", kBool, "显示对话框，用户确认后返回真"),
    M("发送数据", "SendData", kBool, "向指定地址和端口发送一个数据报", aSendDatagram, 0, kLevelIntermediate),
    M("连接", "connect", kBool, "连接到服务器", aConnect, 0, kLevelIntermediate),
    M0("断开连接", "disconnect", 0, "断开与服务器的连接", 0, kLevelIntermediate),
    M("发送", "send", kBool, "通过已建立的连接发送数据", aSendData, 0, kLevelIntermediate),
    M("打开", "open", kBool, "连接到外部数据源", aDbOpen, 0, kLevelAdvanced),
    M0("关闭", "close", 0, "断开与外部数据源的连接", 0, kLevelAdvanced),
    M("执行SQL", "ExecSQL", kBool, "执行不返回记录的 SQL 语句", aSql, 0, kLevelAdvanced),
    M("查询", "query", kBool, "执行 SQL 查询并将结果放入关联的外部记录集", aSql, 0, kLevelAdvanced),
    M0("到首记录", "MoveFirst", kBool, "移到第一条记录", 0, kLevelAdvanced),
    M0("到下一记录", "MoveNext", kBool, "移到下一条记录", 0, kLevelAdvanced),
    M0("尾记录后", "IsEOF", kBool, "已越过最后一条记录时返回真", 0, kLevelAdvanced),
    M("读字段值", "GetField", kAll, "返回当前记录中指定字段的值", aField, kCmdFlagRecordFilter, kLevelAdvanced),
    M("计算记录数", "CountRecords", kInt, "返回符合筛选条件的记录数目", aCountRecords, 0, kLevelAdvanced),

    // ---- commands added after the member commands ----
    C("标准输出", "StdOut", kCatSystem, 0, "在控制台的标准输出或标准错误输出上写出各项内容的文本，不加换行", aStdOut, kRepeat),
    C("标准输入", "StdIn", kCatSystem, kText, "从控制台的标准输入读入一行文本（不含换行符），输入结束时返回空文本", aStdIn),
    M0("取回数据", "GetData", kBin, "返回最近一次“数据到达”事件收到的数据", 0, kLevelIntermediate),
    M("取对方地址", "GetPeerAddress", kText, "返回通信对方的网络地址：数据报为最近收到的数据报的发送方，客户为所连接的服务器，服务器为指定的客户", aPeer, 0, kLevelIntermediate),
    M("取对方端口", "GetPeerPort", kInt, "返回通信对方的端口号：数据报为最近收到的数据报的发送方，客户为所连接的服务器，服务器为指定的客户", aPeer, 0, kLevelIntermediate),
    M("发送到客户", "SendToClient", kBool, "通过与指定客户的连接发送数据", aSendToClient, 0, kLevelIntermediate),
    M("断开客户", "DisconnectClient", 0, "断开与指定客户的连接", aClient, 0, kLevelIntermediate),
    M0("打开端口", "OpenPort", kBool, "按端口号、波特率和校验打开串行端口，成功时返回真", 0, kLevelIntermediate),
    M0("关闭端口", "ClosePort", 0, "关闭已打开的串行端口", 0, kLevelIntermediate),
    M("取选中状态", "GetChecked", kBool, "返回指定项目的选择框是否被选中", aItemIndex),
    M("置选中状态", "SetChecked", 0, "选中或取消选中指定项目的选择框", aSetChecked),
};

// kFirstMemberCommand must index the first member row. Inserting an ordinary command before the
// member block without moving the constant breaks one of these two checks.
static_assert(kCommands[kFirstMemberCommand - 1].category != kMemberCommandCategory);
static_assert(kCommands[kFirstMemberCommand].category == kMemberCommandCategory);
static_assert(kCommands[kMcRsCount].category == kMemberCommandCategory);
// Checks only that this index lands on a non-member row; the rows after the member block mix
// ordinary and member commands.
static_assert(kCommands[kFirstCommandAfterMembers].category != kMemberCommandCategory);
// If there are fewer initializers than kCommandCount, the trailing elements are value-initialised
// with a null name, so this fails. More initializers than the size is already a compile error.
static_assert(kCommands[kCommandCount - 1].name != nullptr, "fewer commands than ids");
// 读字段值 is the only row carrying kCmdFlagRecordFilter, so kMcRsFieldValue must point at it.
static_assert(kCommands[kMcRsCount].flags == 0 && kCommands[kMcRsFieldValue].flags == kCmdFlagRecordFilter);

}  // namespace lumo::corelib
