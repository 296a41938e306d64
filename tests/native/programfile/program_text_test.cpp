// The whole program as text: code rows with block indentation, marker lines, comments and
// drafts, the empty-statement rules, and the table rows of every page with their padding.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "language/code_writer.h"
#include "language/index_rebuild.h"
#include "native/libraries/core_library_loader.h"
#include "libraries/model_library_lookup.h"
#include "model/array_bounds.h"
#include "model/constant_record.h"
#include "model/container_record.h"
#include "model/unit_record.h"
#include "programfile/new_program.h"
#include "programfile/program_import.h"
#include "programfile/program_text.h"

namespace lumo {
namespace {

// Looks up a core-library command by its code and returns its index in the uint32 form that
// CodeWriter's Line takes.
uint32_t Cmd(int32_t code) { return uint32_t(FindCommandByCode(corelib::Library(), code)); }

// Bounds are set only when dims is non-empty, so {} means a plain container while {0} is an array
// with one dimension of 0, printed as "数组：0".
ContainerRecord Container(std::string name, DataTypeCode type, uint16_t flags = 0,
                          std::vector<int32_t> dims = {}, std::string remark = {}) {
  ContainerRecord r;
  r.name = std::move(name);
  r.type = type;
  r.flags = flags;
  if (!dims.empty()) r.bounds = MakeArrayBounds(dims);
  r.remark = std::move(remark);
  return r;
}

// SetUp gives every test the core library as library 0 plus one set 程序集1 holding one subprogram
// 子程序1; setId and subId are kept to reach them.
struct ProgramTextTest : ::testing::Test {
  test::CoreLibraryLoader libs;
  ProgramModel model;
  ModelLibraryLookup lookup{model};
  StatementSymbols symbols;
  ItemId setId, subId;

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(EnsureCoreLibrary(model, libs.manager, error)) << error;
    auto set = std::make_unique<ProgramSet>(&model);
    set->name = "程序集1";
    setId = model.programSets().Add(std::move(set));
    auto sub = std::make_unique<Subprogram>(&model);
    sub->name = "子程序1";
    subId = model.AddSubprogramToSet(setId, std::move(sub));
  }

  Subprogram& Sub() { return *model.subprograms().Find(subId); }

  // Encodes the code, installs it as the subprogram's statements and rebuilds its tables;
  // wellFormed says whether RebuildIndex is expected to succeed on that code.
  void SetCode(const std::function<void(CodeWriter&)>& build, bool wellFormed = true) {
    std::vector<uint8_t> bytes;
    CodeWriter w(bytes);
    build(w);
    SubprogramCode sc(Sub());
    sc.code.Assign(bytes.data(), int32_t(bytes.size()));
    EXPECT_EQ(RebuildIndex(sc), wellFormed);
  }

