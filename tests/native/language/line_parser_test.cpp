// The line parser against the language itself: typed lines and the statements they become
// (checked through the text form, which renders them back), the codes of every error the
// parser raises, the questions about missing items and what agreeing or refusing does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "code_fixture.h"
#include "fake_library.h"
#include "language/line_parser.h"
#include "language/statement_text.h"
#include "model/array_bounds.h"
#include "model/container_record.h"
#include "recording_requests.h"

namespace lumo::test {
namespace {

class Parser : public ::testing::Test {
 protected:
  Parser() {
    libs.libs[0].commands[kCmdMessageBox].englishName = "MsgBox";
    // 信息框's button parameter has a default of 0, its title may be omitted.
    libs.libs[0].commands[kCmdMessageBox].paramFlags = {0, 0x01, 0x02};
    libs.libs[0].commands[kCmdMessageBox].defaultNumbers = {0, 0, 0};
    libs.libs[0].constantEnglishNames = {"InfoIcon"};
  }

  ParsedLine Statement(const std::string& text) {
    return parser.ParseStatement(f.sub, text);
  }
  // The text form of a parsed statement ("" when it did not parse).
  std::string Rendered(const std::string& typed) {
    ParsedLine r = Statement(typed);
    if (r.status != ParsedLine::Status::kParsed) return "<" + errors.Format() + ">";
    std::vector<uint8_t> line{kLineStatement};
    line.insert(line.end(), r.bytes.begin(), r.bytes.end());
    StatementText t(f.model, libs, symbols);
    return t.Line(CodeView{line.data(), int32_t(line.size())}, 0);
  }
  int32_t ErrorOf(const std::string& typed, bool statement = true) {
    ParsedLine r = statement ? Statement(typed) : parser.ParseParameter(f.sub, typed);
    if (r.status != ParsedLine::Status::kError) return 0;
    return errors.entries().empty() ? -1 : errors.entries()[0].code;
  }

