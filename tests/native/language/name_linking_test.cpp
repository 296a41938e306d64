/*
 * These tests check name linking on imported programs. Linking normalises declaration flags, types
 * and bounds, and re-points uses of a removed user type to a current item of the same kind and
 * name. It also moves static locals into their program set and rejects recursive or empty user
 * types. Each failure yields one formatted error and a place (kind, item, row or code offset)
 * through LinkFailure. Most tests import a fresh program, change one thing, link it and inspect
 * the model.
 */
#include "language/name_linking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../editor/page_fixture.h"
#include "base/le.h"
#include "language/relink.h"
#include "model/array_bounds.h"
#include "model/container_record.h"
#include "programfile/program_text.h"

namespace lumo::test {
namespace {

using Place = LinkFailure::Place;

// A program touching every step: a user type, a program set with a variable, a subprogram with
// a parameter, a local of the user type and a static local used by its code, a global of the
// user type and a DLL command with a parameter.
const char* const kProgram =
    "自定义数据类型：坐标\n"
    "成员：横  数据类型：整数型\n"
    "成员：纵  数据类型：整数型\n"
    "\n"
    "程序集：程序集1\n"
    "程序集容器：总数  数据类型：整数型\n"
    "\n"
    "子程序：_启动子程序  返回值类型：整数型\n"
    "参数：甲  数据类型：整数型\n"
    "局部容器：点  数据类型：坐标\n"
    "局部容器：计数  数据类型：整数型  <静态>\n"
    "计数 ＝ 计数 ＋ 1\n"
    "总数 ＝ 计数\n"
    "点.横 ＝ 甲\n"
    "返回(计数)\n"
    "\n"
    "全局容器：位置  数据类型：坐标\n"
    "\n"
    "Dll命令：取时刻  返回值类型：整数型  Dll库文件名：kernel32.dll  在Dll库中的命令名：GetTickCount\n"
    "参数：标志  数据类型：整数型\n";

// Every failure case that needs an unresolvable type writes this code, and the ResolveType cases
// show a failed resolution leaves it unchanged.
constexpr DataTypeCode kMissingUserType = 0x41FFFFF0;  // an id never issued nor registered

// Source literals are GBK; the importer reads UTF-8 as fixture files are written.
std::string Message(const ErrorList& errors) { return errors.Format(); }

// Owns one imported program together with everything a single LinkNames call reports: the error
// list, the failure place and the status messages.
struct Linked {
  explicit Linked(const std::string& gbkText) : program(GbkToUtf8(gbkText)) {}
  // Statuses are cleared so each call records only its own messages; errors are not, so a test
  // links a broken program once.
  bool Link() {
    statuses.clear();
    return LinkNames(program.model, errors, &where,
                     [&](std::string_view s) { statuses.push_back(std::string(s)); });
  }
  // These accessors index item 0, which fits kProgram's single set, subprogram, user type and DLL
  // command.
  ProgramModel& model() { return program.model; }
  ProgramSet& set() { return *model().programSets().At(0); }
  Subprogram& start() { return *model().subprograms().At(0); }
  UserType& point() { return *model().userTypes().At(0); }
  DllCommand& dll() { return *model().dllCommands().At(0); }

