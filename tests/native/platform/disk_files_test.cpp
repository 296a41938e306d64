// Directory services of the run time's disk commands: the wildcard match of directory
// listings, and a tree removal that never reaches through a link into what it leads to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

struct WildcardCase {
  const char* name;
  const char* pattern;
  bool ignoreCase;
  bool matches;
};

TEST(DiskFilesTest, WildcardsMatchWholeCharacters) {
  const WildcardCase cases[] = {
      {"a.txt", "*.txt", false, true},
      {"a.txt.bak", "*.txt", false, false},
      {"abcbc", "a*bc", false, true},       // the star has to give back what it took
      {"abcbd", "a*bc", false, false},
      {"甲.txt", "?.txt", false, true},     // a double-byte character is one '?'
      {"ab.txt", "?.txt", false, false},
      {"甲乙", "甲?", false, true},
      {"甲乙", "甲??", false, false},
      {"\xD7\x2A", "?*", false, true},      // a trail byte equal to '*' is no wildcard
      {"\xD7\x41", "\xD7*", false, false},  // nor does a lead byte match alone
      {"README", "*.*", false, true},       // "*.*" also names files without an extension
      {"a.b.c", "*.*", false, true},
      {"A.TXT", "*.txt", false, false},
      {"A.TXT", "*.txt", true, true},
      {"", "*", false, true},
      {"x", "", false, false},
  };
  for (const WildcardCase& c : cases)
    EXPECT_EQ(MatchesWildcard(c.name, c.pattern, c.ignoreCase), c.matches) << c.name << " ~ " << c.pattern;
}

#ifndef _WIN32
TEST(DiskFilesTest, RemovingATreeRemovesLinksButNotWhatTheyLeadTo) {
  const fs::path base = fs::temp_directory_path() / "lumo_disk_files_test";
  fs::remove_all(base);
  const fs::path outside = base / "outside", tree = base / "tree";
  fs::create_directories(outside);
  fs::create_directories(tree / "deep");
  { std::FILE* f = std::fopen((outside / "keep.txt").c_str(), "w"); ASSERT_TRUE(f); std::fclose(f); }
  { std::FILE* f = std::fopen((tree / "deep" / "gone.txt").c_str(), "w"); ASSERT_TRUE(f); std::fclose(f); }
  fs::create_directory_symlink(outside, tree / "deep" / "link");
  fs::create_directory_symlink(outside, base / "top_link");

  EXPECT_FALSE(RemoveDirectoryTree((base / "top_link").string()));
  EXPECT_FALSE(RemoveDirectoryTree((base / "top_link/").string()));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));

  EXPECT_TRUE(RemoveDirectoryTree(tree.string() + "/"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  fs::remove_all(base);
}
#endif

}  // namespace
}  // namespace lumo
