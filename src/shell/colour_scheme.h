#pragma once
// The 29 colour items of the program editor and the property table, the built-in colour schemes
// and colour scheme files (.clr).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

class MessageSink;

// A Windows COLORREF: 0x00BBGGRR.
using Colour = uint32_t;

constexpr int kColourItemCount = 29;
constexpr int kProgramColourItemCount = 20;   // items 0..19: the program editor
constexpr int kPropertyColourItemCount = 9;   // items 20..28: the property table
constexpr int kFirstPropertyColourItem = 20;

using ColourSet = std::array<Colour, kColourItemCount>;

// Item numbers, in the order the colours are stored and listed.
enum ColourItem : int {
  kColourNormalText = 0,          // 通常前景
  kColourNormalBackground,        // 通常背景
  kColourDraftText,               // 草稿前景
  kColourRemarkText,              // 备注前景
  kColourKeywordText,             // 关键字或标题前景
  kColourParameterNameText,       // 参数名称文本前景
  kColourEditingText,             // 编辑时前景
  kColourEditingBackground,       // 编辑时背景
  kColourGuidePicture,            // 引导图片前景
  kColourBlockText,               // 块内文本前景
  kColourBlockBackground,         // 块内文本背景
  kColourBlockKeywordText,        // 块内关键字或标题前景
  kColourBlockGuidePicture,       // 块内引导图片前景
  kColourConnectorLines,          // 连接线及边框
  kColourTableLines,              // 表格线
  kColourSeparatorLines,          // 分隔线
  kColourStaticCursorOutline,     // 静态光标环绕线
  kColourAnimatedCursorOutline,   // 动态光标环绕线
  kColourArgumentOpenIndicator,   // 参数打开状态指示器
  kColourMarkColumn,              // 标志列
  kColourPropertyLines,           // 线条
  kColourPropertyNameText,        // 标题前景
  kColourPropertyNameBackground,  // 标题背景
  kColourPropertyValueText,       // 表项前景
  kColourPropertyValueBackground, // 表项背景
  kColourPropertyCurrentNameText,        // 光标所在标题前景
  kColourPropertyCurrentNameBackground,  // 光标所在标题背景
  kColourPropertyGreyedText,             // 被变灰属性前景
  kColourPropertyCurrentGreyedText,      // 光标所在被变灰属性前景
};

// Names shown in the configuration dialog's two colour lists (GBK).
extern const char* const kProgramColourItemNames[kProgramColourItemCount];
extern const char* const kPropertyColourItemNames[kPropertyColourItemCount];
// Name of any item 0..28; null outside.
const char* ColourItemName(int item);

struct ColourScheme {
  const char* name;  // GBK
  ColourSet colours;
};

constexpr int kColourSchemeCount = 5;
constexpr int kSchemeGreen = 0;      // 绿意盎然
constexpr int kSchemeWhite = 1;      // 阳春白雪: default on displays of at most 8 bits per pixel
constexpr int kSchemeBlue = 2;       // 时尚蔚蓝: default otherwise
constexpr int kSchemeBlackWhite = 3; // 黑白映碧
constexpr int kSchemePurpleRed = 4;  // 姹紫嫣红

const std::array<ColourScheme, kColourSchemeCount>& BuiltInColourSchemes();

// Copies built-in scheme `scheme` into `colours`; false (nothing changed) outside 0..4.
bool ApplyColourScheme(int scheme, ColourSet& colours);

// Default colours for a display whose bits per pixel times planes is `displayDepth`.
ColourSet DefaultColours(int displayDepth);

// Colour scheme file: the magic, then the 29 colours, 120 bytes in all, little-endian.
constexpr uint32_t kColourFileMagic = 0x029454AB;
constexpr size_t kColourFileSize = 4 + 4 * kColourItemCount;

inline const char* const kColourFileUnreadableText = "不能读入指定的配色文件。";
inline const char* const kColourFileNotColourFileText = "指定文件不是配色文件。";
inline const char* const kColourFileWrittenText = "写出文件成功!";
inline const char* const kColourFileWriteFailedText = "写出文件失败!";

std::vector<uint8_t> SerializeColourFile(const ColourSet& colours);
// True for exactly 120 bytes starting with the magic; `colours` changes only then.
bool ParseColourFile(const uint8_t* data, size_t size, ColourSet& colours);

// Reads a .clr file into `colours`. On failure reports the matching message as an error and
// leaves `colours` unchanged.
bool ReadColourSchemeFile(const std::string& path, ColourSet& colours, MessageSink& sink);
// Writes a .clr file through a temporary file; on failure reports "写出文件失败!" as an error.
// Success is announced by the caller (a dialog shows kColourFileWrittenText).
bool WriteColourSchemeFile(const std::string& path, const ColourSet& colours, MessageSink& sink);

}  // namespace lumo
