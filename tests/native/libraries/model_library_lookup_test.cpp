// The library lookup over a program's library list, answered from the real core library
// records that the library manager loaded as library 0.
#include <gtest/gtest.h>

#include <string>

#include "language/code_writer.h"
#include "language/statement_text.h"
#include "language/type_names.h"
#include "native/libraries/core_library_loader.h"
#include "libraries/model_library_lookup.h"
#include "programfile/new_program.h"

namespace lumo {
namespace {

// Each test gets a fresh loader, model and lookup; model is declared before lookup, so it is
// constructed first and the lookup's constructor receives an already-built model.
struct LookupFixture : ::testing::Test {
  test::CoreLibraryLoader libs;
  ProgramModel model;
  ModelLibraryLookup lookup{model};

  void SetUp() override {
    std::string error;
    // Every test then passes 0 as the library argument, because the core library sits first in the
    // model's list; a failure stops the test and prints the loader's error text.
    ASSERT_TRUE(EnsureCoreLibrary(model, libs.manager, error)) << error;
  }
};

TEST_F(LookupFixture, CommandsConstantsAndTypesOfTheCoreLibrary) {
  // Command indexes are found by their code rather than written as fixed numbers, and a negative
  // result stops the test before it is used as an index.
  const int32_t ifCmd = FindCommandByCode(corelib::Library(), kCodeIf);
  const int32_t addCmd = FindCommandByCode(corelib::Library(), kCodeAdd);
  ASSERT_GE(ifCmd, 0);
  ASSERT_GE(addCmd, 0);

  EXPECT_STREQ(lookup.CommandName(0, ifCmd), "如果");
  EXPECT_EQ(lookup.CommandCode(0, ifCmd), 1);
  EXPECT_EQ(lookup.ParameterCount(0, ifCmd), 1);
  EXPECT_FALSE(lookup.RepeatsLastParameter(0, ifCmd));

  EXPECT_STREQ(lookup.CommandName(0, addCmd), "相加");
  EXPECT_EQ(lookup.CommandCode(0, addCmd), 21);
  // Because this command repeats its last parameter, the count and the last parameter are checked
  // against the raw library record rather than against fixed numbers.
  EXPECT_TRUE(lookup.RepeatsLastParameter(0, addCmd));
  const CommandInfo& add = corelib::Library()->commands[addCmd];
  ASSERT_EQ(lookup.ParameterCount(0, addCmd), add.argCount);
  LibraryParameter p;
  ASSERT_TRUE(lookup.Parameter(0, addCmd, add.argCount - 1, &p));
  EXPECT_STREQ(p.name, add.args[add.argCount - 1].name);
  EXPECT_EQ(p.type, add.args[add.argCount - 1].type);
  // Valid parameter indexes run from 0 to argCount - 1, so both one past the end and -1 must fail.
  EXPECT_FALSE(lookup.Parameter(0, addCmd, add.argCount, &p));
  EXPECT_FALSE(lookup.Parameter(0, addCmd, -1, &p));

  // A command without a flow or operator code.
  const int32_t plain = test::CoreLibraryLoader::Command("取绝对值");
  ASSERT_GE(plain, 0);
  EXPECT_EQ(lookup.CommandCode(0, plain), 0);

  EXPECT_STREQ(lookup.ConstantName(0, 0), "确认钮");
  // Checking the first constant and the one at kConstantCount - 1 pins both ends of the constant
  // range to the table.
  EXPECT_STREQ(lookup.ConstantName(0, corelib::kConstantCount - 1),
               corelib::kConstants[corelib::kConstantCount - 1].name);
  EXPECT_EQ(lookup.DataTypeCount(0), corelib::kTypeCount);
  EXPECT_STREQ(lookup.DataTypeName(0, corelib::kTypeButton), "按钮");
  EXPECT_STREQ(lookup.DataTypeName(0, corelib::kTypeWindow), "窗口");
  // Member names are looked up by position within the type; index 2 of the rect type is one of its
  // fields.
  EXPECT_STREQ(lookup.DataTypeMemberName(0, corelib::kTypeRect, 2), "宽度");
  // A type code built from library 0 and the button index, resolved through the model and the
  // lookup, gives the same name as the direct lookup.
  EXPECT_EQ(DataTypeName(LibraryTypeCode(0, corelib::kTypeButton), model, lookup), "按钮");
}

TEST_F(LookupFixture, IndexesOutOfRangeAndPlaceholdersAnswerNothing) {
  std::string error;
  // Loading with an empty name adds a placeholder entry as library 1, which has no records and
  // must answer like a missing library.
  ASSERT_EQ(libs.manager.LoadForProgram(model, "", 0, 0, 0, "", error), 1);  // placeholder
  const int32_t commands = corelib::Library()->commandCount;
  LibraryParameter p;
  struct Case {
    int32_t library, index;
  } cases[] = {{-1, 0}, {1, 0}, {2, 0}, {0xFFFE, 0}, {0, -1}, {0, commands}, {0, 1 << 20}};
  for (const Case& c : cases) {
    // Labels each failure with its library/index pair.
    SCOPED_TRACE(std::to_string(c.library) + "/" + std::to_string(c.index));
    // For every bad pair, each query returns null, 0 or false rather than reading past the
    // records.
    EXPECT_EQ(lookup.CommandName(c.library, c.index), nullptr);
    EXPECT_EQ(lookup.CommandCode(c.library, c.index), 0);
    EXPECT_EQ(lookup.ParameterCount(c.library, c.index), 0);
    EXPECT_FALSE(lookup.RepeatsLastParameter(c.library, c.index));
    EXPECT_FALSE(lookup.Parameter(c.library, c.index, 0, &p));
  }
  EXPECT_EQ(lookup.ConstantName(0, corelib::kConstantCount), nullptr);
  EXPECT_EQ(lookup.ConstantName(0, -1), nullptr);
  EXPECT_EQ(lookup.ConstantName(1, 0), nullptr);
  EXPECT_EQ(lookup.DataTypeCount(1), 0);
  EXPECT_EQ(lookup.DataTypeCount(-1), 0);
  EXPECT_EQ(lookup.DataTypeName(0, corelib::kTypeCount), nullptr);
  EXPECT_EQ(lookup.DataTypeName(1, 0), nullptr);
  // Index 4 is past the rect type's members, and -1 is below them.
  EXPECT_EQ(lookup.DataTypeMemberName(0, corelib::kTypeRect, 4), nullptr);
  EXPECT_EQ(lookup.DataTypeMemberName(0, corelib::kTypeRect, -1), nullptr);
  EXPECT_EQ(lookup.DataTypeMemberName(0, corelib::kTypeButton, 0), nullptr);  // no fields
  EXPECT_EQ(DataTypeName(LibraryTypeCode(1, 0), model, lookup), "??");

  // A model without any library answers nothing at all.
  ProgramModel empty;
  // A lookup over a model that has no libraries at all.
  ModelLibraryLookup none(empty);
  EXPECT_EQ(none.CommandName(0, 0), nullptr);
  EXPECT_EQ(none.DataTypeCount(0), 0);
}

TEST_F(LookupFixture, StatementTextThroughTheRealRecords) {
  const int32_t ifCmd = FindCommandByCode(corelib::Library(), kCodeIf);
  const int32_t addCmd = FindCommandByCode(corelib::Library(), kCodeAdd);
  const int32_t subCmd = FindCommandByCode(corelib::Library(), kCodeSubtract);
  std::vector<uint8_t> bytes;
  CodeWriter w(bytes);
  // The if line's argument is a nested subtract call of 9 and a nested add call; the add takes
  // three numbers because its last parameter repeats.
  w.Line(kLineIf, uint32_t(ifCmd), 0).NoTarget();
  w.NestedCall(uint32_t(subCmd), 0).NoTarget().Number(9);
  w.NestedCall(uint32_t(addCmd), 0).NoTarget().Number(1).Number(2).Number(3).EndCall();
  // The first EndCall closes the subtract and the second closes the if's own call.
  w.EndCall().EndCall();
  // A plain statement that calls command 0 with constant 0 of library 0 as its argument.
  w.Line(kLineStatement, 0, 0).NoTarget().LibConstant(0, 0).EndCall();
  StatementSymbols symbols;
  StatementText text(model, lookup, symbols);
  CodeView code{bytes.data(), int32_t(bytes.size())};
  // Operator calls render infix, with the nested call in parentheses and the repeated add
  // arguments joined by the operator.
  EXPECT_EQ(text.Line(code, 0), "如果(9 － (1 ＋ 2 ＋ 3))");
  // The second line starts at the byte length of the first unit.
  int32_t second = UnitLength(code, 0);
  EXPECT_EQ(text.Line(code, second), std::string(corelib::Library()->commands[0].name) + "(#确认钮)");
}

}  // namespace
}  // namespace lumo
