/*
 * Exercises unique-name proposal three ways: UniqueNameAmong over a plain list of names,
 * UniqueName over one or more model tables, and the subprogram-name checks of ProgramModel. The
 * expectations follow one rule: a name nobody holds comes back unchanged, otherwise its trailing
 * digits are dropped to form a base and the lowest free number after that base is appended. Each
 * test fills its tables through the model's own add calls before asking for a name, so every
 * expectation depends only on what that test added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/constant_record.h"
#include "model/default_names.h"
#include "model/program_model.h"
#include "model/unique_name.h"

namespace lumo {
namespace {

TEST(UniqueName, ProposalsFromExistingNames) {
  struct Case {
    std::vector<std::string_view> existing;
    std::string_view name;
    std::string want;
  } cases[] = {
      {{"容器1", "容器2", "容器5"}, "容器1", "容器3"},
      {{"容器2"}, "容器1", "容器1"},               // free names are used as they are
      {{"123"}, "123", "_1"},                      // all digits: base "_"
      {{"123", "_1", "_2"}, "123", "_3"},
      {{"abc"}, "ABC", "ABC1"},                    // taken under the comparison; base keeps case
      {{"abc", "ABC1"}, "abc", "abc2"},
      {{"窗口1", "窗口12345"}, "窗口1", "窗口2"},  // five digits do not mark 12345
      {{"窗口1", "窗口0002"}, "窗口1", "窗口3"},   // leading zeros count by value
      {{"窗口1", "窗口x2"}, "窗口1", "窗口2"},
      {{"x"}, "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UniqueNameAmong(c.existing, c.name), c.want) << c.want;
}

TEST(UniqueName, AllNumbersUsedGivesZero) {
  std::vector<std::string> storage;
  for (int i = 1; i <= 9999; ++i) storage.push_back("n" + std::to_string(i));
  std::vector<std::string_view> names(storage.begin(), storage.end());
  // Every number from 1 to 9999 is taken after the base "n", so no free number is left and the
  // result falls back to 0.
  EXPECT_EQ(UniqueNameAmong(names, "n1"), "n0");
}

TEST(UniqueName, OverSeveralTables) {
  ProgramModel m;
  ConstantTable& c = m.constants();
  AddNewConstant(c, kTagConstant, "常量1");
  AddNewConstant(c, kTagPicture, "图片1");
  auto t = std::make_unique<UserType>(&m);
  t->name = "常量2";
  m.userTypes().Add(std::move(t));
  // With only the constant table searched, the user type holding 常量2 does not count, so 2 is free;
  // adding the user-type table takes 2 as well and gives 3.
  EXPECT_EQ(UniqueName({&c}, kDefaultConstantName), "常量2");
  EXPECT_EQ(UniqueName({&c, &m.userTypes()}, kDefaultConstantName), "常量3");
  // A null table pointer in the list is accepted, and because no table holds a name on the sound
  // base, the result is 声音1.
  EXPECT_EQ(UniqueName({&c, nullptr}, kDefaultSoundName), "声音1");
}

TEST(UniqueName, SubprogramScopes) {
  ProgramModel m;
  ItemId set1 = m.programSets().Add(std::make_unique<ProgramSet>(&m));
  ItemId set2 = m.programSets().Add(std::make_unique<ProgramSet>(&m));
  ItemId win = m.windows().Add(std::make_unique<WindowDef>(&m));
  ItemId winSet = m.CreateWindowProgramSet(win);
  ItemId win2 = m.windows().Add(std::make_unique<WindowDef>(&m));
  ItemId winSet2 = m.CreateWindowProgramSet(win2);
  auto add = [&](ItemId set, const char* name) {
    auto s = std::make_unique<Subprogram>(&m);
    s->name = name;
    m.AddSubprogramToSet(set, std::move(s));
  };
  add(set1, "子程序1");
  add(winSet, "子程序2");
  // Ordinary sets share one scope; each window set is a scope of its own.
  EXPECT_TRUE(m.SubprogramNameExists(set2, "子程序1"));
  EXPECT_FALSE(m.SubprogramNameExists(set2, "子程序2"));
  EXPECT_FALSE(m.SubprogramNameExists(winSet, "子程序1"));
  EXPECT_TRUE(m.SubprogramNameExists(winSet, "子程序2"));
  EXPECT_FALSE(m.SubprogramNameExists(winSet2, "子程序2"));
  // set2 sees 子程序1 from set1 through the shared scope, so 2 is the lowest free number; winSet
  // holds only 子程序2, so both asks there give 子程序1.
  EXPECT_EQ(m.UniqueSubprogramName(set2, kDefaultSubprogramName), "子程序2");
  EXPECT_EQ(m.UniqueSubprogramName(winSet, kDefaultSubprogramName), "子程序1");
  EXPECT_EQ(m.UniqueSubprogramName(winSet, "子程序2"), "子程序1");
}

}  // namespace
}  // namespace lumo
