// The program data of a built executable: what the builder packs is what the run entry finds,
// and damaged data fails with a reason instead of reading past its end.
#include <gtest/gtest.h>

#include "platform/text_codec.h"
#include "programfile/program_payload.h"

namespace lumo {
namespace {

const std::vector<uint8_t> kProgram = {'L', 'U', 'M', 'O', 0, 1, 2, 3};

TEST(ProgramPayload, InstalledAndStandaloneRoundTrip) {
  std::vector<FileToStore> files = {{"@tamrin.lmr", {9, 8, 7}}, {"@empty.run", {}}};
  struct Case {
    const std::vector<FileToStore>* files;
    uint8_t mode;
  } cases[] = {{nullptr, kPayloadInstalled}, {&files, kPayloadStandalone}};
  for (const Case& c : cases) {
    std::vector<uint8_t> payload = BuildProgramPayload(kProgram, 0x1234, c.files);
    ProgramPayloadView view;
    std::string error;
    ASSERT_TRUE(ParseProgramPayload(payload.data(), payload.size(), &view, &error)) << error;
    EXPECT_EQ(view.mode, c.mode);
    EXPECT_EQ(std::vector<uint8_t>(view.program, view.program + view.programSize), kProgram);
    if (!c.files) continue;
    EXPECT_EQ(view.coreBuild, 0x1234u);
    ASSERT_EQ(view.files.size(), 2u);
    EXPECT_EQ(view.files[0].name, "@tamrin.lmr");
    EXPECT_EQ(std::vector<uint8_t>(view.files[0].data, view.files[0].data + view.files[0].size),
              files[0].data);
    EXPECT_EQ(view.files[1].size, 0u);
  }
}

TEST(ProgramPayload, DamagedDataFailsWithAReason) {
  std::vector<FileToStore> files = {{"@tamrin.lmr", {9, 8, 7}}};
  const std::vector<uint8_t> good = BuildProgramPayload({}, 7, &files);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"unknown mode", {2, 'L'}},
      {"block cut in the build number", {1, 7, 0}},
      {"no end of the block", {1, 7, 0, 0, 0}},
      {"unknown marker", {1, 7, 0, 0, 0, 5}},
      {"name without its end", {1, 7, 0, 0, 0, 1, '@', 'a'}},
      {"size past the end", {1, 7, 0, 0, 0, 1, '@', 'a', 0, 0xFF, 0xFF, 0xFF, 0x7F, 1}},
      {"size field cut", {1, 7, 0, 0, 0, 1, '@', 'a', 0, 3, 0}},
  };
  for (const Case& c : cases) {
    ProgramPayloadView view;
    std::string error;
    EXPECT_FALSE(ParseProgramPayload(c.bytes.data(), c.bytes.size(), &view, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // The good payload has an empty program, so every cut of it loses the block's end byte and
  // must fail; none may read past the data (ASan watches the copy of exactly the cut's length).
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + ptrdiff_t(n));
    ProgramPayloadView view;
    std::string error;
    EXPECT_FALSE(ParseProgramPayload(cut.data(), cut.size(), &view, &error)) << n;
  }
  // Every single-byte change either fails or yields views inside the data.
  for (size_t i = 0; i < good.size(); ++i) {
    for (int delta : {1, 0x80, 0xFF}) {
      std::vector<uint8_t> bytes = good;
      bytes[i] = uint8_t(bytes[i] + delta);
      ProgramPayloadView view;
      std::string error;
      if (!ParseProgramPayload(bytes.data(), bytes.size(), &view, &error)) continue;
      const uint8_t* end = bytes.data() + bytes.size();
      EXPECT_LE(view.program + view.programSize, end);
      for (const StoredFile& f : view.files) EXPECT_LE(f.data + f.size, end);
    }
  }
}

}  // namespace
}  // namespace lumo