  CodeFixture f;
  FakeLibraries libs;
  StatementSymbols symbols;
  ErrorList errors;
  RecordingRequests requests;
  NameInput names;
  LineParser parser{f.model, libs, errors, requests, names};
};

struct TypedLine {
  const char* typed;
  const char* text;
  // A unit named alone is stored as the unit and written with its window in front, which
  // reads back as the window and its unit: the same unit, other bytes.
  bool sameCodeWhenReparsed = true;
};

const TypedLine kTypedLines[] = {
      {"信息框(\"你好\", 0, \"标题\")", "信息框(“你好”, 0, “标题”)"},
      {"信息框（“你好”，0，“标题”）", "信息框(“你好”, 0, “标题”)"},
      // Omitted arguments take the parameter's default, or stay empty.
      {"信息框(\"你好\")", "信息框(“你好”, 0, )"},
      {"MSGBOX(\"a\",,)", "信息框(“a”, 0, )"},
      {"甲 = 甲 + 1", "甲 ＝ 甲 ＋ 1"},
      {"甲＝甲＋１", "甲 ＝ 甲 ＋ 1"},
      {"甲 = 1 + 2 * 3", "甲 ＝ 1 ＋ 2 × 3"},
      {"甲 = (1 + 2) * 3", "甲 ＝ (1 ＋ 2) × 3"},
      {"甲 = 1 - (2 - 3)", "甲 ＝ 1 － (2 － 3)"},
      {"甲 = 1 + 2 + 3", "甲 ＝ 1 ＋ 2 ＋ 3"},
      {"甲 = 1--2", "甲 ＝ 1 ＋ 2"},
      {"甲 = 1+-2", "甲 ＝ 1 － 2"},
      {"甲 = -甲", "甲 ＝ －甲"},
      {"甲 = -5", "甲 ＝ -5"},
      // A minus before a parenthesis negates the whole group; a number in it is negative.
      {"甲 = -(1 + 2)", "甲 ＝ －(1 ＋ 2)"},
      {"甲 = -(甲 + 1) * 2", "甲 ＝ －(甲 ＋ 1) × 2"},
      {"甲 = 1 - -(2 - 甲)", "甲 ＝ 1 － －(2 － 甲)"},
      {"甲 = -(-甲)", "甲 ＝ －(－甲)"},
      {"甲 = -((2))", "甲 ＝ -2"},
      {"甲 = -(-2)", "甲 ＝ 2"},
      {"甲 = -(#最大值)", "甲 ＝ －(#最大值)"},
      {"输出调试文本(-(取文本长度(参数一)), 次数[-(-1)])", "输出调试文本(－取文本长度(参数一), 次数[1])"},
      {"甲 = 甲 = 1", "甲 ＝ 甲 ＝ 1"},
      {"参数三 = 甲 > 1 OR 甲 = 2", "参数三 ＝ 甲 ＞ 1 或 甲 ＝ 2"},
      {"参数三 = 甲 > 1 或 甲 = 2 且 真", "参数三 ＝ 甲 ＞ 1 或 甲 ＝ 2 且 真"},
      {"甲 = 7 MOD 2", "甲 ＝ 7 ％ 2"},
      {"甲 = 7 ＼ 2 ÷ 1", "甲 ＝ 7 ＼ 2 ÷ 1"},
      {"甲 = 取文本长度(参数一)", "甲 ＝ 取文本长度(参数一)"},
      {"输出调试文本(1, 2, 3, 4)", "输出调试文本(1, 2, 3, 4)"},
      {"输出调试文本(#最大值, #信息图标, #InfoIcon, &计算)", "输出调试文本(#最大值, #信息图标, #信息图标, &计算)"},
      {"输出调试文本({1, 2, 3}, {\"a\"}, {真, 假})", "输出调试文本({ 1, 2, 3 }, { “a” }, { 真, 假 })"},
      {"输出调试文本([2024年2月29日], [2024/1/2/3:4:5], [2024年1月2日 3时])",
       "输出调试文本([2024年2月29日], [2024年1月2日3时4分5秒], [2024年1月2日3时])"},
      {"输出调试文本(点.横坐标, 全局甲#, 集变量@)", "输出调试文本(点.横坐标, 全局甲, 集变量)"},
      {"输出调试文本(窗口1.按钮1, 按钮1)", "输出调试文本(窗口1.按钮1, 窗口1.按钮1)", false},
      // Units and windows select their properties (the basic entries, then the type's own).
      {"按钮1.标题 = \"确定\"", "窗口1.按钮1.标题 ＝ “确定”", false},
      {"窗口1.按钮1.可视 = 假", "窗口1.按钮1.可视 ＝ 假"},
      {"窗口1.标题 = 窗口1.按钮1.标题", "窗口1.标题 ＝ 窗口1.按钮1.标题"},
      {"输出调试文本(窗口1.左边 + 1)", "输出调试文本(窗口1.左边 ＋ 1)"},
      {"输出调试文本(次数[1], 次数[甲], 次数[甲 + 1])", "输出调试文本(次数[1], 次数[甲], 次数[甲 ＋ 1])"},
      {"计算()", "计算()"},
      {"计算", "计算()"},
      {"计算#(1)", "计算(1)"},
      {"取窗口句柄(\"x\")", "取窗口句柄(“x”)"},
      {"如果 (甲 ＞ 1)", "如果(甲 ＞ 1)"},
      {"输出调试文本(1.5E2, 1D5, .5)", "输出调试文本(150, 1, 0.5)"},
      {"输出调试文本(“a b”)", "输出调试文本(“a b”)"},
};

TEST_F(Parser, TypedLinesBecomeStatements) {
  for (const TypedLine& c : kTypedLines) EXPECT_EQ(Rendered(c.typed), c.text) << c.typed;
  EXPECT_TRUE(requests.asked.empty());
}

// What the text form writes parses back into the same statement, in the plain and in the
// qualified form (names with their scope suffixes).
TEST_F(Parser, RenderedStatementsParseBackToTheSameCode) {
  for (bool qualified : {false, true}) {
    StatementTextOptions o;
    o.qualified = qualified;
    StatementText t(f.model, libs, symbols, o);
    for (const TypedLine& c : kTypedLines) {
      ParsedLine first = Statement(c.typed);
      ASSERT_EQ(first.status, ParsedLine::Status::kParsed) << c.typed;
      std::vector<uint8_t> line{kLineStatement};
      line.insert(line.end(), first.bytes.begin(), first.bytes.end());
      std::string text = t.Line(CodeView{line.data(), int32_t(line.size())}, 0);
      ParsedLine again = Statement(text);
      ASSERT_EQ(again.status, ParsedLine::Status::kParsed) << text << errors.Format();
      if (c.sameCodeWhenReparsed) {
        EXPECT_EQ(again.bytes, first.bytes) << c.typed << " -> " << text;
      }
    }
  }
}

TEST_F(Parser, ErrorCodes) {
  struct Case {
    const char* typed;
    int32_t code;
  } cases[] = {
      {"信息框(\"a)", kErrTextNotClosed},
      {"甲 = -", kErrMisplacedMinus},
      {"甲 = 1 -", kErrMissingRightOperand},
      {"输出调试文本(-)", kErrMisplacedMinus},
      {"输出调试文本(-\"a\")", kErrMisplacedMinus},
      {"输出调试文本(-真)", kErrMisplacedMinus},
      {"甲 = 1 (2)", kErrMisplacedOpenParen},
      {"甲 = -(\"a\")", kErrMisplacedMinus},
      {"甲 = -(真)", kErrMisplacedMinus},
      {"输出调试文本(-({1}))", kErrMisplacedMinus},
      {"输出调试文本(次数[-(1)])", kErrIndexBelowOne},
      {"甲 = (1 + )", kErrMisplacedCloseParen},
      {"甲 = 1)", kErrParenthesesUnbalanced},
      {"甲 = (1", kErrParenthesesUnbalanced},
      {"甲 = 次数[(1]", kErrParenthesisInBrackets},
      {"输出调试文本(1 +, 2)", kErrMisplacedComma},
      {"输出调试文本([2024年1月1日)", kErrDateNotClosed},
      {"甲 = 1 $ 2", kErrInvalidToken},
      {"甲 = \"a\".长度", kErrMisplacedDot},
      {"甲 = 1.按钮", kErrInvalidToken},  // "1." is a number
      {"甲 = 1[1]", kErrMisplacedOpenBracket},
      {"甲 = 次数[1", kErrBracketsUnbalanced},
      {"输出调试文本(次数[\"a\"])", kErrMisplacedCloseBracket},
      {"次数[甲 = 1] = 2", kErrBadAssignment},
      {"甲 = 1 +", kErrMissingRightOperand},
      {"{1, 2} + 1", kErrBadLeftOperand},
      {"1", kErrNotACommand},
      {"\"文本\"", kErrNotACommand},
      // A line in parentheses is a value: this one compares, it does not assign.
      {"(甲 = 1)", kErrNotACommand},
      {"((甲 = 1))", kErrNotACommand},
      {"(计算())", kErrNotACommand},
      // An array element is no command, nor is a command with an index.
      {"次数[1]", kErrNotACommand},
      {"计算[1]", kErrNotACommand},
      {"点.横坐标[1]", kErrNotACommand},
      {"输出调试文本([2023年2月29日])", kErrBadDateTime},
      {"输出调试文本([2023年13月1日])", kErrBadDateTime},
      {"输出调试文本(&;jisuan)", kErrSubprogramMissing},
      {"输出调试文本(#)", kErrResourceMissing},
      {"甲 = ()", kErrBadParentheses},
      {"甲 = (1, 2)", kErrBadParentheses},
      {"输出调试文本(;buzai)", kErrVariableMissing},
      {"输出调试文本(次数[1.5])", kErrFractionalIndex},
      {"输出调试文本(次数[0])", kErrIndexBelowOne},
      {"输出调试文本(次数[\"a\" + 1])", 0},  // an index expression is any call
      {"输出调试文本(甲.横坐标)", kErrBadMemberSelection},
      {"输出调试文本(点.不存在)", kErrMemberMissing},
      {"输出调试文本(按钮1.不存在)", kErrMemberMissing},
      {"输出调试文本(窗口1.不存在)", kErrMemberMissing},
      {"输出调试文本(按钮1.标题.左边)", kErrBadMemberSelection},  // a text has no members
      {"#()", kErrMisplacedOpenParen},
      {"@()", kErrInvalidToken},
      {"点.不存在的方法()", kErrMethodMissing},
      {"无此.方法()", kErrVariableMissing},
      {"无此[1].方法()", kErrVariableMissing},
      {";bucunzai()", kErrCalleeMissing},
      {"取文本长度(1, 2)", kErrTooManyArguments},
      {"输出调试文本({1, 2)", kErrSetNotClosed},
      {"输出调试文本({1, {2}})", kErrBadSet},
      {"输出调试文本({1, ??})", kErrBadSet},
      {"输出调试文本({1,})", kErrEmptySetElement},
      {"输出调试文本({1, 真})", kErrMixedSetElements},
      {"输出调试文本({-真})", kErrMisplacedMinus},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.typed), c.code) << c.typed;
  // Parameter rows take any element, but a failure is a failure there too.
  EXPECT_EQ(ErrorOf("1 + 2", false), 0);
  EXPECT_EQ(ErrorOf("\"a\"", false), 0);
  EXPECT_EQ(ErrorOf("1 +", false), kErrMissingRightOperand);
}

TEST_F(Parser, ErrorListLinesAreTheFormattedMessages) {
  EXPECT_EQ(Statement("甲 = -").status, ParsedLine::Status::kError);
  EXPECT_EQ(errors.Format(), "错误(6): 负号处于错误位置。\r\n");
  // The list is emptied by the next parse.
  EXPECT_EQ(Statement("计算()").status, ParsedLine::Status::kParsed);
  EXPECT_TRUE(errors.empty());
}

TEST_F(Parser, MissingItemsAreOfferedAndReserved) {
  uint32_t serial = f.model.nextSerial;
  // Refused: the row stays in editing, nothing is reserved, the serials are given back.
  ParsedLine r = Statement("新变量 = 新子程序() + #新常量");
  EXPECT_EQ(r.status, ParsedLine::Status::kRefused);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(f.model.nextSerial, serial);
  ASSERT_EQ(requests.asked.size(), 1u);
  EXPECT_EQ(requests.asked[0].number, kRequestVariableMissing);
  EXPECT_EQ(requests.asked[0].name, "新变量");

  // Agreed: each missing item is asked for once, by the request of its kind, and reserved.
  requests.answer = RecordingRequests::kAgree;
  requests.asked.clear();
  r = Statement("新变量 = 新子程序(新变量) + #新常量 + 新命令@()");
  ASSERT_EQ(r.status, ParsedLine::Status::kParsed) << errors.Format();
  ASSERT_EQ(r.reservations.size(), 4u);
  ASSERT_EQ(requests.asked.size(), 4u);
  const std::pair<int32_t, const char*> expected[] = {{kRequestVariableMissing, "新变量"},
                                                      {kRequestSubprogramMissing, "新子程序"},
                                                      {kRequestConstantMissing, "新常量"},
                                                      {kRequestDllCommandMissing, "新命令"}};
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(requests.asked[i].number, expected[i].first) << i;
    EXPECT_EQ(requests.asked[i].name, expected[i].second) << i;
  }
  EXPECT_EQ(r.reservations[0].scope, VariableScope::kLocal);
  // The variable question's three answers choose the table.
  const std::pair<int32_t, VariableScope> scopes[] = {{kAnswerAddGlobal, VariableScope::kGlobal},
                                                      {kAnswerAddSetVariable, VariableScope::kSetVariable},
                                                      {kAnswerAddLocal, VariableScope::kLocal}};
  for (const auto& [answer, scope] : scopes) {
    requests.answer = answer;
    ParsedLine v = Statement("又一个 = 1");
    ASSERT_EQ(v.status, ParsedLine::Status::kParsed) << answer;
    EXPECT_EQ(v.reservations[0].scope, scope) << answer;
  }
  EXPECT_TRUE(parser.CreateReserved(f.sub, r.reservations));
  EXPECT_TRUE(f.model.subprograms().Find(f.sub)->locals.FindIdByName("新变量").valid());
  EXPECT_TRUE(f.model.subprograms().FindIdByName("新子程序").valid());
  EXPECT_TRUE(f.model.dllCommands().FindIdByName("新命令").valid());
  EXPECT_TRUE(f.model.constants().FindIdByName("新常量").valid());
  // The new subprogram went to the end of the current program set.
  const ProgramSet* set = f.model.programSets().Find(f.set);
  EXPECT_EQ(set->SubprogramIdAt(set->SubprogramCount() - 1), r.reservations[1].id);
  // Now they exist: the same line parses without a question.
  requests.asked.clear();
  EXPECT_EQ(Statement("新变量 = 新子程序(新变量) + #新常量 + 新命令@()").status, ParsedLine::Status::kParsed);
  EXPECT_TRUE(requests.asked.empty());
  // A variable the row indexes becomes an array of one element.
  requests.answer = RecordingRequests::kAgree;
  r = Statement("新数组[1] = 新单值");
  ASSERT_EQ(r.status, ParsedLine::Status::kParsed) << errors.Format();
  ASSERT_TRUE(parser.CreateReserved(f.sub, r.reservations));
  const ContainerTable& locals = f.model.subprograms().Find(f.sub)->locals;
  for (const auto& [name, bounds] : {std::pair{"新数组", "1"}, std::pair{"新单值", ""}}) {
    int32_t length = 0;
    const uint8_t* record = locals.Find(locals.FindIdByName(name), &length);
    ContainerRecord c;
    ASSERT_TRUE(record && ContainerRecord::Parse(record, length, c)) << name;
    EXPECT_EQ(FormatArrayBounds(c.bounds.data(), int32_t(c.bounds.size())), bounds) << name;
  }

