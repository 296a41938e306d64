// The page model over a realistic program: row order, titles, cell texts, prompts.
#include <gtest/gtest.h>

#include "editor/page_model.h"
#include "native/editor/page_fixture.h"
#include "native/libraries/core_library_loader.h"
#include "libraries/library_descriptions.h"
#include "language/code_bytes.h"
#include "model/container_record.h"

namespace lumo::test {
namespace {

// Literals are compiled to GBK, as the model holds text.
std::string U(std::string_view gbk) { return std::string(gbk); }

// Imports guess_number.txt and walks the first program set's page row by row, checking each row's
// class, table and first cell, then the layout of the second subprogram relative to its first row.
TEST(PageModel, ProgramSetPageRowsInOrder) {
  ImportedProgram p(ReadFixture("guess_number.txt"));
  ASSERT_TRUE(p.ok) << p.message;
  Page page(p.model, p.libs, PageKind::kProgramSet, p.FirstSet());
  // (class, table, first cell) of the rows up to the first code row of the first subprogram, then
  // the head of the second subprogram, which has a parameter table.
  struct Expect { RowKind cls; TableKind table; const char* cell0; };
  // Array positions are row indices: row 0 is the program-set title, rows 2 to 4 the set-variable
  // table, and row 7 starts the locals table, so ten head rows come before the first code row.
  const Expect head[] = {
      {RowKind::kTitle, TableKind::kProgramSet, "程序集名"},
      {RowKind::kValue, TableKind::kProgramSet, "程序集1"},
      {RowKind::kTitle, TableKind::kSetVariables, "容器名"},
      {RowKind::kValue, TableKind::kSetVariables, "答案"},
      {RowKind::kValue, TableKind::kSetVariables, "次数"},
      {RowKind::kTitle, TableKind::kSubprogram, "子程序名"},
      {RowKind::kValue, TableKind::kSubprogram, "_启动子程序"},
      {RowKind::kTitle, TableKind::kLocals, "容器名"},  // no parameters: no parameter table
      {RowKind::kValue, TableKind::kLocals, "猜测"},
      {RowKind::kValue, TableKind::kLocals, "记录"},
  };
  for (int32_t r = 0; r < int32_t(std::size(head)); ++r) {
    SCOPED_TRACE(r);
    RowInfo info = page.Row(r);
    EXPECT_EQ(info.rowClass, head[r].cls);
    EXPECT_EQ(info.table, head[r].table);
    EXPECT_EQ(U(page.Cell(r, 0).text), head[r].cell0);
  }
  // The row right after the head (index 10) must be the first code row of subprogram 0.
  RowInfo firstCode = page.Row(int32_t(std::size(head)));
  EXPECT_EQ(firstCode.rowClass, RowKind::kCode);
  EXPECT_TRUE(firstCode.firstCodeRow);
  EXPECT_EQ(U(page.Cell(int32_t(std::size(head)), 0).text), "置随机数种子()");

  // Subprogram 0 ends exactly where subprogram 1 begins, so the rows of two subprograms are
  // contiguous with no gap.
  ASSERT_EQ(page.SubprogramCount(), 2);
  // Offsets from the second subprogram's first row: +1 its name, +2 the parameter title, +3 the
  // parameter, +4 the locals title, +5 and +6 its two locals, and +7 the first code row.
  int32_t second = page.SubprogramFirstRow(1);
  EXPECT_EQ(page.SubprogramEndRow(0), second);
  EXPECT_EQ(U(page.Cell(second + 1, 0).text), "询问数字");
  EXPECT_EQ(page.Row(second + 2).table, TableKind::kParameters);
  EXPECT_EQ(U(page.Cell(second + 3, 0).text), "提示");
  EXPECT_EQ(page.Row(second + 4).table, TableKind::kLocals);
  EXPECT_EQ(page.SubprogramFirstCodeRow(1), second + 7);
  // The last subprogram's end row equals the page's row count, so nothing follows its final code
  // row.
  EXPECT_EQ(page.RowCount(), page.SubprogramEndRow(1));
  // Code rows sit at their line-table entries.
  const Subprogram* sub = p.model.subprograms().Find(page.SubprogramId(1));
  // Counts the entries in the subprogram's line block; each entry yields one code row, so the
  // code-row span must equal this count.
  int32_t lines = OffsetTable::View(sub->Block(kBlockLines)).Count();
  EXPECT_EQ(page.SubprogramEndRow(1) - page.SubprogramFirstCodeRow(1), lines);
}

TEST(PageModel, TitlesAndCellsOfEveryTable) {
  ImportedProgram p(ReadFixture("guess_number.txt"));
  ASSERT_TRUE(p.ok) << p.message;
  Page set(p.model, p.libs, PageKind::kProgramSet, p.FirstSet());
  // Joins a row's cell texts, each followed by "|", so a whole row is compared at once; an empty
  // cell shows as two adjacent bars.
  auto titles = [](const Page& page, int32_t row) {
    std::string all;
    for (int32_t c = 0; c < page.CellCount(row); ++c) all += U(page.Cell(row, c).text) + "|";
    return all;
  };
  EXPECT_EQ(titles(set, 2), "容器名|类 型|数组|备　注|");
  EXPECT_EQ(titles(set, 5), "子程序名|返回值类型|备　注|");
  EXPECT_EQ(titles(set, 6), "_启动子程序|整数型|程序从这里开始|");
  EXPECT_EQ(titles(set, 7), "容器名|类 型|静态|数组|备　注|");
  // The static column is a check cell with empty text, so "10" lands in the array column after an
  // empty cell.
  EXPECT_EQ(titles(set, 9), "记录|文本型||10||");  // 静态 is a check cell: no text
  int32_t second = set.SubprogramFirstRow(1);
  EXPECT_EQ(titles(set, second + 2), "参数名|类 型|参考|可空|数组|备　注|");
  // Column 2 of the parameter row is the by-reference check cell, present but unchecked for this
  // parameter.
  CellContent byRef = set.Cell(second + 3, 2);
  EXPECT_TRUE(byRef.checkCell);
  EXPECT_FALSE(byRef.checked);

  // The globals page holds one title row plus one row per global, so a count of 2 means a single
  // global.
  Page globals(p.model, p.libs, PageKind::kGlobals);
  ASSERT_EQ(globals.RowCount(), 2);
  EXPECT_EQ(titles(globals, 0), "全局容器名|类 型|数组|备　注|");
  EXPECT_EQ(titles(globals, 1), "日志开关|逻辑型|||");

  Page constants(p.model, p.libs, PageKind::kConstants);
  ASSERT_EQ(constants.RowCount(), 3);
  EXPECT_EQ(titles(constants, 0), "常量名称|常量值|备　注|");
  EXPECT_EQ(titles(constants, 1), "最多次数|7|猜七次以内算赢|");
  EXPECT_EQ(titles(constants, 2), "标题|“猜数字”||");

  // Pages without items still show their table's title row.
  for (PageKind kind : {PageKind::kPictures, PageKind::kSounds}) {
    // Picture and sound pages have no items in this fixture yet still produce their title row.
    Page empty(p.model, p.libs, kind);
    EXPECT_EQ(empty.RowCount(), 1);
    EXPECT_EQ(empty.Row(0).rowClass, RowKind::kTitle);
  }
  // Unlike the picture and sound pages, an empty data-type page has no rows at all, not even a
  // title.
  Page types(p.model, p.libs, PageKind::kDataTypes);
  EXPECT_EQ(types.RowCount(), 0);
}

TEST(PageModel, DataTypeAndDllPagesShowTheirHeadAndMemberTables) {
  ImportedProgram p(ReadFixture("window_program.txt"));
  ASSERT_TRUE(p.ok) << p.message;
  // Adds a user type with one integer member before building the page, so the page's last row must
  // be that member.
  auto type = std::make_unique<UserType>(&p.model);
  type->name = "坐标";
  ContainerRecord member;
  member.name = "横";
  member.type = kTypeInt;
  AddContainer(type->members, member, kTagMember);
  p.model.userTypes().Add(std::move(type));
  Page types(p.model, p.libs, PageKind::kDataTypes);
  ASSERT_GT(p.model.userTypes().Count(), 0);
  EXPECT_EQ(types.Cell(types.RowCount() - 1, 0).text, "横");
  EXPECT_EQ(types.Cell(types.RowCount() - 1, 1).text, "整数型");
  // Each data type takes 3 rows plus one per member: type title, type row, member title, then
  // members; the running row total must reach RowCount after the last type.
  for (int32_t i = 0, row = 0; i < p.model.userTypes().Count(); ++i) {
    const UserType* t = p.model.userTypes().Find(p.model.userTypes().IdAt(i));
    EXPECT_EQ(types.Row(row).table, TableKind::kDataType);
    EXPECT_EQ(types.Cell(row + 1, 0).text, t->name);
    EXPECT_EQ(types.Row(row + 2).table, TableKind::kMembers);
    EXPECT_EQ(U(types.Cell(row + 2, 0).text), "成员名");
    row += 3 + t->members.Count();
    if (i + 1 == p.model.userTypes().Count()) {
      EXPECT_EQ(types.RowCount(), row);
    }
  }
  Page dlls(p.model, p.libs, PageKind::kDllCommands);
  ASSERT_GT(p.model.dllCommands().Count(), 0);
  {
    const DllCommand* d = p.model.dllCommands().Find(p.model.dllCommands().IdAt(0));
    // On the DLL page, row 2 has a single cell under the library-file title, row 3 holds the
    // command name inside the library, and row 4 begins the parameter table.
    EXPECT_EQ(U(dlls.Cell(0, 0).text), "Dll命令名");
    EXPECT_EQ(dlls.Cell(1, 0).text, d->name);
    EXPECT_EQ(dlls.CellCount(2), 1);
    EXPECT_EQ(U(dlls.Row(2).columns[0].title), "Dll库文件名");
    EXPECT_EQ(dlls.Cell(2, 0).text, d->libraryFile);
    EXPECT_EQ(U(dlls.Row(3).columns[0].title), "本Dll命令在Dll库中的对应命令名");
    EXPECT_EQ(dlls.Row(4).table, TableKind::kDllParameters);
    EXPECT_EQ(U(dlls.Cell(4, 2).text), "传址");
  }
}

TEST(PageModel, CodeRowTextsCarryTheirAnnotationsAndColourSwitches) {
  ImportedProgram p(ReadFixture("guess_number.txt"));
  ASSERT_TRUE(p.ok) << p.message;
  Page page(p.model, p.libs, PageKind::kProgramSet, p.FirstSet());
  int32_t comment = FindRow(page, "输出调试文本");
  ASSERT_GE(comment, 0);
  // The code text carries more than cell 0 shows: the annotation follows a CRLF and a 0x07 byte,
  // and the draft row's text begins with a 0x06 byte.
  EXPECT_EQ(U(page.CodeText(comment).text),
            "输出调试文本(“次数太多：”, 次数)\r\n\x07　※备注：超过常量给出的次数就记一笔");
  int32_t draft = FindRow(page, "※草稿：");
  ASSERT_GE(draft, 0);
  EXPECT_EQ(U(page.CodeText(draft).text), "\x06※草稿：返回 (（");

  // An empty row shows the blank-statement text, or nothing when that text is empty.
  int32_t blank = -1;
  // Scans from the first code row of subprogram 0 and stops at the first row whose code text is
  // marked blank.
  for (int32_t r = page.SubprogramFirstCodeRow(0); r < page.RowCount(); ++r)
    if (page.CodeText(r).blank) {
      blank = r;
      break;
    }
  ASSERT_GE(blank, 0) << "the fixture's blocks end with an empty row";
  EXPECT_EQ(U(page.Cell(blank, 0).text), "◇");
  EditorOptions options;
  options.blankStatementText = "";
  // SetOptions on an existing page takes effect at once; with an empty blank-statement text the
  // blank row's cell becomes empty.
  page.SetOptions(options);
  EXPECT_EQ(page.Cell(blank, 0).text, "");
}

TEST(PageModel, DepthCountsTheBlocksAroundARow) {
  ImportedProgram p(ReadFixture("guess_number.txt"));
  ASSERT_TRUE(p.ok) << p.message;
  Page page(p.model, p.libs, PageKind::kProgramSet, p.FirstSet());
  struct Case { const char* text; int32_t depth; };
  const Case cases[] = {{"置随机数种子", 0}, {"判断循环首", 1}, {"次数 ＋ 1", 1},
                        {"“小了”", 2}, {"“猜中了", 2}, {"返回(0)", 0}};
  for (const Case& c : cases) {
    // Starting at the first code row keeps FindRow from matching the same text in a name or table
    // row above it; depth 0 is the subprogram's top level.
    int32_t row = FindRow(page, c.text, page.SubprogramFirstCodeRow(0));
    ASSERT_GE(row, 0) << c.text;
    EXPECT_EQ(page.Depth(row), c.depth) << c.text;
  }
}

TEST(PageModel, PromptsOfColumnsAndCodeRows) {
  ImportedProgram p(ReadFixture("guess_number.txt"));
  ASSERT_TRUE(p.ok) << p.message;
  Page page(p.model, p.libs, PageKind::kProgramSet, p.FirstSet());
  // Prompt(row, column) gives a cell's help text: row 1 column 0 is the program-set name, row 3
  // column 2 the array column of a set variable.
  EXPECT_EQ(U(page.Prompt(1, 0)), "输入或修改当前程序集的名称");
  EXPECT_EQ(U(page.Prompt(3, 2)),
            "设置当前程序集容器是否为数组容器及数组各维的上限值，多维数组各上限值之间用逗号分隔");
  EXPECT_EQ(page.Prompt(0, 0), "") << "title rows have no prompt";
  int32_t second = page.SubprogramFirstRow(1);
  // rfind(text, 0) == 0 checks that the prompt starts with that text.
  EXPECT_EQ(U(page.Prompt(second + 3, 2)).rfind("设置系统为当前子程序参数传递数据时是否为传递指向数据的指针。", 0), 0u);

  // A statement calling a subprogram describes it, and the library commands nested in it.
  int32_t call = FindRow(page, "询问数字(", page.SubprogramFirstCodeRow(0));
  ASSERT_GE(call, 0);
  // A call to a subprogram is described by the callee's name, return type and each parameter,
  // indented four spaces with CRLF line ends.
  std::string prompt = U(page.Prompt(call, 0));
  EXPECT_NE(prompt.find("    子程序名：询问数字\r\n    返回值类型：整数型\r\n"
                        "    参数<1>的名称为“提示”，类型为“文本型”。\r\n"),
            std::string::npos)
      << prompt;
  // The assignment operator is described first; each callee once.
  EXPECT_NE(prompt.find("\r\n-------------------\r\n"), std::string::npos);

  // A statement calling a library command shows the library's description of the command.
  int32_t seed = FindRow(page, "置随机数种子", page.SubprogramFirstCodeRow(0));
  ASSERT_GE(seed, 0);
  // The expected prompt is built by CommandDescription for library 0, the core library that
  // ImportedProgram installs first, and must match the page's prompt exactly.
  const int32_t command = test::CoreLibraryLoader::Command("置随机数种子");
  ASSERT_GE(command, 0);
  const std::string described = CommandDescription(ProgramDescriptions(p.model), 0, command);
  EXPECT_EQ(U(described).rfind("    调用格式： 〈无返回值〉 置随机数种子 （", 0), 0u) << U(described);
  EXPECT_EQ(page.Prompt(seed, 0), described);

  EditorOptions off;
  off.cellPrompts = false;
  // With cellPrompts off, value cells that had a prompt return an empty string.
  page.SetOptions(off);
  EXPECT_EQ(page.Prompt(1, 0), "");
}

TEST(PageModel, MissingProgramSetGivesAnEmptyPage) {
  ImportedProgram p(ReadFixture("guess_number.txt"));
  ASSERT_TRUE(p.ok) << p.message;
  // An id that names no program set in this fixture: the page reports it does not exist, has no
  // rows, and Row(0) still returns an empty column list.
  Page page(p.model, p.libs, PageKind::kProgramSet, ItemId(0x09000001));
  EXPECT_FALSE(page.exists());
  EXPECT_EQ(page.RowCount(), 0);
  EXPECT_TRUE(page.Row(0).columns.empty());
}

}  // namespace
}  // namespace lumo::test
