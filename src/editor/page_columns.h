#pragma once
// The tables of the program editor's pages: which columns each table has, their titles, how a
// cell of the column shows its value, and the prompt the status line shows for it.
#include <cstdint>
#include <span>
#include <string>

namespace lumo {

enum class TableKind : uint8_t {
  kProgramSet,          // 程序集名 (窗口程序集名, 报表程序集名), 备 注
  kSetVariables,        // 容器名, 类 型, 数组, 备 注
  kSubprogram,          // 子程序名, 返回值类型, 备 注
  kParameters,          // 参数名, 类 型, 参考, 可空, 数组, 备 注
  kLocals,              // 容器名, 类 型, 静态, 数组, 备 注
  kDataType,            // 数据类型名, 备 注
  kMembers,             // 成员名, 类 型, 数组, 备 注
  kGlobals,             // 全局容器名, 类 型, 数组, 备 注
  kDllCommand,          // Dll命令名, 返回值类型, 备 注; then the library file and entry rows
  kDllParameters,       // 参数名, 类 型, 传址, 数组, 备 注
  kConstants,           // 常量名称, 常量值, 备 注
  kPictures,            // 图片或图片组名称, 内容, 备 注
  kSounds,              // 声音名称, 内容, 备 注
};

enum class ColumnId : uint8_t {
  kSetName, kSetRemark,
  kSetVarName, kSetVarType, kSetVarArray, kSetVarRemark,
  kSubName, kSubReturnType, kSubRemark,
  kParamName, kParamType, kParamByRef, kParamOptional, kParamArray, kParamRemark,
  kLocalName, kLocalType, kLocalStatic, kLocalArray, kLocalRemark,
  kTypeName, kTypeRemark,
  kMemberName, kMemberType, kMemberArray, kMemberRemark,
  kGlobalName, kGlobalType, kGlobalArray, kGlobalRemark,
  kDllName, kDllReturnType, kDllRemark, kDllLibraryFile, kDllEntryName,
  kDllParamName, kDllParamType, kDllParamByAddress, kDllParamArray, kDllParamRemark,
  kConstName, kConstValue, kConstRemark,
  kPictureName, kPictureContent, kPictureRemark,
  kSoundName, kSoundContent, kSoundRemark,
  kCode,  // the one cell of a code row
};

// How a column's cells show their value.
enum class CellStyle : uint8_t {
  kText,       // a name, type name, dimension list, value or remark
  kCheck,      // a yes/no column: a check-mark picture centred when set, nothing otherwise
};

// What the committed text of a cell is parsed as.
enum class CellParser : uint8_t { kName, kDataType, kArrayBounds, kConstantValue, kText, kFlag, kStatement };

struct ColumnInfo {
  ColumnId id;
  const char* title;  // GBK; the title row's text ("" for columns without a title cell)
  CellStyle style;
  CellParser parser;
};

// The value columns of a table in order. A DLL command's table has only its first three
// columns here; its library-file and entry rows are one-cell rows (DllHeadRowColumns).
std::span<const ColumnInfo> TableColumns(TableKind table);
// The one column of the DLL command's library-file row (1) or entry-name row (2), with the row's
// title as the column title.
const ColumnInfo& DllHeadRowColumn(int row);
const ColumnInfo& CodeColumn();
const ColumnInfo& ColumnInfoOf(ColumnId id);

// The title of the program set table's name column for a program set of this kind: 0 an
// ordinary set, 2 a window's set, 3 a report's set.
const char* ProgramSetNameTitle(uint32_t linkedKind);

// The status-line prompt of a table column (GBK). `pictureFormats` completes the prompt of the
// picture content column: the formats the core library reports, joined as it gives them.
std::string ColumnPrompt(ColumnId column, const std::string& pictureFormats = {});

}  // namespace lumo
