// The values of the program configuration dialog: read from the model, applied on OK, and the
// check of an icon file chosen as the program icon.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/program_model.h"
#include "native/shell/icon_file_builder.h"
#include "platform/files.h"
#include "shell/program_settings.h"

namespace lumo {
namespace {

using test::IconFile;

std::vector<uint8_t> Bytes(const ByteBuffer& b) { return {b.data(), b.data() + b.size()}; }

// Each case gives the file bytes, the expected verdict and the image indices CheckIconFile should
// report, with -1 for none; the case labels read each IconFile pair as a size and a colour depth,
// so {32, 4} is a 16-colour 32x32 image.
TEST(ProgramSettingsTest, IconFileChecks) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    IconFileCheck expected;
    int large, small;
  };
  // Dropping the last ten bytes keeps the start of the file but cuts the image data, which must be
  // reported as unreadable rather than as not an icon.
  std::vector<uint8_t> truncated = IconFile({{32, 4}, {16, 4}});
  truncated.resize(truncated.size() - 10);
  std::vector<uint8_t> cursor = IconFile({{32, 4}, {16, 4}});
  cursor[2] = 2;  // type 2 is accepted as well
  std::vector<uint8_t> bitmap = IconFile({{32, 4}, {16, 4}});
  bitmap[2] = 3;
  // Cut to twelve bytes, the file ends inside its directory, which is also reported as unreadable.
  std::vector<uint8_t> shortDirectory = IconFile({{32, 4}});
  shortDirectory.resize(12);
  // In the second case the first 16-colour 32x32 image is at index 3 and the first 16-colour 16x16
  // image is at index 1, so the later matching images are ignored.
  const Case cases[] = {
      {"both 16-colour images", IconFile({{32, 4}, {16, 4}}), IconFileCheck::kOk, 0, 1},
      {"first matching of each", IconFile({{16, 8}, {16, 4}, {32, 8}, {32, 4}, {16, 4}}),
       IconFileCheck::kOk, 3, 1},
      {"only a 256-colour 32x32", IconFile({{32, 8}}), IconFileCheck::kNo16ColourPair, -1, -1},
      {"256-colour large, 16-colour small", IconFile({{32, 8}, {16, 4}}),
       IconFileCheck::kNo16ColourPair, -1, 1},
      {"no small image", IconFile({{32, 4}, {48, 4}}), IconFileCheck::kNo16ColourPair, 0, -1},
      {"cursor type", cursor, IconFileCheck::kOk, 0, 1},
      {"wrong type", bitmap, IconFileCheck::kNotIcon, -1, -1},
      {"text file", {'h', 'e', 'l', 'l', 'o', '!', '!'}, IconFileCheck::kNotIcon, -1, -1},
      {"empty", {}, IconFileCheck::kNotIcon, -1, -1},
      {"image data cut off", truncated, IconFileCheck::kUnreadable, -1, -1},
      {"directory cut off", shortDirectory, IconFileCheck::kUnreadable, -1, -1},
  };
  for (const Case& c : cases) {
    ProgramIconImages images;
    EXPECT_EQ(CheckIconFile(c.bytes, &images), c.expected) << c.what;
    // Indices are checked even when the pair is incomplete, because the image that was found is
    // still reported: in the 256-colour large case, small is 1 while large stays -1.
    if (c.expected == IconFileCheck::kOk || c.expected == IconFileCheck::kNo16ColourPair) {
      EXPECT_EQ(images.large, c.large) << c.what;
      EXPECT_EQ(images.small, c.small) << c.what;
    }
  }
  // The text is asserted word for word because SetIconFromFile hands the same text back in its
  // message, as the next test checks.
  EXPECT_STREQ(IconFileCheckMessage(IconFileCheck::kNo16ColourPair),
               "指定图标文件中必须同时具有 32 X 32 的 16 色大图标及 16 X 16 的 16 色小图标。");
}

TEST(ProgramSettingsTest, NothingReachesTheModelUntilAppliedAndCancelKeepsTheIcon) {
  namespace fs = std::filesystem;
  // Real files are needed because SetIconFromFile reads the icon from a path.
  const fs::path dir = fs::temp_directory_path() / "lumo_program_settings_test";
  fs::create_directories(dir);
  const std::string good = (dir / "good.ico").string();
  const std::string bad = (dir / "bad.ico").string();
  ASSERT_TRUE(WriteFileReplacing(good, IconFile({{32, 4}, {16, 4}})));
  ASSERT_TRUE(WriteFileReplacing(bad, IconFile({{32, 8}})));

  ProgramModel model;
  model.userInfo.programName = "旧名称";
  model.userInfo.majorVersion = 3;
  const std::vector<uint8_t> oldIcon = IconFile({{32, 4}, {16, 4}, {16, 4}});
  model.icon.Append(oldIcon.data(), int32_t(oldIcon.size()));

  ProgramSettings s = ProgramSettingsOf(model);
  EXPECT_EQ(s.info.programName, "旧名称");
  EXPECT_EQ(s.icon, oldIcon);
  std::string message;
  // A rejected file only fills the message and leaves the edited icon as it was. A missing file
  // gets the unreadable message, and neither failure sets iconChanged.
  EXPECT_FALSE(SetIconFromFile(bad, s, message));
  EXPECT_EQ(message, "指定图标文件中必须同时具有 32 X 32 的 16 色大图标及 16 X 16 的 16 色小图标。");
  EXPECT_EQ(s.icon, oldIcon);
  EXPECT_FALSE(SetIconFromFile((dir / "missing.ico").string(), s, message));
  EXPECT_EQ(message, "不能读入指定的图标文件。");
  EXPECT_FALSE(s.iconChanged);
  ASSERT_TRUE(SetIconFromFile(good, s, message));
  s.info.programName = "新名称";
  s.info.author = "作者甲";
  s.debugCommandLine = "/x";
  // Cancel: the edited copy is dropped; the model is as before.
  EXPECT_EQ(model.userInfo.programName, "旧名称");
  EXPECT_EQ(Bytes(model.icon), oldIcon);

  // OK: texts and the new icon; the version words stay.
  s.info.majorVersion = 99;
  // The call returns true because the icon changed. It copies the texts and the debug command line
  // but keeps the model's version numbers, so the 99 is ignored.
  EXPECT_TRUE(ApplyProgramSettings(s, model));
  EXPECT_EQ(model.userInfo.programName, "新名称");
  EXPECT_EQ(model.userInfo.author, "作者甲");
  EXPECT_EQ(model.userInfo.majorVersion, 3);
  EXPECT_EQ(model.debugCommandLine, "/x");
  EXPECT_EQ(Bytes(model.icon), IconFile({{32, 4}, {16, 4}}));

  // Texts only: the icon is untouched; clearing removes it.
  ProgramSettings t = ProgramSettingsOf(model);
  t.info.remark = "备注";
  // Only the remark changed, so the call returns false and the icon stays. After ClearIcon the
  // call returns true and the model's icon becomes empty.
  EXPECT_FALSE(ApplyProgramSettings(t, model));
  EXPECT_EQ(Bytes(model.icon), IconFile({{32, 4}, {16, 4}}));
  ClearIcon(t);
  EXPECT_TRUE(ApplyProgramSettings(t, model));
  EXPECT_EQ(model.icon.size(), 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace lumo
