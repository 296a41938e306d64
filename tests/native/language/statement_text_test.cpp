#include <gtest/gtest.h>

#include <functional>

#include "code_fixture.h"
#include "fake_library.h"
#include "language/statement_text.h"
#include "sample_code.h"

namespace lumo::test {
namespace {

class Text : public ::testing::Test {
 protected:
  // Renders one line written by `write` (which writes the whole line).
  std::string Render(const std::function<void(CodeWriter&)>& write, StatementTextOptions o = {}) {
    std::vector<uint8_t> b;
    CodeWriter w(b);
    write(w);
    StatementText t(f.model, libs, symbols, o);
    return t.Line(CodeView{b.data(), int32_t(b.size())}, 0);
  }
  // Renders `lib 0 command` as a statement with the arguments written by `args`.
  std::string Call(uint32_t cmd, const std::function<void(CodeWriter&)>& args, StatementTextOptions o = {}) {
    return Render([&](CodeWriter& w) {
      w.Line(kLineStatement, cmd, 0).NoTarget();
      args(w);
      w.EndCall();
    }, o);
  }

  CodeFixture f;
  FakeLibraries libs;
  StatementSymbols symbols;
};

TEST_F(Text, EmptyAndDraftLines) {
  StatementTextOptions annotated{true, false, false};
  for (StatementTextOptions o : {StatementTextOptions{}, annotated})
    EXPECT_EQ(Render([](CodeWriter& w) { w.EmptyLine(kCallBreakpoint); }, o), "");
  auto draft = [](CodeWriter& w) { w.DraftLine("甲 ＝ （", "未完成", kCallBreakpoint); };
  EXPECT_EQ(Render(draft), "甲 ＝ （");
  EXPECT_EQ(Render(draft, annotated), "※草稿：甲 ＝ （\r\n※备注：未完成");
  // A line holding only a comment.
  EXPECT_EQ(Render([](CodeWriter& w) { w.DraftLine("", "说明"); }, annotated), "※备注：说明");
  // A statement's comment follows an ideographic space.
  auto commented = [&](CodeWriter& w) {
    w.Line(kLineStatement, kCmdTextLength, 0, 0, "长度").NoTarget().Text("a").EndCall();
  };
  EXPECT_EQ(Render(commented), "取文本长度(“a”)");
  EXPECT_EQ(Render(commented, annotated), "取文本长度(“a”)\r\n　※备注：长度");
}

TEST_F(Text, OperatorsPrecedenceAndParentheses) {
  auto num = [](double v) { return [v](CodeWriter& w) { w.Number(v); }; };
  auto op = [](uint32_t cmd, std::vector<std::function<void(CodeWriter&)>> operands) {
    return [cmd, operands](CodeWriter& w) {
      w.NestedCall(cmd, 0).NoTarget();
      for (auto& o : operands) o(w);
      w.EndCall();
    };
  };
  auto a = [&](CodeWriter& w) { w.Variable().Var(f.local); };
  struct Case {
    uint32_t cmd;
    std::vector<std::function<void(CodeWriter&)>> operands;
    const char* text;
  } cases[] = {
      {kCmdSubtract, {a, op(kCmdAdd, {a, num(1)})}, "甲 － (甲 ＋ 1)"},
      {kCmdAdd, {num(1), num(2), num(3)}, "1 ＋ 2 ＋ 3"},
      {kCmdMultiply, {num(1), op(kCmdDivide, {num(2), num(3)})}, "1 × 2 ÷ 3"},
      {kCmdDivide, {num(1), op(kCmdMultiply, {num(2), num(3)})}, "1 ÷ (2 × 3)"},
      {kCmdDivide, {op(kCmdMultiply, {num(2), num(3)}), num(1)}, "(2 × 3) ÷ 1"},
      {kCmdMultiply, {op(kCmdAdd, {num(1), num(2)}), num(3)}, "(1 ＋ 2) × 3"},
      {kCmdAdd, {num(1), op(kCmdMultiply, {num(2), num(3)})}, "1 ＋ 2 × 3"},
      {kCmdAdd, {num(1), op(kCmdSubtract, {num(2), num(3)})}, "1 ＋ 2 － 3"},
      // Same operator as a right operand of a subtraction: the grouping must stay visible.
      {kCmdSubtract, {num(1), op(kCmdSubtract, {num(2), num(3)})}, "1 － (2 － 3)"},
      {kCmdSubtract, {op(kCmdSubtract, {num(1), num(2)}), num(3)}, "1 － 2 － 3"},
      {kCmdIntDivide, {num(7), op(kCmdIntDivide, {num(4), num(2)})}, "7 ＼ (4 ＼ 2)"},
      {kCmdNegate, {op(kCmdAdd, {num(1), num(2)})}, "－(1 ＋ 2)"},
      {kCmdNegate, {num(5)}, "－5"},
      // A minus is typed before a name, a call or a number: anything else is negated in
      // parentheses, so that the text reads back.
      {kCmdNegate, {a}, "－甲"},
      {kCmdNegate, {op(kCmdNegate, {a})}, "－(－甲)"},
      {kCmdNegate, {num(-1)}, "－(-1)"},
      {kCmdNegate, {[&](CodeWriter& w) { w.Constant(f.constant.value); }}, "－(#最大值)"},
      {kCmdAssign, {a, op(kCmdAdd, {a, num(1)})}, "甲 ＝ 甲 ＋ 1"},
      {kCmdOr, {op(kCmdAnd, {num(1), num(0)}), num(1)}, "1 且 0 或 1"},
      {kCmdAnd, {op(kCmdOr, {num(1), num(0)}), num(1)}, "(1 或 0) 且 1"},
      {kCmdEqual, {op(kCmdRemainder, {num(5), num(2)}), num(1)}, "5 ％ 2 ＝ 1"},
      {kCmdGreater, {a, [](CodeWriter& w) { w.Empty(); }}, "甲 ＞ ??"},
      {kCmdAdd, {[](CodeWriter& w) { w.Raw("x"); }, num(1)}, "?? ＋ 1"},
      {kCmdAdd, {}, "??"},
      // A non-operator call as an operand is never wrapped.
      {kCmdAdd, {[](CodeWriter& w) { w.NestedCall(kCmdTextLength, 0).NoTarget().Text("ab").EndCall(); }, num(1)},
       "取文本长度(“ab”) ＋ 1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Call(c.cmd, [&](CodeWriter& w) { for (auto& o : c.operands) o(w); }), c.text) << c.text;
}

TEST_F(Text, ElementsOfEveryKind) {
  struct Case {
    std::function<void(CodeWriter&)> write;
    const char* text;
  } cases[] = {
      {[](CodeWriter& w) { w.Number(0.1); }, "0.1"},
      {[](CodeWriter& w) { w.Number(1.0 / 3); }, "0.3333333333333"},
      {[](CodeWriter& w) { w.Number(1e20); }, "1e+20"},
      {[](CodeWriter& w) { w.Number(-12); }, "-12"},
      {[](CodeWriter& w) { w.Logic(true); }, "真"},
      {[](CodeWriter& w) { w.Logic(false); }, "假"},
      {[](CodeWriter& w) { w.DateTime(45000.5); }, "[2023年3月15日12时]"},
      {[](CodeWriter& w) { w.DateTime(45000 + (10 * 3600 + 5 * 60) / 86400.0); }, "[2023年3月15日10时5分]"},
      {[](CodeWriter& w) { w.DateTime(45000 + (10 * 3600 + 7) / 86400.0); }, "[2023年3月15日10时0分7秒]"},
      {[](CodeWriter& w) { w.DateTime(0); }, "[1899年12月30日]"},
      {[](CodeWriter& w) { w.DateTime(-1.25); }, "[1899年12月29日6时]"},
      {[](CodeWriter& w) { w.DateTime(1e300); }, "[??]"},
      {[](CodeWriter& w) { w.Text("文本"); }, "“文本”"},
      {[](CodeWriter& w) { w.Byte(kElemText).U32(1).Byte(0); }, "“”"},
      {[&](CodeWriter& w) { w.Constant(f.constant); }, "#最大值"},
      {[](CodeWriter& w) { w.LibConstant(0, 1); }, "#红色"},
      {[](CodeWriter& w) { w.LibConstant(1, 0); }, "#循环播放"},
      {[](CodeWriter& w) { w.LibConstant(5, 0); }, "#??"},
      {[&](CodeWriter& w) { w.SubPointer(f.other); }, "&计算"},
      {[&](CodeWriter& w) { w.SetBegin().Number(1).Constant(f.constant).SetBegin().SubPointer(f.sub).SetEnd().SetEnd(); },
       "{ 1, #最大值, { &_按钮1_被单击 } }"},
      {[](CodeWriter& w) { w.SetBegin().SetEnd(); }, "{  }"},
      {[&](CodeWriter& w) { w.Variable().VarBegin(f.localOfType).Member(f.member, f.userType).VarEnd(); }, "点.横坐标"},
      {[&](CodeWriter& w) { w.Variable().VarBegin(f.counter).Index().Var(f.local).IndexNumber(2).VarEnd(); },
       "次数[甲][2]"},
      {[&](CodeWriter& w) {
         w.Variable().VarBegin(f.counter).Index().NestedCall(kCmdAdd, 0).NoTarget().Variable().Var(f.local)
             .Number(1).EndCall().VarEnd();
       }, "次数[甲 ＋ 1]"},
      {[&](CodeWriter& w) { w.Variable().VarBegin(f.window).Member(f.button, f.window).VarEnd(); }, "窗口1.按钮1"},
      {[&](CodeWriter& w) { w.Variable().Var(f.button); }, "窗口1.按钮1"},
      {[&](CodeWriter& w) { w.Variable().VarBegin(f.local).Member(1, LibraryTypeCode(0, 2)).VarEnd(); }, "甲.纵"},
      {[&](CodeWriter& w) { w.Variable().Var(0x05123456); }, "??"},
      {[&](CodeWriter& w) { w.NestedCall(kCmdTextLength, 0).NoTarget().Text("a").EndCall(); }, "取文本长度(“a”)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Call(kCmdDebugOut, c.write), std::string("输出调试文本(") + c.text + ")") << c.text;
    // A parameter row shows the element alone.
    std::vector<uint8_t> b;
    CodeWriter w(b);
    c.write(w);
    StatementText t(f.model, libs, symbols);
    EXPECT_EQ(t.Element(CodeView{b.data(), int32_t(b.size())}, 0), c.text);
  }
}

TEST_F(Text, CallsArgumentListsTargetsAndQualifiedNames) {
  SampleCode s = MakeSampleCode(f);
  CodeView v{s.bytes.data(), int32_t(s.bytes.size())};
  StatementText plain(f.model, libs, symbols);
  EXPECT_EQ(plain.Line(v, s.message), "信息框(“你好”, 0, )");
  EXPECT_EQ(plain.Line(v, s.ifHead), "如果(甲 ＞ 1)");
  EXPECT_EQ(plain.Line(v, s.loopTail), "判断循环尾()");
  EXPECT_EQ(plain.Line(v, s.subCall), "计算(点.横坐标, 次数[甲][2], #最大值, &计算)");
  EXPECT_EQ(plain.Line(v, s.dllCall), "取窗口句柄(“”)");
  // Raw data renders as nothing.
  EXPECT_EQ(plain.Line(v, s.pointer), "集变量[全局甲 ＋ 1]([2023年3月15日12时], )");
  EXPECT_EQ(plain.Line(v, s.switchStart), "");
  EXPECT_EQ(plain.Line(v, s.thenEnd), "");
  EXPECT_EQ(plain.Line(v, s.case1), "判断(全局甲 ＝ 1)");

  StatementText qualified(f.model, libs, symbols, {false, false, true});
  EXPECT_EQ(qualified.Line(v, s.case1), "判断(全局甲# ＝ 1)");
  EXPECT_EQ(qualified.Line(v, s.subCall), "计算#(点.横坐标, 次数[甲][2], #最大值, &计算)");
  EXPECT_EQ(qualified.Line(v, s.dllCall), "取窗口句柄@(“”)");
  EXPECT_EQ(qualified.Line(v, s.pointer), "集变量@[全局甲# ＋ 1]!([2023年3月15日12时], )");

  // A method call on a target.
  EXPECT_EQ(Render([&](CodeWriter& w) {
    w.Line(kLineStatement, kCmdTextLength, 0).VarBegin(f.window).Member(f.button, f.window).VarEnd().EndCall();
  }), "窗口1.按钮1.取文本长度()");
  // Unknown commands and libraries.
  EXPECT_EQ(Call(999, [](CodeWriter&) {}), "??()");
}

TEST_F(Text, ConfiguredSymbols) {
  symbols.textBegin = "\"";
  symbols.textEnd = "\"";
  symbols.argumentSeparator = "，";
  symbols.argumentsBegin = "（";
  symbols.argumentsEnd = "）";
  symbols.setBegin = "【";
  symbols.setEnd = "】";
  symbols.constantPrefix = "＃";
  EXPECT_EQ(Call(kCmdMessageBox, [&](CodeWriter& w) {
    w.Text("a").SetBegin().Number(1).Number(2).SetEnd().Constant(f.constant);
  }), "信息框（\"a\"，【1，2】，＃最大值）");
  EXPECT_EQ(Call(kCmdDivide, [&](CodeWriter& w) {
    w.Number(1).NestedCall(kCmdMultiply, 0).NoTarget().Number(2).Number(3).EndCall();
  }), "1 ÷ （2 × 3）");
}

TEST_F(Text, RemovedItemsShowTheirRegisteredNames) {
  std::vector<uint8_t> b;
  CodeWriter(b).Line(kLineStatement, f.other, kLibSubprogram).NoTarget().Variable().Var(f.global).EndCall();
  CodeView v{b.data(), int32_t(b.size())};
  ASSERT_TRUE(f.model.subprograms().Remove(f.other, true));
  ASSERT_TRUE(f.model.globals().RemoveRange(0, 0));
  f.model.clearRemovedItemReferenced();
  StatementText plain(f.model, libs, symbols);
  EXPECT_EQ(plain.Line(v, 0), "计算(全局甲)");
  EXPECT_TRUE(f.model.removedItemReferenced());
  StatementText marked(f.model, libs, symbols, {true, true, false});
  EXPECT_EQ(marked.Line(v, 0), "※计算(※全局甲)");
  StatementText unmarked(f.model, libs, symbols, {true, false, false});
  EXPECT_EQ(unmarked.Line(v, 0), "计算(全局甲)");
  f.model.removedNames().Clear();
  EXPECT_EQ(plain.Line(v, 0), "??(??)");
}

}  // namespace
}  // namespace lumo::test
