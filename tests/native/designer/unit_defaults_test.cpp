// The data a new unit starts with: the core library's encoded defaults titled with the unit's
// name, for the core library's types only, found through the program's library list.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "designer/unit_defaults.h"
#include "model/program_model.h"
#include "records/core_library.h"
#include "units/new_unit_data.h"
#include "units/unit_values.h"

namespace lumo::designer {
namespace {

// The 标题 of decoded unit data, or nothing when the type has none.
std::optional<std::string> Caption(int32_t typeIndex, const std::vector<uint8_t>& data) {
  units::UnitValues values;
  std::string message;
  EXPECT_TRUE(units::DecodeValues(typeIndex, data.data(), data.size(), &values, &message)) << message;
  for (int32_t n = 0; n < units::OwnPropertyCount(typeIndex); ++n)
    if (std::string_view(units::OwnPropertyRecord(typeIndex, n)->name) == "标题") return values.values[size_t(n)].bytes;
  return std::nullopt;
}

struct UnitDefaultsTest : ::testing::Test {
  ProgramModel model;
  LibraryUnitDefaults defaults{corelib::kSignature, &units::NewUnitData};
  void SetUp() override {
    // Library 0 the core library, library 1 another one with the same records but its own
    // signature (its types are none of the core library's).
    static LibraryInfo other = *corelib::Library();
    other.signature = "0123456789ABCDEF0123456789ABCDEF";
    for (const LibraryInfo* info : {corelib::Library(), static_cast<const LibraryInfo*>(&other)}) {
      model.libraries.push_back(info == &other ? "other" : "tamrin");
      model.libraryStates.emplace_back();
      model.libraryStates.back().info = info;
      model.libraryStates.back().dataTypeCount = corelib::kTypeCount;
    }
  }
};

TEST_F(UnitDefaultsTest, CoreTypesGetTheirDefaultsTitledWithTheName) {
  struct Row {
    int32_t typeIndex;
    const char* name;
    std::optional<std::string> caption;  // nothing: the type has no 标题
  };
  const Row rows[] = {
      {corelib::kTypeButton, "按钮1", "按钮1"},
      {corelib::kTypeLabel, "标签2", "标签2"},
      {corelib::kTypeWindow, "_启动窗口", "_启动窗口"},
      {corelib::kTypeGroupBox, "分组框1", "分组框1"},
      {corelib::kTypeEditBox, "编辑框1", std::nullopt},
      {corelib::kTypeTimer, "时钟1", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<uint8_t> data =
        defaults.NewUnitData(model, LibraryTypeCode(0, uint32_t(row.typeIndex)), row.name);
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(Caption(row.typeIndex, data), row.caption);
    if (!row.caption) EXPECT_EQ(data, units::EncodeValues(units::DefaultValues(row.typeIndex)));
  }
}

TEST_F(UnitDefaultsTest, OtherLibrariesAndUnknownTypesGetNone) {
  const DataTypeCode codes[] = {
      LibraryTypeCode(1, corelib::kTypeButton),        // another library's type
      LibraryTypeCode(2, corelib::kTypeButton),        // a library the program does not have
      LibraryTypeCode(0, corelib::kTypeCount),         // beyond the core library's types
      LibraryTypeCode(0, corelib::kTypeRect),          // a core type that is no window unit
  };
  for (DataTypeCode code : codes) EXPECT_TRUE(defaults.NewUnitData(model, code, "单元1").empty()) << std::hex << code;
}

}  // namespace
}  // namespace lumo::designer
