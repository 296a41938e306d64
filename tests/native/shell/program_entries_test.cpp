// The wizard and sample lists of the new-program dialog: files of the directory with the
// extension, by program name, leaving out files that cannot be read or name no program.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/module_loader.h"
#include "shell/program_entries.h"

namespace lumo {
namespace {

TEST(ProgramEntriesTest, ListsReadableNamedProgramsInFileOrder) {
  InProcessModuleLoader files;
  const std::string dir = "C:\\inst\\samples\\";
  for (const char* name : {"b.lumo", "a.lumo", "c.LUMO", "noname.lumo", "broken.lumo", "x.txt"})
    files.Register(dir + name, {});
  files.Register("C:\\inst\\other\\d.lumo", {});
  const std::map<std::string, UserInfo> infos = {
      {dir + "a.lumo", {.programName = "甲", .remark = "第一个"}},
      {dir + "b.lumo", {.programName = "乙"}},
      {dir + "c.LUMO", {.programName = "丙"}},
      {dir + "noname.lumo", {}},
      {dir + "x.txt", {.programName = "文本"}},
      {"C:\\inst\\other\\d.lumo", {.programName = "丁"}},
  };
  auto read = [&](const std::string& path, UserInfo& info) {
    auto it = infos.find(path);
    if (it == infos.end()) return false;  // broken.lumo
    info = it->second;
    return true;
  };
  const auto entries = ListProgramEntries(files, dir, ".lumo", read);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "甲");
  EXPECT_EQ(entries[0].remark, "第一个");
  EXPECT_EQ(entries[0].path, dir + "a.lumo");
  EXPECT_EQ(entries[1].name, "乙");
  EXPECT_EQ(entries[2].path, dir + "c.LUMO");
  // Without a reader (no way to read wizards' information) the list is empty.
  EXPECT_TRUE(ListProgramEntries(files, dir, ".lumo", nullptr).empty());
}

}  // namespace
}  // namespace lumo