  // A scope suffix decides where a variable goes and which question is asked; a lead ";"
  // offers nothing. The answer of another request does not add the item.
  requests.answer = RecordingRequests::kAgree;
  requests.asked.clear();
  r = Statement("集新@ = 全新# + 1");
  ASSERT_EQ(r.status, ParsedLine::Status::kParsed);
  EXPECT_EQ(r.reservations[0].scope, VariableScope::kSetVariable);
  EXPECT_EQ(r.reservations[1].scope, VariableScope::kGlobal);
  ASSERT_EQ(requests.asked.size(), 2u);
  EXPECT_EQ(requests.asked[0].number, kRequestSetVariableMissing);
  EXPECT_EQ(requests.asked[0].name, "集新");
  EXPECT_EQ(requests.asked[1].number, kRequestGlobalMissing);
  EXPECT_EQ(requests.asked[1].name, "全新");
  requests.answer = kAnswerAddLocal;
  EXPECT_EQ(Statement("集新@ = 1").status, ParsedLine::Status::kRefused);
  requests.answer = kAnswerAddSubprogram;
  EXPECT_EQ(Statement("新命令2@ ()").status, ParsedLine::Status::kRefused);
  EXPECT_EQ(ErrorOf("输出调试文本(;xin)"), kErrVariableMissing);
  // A member selection or a method call on a missing variable is an error, not a question.
  requests.asked.clear();
  EXPECT_EQ(ErrorOf("输出调试文本(无此.横坐标)"), kErrVariableMissing);
  EXPECT_EQ(ErrorOf("无此.方法()"), kErrVariableMissing);
  EXPECT_EQ(ErrorOf("无此.方法"), kErrVariableMissing);
  EXPECT_TRUE(requests.asked.empty());
}