  ImportedProgram program;
  ErrorList errors;
  LinkFailure where;
  std::vector<std::string> statuses;
};

// The fixture is a full program; linking must succeed with no errors and exactly one status
// message.
TEST(NameLinking, LinksARealisticProgramAndLeavesItResolvable) {
  ImportedProgram p(ReadFixture("guess_number.txt"));
  ASSERT_TRUE(p.ok) << p.message;
  ErrorList errors;
  std::vector<std::string> statuses;
  ASSERT_TRUE(LinkNames(p.model, errors, nullptr,
                        [&](std::string_view s) { statuses.push_back(std::string(s)); }))
      << Message(errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(statuses, std::vector<std::string>{"正在进行名称连接..."});
  // A second pass finds nothing to change or complain about.
  for (int32_t s = 0; s < p.model.subprograms().Count(); ++s) {
    RelinkError error;
    // RelinkStatements reports a failure through error.code, which is streamed out to identify the
    // subprogram.
    EXPECT_TRUE(RelinkStatements(p.model, *p.model.subprograms().At(s), nullptr, &error))
        << "subprogram " << s << " code " << error.code;
  }
  // A third call passes neither a failure place nor a status callback.
  EXPECT_TRUE(LinkNames(p.model, errors, nullptr)) << Message(errors);
}

TEST(NameLinking, NormalisesDeclarations) {
  Linked l(kProgram);
  ASSERT_TRUE(l.program.ok) << l.program.message;
  ContainerTable& params = l.dll().parameters;
  // Declarations a user could leave in odd states: every flag set, an untyped DLL parameter
  // with array bounds, an untyped member.
  auto setAll = [](ContainerTable& t, int32_t i) { SetContainerFlags(t, t.IdAt(i), 0xFFFF); };
  setAll(l.point().members, 0);
  setAll(l.model().globals(), 0);
  setAll(l.start().parameters, 0);
  // 点 is a plain local in kProgram; setting all flags includes the static one, so it moves like
  // 计数.
  setAll(l.start().locals, 0);  // 点: static now, so it moves too
  setAll(l.set().variables, 0);
  setAll(params, 0);
  // Row 1 of the members is 纵; type 0 means untyped, which linking turns into 整数型.
  SetContainerType(l.point().members, l.point().members.IdAt(1), 0);
  SetContainerType(params, params.IdAt(0), 0);
  SetContainerBounds(params, params.IdAt(0), MakeArrayBounds({2, 3}));

  ASSERT_TRUE(l.Link()) << Message(l.errors);
  auto flags = [](const ContainerTable& t, int32_t i) {
    int32_t length = 0;
    const uint8_t* r = t.At(i, &length);
    return ContainerFlagsOf(r, length);
  };
  auto type = [](const ContainerTable& t, int32_t i) {
    int32_t length = 0;
    const uint8_t* r = t.At(i, &length);
    return ContainerTypeOf(r, length);
  };
  // Members and globals lose the low four bits: 0xFFFF becomes 0xFFF0.
  EXPECT_EQ(flags(l.point().members, 0), 0xFFF0);
  EXPECT_EQ(type(l.point().members, 1), kTypeInt);
  EXPECT_EQ(flags(l.model().globals(), 0), 0xFFF0);
  // Subprogram parameters lose only bit 0: 0xFFFF becomes 0xFFFE.
  EXPECT_EQ(flags(l.start().parameters, 0), 0xFFFE);
  // Both locals are static now (locals keep only that flag) and move to the front of the set,
  // 计数 last and so first; they keep the static flag there.
  EXPECT_EQ(l.start().locals.Count(), 0);
  // Three variables: the two moved locals, then 总数, which held index 0 before linking.
  ASSERT_EQ(l.set().variables.Count(), 3);
  EXPECT_EQ(flags(l.set().variables, 0), kContainerStatic);
  EXPECT_EQ(flags(l.set().variables, 1), kContainerStatic);
  EXPECT_EQ(flags(l.set().variables, 2), 0xFFF0);
  EXPECT_EQ(type(params, 0), kTypeInt);
  // DLL parameters lose bits 0 and 2: 0xFFFF becomes 0xFFFA; their array bounds are dropped as
  // well.
  EXPECT_EQ(flags(params, 0), 0xFFFA);
  int32_t length = 0;
  const uint8_t* r = params.At(0, &length);
  // In these records the bounds start at byte 6; a zero there means no dimensions remain.
  EXPECT_TRUE(ArrayDimensions(r + 6, length - 6).empty());
  EXPECT_EQ(r[6], 0);
}

// ---- the edge cases

TEST(NameLinking, GlobalOfARecreatedUserTypeIsRelinked) {
  Linked l(kProgram);
  ASSERT_TRUE(l.program.ok) << l.program.message;
  ItemId old = l.model().userTypes().IdAt(0);
  // The second argument makes the removal keep the name, so linking can find a replacement item
  // with that name.
  ASSERT_TRUE(l.model().userTypes().Remove(old, true));
  auto again = std::make_unique<UserType>(&l.model());
  again->name = "坐标";
  ContainerRecord member;
  member.name = "横";
  member.type = kTypeInt;
  AddContainer(again->members, member, kTagMember);
  ItemId fresh = l.model().userTypes().Add(std::move(again));
  // The new type gets a new id, so the global 位置 still holds the old, now dangling code.
  ASSERT_NE(fresh, old);

  ASSERT_TRUE(l.Link()) << Message(l.errors);
  int32_t length = 0;
  const uint8_t* g = l.model().globals().At(0, &length);
  // The global's type code now equals the id of the re-created 坐标, found by the removed type's
  // name.
  EXPECT_EQ(ContainerTypeOf(g, length), fresh.value);
}

TEST(NameLinking, UserTypeContainingItselfFails) {
  Linked l("自定义数据类型：链\n"
           "成员：值  数据类型：整数型\n"
           "成员：下一个  数据类型：链\n");
  ASSERT_TRUE(l.program.ok) << l.program.message;
  EXPECT_FALSE(l.Link());
  // A member whose type is its own enclosing type is reported as error 10017, pointing at that
  // type.
  EXPECT_EQ(Message(l.errors), "错误(10017): 自定义数据类型“链”被递归嵌套定义\r\n");
  EXPECT_EQ(l.where.place, Place::kUserType);
  EXPECT_EQ(l.where.item, l.model().userTypes().IdAt(0));
}

TEST(NameLinking, RecursionThroughAnotherTypeNamesTheTypeEnteredTwice) {
  Linked l("自定义数据类型：外层\n"
           "成员：内  数据类型：甲\n"
           "\n"
           "自定义数据类型：甲\n"
           "成员：乙成员  数据类型：乙\n"
           "\n"
           "自定义数据类型：乙\n"
           "成员：回头  数据类型：甲\n");
  ASSERT_TRUE(l.program.ok) << l.program.message;
  EXPECT_FALSE(l.Link());
  EXPECT_EQ(Message(l.errors), "错误(10017): 自定义数据类型“甲”被递归嵌套定义\r\n");
  // The search starts at 外层, but the error and place name 甲, the first type met a second time on
  // the path 外层→甲→乙→甲.
  EXPECT_EQ(l.where.item, l.model().userTypes().IdAt(1));
}

TEST(NameLinking, TypesSharingAMemberTypeAreNoRecursion) {
  Linked l("自定义数据类型：甲\n"
           "成员：左  数据类型：乙\n"
           "成员：右  数据类型：丙\n"
           "\n"
           "自定义数据类型：乙\n"
           "成员：底  数据类型：丁\n"
           "\n"
           "自定义数据类型：丙\n"
           "成员：底  数据类型：丁\n"
           "成员：又一个底  数据类型：丁\n"
           "\n"
           "自定义数据类型：丁\n"
           "成员：值  数据类型：整数型\n");
  ASSERT_TRUE(l.program.ok) << l.program.message;
  // 丁 is reached through both 乙 and 丙, and twice within 丙; meeting a type again outside the
  // current nesting path is not recursion.
  EXPECT_TRUE(l.Link()) << Message(l.errors);
}

TEST(NameLinking, RunTimeSizedArrayAsOnlyMemberFails) {
  Linked l("自定义数据类型：队列\n"
           "成员：元素  数据类型：整数型  数组：0\n");
  ASSERT_TRUE(l.program.ok) << l.program.message;
  EXPECT_FALSE(l.Link());
  EXPECT_EQ(Message(l.errors), "错误(10019): 自定义数据类型中数组成员的成员数目不能为 0 \r\n");
  EXPECT_EQ(l.where.place, Place::kUserType);
  // Row 0 is the array member itself; a dimension of size 0 is refused inside a user type.
  EXPECT_EQ(l.where.row, 0);
}

TEST(NameLinking, StaticLocalBecomesFirstVariableOfItsSet) {
  Linked l(kProgram);
  ASSERT_TRUE(l.program.ok) << l.program.message;
  ItemId old = l.start().locals.IdAt(1);
  ASSERT_EQ(l.start().locals.NameAt(1), "计数");
  ASSERT_TRUE(l.Link()) << Message(l.errors);

  ItemId moved = l.set().variables.IdAt(0);
  // The moved variable keeps the local's serial and gets the program-set variable tag and
  // container kind.
  EXPECT_EQ(moved, ItemId::Make(kTagSetVariable, kKindContainer, old.serial()));
  EXPECT_EQ(l.set().variables.NameAt(0), "计数");
  EXPECT_EQ(l.set().variables.NameAt(1), "总数");
  // Only 计数 is static here, so 点 stays a local.
  EXPECT_EQ(l.start().locals.Count(), 1);
  EXPECT_FALSE(l.start().locals.Contains(old));

  // Statements refer to the moved variable only.
  const ByteBuffer& code = l.start().Block(kBlockStatements);
  int32_t oldUses = 0, newUses = 0;
  // Every byte offset is read as a little-endian 32-bit value, so ids are counted wherever they
  // sit in the statement bytes.
  for (int32_t i = 0; i + 4 <= code.size(); ++i) {
    uint32_t v = LoadLE32(code.data() + i);
    oldUses += v == old.value;
    newUses += v == moved.value;
  }
  EXPECT_EQ(oldUses, 0);
  // 计数 appears four times in the code: twice in the first statement and once each in the second
  // and fourth.
  EXPECT_EQ(newUses, 4);
  StatementSymbols symbols;
  std::string text = SubprogramCodeText(l.model(), l.program.libs, symbols, l.start());
  // The rendered code is unchanged, since the moved variable keeps its name.
  EXPECT_EQ(text, "计数 ＝ 计数 ＋ 1\r\n总数 ＝ 计数\r\n点.横 ＝ 甲\r\n返回(计数)\r\n");
}

// ---- failures: one message each, and the place the editor opens

struct FailureCase {
  const char* what;
  std::function<void(Linked&)> breakIt;
  // row is -1 where the failure belongs to the whole item rather than one of its rows.
  const char* message;  // the formatted error list
  Place place;
  std::function<ItemId(Linked&)> item;
  int32_t row;
};

void SetType(ContainerTable& t, int32_t i, DataTypeCode type) { SetContainerType(t, t.IdAt(i), type); }

ItemId TypeItem(Linked& l) { return l.model().userTypes().IdAt(0); }
ItemId StartItem(Linked& l) { return l.model().subprograms().IdAt(0); }

const char* const kTypeNotFound = "错误(10001): 指定数据类型名称未找到。\r\n";

TEST(NameLinking, FailuresReportOneMessageAndTheirPlace) {
  const std::vector<FailureCase> cases = {
      {"member of a missing type", [](Linked& l) { SetType(l.point().members, 1, kMissingUserType); },
       kTypeNotFound, Place::kUserType, TypeItem, 1},
      {"type without members",
       [](Linked& l) {
         // RemoveRange takes an inclusive end, so 0..Count-1 removes every member; the range 0..0
         // used below removes a single record.
         l.point().members.RemoveRange(0, l.point().members.Count() - 1);
       },
       "错误(10013): 自定义数据类型“坐标”无成员容器。\r\n", Place::kUserType, TypeItem, -1},
      {"type whose members have no names",
       [](Linked& l) {
         ContainerTable& m = l.point().members;
         // Members without names count as absent, giving the same error as having no members.
         for (int32_t i = 0; i < m.Count(); ++i) m.SetName(m.IdAt(i), "");
       },
       "错误(10013): 自定义数据类型“坐标”无成员容器。\r\n", Place::kUserType, TypeItem, -1},
      {"global of a missing type", [](Linked& l) { SetType(l.model().globals(), 0, kMissingUserType); },
       kTypeNotFound, Place::kGlobal, [](Linked& l) { return l.model().globals().IdAt(0); }, 0},
      {"global of a type whose name is empty", [](Linked& l) { l.point().name.clear(); },
       kTypeNotFound, Place::kGlobal, [](Linked& l) { return l.model().globals().IdAt(0); }, 0},
      {"return type missing", [](Linked& l) { l.start().returnType = kMissingUserType; },
       kTypeNotFound, Place::kSubprogram, StartItem, 1},
      // Rows of _启动子程序: title 0, header 1, parameter title 2, parameter 3, local title 4,
      // locals 5 and 6, code from 7.
      {"parameter type missing", [](Linked& l) { SetType(l.start().parameters, 0, kMissingUserType); },
       kTypeNotFound, Place::kSubprogram, StartItem, 3},
      {"local type missing", [](Linked& l) { SetType(l.start().locals, 1, kMissingUserType); },
       kTypeNotFound, Place::kSubprogram, StartItem, 6},
      {"statement naming a removed variable",
       [](Linked& l) { l.set().variables.RemoveRange(0, 0); },
       "错误(10006): 指定容器名称“总数”未找到。\r\n", Place::kSubprogram, StartItem, 8},
      {"program-set variable of a missing type",
       [](Linked& l) { SetType(l.set().variables, 0, kMissingUserType); }, kTypeNotFound,
       Place::kProgramSet, [](Linked& l) { return l.model().programSets().IdAt(0); }, 0},
      {"DLL command returning 日期时间型", [](Linked& l) { l.dll().returnType = kTypeDateTime; },
       "错误(10016): Dll命令的返回值数据类型只能设定为无、字节、短整数、整数、逻辑及文本型。\r\n",
       Place::kDllCommand, [](Linked& l) { return l.model().dllCommands().IdAt(0); }, -1},
      {"DLL command returning 双精度小数型", [](Linked& l) { l.dll().returnType = kTypeDouble; },
       "错误(10016): Dll命令的返回值数据类型只能设定为无、字节、短整数、整数、逻辑及文本型。\r\n",
       Place::kDllCommand, [](Linked& l) { return l.model().dllCommands().IdAt(0); }, -1},
      {"DLL parameter of a missing type", [](Linked& l) { SetType(l.dll().parameters, 0, kMissingUserType); },
       kTypeNotFound, Place::kDllCommand, [](Linked& l) { return l.model().dllCommands().IdAt(0); }, 0},
      {"member of a window type",
       [](Linked& l) {
         // A window is an existing item of the model, yet as a member type it gives the same
         // not-found message as a missing id.
         auto w = std::make_unique<WindowDef>(&l.model());
         w->name = "窗口1";
         SetType(l.point().members, 1, l.model().windows().Add(std::move(w)).value);
       },
       kTypeNotFound, Place::kUserType, TypeItem, 1},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh import so earlier breakages do not carry over.
    Linked l(kProgram);
    ASSERT_TRUE(l.program.ok) << l.program.message;
    c.breakIt(l);
    EXPECT_FALSE(l.Link());
    EXPECT_EQ(Message(l.errors), c.message);
    EXPECT_EQ(l.where.place, c.place);
    EXPECT_EQ(l.where.item, c.item(l));
    EXPECT_EQ(l.where.row, c.row);
  }
}

TEST(NameLinking, StatementFailureGivesTheLineOfTheDocument) {
  Linked l(kProgram);
  ASSERT_TRUE(l.program.ok) << l.program.message;
  // Entry 1 of the line table is the code offset of the second statement, the one that names 总数.
  int32_t secondLine = LineTable::View(l.start().Block(kBlockLines)).At(1);
  l.set().variables.RemoveRange(0, 0);
  EXPECT_FALSE(l.Link());
  // For statement failures, the place also carries the offset of the failing line within the code
  // block.
  EXPECT_EQ(l.where.codeOffset, secondLine);
}

TEST(NameLinking, AcceptedDllReturnTypes) {
  // 小数型 is accepted as a DLL return type; a DLL command without a return type too.
  for (DataTypeCode type : {DataTypeCode(0), DataTypeCode(kTypeFloat), DataTypeCode(kTypeText),
                            DataTypeCode(kTypeBool), DataTypeCode(kTypeByte), DataTypeCode(kTypeShort)}) {
    Linked l(kProgram);
    ASSERT_TRUE(l.program.ok) << l.program.message;
    l.dll().returnType = type;
    // kProgram already returns 整数型; the types listed here (including none, i.e. 0) must also be
    // accepted.
    EXPECT_TRUE(l.Link()) << std::hex << type << " " << Message(l.errors);
  }
}

// ---- type resolution on its own

TEST(NameLinking, ResolveTypeRelinksOnlyToAnItemOfTheSameKind) {
  ProgramModel model;
  auto addType = [&](const char* name) {
    auto t = std::make_unique<UserType>(&model);
    t->name = name;
    return model.userTypes().Add(std::move(t));
  };
  auto addWindow = [&](const char* name) {
    auto w = std::make_unique<WindowDef>(&model);
    w->name = name;
    return model.windows().Add(std::move(w));
  };
  ItemId kept = addType("甲");
  ItemId gone = addType("乙");
  ItemId goneAlone = addType("丙");
  ItemId goneWindow = addWindow("窗口甲");
  // An item with an empty name exists, but it cannot be resolved by name.
  ItemId unnamed = addType("");
  ASSERT_TRUE(model.userTypes().Remove(gone, true));
  ASSERT_TRUE(model.userTypes().Remove(goneAlone, true));
  ASSERT_TRUE(model.windows().Remove(goneWindow, true));
  ItemId again = addType("乙");
  ItemId windowAgain = addWindow("窗口甲");
  // This window has the name of the removed type 丙, yet it is never taken as its replacement,
  // because the kinds differ.
  addWindow("丙");  // same name as the removed type, but another kind

  struct Case {
    DataTypeCode in;
    bool ok;
    DataTypeCode out;
  } cases[] = {
      {kTypeInt, true, kTypeInt},
      {LibraryTypeCode(0, 4), true, LibraryTypeCode(0, 4)},
      {0, true, 0},
      {kept.value, true, kept.value},
      {unnamed.value, false, unnamed.value},
      {gone.value, true, again.value},
      {goneAlone.value, false, goneAlone.value},
      {goneWindow.value, true, windowAgain.value},
      {kMissingUserType, false, kMissingUserType},
  };
  // ResolveType rewrites the code in place on success; basic, library and zero codes pass through
  // unchanged; a failed code is left as it was.
  for (const Case& c : cases) {
    DataTypeCode type = c.in;
    EXPECT_EQ(ResolveType(model, type), c.ok) << std::hex << c.in;
    EXPECT_EQ(type, c.out) << std::hex << c.in;
  }
}

// ResolveTable returns -1 when every named record resolves, otherwise the index of the first named
// record whose type fails.
TEST(NameLinking, ResolveTableSkipsUnnamedRecords) {
  ProgramModel model;
  ContainerTable& globals = model.globals();
  ContainerRecord r;
  r.type = kMissingUserType;
  // Record 0 has a missing type but no name, so it is not checked and the first call still returns
  // -1.
  AddContainer(globals, r, kTagGlobalVariable);  // no name: not checked
  r.name = "甲";
  r.type = kTypeInt;
  AddContainer(globals, r, kTagGlobalVariable);
  EXPECT_EQ(ResolveTable(model, globals), -1);
  r.name = "乙";
  r.type = kMissingUserType;
  AddContainer(globals, r, kTagGlobalVariable);
  EXPECT_EQ(ResolveTable(model, globals), 2);
}

// ---- the document stays as it is

TEST(NameLinking, ChangesNothingButTheModelItIsGiven) {
  // Two separate imports of the same text, so linking one cannot reach the other's model.
  Linked document(kProgram);
  Linked copy(kProgram);
  ASSERT_TRUE(document.program.ok && copy.program.ok);
  // The copy is re-linked through the registry, so both carry a removed and re-created type.
  for (Linked* l : {&document, &copy}) {
    ItemId old = l->model().userTypes().IdAt(0);
    auto t = std::make_unique<UserType>(&l->model());
    ContainerRecord member;
    member.name = "横";
    member.type = kTypeInt;
    AddContainer(t->members, member, kTagMember);
    ASSERT_TRUE(l->model().userTypes().Remove(old, true));
    t->name = "坐标";
    l->model().userTypes().Add(std::move(t));
  }
  StatementSymbols symbols;
  std::string before = ProgramText(document.model(), document.program.libs, symbols);
  // The removed-name registry is snapshotted too, so a change to it made by linking elsewhere
  // would show up.
  ByteBuffer registryBefore = document.model().removedNames().buffer();
  std::string copyBefore = ProgramText(copy.model(), copy.program.libs, symbols);

  ASSERT_TRUE(copy.Link()) << Message(copy.errors);
  // Linking the copy changes its text, which shows the document's unchanged text below is a real
  // test.
  EXPECT_NE(ProgramText(copy.model(), copy.program.libs, symbols), copyBefore);
  EXPECT_EQ(ProgramText(document.model(), document.program.libs, symbols), before);
  EXPECT_EQ(document.model().removedNames().buffer(), registryBefore);
}

}  // namespace
}  // namespace lumo::test
