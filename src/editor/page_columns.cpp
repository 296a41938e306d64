/*
 * Holds the column tables of every editor table kind as static arrays and answers lookups over
 * them. TableColumns picks a table's array, while DllHeadRowColumn and CodeColumn give the
 * single-cell columns that belong to no array. ColumnInfoOf finds a column by id across all of
 * them, and ColumnPrompt gives each column's status-line text. The returned spans and references
 * point into static storage, so they stay valid for the program's whole run and callers may keep
 * them. Each entry pairs a title with how its cells are drawn (text or check mark) and what their
 * committed text is parsed as.
 */
#include "editor/page_columns.h"

#include <array>

namespace lumo {
namespace {

using C = ColumnId;
using S = CellStyle;
using P = CellParser;

// Each array lists its table's columns left to right, and that order is the cell index.
// Page::TableCell reads the single-record tables by index (cell 0 is the name), so reordering
// entries moves values between columns.
constexpr ColumnInfo kSet[] = {{C::kSetName, "程序集名", S::kText, P::kName},
                               {C::kSetRemark, "备　注", S::kText, P::kText}};
constexpr ColumnInfo kSetVars[] = {{C::kSetVarName, "容器名", S::kText, P::kName},
                                   {C::kSetVarType, "类 型", S::kText, P::kDataType},
                                   {C::kSetVarArray, "数组", S::kText, P::kArrayBounds},
                                   {C::kSetVarRemark, "备　注", S::kText, P::kText}};
constexpr ColumnInfo kSub[] = {{C::kSubName, "子程序名", S::kText, P::kName},
                               {C::kSubReturnType, "返回值类型", S::kText, P::kDataType},
                               {C::kSubRemark, "备　注", S::kText, P::kText}};
// The three flag columns of a parameter are check cells parsed as flags. The array column of
// variables, locals, members and globals is instead a text cell parsed as bounds.
constexpr ColumnInfo kParams[] = {{C::kParamName, "参数名", S::kText, P::kName},
                                  {C::kParamType, "类 型", S::kText, P::kDataType},
                                  {C::kParamByRef, "参考", S::kCheck, P::kFlag},
                                  {C::kParamOptional, "可空", S::kCheck, P::kFlag},
                                  {C::kParamArray, "数组", S::kCheck, P::kFlag},
                                  {C::kParamRemark, "备　注", S::kText, P::kText}};
constexpr ColumnInfo kLocals[] = {{C::kLocalName, "容器名", S::kText, P::kName},
                                  {C::kLocalType, "类 型", S::kText, P::kDataType},
                                  {C::kLocalStatic, "静态", S::kCheck, P::kFlag},
                                  {C::kLocalArray, "数组", S::kText, P::kArrayBounds},
                                  {C::kLocalRemark, "备　注", S::kText, P::kText}};
constexpr ColumnInfo kType[] = {{C::kTypeName, "数据类型名", S::kText, P::kName},
                                {C::kTypeRemark, "备　注", S::kText, P::kText}};
constexpr ColumnInfo kMembers[] = {{C::kMemberName, "成员名", S::kText, P::kName},
                                   {C::kMemberType, "类 型", S::kText, P::kDataType},
                                   {C::kMemberArray, "数组", S::kText, P::kArrayBounds},
                                   {C::kMemberRemark, "备　注", S::kText, P::kText}};
constexpr ColumnInfo kGlobals[] = {{C::kGlobalName, "全局容器名", S::kText, P::kName},
                                   {C::kGlobalType, "类 型", S::kText, P::kDataType},
                                   {C::kGlobalArray, "数组", S::kText, P::kArrayBounds},
                                   {C::kGlobalRemark, "备　注", S::kText, P::kText}};
constexpr ColumnInfo kDll[] = {{C::kDllName, "Dll命令名", S::kText, P::kName},
                               {C::kDllReturnType, "返回值类型", S::kText, P::kDataType},
                               {C::kDllRemark, "备　注", S::kText, P::kText}};
// The library file and entry name sit outside kDll because each has its own one-cell row under the
// command's value row. PageLayout::CellEdges draws their titles as the row labels.
constexpr ColumnInfo kDllFile = {C::kDllLibraryFile, "Dll库文件名", S::kText, P::kText};
constexpr ColumnInfo kDllEntry = {C::kDllEntryName, "本Dll命令在Dll库中的对应命令名", S::kText,
                                  P::kText};
constexpr ColumnInfo kDllParams[] = {{C::kDllParamName, "参数名", S::kText, P::kName},
                                     {C::kDllParamType, "类 型", S::kText, P::kDataType},
                                     {C::kDllParamByAddress, "传址", S::kCheck, P::kFlag},
                                     {C::kDllParamArray, "数组", S::kCheck, P::kFlag},
                                     {C::kDllParamRemark, "备　注", S::kText, P::kText}};
constexpr ColumnInfo kConsts[] = {{C::kConstName, "常量名称", S::kText, P::kName},
                                  {C::kConstValue, "常量值", S::kText, P::kConstantValue},
                                  {C::kConstRemark, "备　注", S::kText, P::kText}};
constexpr ColumnInfo kPictures[] = {{C::kPictureName, "图片或图片组名称", S::kText, P::kName},
                                    {C::kPictureContent, "内容", S::kText, P::kText},
                                    {C::kPictureRemark, "备　注", S::kText, P::kText}};
constexpr ColumnInfo kSounds[] = {{C::kSoundName, "声音名称", S::kText, P::kName},
                                  {C::kSoundContent, "内容", S::kText, P::kText},
                                  {C::kSoundRemark, "备　注", S::kText, P::kText}};
// The single cell of a code row has no title and is parsed as a statement.
constexpr ColumnInfo kCodeColumn = {C::kCode, "", S::kText, P::kStatement};

// This is the shared tail of the array-column prompts of set variables, locals and globals;
// ColumnPrompt prefixes it with the kind of container.
const char* const kArrayPrompt =
    "是否为数组容器及数组各维的上限值，多维数组各上限值之间用逗号分隔";

}  // namespace

// Returns the static array for the kind; the span is built from the array, so its size always
// matches the listed columns.
std::span<const ColumnInfo> TableColumns(TableKind t) {
  switch (t) {
    case TableKind::kProgramSet: return kSet;
    case TableKind::kSetVariables: return kSetVars;
    case TableKind::kSubprogram: return kSub;
    case TableKind::kParameters: return kParams;
    case TableKind::kLocals: return kLocals;
    case TableKind::kDataType: return kType;
    case TableKind::kMembers: return kMembers;
    case TableKind::kGlobals: return kGlobals;
    case TableKind::kDllCommand: return kDll;
    case TableKind::kDllParameters: return kDllParams;
    case TableKind::kConstants: return kConsts;
    case TableKind::kPictures: return kPictures;
    case TableKind::kSounds: return kSounds;
  }
  // Only a value outside the enumerators reaches this, and the empty span means no columns.
  return {};
}

// Any row other than 1 gives the entry-name column, so row 2 and every other value yield the same
// reference.
const ColumnInfo& DllHeadRowColumn(int row) { return row == 1 ? kDllFile : kDllEntry; }
const ColumnInfo& CodeColumn() { return kCodeColumn; }

// The three stand-alone columns are checked first, because no table array holds them. The tables
// are then searched in enum order, and the first entry with the id is returned.
const ColumnInfo& ColumnInfoOf(ColumnId id) {
  if (id == C::kCode) return kCodeColumn;
  if (id == C::kDllLibraryFile) return kDllFile;
  if (id == C::kDllEntryName) return kDllEntry;
  // The loop runs over the TableKind values 0 to kSounds, so it relies on kSounds being the last
  // enumerator; a kind added after it would never be searched.
  for (int t = 0; t <= int(TableKind::kSounds); ++t)
    for (const ColumnInfo& c : TableColumns(TableKind(t)))
      if (c.id == id) return c;
  // An id found nowhere falls back to the code column, so callers always receive a valid
  // reference.
  return kCodeColumn;
}

// Every other kind, 0 included, keeps the plain title that kSet holds.
const char* ProgramSetNameTitle(uint32_t linkedKind) {
  if (linkedKind == 2) return "窗口程序集名";
  if (linkedKind == 3) return "报表程序集名";
  return "程序集名";
}

// Builds a new string per call. Most cases are fixed literals, three join kArrayPrompt to a
// prefix, and the picture content case inserts pictureFormats.
std::string ColumnPrompt(ColumnId column, const std::string& pictureFormats) {
  switch (column) {
    case C::kSetName: return "输入或修改当前程序集的名称";
    case C::kSetRemark: return "输入或修改与当前程序集相关的备注信息";
    case C::kSetVarName: return "输入或修改当前程序集容器的名称";
    case C::kSetVarType: return "修改当前程序集容器的数据类型";
    case C::kSetVarArray: return std::string("设置当前程序集容器") + kArrayPrompt;
    case C::kSetVarRemark: return "输入或修改与当前程序集容器相关的备注信息";
    case C::kSubName: return "输入或修改当前子程序的名称";
    case C::kSubReturnType: return "修改当前子程序返回值的数据类型";
    case C::kSubRemark: return "输入或修改与当前子程序相关的备注信息";
    case C::kParamName: return "输入或修改当前子程序参数的名称";
    case C::kParamType: return "修改当前子程序参数的数据类型";
    case C::kParamByRef:
      return "设置系统为当前子程序参数传递数据时是否为传递指向数据的指针。如果本属性为真，"
             "子程序中对此参数的修改将直接反映到调用方所提供的容器中；如果为假，子程序收到的是"
             "数据的副本。";
    case C::kParamOptional:
      return "如果本属性为真，那么在调用本子程序时，调用方可以不为此位置处的参数传递数据。"
             "子程序中可以使用“是否为空”命令判断调用方是否为此参数传递了数据。";
    case C::kParamArray: return "设置当前子程序参数是否为接收数组数据";
    case C::kParamRemark: return "输入或修改与当前子程序参数相关的备注信息";
    case C::kLocalName: return "输入或修改当前局部容器的名称";
    case C::kLocalType: return "修改当前局部容器的数据类型";
    case C::kLocalStatic:
      return "如果局部容器在定义时此属性被设置为假，那么每次进入子程序时都将重新初始化该容器；"
             "如果设置为真，该容器的值将在子程序的各次调用之间保留。";
    case C::kLocalArray: return std::string("设置当前局部容器") + kArrayPrompt;
    case C::kLocalRemark: return "输入或修改与当前局部容器相关的备注信息";
    case C::kTypeName: return "输入或修改当前用户自定义数据类型的名称";
    case C::kTypeRemark: return "输入或修改与当前用户自定义数据类型相关的备注信息";
    case C::kMemberName: return "输入或修改当前用户自定义数据类型成员容器的名称";
    case C::kMemberType: return "修改当前用户自定义数据类型成员容器的数据类型";
    case C::kMemberArray:
      return "设置当前用户自定义数据类型成员是否为数组成员及数组各维的上限值，"
             "多维数组各上限值之间用逗号分隔";
    case C::kMemberRemark: return "输入或修改与当前用户自定义数据类型成员容器相关的备注信息";
    case C::kGlobalName: return "输入或修改当前全局容器的名称";
    case C::kGlobalType: return "修改当前全局容器的数据类型";
    case C::kGlobalArray: return std::string("设置当前全局容器") + kArrayPrompt;
    case C::kGlobalRemark: return "输入或修改与当前全局容器相关的备注信息";
    case C::kDllName: return "输入或修改当前 Dll 命令在Lumo程序中的使用名称";
    case C::kDllReturnType:
      return "定义 Dll 命令返回值的数据类型，只能为无、字节、短整数、整数、逻辑及文本型";
    case C::kDllRemark: return "输入或修改与当前Dll命令相关的备注信息";
    case C::kDllLibraryFile:
      return "定义当前Dll命令所在动态链接库的文件名。可以只给出文件名，系统将在程序所在目录、"
             "系统目录及搜索路径中寻找该文件，也可以给出完整的路径。";
    case C::kDllEntryName:
      return "定义当前Dll命令在其所在动态链接库中的名称，如果不指定，系统将默认等同于“Dll命令名”";
    case C::kDllParamName: return "输入或修改当前Dll命令参数的名称";
    case C::kDllParamType:
      return "所定义的数据类型应该与实际的 Dll 库命令一致。可以使用除了文本及字节集数组外的"
             "任何数据类型";
    case C::kDllParamByAddress:
      return "某些实际 Dll 库命令的参数需要接收数据地址，此时应将本属性设置为真，系统将传递"
             "数据所在的地址而不是数据本身。";
    case C::kDllParamArray: return "设置当前 Dll 命令参数是否为接收数组数据";
    case C::kDllParamRemark: return "输入或修改与当前 Dll 命令参数相关的备注信息";
    case C::kConstName: return "输入或修改当前常量的名称";
    case C::kConstValue:
      return "输入或修改当前常量的值，此值可以为数值、文本、逻辑值或日期时间。文本值可以直接输入，"
             "如需输入多行文本，请按 Alt+Enter 键打开文本编辑对话框。";
    case C::kConstRemark: return "输入或修改与当前常量相关的备注信息";
    case C::kPictureName: return "输入或修改当前图片资源的名称";
    case C::kPictureContent:
      // The formats are inserted as given, so an empty pictureFormats leaves nothing between the
      // colon and the closing full stop.
      return "输入或修改当前图片资源的内容，并可预览现行图片。目前支持的图片格式有：" +
             pictureFormats + "。";
    case C::kPictureRemark: return "输入或修改与当前图片资源相关的备注信息";
    case C::kSoundName: return "输入或修改当前声音资源的名称";
    case C::kSoundContent:
      return "输入或修改当前声音资源的内容，并可演播现行声音，目前支持WAV和MIDI声音格式。";
    case C::kSoundRemark: return "输入或修改与当前声音资源相关的备注信息";
    // The code column has no prompt here; Page::Prompt answers code rows with call descriptions
    // before it would ask for a column prompt.
    case C::kCode: return {};
  }
  return {};
}

}  // namespace lumo