// Items that have no table to go to are not made: the reason is in the error list, nothing of
// the row is created and the serials reserved for it are given back.
TEST_F(Parser, ReservedItemsWithoutTheirTableAreNotMade) {
  ItemId loose = f.model.subprograms().Add(std::make_unique<Subprogram>(&f.model));
  requests.answer = RecordingRequests::kAgree;
  uint32_t serial = f.model.nextSerial;
  ParsedLine r = parser.ParseStatement(loose, "新变量 = 新子程序()");
  ASSERT_EQ(r.status, ParsedLine::Status::kParsed) << errors.Format();
  ASSERT_EQ(r.reservations.size(), 2u);
  EXPECT_FALSE(parser.CreateReserved(loose, r.reservations));
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.entries()[0].code, kErrSubprogramMissing);  // no program set to go to
  EXPECT_NE(errors.Format(), "");
  EXPECT_FALSE(f.model.subprograms().FindIdByName("新子程序").valid());
  EXPECT_EQ(f.model.subprograms().Find(loose)->locals.Count(), 0);
  EXPECT_EQ(f.model.nextSerial, serial);
}

TEST_F(Parser, FrozenNamesFindTheSameItems) {
  // A second program set with a subprogram of the same name: the current set's comes first.
  auto other = std::make_unique<ProgramSet>(&f.model);
  other->name = "程序集2";
  ItemId otherSet = f.model.programSets().Add(std::move(other));
  auto twin = std::make_unique<Subprogram>(&f.model);
  twin->name = "计算";
  f.model.AddSubprogramToSet(otherSet, std::move(twin));
  const char* lines[] = {"计算()", "计算#(1)", "输出调试文本(&计算)", "取窗口句柄(\"x\")", "JiSuan()"};
  std::vector<ParsedLine> plain;
  for (const char* l : lines) plain.push_back(Statement(l));
  parser.FreezeProgramNames(true);
  for (size_t i = 0; i < std::size(lines); ++i) {
    ParsedLine frozen = Statement(lines[i]);
    EXPECT_EQ(frozen.status, plain[i].status) << lines[i];
    EXPECT_EQ(frozen.bytes, plain[i].bytes) << lines[i];
  }
}

