/*
 * Supplies the names of the 29 colour items, the five built-in schemes and the 120-byte .clr file
 * format. ColourItemName maps one item number across the two name lists, and ApplyColourScheme and
 * DefaultColours copy a built-in set. SerializeColourFile and ParseColourFile convert a set to and
 * from file bytes, while ReadColourSchemeFile and WriteColourSchemeFile add the file access and
 * report failures to the sink.
 */
#include "shell/colour_scheme.h"

#include "base/le.h"
#include "base/message_sink.h"
#include "platform/files.h"

namespace lumo {

const char* const kProgramColourItemNames[kProgramColourItemCount] = {
    "通常前景",         "通常背景",     "草稿前景",         "备注前景",
    "关键字或标题前景", "参数名称文本前景", "编辑时前景",   "编辑时背景",
    "引导图片前景",     "块内文本前景", "块内文本背景",     "块内关键字或标题前景",
    "块内引导图片前景", "连接线及边框", "表格线",           "分隔线",
    "静态光标环绕线",   "动态光标环绕线", "参数打开状态指示器", "标志列",
};

const char* const kPropertyColourItemNames[kPropertyColourItemCount] = {
    "线条",     "标题前景",         "标题背景",         "表项前景",
    "表项背景", "光标所在标题前景", "光标所在标题背景", "被变灰属性前景",
    "光标所在被变灰属性前景",
};

const char* ColourItemName(int item) {
  if (item < 0 || item >= kColourItemCount) return nullptr;
  if (item < kProgramColourItemCount) return kProgramColourItemNames[item];
  // Property items are numbered after the 20 program items, so item 23 gives index 3 of the
  // property list.
  return kPropertyColourItemNames[item - kFirstPropertyColourItem];
}

const std::array<ColourScheme, kColourSchemeCount>& BuiltInColourSchemes() {
  // Each scheme lists its 29 colours in ColourItem order: the 20 program items, then the 9
  // property items. The function-local static is built on the first call.
  static const std::array<ColourScheme, kColourSchemeCount> schemes = {{
      {"绿意盎然",
       {0xC0C0C0, 0x808000, 0xC0C0C0, 0xC0C0C0, 0xFFFF00, 0xC0C0C0, 0xC0C0C0, 0x808000,
        0xFFFF00, 0xC0C0C0, 0x800000, 0xFFFF00, 0x00FF00, 0xC0C0C0, 0xC0C0C0, 0xFFFF00,
        0xFFFFFF, 0x00FFFF, 0xC0C0C0, 0xC0C0C0, 0x000000, 0x000000, 0xC0C0C0, 0x000000,
        0xFFFFFF, 0xFFFFFF, 0x800000, 0x808080, 0xC0C0C0}},
      {"阳春白雪",
       {0x000000, 0xFFFFFF, 0x008000, 0x008000, 0x800000, 0x800000, 0x000000, 0xFFFFFF,
        0x800000, 0xC0C0C0, 0x800000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000, 0x800000,
        0x0000FF, 0x0000FF, 0x000000, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0x000000,
        0xFFFFFF, 0xFFFFFF, 0x800000, 0x808080, 0x808080}},
      {"时尚蔚蓝",
       {0xECECEC, 0xC06000, 0xC0C0C0, 0xFF8080, 0xF5CE12, 0xC0C0C0, 0xC06000, 0xECECEC,
        0xF5CE12, 0xFF0090, 0x000000, 0xECECEC, 0xFF8800, 0xF5CE12, 0xC0C0C0, 0xF5CE12,
        0x00FF00, 0x00FF00, 0x00FF00, 0xECECEC, 0x808080, 0xC0C0C0, 0xC06000, 0x800000,
        0xECECEC, 0xECECEC, 0x800000, 0x800000, 0xFF8800}},
      {"黑白映碧",
       {0xC0C0C0, 0x000000, 0x808080, 0x808080, 0x00FF00, 0xC0C0C0, 0x000000, 0xC0C0C0,
        0x00FF00, 0xFFFFFF, 0x00E080, 0x000000, 0x00FFFF, 0x00FF00, 0xC0C0C0, 0x00FF00,
        0x00FF00, 0x00FF00, 0x00FF00, 0xC0C0C0, 0xC0C0C0, 0xECECEC, 0x000000, 0x000000,
        0xECECEC, 0x008000, 0x00E080, 0xC0C0C0, 0x000000}},
      {"姹紫嫣红",
       {0xECECEC, 0x000080, 0xC0C0C0, 0x8050FF, 0x0000FF, 0xC0C0C0, 0x000080, 0xECECEC,
        0x0000FF, 0x0000FF, 0xECECEC, 0x000080, 0x000080, 0x0000FF, 0x0000FF, 0x0000FF,
        0x00FFFF, 0x00FFFF, 0x0000FF, 0xC0C0C0, 0x0000FF, 0xECECEC, 0x000080, 0x000000,
        0xECECEC, 0xECECEC, 0x0000FF, 0xC0C0C0, 0x000000}},
  }};
  return schemes;
}

bool ApplyColourScheme(int scheme, ColourSet& colours) {
  if (scheme < 0 || scheme >= kColourSchemeCount) return false;
  colours = BuiltInColourSchemes()[size_t(scheme)].colours;
  return true;
}

// A depth below 9 means at most 8 bits per pixel. A depth of 8 picks kSchemeWhite, and 16 or 32
// picks kSchemeBlue.
ColourSet DefaultColours(int displayDepth) {
  return BuiltInColourSchemes()[displayDepth < 9 ? kSchemeWhite : kSchemeBlue].colours;
}

std::vector<uint8_t> SerializeColourFile(const ColourSet& colours) {
  std::vector<uint8_t> out;
  // The magic, then each colour, all as 4-byte little-endian words: 4 + 29 × 4 = 120 bytes.
  out.reserve(kColourFileSize);
  ByteWriter w(out);
  w.U32(kColourFileMagic);
  for (Colour c : colours) w.U32(c);
  return out;
}

bool ParseColourFile(const uint8_t* data, size_t size, ColourSet& colours) {
  // The size must match exactly, so a file with trailing bytes is rejected.
  if (size != kColourFileSize || data == nullptr) return false;
  ByteReader r(data, size);
  if (r.U32() != kColourFileMagic) return false;
  // Reading into a separate set keeps `colours` untouched when the read fails partway.
  ColourSet read{};
  for (Colour& c : read) c = r.U32();
  if (!r.ok()) return false;
  colours = read;
  return true;
}

bool ReadColourSchemeFile(const std::string& path, ColourSet& colours, MessageSink& sink) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) {
    sink.Error(kColourFileUnreadableText);
    return false;
  }
  // ParseColourFile assigns only on success, so a file that is read but rejected leaves `colours`
  // as it was.
  if (!ParseColourFile(bytes.data(), bytes.size(), colours)) {
    sink.Error(kColourFileNotColourFileText);
    return false;
  }
  return true;
}

bool WriteColourSchemeFile(const std::string& path, const ColourSet& colours, MessageSink& sink) {
  // An empty path is reported with the same write-failure message, and WriteFileReplacing is not
  // called.
  if (path.empty() || !WriteFileReplacing(path, SerializeColourFile(colours))) {
    sink.Error(kColourFileWriteFailedText);
    return false;
  }
  return true;
}

}  // namespace lumo
