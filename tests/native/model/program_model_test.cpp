/*
 * Checks ProgramModel as a whole: the defaults of a new model, Reset, turning a model into a
 * fragment of another, resolving library type codes, and how items are named when referred to,
 * including removed ones. Removing with registration stores a name in removedNames. ReferenceName
 * reads that registry, and RebuildRemovedNames cuts it down to the names still referred to. It
 * keeps names reached through a present record's type field or through statement texts walked by a
 * callback.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/constant_record.h"
#include "model/container_record.h"
#include "model/program_model.h"

namespace lumo {
namespace {

TEST(ProgramModel, NewModelsGetDistinctGuids) {
  ProgramModel a, b;
  // Each model draws its own guid at construction.
  EXPECT_NE(a.guid, b.guid);
  EXPECT_EQ(a.nextSerial, 0xFFFFu);
  EXPECT_EQ(a.systemInfo.FileTypeValue(), uint32_t(kFileTypeSource));
  EXPECT_EQ(a.state, 0u);
}

TEST(ProgramModel, ResetEmptiesEverything) {
  ProgramModel m;
  m.libraries = {"tamrin\rSIG\r2\r0\r系统核心支持库"};
  m.libraryStates.resize(1);
  m.userInfo.author = "someone";
  m.systemInfo.SetFileType(kFileTypeRelease);
  m.programFlags = 1;
  m.startItem = ItemId(0x04010000);
  m.icon.AppendU32(1);
  m.debugCommandLine = "/x";
  m.losableText = "t";
  m.initialModules = {"mod"};
  m.initialModuleSubprograms.AppendU32(1);
  m.reserved[3] = 1;
  m.state = ProgramModel::kStateComplete;
  m.filePath = "a.lumo";
  ItemId set = m.programSets().Add(std::make_unique<ProgramSet>(&m));
  m.AddSubprogramToSet(set, std::make_unique<Subprogram>(&m));
  m.windows().Add(std::make_unique<WindowDef>(&m));
  m.reports().Add(std::make_unique<ReportDef>(&m));
  m.userTypes().Add(std::make_unique<UserType>(&m));
  m.dllCommands().Add(std::make_unique<DllCommand>(&m));
  AddContainer(m.globals(), ContainerRecord{}, 0);
  AddNewConstant(m.constants(), kTagConstant, "c");
  // One-byte records are enough to make each loose table non-empty.
  m.looseUnits().Add("\0", 1, 1);
  m.looseReportUnits().Add("\0", 1, 0);
  m.detachedSubprograms.push_back(std::make_unique<Subprogram>(&m));
  m.removedNames().Register(ItemId(0x04010000), "x");
  // Saved so the test can check that Reset also draws a new guid.
  auto guid = m.guid;

  m.Reset();
  EXPECT_EQ(m.nextSerial, 0xFFFFu);
  EXPECT_TRUE(m.libraries.empty());
  EXPECT_TRUE(m.libraryStates.empty());
  EXPECT_EQ(m.userInfo, UserInfo{});
  // The system info returns to the bytes of a new file, not to all zeros.
  EXPECT_EQ(m.systemInfo.bytes, SystemInfo::NewFile().bytes);
  EXPECT_EQ(m.programFlags, 0u);
  EXPECT_EQ(m.startItem.value, 0u);
  EXPECT_TRUE(m.icon.empty());
  EXPECT_TRUE(m.debugCommandLine.empty());
  EXPECT_TRUE(m.losableText.empty());
  EXPECT_TRUE(m.initialModules.empty());
  EXPECT_TRUE(m.initialModuleSubprograms.empty());
  EXPECT_EQ(m.reserved, (std::array<uint8_t, 40>{}));
  EXPECT_EQ(m.state, 0u);
  EXPECT_TRUE(m.filePath.empty());
  EXPECT_NE(m.guid, guid);
  const NamedTable* tables[] = {&m.programSets(), &m.subprograms(), &m.windows(), &m.reports(),
                                &m.userTypes(),   &m.dllCommands(), &m.globals(), &m.constants(),
                                &m.looseUnits(),  &m.looseReportUnits()};
  // Every table is reached through the NamedTable base, so one loop checks them all.
  for (const NamedTable* t : tables) EXPECT_EQ(t->Count(), 0);
  EXPECT_TRUE(m.detachedSubprograms.empty());
  EXPECT_EQ(m.removedNames().Count(), 0);
  // The serial counter restarts, so the first id issued after Reset is again 0x10000.
  EXPECT_EQ(m.NextSerial(), 0x10000u);
}

TEST(ProgramModel, FragmentSharesGuidSerialAndLibraries) {
  ProgramModel source;
  source.libraries = {"tamrin\rS\r2\r0\rd", "other\rT\r1\r0\re"};
  source.libraryStates.resize(2);
  source.libraryStates[1].dataTypeCount = 4;
  source.nextSerial = 0x123456;
  ProgramModel frag;
  frag.state = ProgramModel::kStateComplete;
  // A record is added beforehand to show that MakeFragmentOf empties the fragment's own tables.
  frag.globals().Add("\0\0\0\0\0\0\0a\0\0", 10, 0);
  // The fragment takes the source's guid, serial counter, libraries and library states, and moves
  // to kStateFragment.
  frag.MakeFragmentOf(source);
  EXPECT_EQ(frag.guid, source.guid);
  EXPECT_EQ(frag.nextSerial, 0x123456u);
  EXPECT_EQ(frag.libraries, source.libraries);
  EXPECT_EQ(frag.libraryStates[1].dataTypeCount, 4);
  EXPECT_EQ(frag.state, ProgramModel::kStateFragment);
  EXPECT_EQ(frag.globals().Count(), 0);
}

TEST(ProgramModel, LibraryTypesResolveThroughTheLibraryList) {
  ProgramModel m;
  m.libraries = {"a", "b"};
  m.libraryStates.resize(2);
  m.libraryStates[0].dataTypeCount = 3;
  m.libraryStates[1].dataTypeCount = 1;
  struct Case {
    DataTypeCode code;
    bool ok;
    int32_t lib, type;
  } cases[] = {
      {LibraryTypeCode(0, 2), true, 0, 2},  {LibraryTypeCode(0, 3), false, 0, 0},
      {LibraryTypeCode(1, 0), true, 1, 0},  {LibraryTypeCode(2, 0), false, 0, 0},
      {0x00010000, false, 0, 0},            {0x00000001, false, 0, 0},
      {kTypeInt, false, 0, 0},              {0x41010000, false, 0, 0},
  };
  for (const Case& c : cases) {
    // The -1 values are checked only when resolution succeeds.
    int32_t lib = -1, type = -1;
    EXPECT_EQ(m.ResolveLibraryType(c.code, &lib, &type), c.ok) << std::hex << c.code;
    if (c.ok) {
      EXPECT_EQ(lib, c.lib);
      EXPECT_EQ(type, c.type);
    }
  }
}

// A program with a user type used by a global, then removed with its name registered.
class ProgramModelNames : public ::testing::Test {
 protected:
  void SetUp() override {
    auto t = std::make_unique<UserType>(&m);
    t->name = "坐标";
    type = m.userTypes().Add(std::move(t));
    ContainerRecord g;
    g.name = "位置";
    // The global's type field holds the user type's id value, and RebuildRemovedNames later
    // follows that field.
    g.type = type;
    global = AddContainer(m.globals(), g, kTagGlobalVariable);
    auto t2 = std::make_unique<UserType>(&m);
    t2->name = "无用";
    unused = m.userTypes().Add(std::move(t2));
    auto sub = std::make_unique<Subprogram>(&m);
    sub->name = "子程序1";
    subId = m.subprograms().Add(std::move(sub));
    // Each removal registers a name, so three names are stored; the global stays and still refers
    // to the removed type.
    m.userTypes().Remove(type, true);
    m.userTypes().Remove(unused, true);
    m.subprograms().Remove(subId, true);
  }
  ProgramModel m;
  ItemId type, global, unused, subId;
};

TEST_F(ProgramModelNames, ReferenceNamesOfPresentRemovedAndUnknownItems) {
  EXPECT_EQ(m.ReferenceName(global, ProgramModel::NameUse::Display), "位置");
  EXPECT_EQ(m.ReferenceName(type, ProgramModel::NameUse::Display), "坐标");
  // The third argument marks a removed item with a prefix in Display use. Display use does not set
  // removedItemReferenced.
  EXPECT_EQ(m.ReferenceName(type, ProgramModel::NameUse::Display, true), "※坐标");
  EXPECT_FALSE(m.removedItemReferenced());
  // Text use gives the plain name but sets removedItemReferenced.
  EXPECT_EQ(m.ReferenceName(type, ProgramModel::NameUse::Text, true), "坐标");
  EXPECT_TRUE(m.removedItemReferenced());
  EXPECT_EQ(m.ReferenceName(ItemId::Make(0, 4, 0x777777), ProgramModel::NameUse::Display), "??");
  std::string name;
  EXPECT_TRUE(m.FindItemName(global, &name));
  // FindItemName looks only at present items, never at the registry.
  EXPECT_FALSE(m.FindItemName(type, &name));
}

TEST_F(ProgramModelNames, RebuildKeepsOnlyNamesStillReferenced) {
  ASSERT_EQ(m.removedNames().Count(), 3);
  // Statement texts refer to the removed subprogram; nothing refers to "无用".
  m.RebuildRemovedNames([&](ProgramModel& model) {
    EXPECT_EQ(model.ReferenceName(subId, ProgramModel::NameUse::Text), "子程序1");
  });
  // From three names to two: only the name nothing refers to is dropped.
  EXPECT_EQ(m.removedNames().Count(), 2);
  std::string name;
  EXPECT_TRUE(m.removedNames().Lookup(type, &name));   // through the global's type code
  EXPECT_TRUE(m.removedNames().Lookup(subId, &name));  // through the statement text
  EXPECT_FALSE(m.removedNames().Lookup(unused, &name));
  // Without statement texts and with the global gone, nothing is kept.
  m.globals().Clear();
  // A null callback is accepted and means no statement texts.
  m.RebuildRemovedNames(nullptr);
  EXPECT_EQ(m.removedNames().Count(), 0);
}

TEST_F(ProgramModelNames, FindsNamesOfNestedItems) {
  auto set = std::make_unique<ProgramSet>(&m);
  ContainerRecord v;
  v.name = "集变量";
  ItemId var = AddContainer(set->variables, v, kTagSetVariable);
  m.programSets().Add(std::move(set));
  auto w = std::make_unique<WindowDef>(&m);
  // The unit id is read before w is moved into the table.
  ItemId unit = w->units.IdAt(0);
  m.windows().Add(std::move(w));
  auto d = std::make_unique<DllCommand>(&m);
  v.name = "参数";
  ItemId param = AddContainer(d->parameters, v, kTagDllParameter);
  m.dllCommands().Add(std::move(d));
  std::string name;
  EXPECT_TRUE(m.FindItemName(var, &name));
  EXPECT_EQ(name, "集变量");
  EXPECT_TRUE(m.FindItemName(param, &name));
  EXPECT_EQ(name, "参数");
  EXPECT_TRUE(m.FindItemName(unit, &name));
  // The window's own unit has an empty name, yet FindItemName still finds it.
  EXPECT_EQ(name, "");
}

}  // namespace
}  // namespace lumo