  // Returns the text of this one subprogram's code only, without its header rows.
  std::string Code(const std::function<void(CodeWriter&)>& build, bool wellFormed = true) {
    SetCode(build, wellFormed);
    return SubprogramCodeText(model, lookup, symbols, Sub());
  }
};

TEST_F(ProgramTextTest, NestedBlocksMarkersCommentsAndDrafts) {
  std::string text = Code([](CodeWriter& w) {
    w.Line(kLineIf, Cmd(kCodeIf), 0).NoTarget().Logic(true).EndCall();
    w.Line(kLineIfTrue, Cmd(kCodeIfTrue), 0).NoTarget().Logic(false).EndCall();
    w.Line(kLineStatement, Cmd(kCodeAdd), 0).NoTarget().Number(1).Number(2).EndCall();
    w.EmptyLine();  // before the end of a 如果真 body: written
    // Each block end is written as an end-of-body marker followed by the matching line marker.
    w.Marker(kEndIfTrue).Marker(kLineIfTrueEnd);
    w.EmptyLine();  // directly after a marker: not written
    w.EmptyLine();  // directly before 0x50: not written
    w.Marker(kEndThen);
    w.EmptyLine();  // after 否则: not written
    // An Empty() argument prints as nothing after its comma, giving "计次循环首(3, )".
    w.Line(kLineLoopHead, Cmd(kCodeCountHead), 0).NoTarget().Number(3).Empty().EndCall();
    // A draft prints with the ※草稿 prefix at the body's indentation, and its note follows one
    // column deeper as a *备注 row.
    w.DraftLine("草稿行", "说明");
    w.Marker(kEndLoop);
    w.Line(kLineLoopTail, Cmd(kCodeCountTail), 0).NoTarget().EndCall();
    w.Marker(kEndElse).Marker(kLineIfEnd);
    w.EmptyLine();  // after 如果结束: not written
    w.EmptyLine();  // an ordinary empty statement: an empty line
    w.Marker(kLineSwitch);
    w.Line(kLineCase, Cmd(kCodeSwitch), 0).NoTarget().Logic(true).EndCall();
    // A statement's comment prints on its own row, one space deeper than the statement; the
    // breakpoint flag itself leaves no mark in the text.
    w.Line(kLineStatement, Cmd(kCodeAdd), 0, kCallBreakpoint, "加法").NoTarget().Number(1).Number(2).EndCall();
    w.Marker(kEndCase);
    w.Line(kLineCase, Cmd(kCodeSwitch), 0).NoTarget().Logic(false).EndCall();
    w.EmptyLine();  // directly before 0x53: not written
    w.Marker(kEndCase);
    w.Marker(kLineDefault);
    w.EmptyLine();  // after 默认: not written
    w.Marker(kEndDefault).Marker(kLineSwitchEnd);
    w.Line(kLineStatement, 0, kLibNoCall, 0, "尾注").NoTarget().EndCall();  // empty row with a comment
  });
  // Each block level indents four spaces, so the 如果真 body inside 如果 sits at eight.
  EXPECT_EQ(text,
            "如果(真)\r\n"
            "    如果真(假)\r\n"
            "        1 ＋ 2\r\n"
            "\r\n"
            "    如果真结束\r\n"
            "否则\r\n"
            "    计次循环首(3, )\r\n"
            "        ※草稿：草稿行\r\n"
            "         *备注：说明\r\n"
            "    计次循环尾()\r\n"
            "如果结束\r\n"
            "\r\n"
            "判断(真)\r\n"
            "    1 ＋ 2\r\n"
            "     *备注：加法\r\n"
            "判断(假)\r\n"
            "默认\r\n"
            "判断结束\r\n"
            "※备注：尾注\r\n");
}

TEST_F(ProgramTextTest, EmptyElseBranchWritesElseWithoutAnEmptyLine) {
  // The skeleton a new 如果 line gets: empty then-row, else marker, empty else-row, the end and
  // one empty line behind the block.
  std::string text = Code([](CodeWriter& w) {
    w.Line(kLineIf, Cmd(kCodeIf), 0).NoTarget().Logic(true).EndCall();
    w.EmptyLine(kCallGenerated);
    w.Marker(kEndThen);
    w.EmptyLine(kCallGenerated);
    w.Marker(kEndElse).Marker(kLineIfEnd);
    w.EmptyLine();
  });
  // All three generated empty statements and the trailing empty line are dropped, leaving only the
  // three marker rows.
  EXPECT_EQ(text, "如果(真)\r\n否则\r\n如果结束\r\n");

  // A non-empty else-branch keeps its statements one level in.
  text = Code([](CodeWriter& w) {
    w.Line(kLineIf, Cmd(kCodeIf), 0).NoTarget().Logic(true).EndCall();
    w.Line(kLineStatement, Cmd(kCodeAdd), 0).NoTarget().Number(1).Number(2).EndCall();
    w.Marker(kEndThen);
    w.Line(kLineStatement, Cmd(kCodeAdd), 0).NoTarget().Number(3).Number(4).EndCall();
    w.Marker(kEndElse).Marker(kLineIfEnd);
  });
  // A non-empty else branch keeps its statements one level in, as the then branch does.
  EXPECT_EQ(text, "如果(真)\r\n    1 ＋ 2\r\n否则\r\n    3 ＋ 4\r\n如果结束\r\n");
}

TEST_F(ProgramTextTest, MalformedCodeStopsWithoutReadingPastTheEnd) {
  std::string text = Code([](CodeWriter& w) {
    w.Line(kLineStatement, Cmd(kCodeAdd), 0).NoTarget().Number(1).Number(2).EndCall();
    // Only a line type byte and one 32-bit value are written for this record, so RebuildIndex
    // fails, and the text stops after the complete first statement.
    w.Byte(kLineStatement).U32(0);  // a call record cut short
  }, /*wellFormed=*/false);
  EXPECT_EQ(text, "1 ＋ 2\r\n");
}

// Every field but the last gets at least two spaces and is then padded to the next multiple of six
// GBK columns. For example, "参数：甲" is 8 columns, plus 2 gives 10, rounded to 12, which is four
// spaces; "数据类型：整数型" is 16 plus 2, exactly 18, which is two spaces.
TEST(TableRowText, PadsToMultiplesOfSixColumnsWithAtLeastTwoSpaces) {
  // Column counts are GBK bytes: a double-byte character takes two columns.
  struct Case {
    std::vector<std::string> fields;
    std::string row;
  } cases[] = {
      {{"abcd", "x"}, "abcd  x"},               // 4 + 2 = 6
      {{"abcde", "x"}, "abcde       x"},        // 5 + 2 = 7 -> 12
      {{"abcdefghij", "x"}, "abcdefghij  x"},   // 10 + 2 = 12
      {{"参数：甲", "数据类型：整数型", "<参考>，<可空>", "备注：说明"},
       "参数：甲    数据类型：整数型  <参考>，<可空>    备注：说明"},
      {{"常量：", "", "备注：a"}, "常量：      备注：a"},  // empty fields are left out
      {{"only"}, "only"},
  };
  for (const Case& c : cases) EXPECT_EQ(TableRowText(c.fields), c.row);
}

TEST_F(ProgramTextTest, EveryPageWithItsRows) {
  ProgramSet* set = model.programSets().Find(setId);
  set->remark = "主程序集";
  // Dimensions {10, 3} print as "数组：10,3", and the 程序集 prefix of the row marks a set-level
  // variable.
  AddContainer(set->variables, Container("集变量", kTypeText, 0, {10, 3}), kTagSetVariable);
  Subprogram& sub = Sub();
  sub.returnType = kTypeInt;
  AddContainer(sub.parameters,
               Container("甲", kTypeInt, kContainerByRef | kContainerOptional | kContainerArray, {}, "说明"),
               kTagLocalVariable);
  AddContainer(sub.parameters, Container("乙", kTypeText), kTagLocalVariable);
  // The static flag prints as "<静态>" and pads as its own field before the array column.
  AddContainer(sub.locals, Container("计数", kTypeInt, kContainerStatic, {0}), kTagLocalVariable);
  // Only one empty statement is given as code, so the subprogram's page ends with an empty code
  // row before the separating blank line.
  SetCode([](CodeWriter& w) { w.EmptyLine(); });

  auto t = std::make_unique<UserType>(&model);
  t->name = "坐标";
  AddContainer(t->members, Container("横", kTypeInt, 0, {2}), kTagMember);
  model.userTypes().Add(std::move(t));
  // A global of a library type prints the library's name for that type, here 字体.
  AddContainer(model.globals(), Container("全局甲", LibraryTypeCode(0, corelib::kTypeFont)), kTagGlobalVariable);

  auto d = std::make_unique<DllCommand>(&model);
  d->name = "取窗口";
  d->returnType = kTypeInt;
  d->libraryFile = "user32.dll";
  d->entryName = "FindWindowA";
  AddContainer(d->parameters, Container("类名", kTypeText, kContainerByRef | kContainerArray), kTagDllParameter);
  model.dllCommands().Add(std::move(d));

  ConstantRecord k = ConstantRecord::New(kTagConstant, "圆周率");
  std::vector<uint8_t> value;
  // The constant's value is encoded code and prints as its number, 3.14.
  CodeWriter(value).Number(3.14);
  k.value = value;
  std::vector<uint8_t> kb = k.Build();
  model.constants().Add(kb.data(), int32_t(kb.size()), kTagConstant);
  ConstantRecord pic = ConstantRecord::New(kTagPicture, "图标");
  // Pictures and sounds print only a data size, never their content.
  pic.value = {3, 0, 0, 0, 1, 2, 3};
  std::vector<uint8_t> pb = pic.Build();
  model.constants().Add(pb.data(), int32_t(pb.size()), kTagPicture);
  AddNewConstant(model.constants(), kTagSound, "提示音");

  // The window is built with 300 by 200; its left and top print as 50, matching the template
  // window's position.
  auto window = std::make_unique<WindowDef>(&model, 300, 200);
  window->name = "窗口1";
  UnitRecord button;
  button.type = LibraryTypeCode(0, corelib::kTypeButton);
  button.name = "按钮1";
  button.left = 8;
  button.top = 16;
  button.width = 80;
  button.height = 24;
  std::vector<uint8_t> ub = button.Build();
  window->units.Add(ub.data(), int32_t(ub.size()), kTagUnit);
  ItemId windowId = model.windows().Add(std::move(window));
  // The window's program set prints as "窗口程序集：窗口程序集1" after the ordinary set and before the other
  // pages.
  model.CreateWindowProgramSet(windowId);

  // Pages follow a fixed order: sets, user types, globals, Dll commands, constants, pictures,
  // sounds and windows, each page closed by a blank row.
  std::string text = ProgramText(model, lookup, symbols);
  EXPECT_EQ(text,
            "程序集：程序集1   备注：主程序集\r\n"
            "程序集容器：集变量      数据类型：文本型  数组：10,3\r\n"
            "\r\n"
            "子程序：子程序1   返回值类型：整数型\r\n"
            "参数：甲    数据类型：整数型  <参考>，<可空>，<数组>  备注：说明\r\n"
            "参数：乙    数据类型：文本型\r\n"
            "局部容器：计数    数据类型：整数型  <静态>      数组：0\r\n"
            "\r\n"
            "\r\n"
            "窗口程序集：窗口程序集1\r\n"
            "\r\n"
            "自定义数据类型：坐标\r\n"
            "成员：横    数据类型：整数型  数组：2\r\n"
            "\r\n"
            "全局容器：全局甲  数据类型：字体\r\n"
            "\r\n"
            "Dll命令：取窗口   返回值类型：整数型      Dll库文件名：user32.dll       在Dll库中的命令名：FindWindowA\r\n"
            "参数：类名  数据类型：文本型  <传址>，<数组>\r\n"
            "\r\n"
            "常量：圆周率      值：3.14\r\n"
            "\r\n"
            "图片：图标  数据尺寸：3\r\n"
            "\r\n"
            "声音：提示音      数据尺寸：0\r\n"
            "\r\n"
            "窗口：窗口1       左边：50    顶边：50    宽度：300   高度：200\r\n"
            "窗口单元：按钮1   类型：按钮  左边：8     顶边：16    宽度：80    高度：24\r\n");
}

TEST_F(ProgramTextTest, NewProgramsAsText) {
  std::string error;
  ASSERT_TRUE(NewProgram(model, libs.manager, true, kNewProgramStartThroughWindow, {400, 300}, error));
  // The start subprogram's call of _临时子程序 prints as the name with empty parentheses, with its
  // comment on the row below.
  EXPECT_EQ(ProgramText(model, lookup, symbols),
            "程序集：程序集1\r\n"
            "\r\n"
            "子程序：_启动子程序     返回值类型：整数型      备注：请在本子程序中放置Lumo模块初始化代码\r\n"
            "\r\n"
            "_临时子程序()\r\n"
            " *备注：在模块初始化代码执行完毕后调用模块测试代码\r\n"
            "\r\n"
            "子程序：_临时子程序\r\n"
            "※备注：本名称子程序用作测试程序用，仅在开发及调试环境中有效，编译发布程序前将被系统自动清空，"
            "请将所有用作测试的临时代码放在本子程序中。 ***注意不要修改本子程序的参数及返回值类型。\r\n"
            "\r\n"
            "\r\n"
            "程序集：_接口程序集     备注：在本程序集中定义的子程序可被模块外部程序访问，注意如果不存在本程序集就不能作为Lumo模块编译。\r\n");
  // The second template replaces the module, so only the start window row remains, carrying the
  // 400 by 300 the caller gave.
  ASSERT_TRUE(NewProgram(model, libs.manager, false, kNewProgramStartThroughWindow, {400, 300}, error));
  EXPECT_EQ(ProgramText(model, lookup, symbols),
            "窗口：_启动窗口   左边：50    顶边：50    宽度：400   高度：300   备注：在程序启动后自动调入本窗口\r\n");
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

// Menu items are menu records (not unit records), printed with their title, level, shortcut
// position and states, and kept as one run right after the window's own record wherever their
// rows stand among the units.
struct MenuItemTextTest : ::testing::Test {
  // SetUp loads only the core library, so imports start from a model with no windows.
  test::CoreLibraryLoader libs;
  ProgramModel model;
  ModelLibraryLookup lookup{model};
  StatementSymbols symbols;
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(EnsureCoreLibrary(model, libs.manager, error)) << error;
  }
  // Returns an empty string on success and "(line) message" on failure, so a whole import can be
  // checked with a single string comparison.
  std::string Import(const std::string& text) {
    ImportError error;
    if (!ImportProgramText(text, model, lookup, &error)) return "(" + std::to_string(error.line) + ") " + error.message;
    return {};
  }
};

TEST_F(MenuItemTextTest, ImportsAsMenuRecordsInOneRunAndPrintsBack) {
  ASSERT_EQ(Import("窗口：窗口1  左边：0  顶边：0  宽度：200  高度：100\r\n"
                   "窗口单元：按钮1  类型：按钮  左边：1  顶边：1  宽度：80  高度：24\r\n"
                   "菜单项：文件  标题：文件(&F)\r\n"
                   "菜单项：打开  标题：打开(&O)  级别：1  快捷键：11  <选中>\r\n"
                   "窗口单元：标签1  类型：标签  左边：1  顶边：30  宽度：80  高度：24\r\n"
                   "菜单项：帮助  <禁止>  <隐藏>  备注：以后再做\r\n"),
            "");
  const WindowDef& window = *model.windows().Find(model.windows().IdAt(0));
  std::string order;
  for (int32_t i = 0; i < window.units.Count(); ++i) {
    int32_t length = 0;
    const uint8_t* record = window.units.At(i, &length);
    // Units and menu items share one table and are told apart only by their tag, so each is parsed
    // with its own record type.
    if (window.units.IdAt(i).tag() == kTagMenuItem) {
      MenuItemRecord m;
      ASSERT_TRUE(MenuItemRecord::Parse(record, length, m)) << i;
      order += "菜单(" + m.name + "," + m.title + "," + std::to_string(m.level) + "," +
               std::to_string(m.shortcut) + "," + std::to_string(m.flags) + ") ";
    } else {
      UnitRecord u;
      ASSERT_TRUE(UnitRecord::Parse(record, length, u)) << i;
      order += u.name.empty() ? std::string("窗口 ") : u.name + " ";
    }
  }
  // The three menu items sit right after the window's own record even though the text put a button
  // before them and a label between them. A missing title takes the item's name ("帮助,帮助"); the
  // "<选中>" row ends with flags 4, and "<禁止>" together with "<隐藏>" ends with flags 3.
  EXPECT_EQ(order, "窗口 菜单(文件,文件(&F),0,0,0) 菜单(打开,打开(&O),1,11,4) 菜单(帮助,帮助,0,0,3) 按钮1 标签1 ");
  const std::string text = ProgramText(model, lookup, symbols);
  EXPECT_NE(text.find("菜单项：打开"), std::string::npos) << text;
  EXPECT_NE(text.find("标题：打开(&O)"), std::string::npos) << text;
  EXPECT_NE(text.find("级别：1"), std::string::npos) << text;
  EXPECT_NE(text.find("快捷键：11"), std::string::npos) << text;
  EXPECT_NE(text.find("<隐藏>"), std::string::npos) << text;
}

TEST_F(MenuItemTextTest, BadLevelsAndShortcutsAreRefusedWithTheLine) {
  const std::string window = "窗口：窗口1  左边：0  顶边：0  宽度：200  高度：100\r\n";
  struct Case {
    const char* rows;
    const char* expected;  // the start of the message, with its line
  } cases[] = {
      {"菜单项：打开  级别：1\r\n", "(2) 菜单项的级别无效"},
      {"菜单项：文件\r\n菜单项：打开  级别：2\r\n", "(3) 菜单项的级别无效"},
      {"菜单项：文件  级别：-1\r\n", "(2) 菜单项的级别无效"},
      {"菜单项：文件  快捷键：甲\r\n", "(2) 菜单项的快捷键无效"},
      {"菜单项：文件\r\n", ""},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh model, so items imported by an earlier case cannot make a
    // later level valid.
    ProgramModel fresh;
    std::string error;
    ASSERT_TRUE(EnsureCoreLibrary(fresh, libs.manager, error)) << error;
    ModelLibraryLookup freshLookup(fresh);
    ImportError importError;
    std::string got;
    if (!ImportProgramText(window + c.rows, fresh, freshLookup, &importError))
      got = "(" + std::to_string(importError.line) + ") " + importError.message;
    EXPECT_EQ(got.substr(0, std::string(c.expected).size()), c.expected) << c.rows;
  }
  EXPECT_EQ(Import("菜单项：文件\r\n").substr(0, 4), "(1) ");  // no window to belong to
}

}  // namespace
}  // namespace lumo
