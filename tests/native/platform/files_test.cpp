// The file services saving relies on: a replace that leaves either the old or the new file
// whole and no temporary file behind, a copy that never damages its target, and the
// temporary directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::string Read(const std::string& path) {
  std::vector<uint8_t> b;
  return ReadWholeFile(path, b) ? std::string(b.begin(), b.end()) : "<missing>";
}

size_t FileCount(const fs::path& dir) {
  size_t n = 0;
  for (const auto& e : fs::directory_iterator(dir)) n += e.is_regular_file();
  return n;
}

TEST(FilesTest, ReplaceAndCopyLeaveWholeFilesOnly) {
  const fs::path dir = fs::temp_directory_path() / "lumo_files_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string target = (dir / "t.lumo").string();
  const std::string copy = (dir / "t.bak").string();

  ASSERT_TRUE(WriteFileReplacing(target, Bytes("old")));
  ASSERT_TRUE(WriteFileReplacing(target, Bytes("new contents")));
  EXPECT_EQ(Read(target), "new contents");
  EXPECT_EQ(FileCount(dir), 1u);

  // A target that cannot be replaced (a directory) fails without leaving a temporary file.
  fs::create_directories(dir / "sub.lumo");
  EXPECT_FALSE(WriteFileReplacing((dir / "sub.lumo").string(), Bytes("x")));
  EXPECT_FALSE(WriteFileReplacing((dir / "missing" / "x.lumo").string(), Bytes("x")));
  EXPECT_EQ(FileCount(dir), 1u);

  ASSERT_TRUE(WriteFileReplacing(copy, Bytes("earlier copy")));
  EXPECT_FALSE(CopyFileReplacing((dir / "none.lumo").string(), copy));
  EXPECT_EQ(Read(copy), "earlier copy");
  ASSERT_TRUE(CopyFileReplacing(target, copy));
  EXPECT_EQ(Read(copy), "new contents");
  EXPECT_EQ(Read(target), "new contents");

  const std::string tmp = TemporaryDirectory();
  ASSERT_FALSE(tmp.empty());
  EXPECT_TRUE(tmp.back() == '/' || tmp.back() == '\\');
  const std::string probe = tmp + "lumo_files_test_probe.tmp";
  ASSERT_TRUE(WriteFileReplacing(probe, Bytes("p")));
  EXPECT_TRUE(RemoveFile(probe));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace lumo