TEST_F(Parser, DraftAnswerAndPreviousRowContent) {
  requests.answer = kAnswerStoreAsDraft;
  EXPECT_EQ(Statement("新东西()").status, ParsedLine::Status::kDraft);
  // The breakpoint, the comment and the expanded state of the row's old content carry over.
  std::vector<uint8_t> old;
  CodeWriter(old).Line(kLineStatement, kCmdDebugOut, 0, kCallBreakpoint | kCallExpanded | kCallGenerated, "说明")
      .NoTarget().Number(1).EndCall();
  CallRecord previous;
  ASSERT_TRUE(ReadCallRecord(CodeView{old.data(), int32_t(old.size())}, 1, &previous));
  ParsedLine r = parser.ParseStatement(f.sub, "计算()", &previous);
  ASSERT_EQ(r.status, ParsedLine::Status::kParsed);
  CallRecord now;
  ASSERT_TRUE(ReadCallRecord(CodeView{r.bytes.data(), int32_t(r.bytes.size())}, 0, &now));
  EXPECT_EQ(now.flags, kCallBreakpoint | kCallExpanded);
  EXPECT_EQ(now.comment, "说明");
}

TEST_F(Parser, EmptyLinesAndFlowCommands) {
  EXPECT_EQ(Statement("   　").status, ParsedLine::Status::kEmpty);
  ParsedLine r = Statement("如果真(甲 > 1)");
  ASSERT_EQ(r.status, ParsedLine::Status::kParsed);
  EXPECT_EQ(r.flowCode, kCodeIfTrue);
  EXPECT_EQ(Statement("计算()").flowCode, 0);
}

}  // namespace
}  // namespace lumo::test
