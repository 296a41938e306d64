/*
 * Moves the program configuration dialog's values between the model and a ProgramSettings copy,
 * and checks icon files byte by byte. ProgramSettingsOf fills the copy, and SetIconFromFile and
 * ClearIcon change only the copy while setting iconChanged. ApplyProgramSettings then writes the
 * copy back. CheckIconFile reads the little-endian header and directory with U16At and U32At and
 * looks for a 32-pixel and a 16-pixel image of 16 colours.
 */
#include "shell/program_settings.h"

#include "base/le.h"
#include "model/program_model.h"
#include "platform/files.h"

namespace lumo {

namespace {

constexpr size_t kIconHeaderSize = 6;
constexpr size_t kIconEntrySize = 16;

// Little-endian: the bytes 0x34 0x12 give 0x1234. U32At joins two such halves, low half first. The
// caller must have checked that the bytes exist.
uint16_t U16At(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(U16At(b, at)) | uint32_t(U16At(b, at + 2)) << 16;
}

}  // namespace

ProgramSettings ProgramSettingsOf(const ProgramModel& model) {
  ProgramSettings s;
  s.info = model.userInfo;
  s.debugCommandLine = model.debugCommandLine;
  s.icon.assign(model.icon.data(), model.icon.data() + model.icon.size());
  return s;
}

bool ApplyProgramSettings(const ProgramSettings& settings, ProgramModel& model) {
  UserInfo info = settings.info;
  // The dialog edits only texts, so the version words and the reserved word come from the model,
  // whatever the copy holds.
  info.majorVersion = model.userInfo.majorVersion;
  info.minorVersion = model.userInfo.minorVersion;
  info.reserved = model.userInfo.reserved;
  model.userInfo = info;
  model.debugCommandLine = settings.debugCommandLine;
  // Without iconChanged, the model's icon stays as it is. The false result tells the caller that
  // no icon handles need to be discarded.
  if (!settings.iconChanged) return false;
  model.icon.Clear();
  // A cleared icon (ClearIcon) leaves the model's icon empty.
  if (!settings.icon.empty())
    model.icon.Append(settings.icon.data(), int32_t(settings.icon.size()));
  return true;
}

IconFileCheck CheckIconFile(const std::vector<uint8_t>& bytes, ProgramIconImages* images) {
  if (bytes.size() < kIconHeaderSize || U16At(bytes, 0) != 0) return IconFileCheck::kNotIcon;
  const uint16_t type = U16At(bytes, 2);
  const size_t count = U16At(bytes, 4);
  if ((type != 1 && type != 2) || count == 0) return IconFileCheck::kNotIcon;
  // Example: a count of 2 needs 6 + 2 × 16 = 38 bytes. A shorter file has a valid header but
  // entries that cannot be read.
  if (bytes.size() < kIconHeaderSize + count * kIconEntrySize) return IconFileCheck::kUnreadable;
  ProgramIconImages found;
  for (size_t i = 0; i < count; ++i) {
    const size_t e = kIconHeaderSize + i * kIconEntrySize;
    const uint32_t size = U32At(bytes, e + 8);
    const uint32_t offset = U32At(bytes, e + 12);
    // Checking offset first and then comparing size with bytes.size() - offset keeps offset + size
    // from overflowing.
    if (size == 0 || offset > bytes.size() || size > bytes.size() - offset)
      return IconFileCheck::kUnreadable;
    const uint8_t width = bytes[e];
    const uint8_t colours = bytes[e + 2];
    const uint16_t bitCount = U16At(bytes, e + 6);
    // 16 colours: the colour count says so, or (written as 0 by some tools) the bit count is 4.
    const bool sixteen = colours == 16 || (colours == 0 && bitCount == 4);
    if (!sixteen) continue;
    // Only the first fitting image of each width is taken; later ones are ignored.
    if (width == 32 && found.large < 0) found.large = int(i);
    if (width == 16 && found.small < 0) found.small = int(i);
  }
  // images is filled even when the pair is incomplete, so a caller can see which one was found.
  if (images) *images = found;
  if (found.large < 0 || found.small < 0) return IconFileCheck::kNo16ColourPair;
  return IconFileCheck::kOk;
}

const char* IconFileCheckMessage(IconFileCheck check) {
  switch (check) {
    case IconFileCheck::kOk: return "";
    case IconFileCheck::kNotIcon: return "指定文件不是图标文件。";
    case IconFileCheck::kUnreadable: return "不能读入指定的图标文件。";
    case IconFileCheck::kNo16ColourPair:
      return "指定图标文件中必须同时具有 32 X 32 的 16 色大图标及 16 X 16 的 16 色小图标。";
  }
  return "";
}

bool SetIconFromFile(const std::string& path, ProgramSettings& settings, std::string& message) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) {
    message = IconFileCheckMessage(IconFileCheck::kUnreadable);
    return false;
  }
  const IconFileCheck check = CheckIconFile(bytes);
  if (check != IconFileCheck::kOk) {
    message = IconFileCheckMessage(check);
    return false;
  }
  // The whole file is kept as the icon, not only the two images that were found.
  settings.icon = std::move(bytes);
  settings.iconChanged = true;
  message.clear();
  return true;
}

void ClearIcon(ProgramSettings& settings) {
  settings.icon.clear();
  settings.iconChanged = true;
}

}  // namespace lumo
