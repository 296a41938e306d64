// The operator table's columns for the line parser, and the error list's formatting.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "language/error_list.h"
#include "language/operators.h"

namespace lumo::test {
namespace {

TEST(Operators, TokenCodesAndParserLevels) {
  // The parser's token code of every binary operator: level × 256 + operator number.
  struct Case {
    int32_t code;
    int32_t token;
  } cases[] = {{kCodeMultiply, 274}, {kCodeDivide, 275}, {kCodeIntDivide, 532},
               {kCodeRemainder, 789}, {kCodeAdd, 1046}, {kCodeSubtract, 1047},
               {kCodeNotEqual, 1304}, {kCodeEqual, 1305}, {kCodeLess, 1306},
               {kCodeGreater, 1307}, {kCodeLessEqual, 1308}, {kCodeGreaterEqual, 1309},
               {kCodeApproxEqual, 1310}, {kCodeAnd, 1567}, {kCodeOr, 1824}, {kCodeAssign, 2081}};
  for (const Case& c : cases) {
    const OperatorInfo* op = OperatorByCode(c.code);
    ASSERT_NE(op, nullptr) << c.code;
    EXPECT_EQ(op->TokenCode(), c.token) << c.code;
    EXPECT_EQ(op->ParserLevel(), c.token / 256) << c.code;
  }
  const OperatorInfo* negate = OperatorByCode(kCodeNegate);
  ASSERT_NE(negate, nullptr);
  EXPECT_TRUE(negate->prefix);
  EXPECT_EQ(OperatorByCode(kCodeIf), nullptr);
  EXPECT_EQ(OperatorByCode(kCodeNeedsMp3Runtime), nullptr);
  EXPECT_EQ(Operators().size(), size_t(kCodeAssign - kCodeNegate + 1));
}

TEST(Operators, TypedSpellingsDenoteOneOperatorEach) {
  // "=" is both the equality and the assignment (the place in the line decides); every other
  // spelling, and every rendered text but "－" and "＝", names one operator.
  std::set<std::string> seen;
  for (const OperatorInfo& op : Operators()) {
    for (const char* s : op.spellings) {
      if (!s) continue;
      if (std::string(s) == "=" && op.code == kCodeAssign) continue;
      EXPECT_TRUE(seen.insert(s).second) << s;
    }
  }
}

TEST(ErrorList, FormatsEachEntryAsALine) {
  ErrorList list;
  list.Add(kErrSubprogramNotFound, "计算");
  list.Add(kErrMisplacedMinus);
  list.AddWarning(kWarnPrecisionLoss);
  list.AddLibraryMessage("找不到数据库");
  EXPECT_EQ(list.Format(),
            "错误(10002): 指定子程序名称“计算”未找到。\r\n"
            "错误(6): 负号处于错误位置。\r\n"
            "警告(1): 将高精度数值转换到低精度数值（会丢失精度）。\r\n"
            "支持库错误：找不到数据库\r\n");
  // The warning table has its own messages for codes the error table also has.
  EXPECT_EQ(ErrorMessage(ErrorTable::kWarning, 10000), "保存备份文件失败!");
  EXPECT_EQ(ErrorMessage(ErrorTable::kError, 10000), "保存程序失败!");
  list.Clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.Format(), "");
}

TEST(ErrorList, TheFilledTextIsNeverReadAsAFormat) {
  // A name holding printf directives is put in as it is.
  EXPECT_EQ(ErrorMessage(ErrorTable::kError, kErrNameUsed, "%s%n%d"), "指定名称“%s%n%d”已经被使用。");
  // A message without %s ignores the text; an unknown code has no message.
  EXPECT_EQ(ErrorMessage(ErrorTable::kError, kErrMisplacedComma, "x"), "逗号（参数分隔符）处于错误位置。");
  EXPECT_EQ(ErrorMessageFormat(ErrorTable::kError, 10007), nullptr);
  EXPECT_EQ(ErrorMessage(ErrorTable::kError, 10007, "x"), "");
  // The message that ends in a space keeps it.
  EXPECT_EQ(ErrorMessage(ErrorTable::kError, kErrZeroArrayMember).back(), ' ');
}

}  // namespace
}  // namespace lumo::test
