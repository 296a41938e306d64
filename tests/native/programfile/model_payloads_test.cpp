// The section payloads of a whole model: source round trips, compiled output, library list
// compaction and translation, library loading on read, and the text-list count.
#include <gtest/gtest.h>

#include <cstring>

#include "language/code_reader.h"
#include "libraries/library_manager.h"
#include "model/unit_record.h"
#include "platform/module_loader.h"
#include "programfile/library_compaction.h"
#include "programfile/model_payloads.h"
#include "programfile/program_file.h"
#include "programfile/record_forms.h"
#include "programfile/removed_names_rebuild.h"
#include "programfile/section.h"
#include "rich_model.h"
#include "stream_builder.h"
#include "records/core_library.h"
#include "shell/program_file_options.h"
#include "shell/system_config.h"

namespace lumo {
namespace {

using testing::CoreLine;
using testing::OtherLine;
using testing::RichModel;

// Writes the model as a stream of the given file type and fails the test on any sink message, even
// when WriteProgram returns true, so a write that only warns also fails. Save mode is switched on
// exactly when edit states are passed. Every round trip and layout check below builds its bytes
// through here.
std::vector<uint8_t> Write(ProgramModel& model, uint32_t type, bool module = false,
                           const std::vector<std::vector<uint8_t>>* edit = nullptr,
                           ProgramFileOptions options = {}) {
  ModelSectionPayloads payloads;
  payloads.SetEditStatesToWrite(edit);
  CollectingSink sink;
  WriteRequest req;
  req.fileType = type;
  req.moduleFlag = module;
  // Edit information is written only in save mode. Tying save mode to a non-null edit list lets a
  // caller ask for a stream without it by passing nothing; the edit-information test checks both
  // outcomes.
  req.saveMode = edit != nullptr;
  std::vector<uint8_t> out;
  EXPECT_TRUE(WriteProgram(model, req, payloads, options, sink, out));
  for (const auto& m : sink.messages) ADD_FAILURE() << m.text;
  return out;
}

// Reads with default options. Messages go to the caller's sink when one is given; otherwise they
// go to a local sink and are dropped. Edit states are filled only when a vector is supplied.
bool Read(ProgramModel& model, const std::vector<uint8_t>& bytes, bool module = false,
          std::vector<std::vector<uint8_t>>* edit = nullptr, CollectingSink* sinkOut = nullptr) {
  ModelSectionPayloads payloads;
  CollectingSink local;
  CollectingSink& sink = sinkOut ? *sinkOut : local;
  ReadRequest req;
  req.moduleFlag = module;
  req.editStates = edit;
  return ReadProgram(model, bytes.data(), bytes.size(), req, payloads, {}, sink);
}

// The bytes of one section's data.
std::vector<uint8_t> SectionData(const std::vector<uint8_t>& stream, uint32_t key) {
  // Returns the data of the first section whose key matches. A missing key and a section of size
  // zero both give an empty vector, so tests use emptiness to mean "not written".
  for (const SectionListing& s : ListSections(stream.data(), stream.size()).sections)
    if (s.key == key) {
      // The listing's offset points at the record head, and the section data starts
      // kSectionRecordHeadSize bytes after it.
      auto at = stream.begin() + long(s.offset + kSectionRecordHeadSize);
      return std::vector<uint8_t>(at, at + s.dataSize);
    }
  return {};
}

// Reads the container type code stored in one record of a table. The library tests use it to see
// whether library numbers inside type codes were translated on save.
DataTypeCode TypeAt(const RecordTable& table, int32_t index) {
  int32_t len = 0;
  const uint8_t* rec = table.At(index, &len);
  return ContainerTypeOf(rec, len);
}

// Plain byte search. Each char of the literal is converted to uint8_t, so GBK bytes of 0x80 and
// above match the stream's unsigned bytes.
bool Contains(const std::vector<uint8_t>& hay, const std::string& needle) {
  std::vector<uint8_t> n(needle.begin(), needle.end());  // GBK bytes compared unsigned
  return std::search(hay.begin(), hay.end(), n.begin(), n.end()) != hay.end();
}

// A full source round trip. The rich model is written with three edit states, one of them empty,
// then read back and checked item by item. The result is written again and must equal the first
// stream byte for byte.
TEST(ModelPayloads, SourceRoundTripIsByteIdentical) {
  RichModel rich;
  // The empty middle entry checks that a zero-length edit state keeps its place in the list.
  std::vector<std::vector<uint8_t>> edit = {{1, 2, 3}, {}, {9}};
  auto first = Write(rich.model, 1, false, &edit);

  ProgramModel back;
  std::vector<std::vector<uint8_t>> editBack;
  ASSERT_TRUE(Read(back, first, false, &editBack));
  EXPECT_EQ(editBack, edit);
  EXPECT_EQ(back.subprograms().Count(), rich.model.subprograms().Count());
  EXPECT_EQ(back.programSets().Count(), 3);
  EXPECT_EQ(back.windows().Count(), 1);
  EXPECT_EQ(back.reports().Count(), 1);
  EXPECT_EQ(back.constants().Count(), 2);
  EXPECT_EQ(back.userTypes().Count(), 1);
  EXPECT_EQ(back.dllCommands().Count(), 1);
  EXPECT_EQ(back.globals().Count(), 1);
  EXPECT_EQ(back.libraries, rich.model.libraries);
  EXPECT_EQ(back.nextSerial, rich.model.nextSerial);
  EXPECT_EQ(back.guid, rich.model.guid);
  EXPECT_EQ(back.detachedSubprograms.size(), 1u);
  EXPECT_EQ(back.looseUnits().Count(), 1);
  EXPECT_EQ(back.removedNames().Count(), 1);
  EXPECT_EQ(back.initialModules, rich.model.initialModules);
  EXPECT_EQ(back.debugCommandLine, "-调试");
  EXPECT_EQ(back.losableText, "可丢失文本");
  const Subprogram* s = back.subprograms().Find(rich.start);
  ASSERT_NE(s, nullptr);
  // Every code block from 1 to kCodeBlockCount is compared, not only the statements.
  for (int b = 1; b <= kCodeBlockCount; ++b)
    EXPECT_EQ(s->Block(b), rich.model.subprograms().Find(rich.start)->Block(b)) << b;
  EXPECT_EQ(s->ownerSet, rich.mainSet);
  EXPECT_EQ(back.windows().Find(rich.window)->linkedSet, rich.windowSet);

  // The window-handle slot is written as 0 and read as 0.
  UnitRecord unit;
  int32_t len = 0;
  const uint8_t* rec = back.windows().Find(rich.window)->units.Find(rich.button, &len);
  ASSERT_TRUE(UnitRecord::Parse(rec, len, unit));
  EXPECT_EQ(unit.windowHandle, 0u);
  EXPECT_EQ(unit.name, "按钮1");

  // The second write uses the edit states that were read back, so the byte equality also covers
  // the edit-information section.
  auto second = Write(back, 1, false, &editBack);
  EXPECT_EQ(first, second);

  // Reading consumed no serials: a new item continues from the stored counter.
  EXPECT_EQ(back.NextSerial(), rich.model.NextSerial());
}

// With no edit states the edit-information section has no data. With one state {7,7} its data is
// four zero bytes, then the length 2 as a little-endian 32-bit value, then the two bytes.
TEST(ModelPayloads, EditInformationOnlyInSaveModeAndWhenGiven) {
  RichModel rich;
  auto noEdit = Write(rich.model, 1);
  EXPECT_TRUE(SectionData(noEdit, kSectionEditInfo).empty());
  std::vector<std::vector<uint8_t>> edit = {{7, 7}};
  auto data = SectionData(Write(rich.model, 1, false, &edit), kSectionEditInfo);
  EXPECT_EQ(data, (std::vector<uint8_t>{0, 0, 0, 0, 2, 0, 0, 0, 7, 7}));
}

// Compiled module output (type 3, module flag set) strips names, remarks and source-only blocks
// from every item except the interface. The in-memory model must stay intact, and the losable
// section is not written.
TEST(ModelPayloads, CompiledModuleStripsNamesButKeepsTheInterface) {
  RichModel rich;
  auto bytes = Write(rich.model, 3, /*module=*/true);
  // The in-memory model is unchanged.
  EXPECT_EQ(rich.model.subprograms().Find(rich.start)->name, "_启动子程序");

  ProgramModel back;
  CollectingSink sink;
  ASSERT_TRUE(Read(back, bytes, /*module=*/true, nullptr, &sink));
  // Compiled output writes no losable section, so its data comes back empty.
  EXPECT_TRUE(SectionData(bytes, kSectionLosable).empty());
  EXPECT_EQ(back.startItem, rich.start);

  const Subprogram* api = back.subprograms().Find(rich.apiSub);
  ASSERT_NE(api, nullptr);
  EXPECT_EQ(api->name, "接口子程序");
  EXPECT_EQ(api->remark, "对外");
  EXPECT_EQ(api->parameters.NameAt(0), "甲");
  EXPECT_EQ(api->parameters.RemarkAt(0), "第一");
  EXPECT_EQ(api->parameters.NameAt(1), "乙");

  // The start subprogram is not part of the interface. Its name, remark, parameter and local names
  // are blanked, and its line and block tables are emptied.
  const Subprogram* s = back.subprograms().Find(rich.start);
  EXPECT_EQ(s->name, "");
  EXPECT_EQ(s->remark, "");
  EXPECT_EQ(s->parameters.NameAt(0), "");
  EXPECT_EQ(s->parameters.RemarkAt(0), "");
  EXPECT_EQ(s->locals.NameAt(0), "");
  EXPECT_EQ(s->Block(kBlockLines).size(), 0);
  EXPECT_EQ(s->Block(kBlockBlocks).size(), 0);
  // A module keeps its reference tables.
  const Subprogram* orig = rich.model.subprograms().Find(rich.start);
  EXPECT_EQ(s->Block(kBlockCallRefs), orig->Block(kBlockCallRefs));

  // Statement code keeps its length; comments and drafts are zero bytes.
  ASSERT_EQ(s->Block(kBlockStatements).size(), orig->Block(kBlockStatements).size());
  std::vector<uint8_t> code(s->Block(6).data(), s->Block(6).data() + s->Block(6).size());
  const Subprogram* source = rich.model.subprograms().Find(rich.start);
  std::vector<uint8_t> sourceCode(source->Block(6).data(),
                                  source->Block(6).data() + source->Block(6).size());
  // These asserts show the source really holds the texts, so the negative checks on the compiled
  // code below cannot pass by accident.
  ASSERT_TRUE(Contains(sourceCode, "五个字的注释"));
  ASSERT_TRUE(Contains(sourceCode, "草稿文本"));
  EXPECT_FALSE(Contains(code, "五个字的注释"));
  EXPECT_FALSE(Contains(code, "草稿注释"));
  EXPECT_FALSE(Contains(code, "内层"));
  EXPECT_FALSE(Contains(code, "草稿文本"));
  EXPECT_TRUE(Contains(code, "你好"));  // text arguments are program data
  CallRecord call;
  ASSERT_TRUE(ReadCallRecord(CodeOf(*s), 1, &call));
  EXPECT_TRUE(call.comment.empty());
  // The size field at this offset in the first statement is read little-endian. It keeps its value
  // although the comment bytes are now zero, so a reader skipping by size still lands on the next
  // field.
  EXPECT_EQ(LoadLE32(code.data() + 1 + 8 + 4), 13u);  // comment size with its NUL, unchanged

  // Program sets: only the interface set keeps its name and list.
  EXPECT_EQ(back.programSets().Find(rich.interfaceSet)->name, "_接口程序集");
  EXPECT_EQ(back.programSets().Find(rich.interfaceSet)->remark, "");
  EXPECT_EQ(back.programSets().Find(rich.interfaceSet)->SubprogramCount(), 1);
  EXPECT_EQ(back.programSets().Find(rich.mainSet)->name, "");
  EXPECT_EQ(back.programSets().Find(rich.mainSet)->SubprogramCount(), 0);
  EXPECT_EQ(back.programSets().Find(rich.mainSet)->variables.NameAt(0), "");

  // DLL command: names gone, entry name filled with its own name.
  EXPECT_EQ(back.dllCommands().Find(rich.dll)->name, "");
  // The stored name is blanked, but the entry name still carries the command's own name, so the
  // call target can still be found.
  EXPECT_EQ(back.dllCommands().Find(rich.dll)->entryName, "取窗口");
  EXPECT_EQ(back.userTypes().Find(rich.userType)->name, "");
  EXPECT_EQ(back.globals().NameAt(0), "");
  EXPECT_EQ(back.constants().NameAt(0), "");

  // Window units keep their names and lose remarks; menu items lose both.
  const WindowDef* win = back.windows().Find(rich.window);
  // Unit 1 is the button: it keeps its name and loses its remark. Unit 2 is the menu item and
  // loses its name as well.
  EXPECT_EQ(win->name, "");
  EXPECT_EQ(win->units.NameAt(1), "按钮1");
  EXPECT_EQ(win->units.RemarkAt(1), "");
  EXPECT_EQ(win->units.NameAt(2), "");
}

// Compiled output with the module flag (type 2) fills in event bindings on the window's unit
// records. The button gets event -3 bound to its handler. The window's own record already binds -7
// and keeps it alone. The model's records must stay without bindings.
TEST(ModelPayloads, CompiledWindowEventsAreCompleted) {
  RichModel rich;
  // One binding exists already for the window itself with another event number: kept, and the
  // handler is not bound twice.
  auto bytes = Write(rich.model, 2, true);
  ProgramModel back;
  ASSERT_TRUE(Read(back, bytes, true));
  const WindowDef* win = back.windows().Find(rich.window);
  UnitRecord unit, self;
  int32_t len = 0;
  const uint8_t* rec = win->units.Find(rich.button, &len);
  ASSERT_TRUE(UnitRecord::Parse(rec, len, unit));
  EXPECT_EQ(unit.events, (std::vector<std::pair<int32_t, uint32_t>>{{-3, rich.handler.value}}));
  // Record 0 of the unit table is the window's own unit.
  rec = win->units.At(0, &len);
  ASSERT_TRUE(UnitRecord::Parse(rec, len, self));
  EXPECT_EQ(self.events,
            (std::vector<std::pair<int32_t, uint32_t>>{{-7, rich.focusHandler.value}}));
  // The model's own records are untouched.
  rec = rich.model.windows().Find(rich.window)->units.Find(rich.button, &len);
  ASSERT_TRUE(UnitRecord::Parse(rec, len, unit));
  EXPECT_TRUE(unit.events.empty());
}

// Giving library state 0 the core records lets the writer look up the window type's own events and
// the menu item's click event. The handler subprograms are named from the window name and the
// event name. A name matching no event binds nothing.
TEST(ModelPayloads, CompiledEventsFromTheUnitTypeAndMenuClicks) {
  RichModel rich;
  const LibraryInfo* core = corelib::Library();
  rich.model.libraryStates[0].info = core;
  rich.model.libraryStates[0].dataTypeCount = core->typeCount;
  // Both subprograms go into the window's linked set, where the writer looks for handlers.
  ItemId created = rich.Sub(rich.windowSet, "_主窗口_创建完毕");
  ItemId unknown = rich.Sub(rich.windowSet, "_主窗口_没有这个事件");
  ProgramModel back;
  ASSERT_TRUE(Read(back, Write(rich.model, 2, true), true));
  const WindowDef* win = back.windows().Find(rich.window);
  int32_t len = 0;
  const uint8_t* rec = win->units.At(0, &len);
  UnitRecord self;
  ASSERT_TRUE(UnitRecord::Parse(rec, len, self));
  // Common events first (获得焦点 is -7), then the window type's own (创建完毕 is 0).
  EXPECT_EQ(self.events, (std::vector<std::pair<int32_t, uint32_t>>{
                             {-7, rich.focusHandler.value}, {0, created.value}}));
  for (const auto& e : self.events) EXPECT_NE(e.second, unknown.value);
  // The menu item's 被选择 (event 0 of its type) becomes its click handler.
  rec = win->units.Find(rich.menuItem, &len);
  ASSERT_NE(rec, nullptr);
  // MenuClickHandlerOffset gives a negative value when the record has no click-handler slot. The
  // ASSERT guards the LE32 read that follows.
  int32_t at = MenuClickHandlerOffset(rec, len);
  ASSERT_GE(at, 0);
  EXPECT_EQ(LoadLE32(rec + at), rich.menuHandler.value);
  // Puts back a default LibraryState, leaving the model's library state as it was before this test
  // changed it.
  rich.model.libraryStates[0] = LibraryState();
}

// Variant 0 clears the window name and variant 1 clears its linked program set. Either one alone
// leaves the writer without a handler name to match, so the button gets no bindings.
TEST(ModelPayloads, WindowsWithoutNameOrProgramSetGetNoBindings) {
  for (int variant = 0; variant < 2; ++variant) {
    RichModel rich;
    WindowDef* w = rich.model.windows().Find(rich.window);
    if (variant == 0) w->name.clear();
    else w->linkedSet = ItemId();
    ProgramModel back;
    ASSERT_TRUE(Read(back, Write(rich.model, 2, true), true));
    int32_t len = 0;
    const uint8_t* rec = back.windows().Find(rich.window)->units.Find(rich.button, &len);
    UnitRecord unit;
    ASSERT_TRUE(UnitRecord::Parse(rec, len, unit));
    EXPECT_TRUE(unit.events.empty()) << variant;
  }
}

// The button already binds event -3 to another subprogram. The writer keeps that binding and does
// not add its own handler, so a match on the event number alone blocks a second binding.
TEST(ModelPayloads, ExistingBindingsAreNotDuplicated) {
  RichModel rich;
  WindowDef* w = rich.model.windows().Find(rich.window);
  int32_t len = 0;
  const uint8_t* rec = w->units.Find(rich.button, &len);
  UnitRecord unit;
  ASSERT_TRUE(UnitRecord::Parse(rec, len, unit));
  // The same event number as the handler the writer would add; the subprogram value is arbitrary.
  unit.events = {{-3, 0x04999999}};  // same event number, other subprogram
  auto b = unit.Build();
  w->units.ReplaceRecord(rich.button, b.data(), int32_t(b.size()));
  ProgramModel back;
  ASSERT_TRUE(Read(back, Write(rich.model, 2, true), true));
  rec = back.windows().Find(rich.window)->units.Find(rich.button, &len);
  ASSERT_TRUE(UnitRecord::Parse(rec, len, unit));
  EXPECT_EQ(unit.events, (std::vector<std::pair<int32_t, uint32_t>>{{-3, 0x04999999}}));
}

// Release output (type 3, no module flag) with authorInfoInRelease off keeps only the program name
// and remark in the user information; ReadUserInfo reads it straight from the stream. The same
// output also blanks the debug command line, drops the reference tables, and blanks even the
// interface subprogram's name.
TEST(ModelPayloads, ReleaseWithoutAuthorOptionKeepsOnlyNameAndRemark) {
  RichModel rich;
  rich.model.userInfo.remark = "备注";
  ProgramFileOptions options;
  options.authorInfoInRelease = false;
  auto bytes = Write(rich.model, 3, false, nullptr, options);
  UserInfo info;
  ASSERT_TRUE(ReadUserInfo(bytes.data(), bytes.size(), info));
  EXPECT_EQ(info.programName, "丰富示例");
  EXPECT_EQ(info.remark, "备注");
  EXPECT_EQ(info.author, "");
  // The debug command line is the int32 0 in compiled output.
  ProgramModel back;
  ASSERT_TRUE(Read(back, bytes, true));
  EXPECT_EQ(back.debugCommandLine, "");
  // Non-module compiled output drops the reference tables.
  EXPECT_EQ(back.subprograms().Find(rich.start)->Block(kBlockCallRefs).size(), 0);
  EXPECT_EQ(back.subprograms().Find(rich.apiSub)->name, "");
}

// The program section is written directly for a freshly reset model that has no program sets,
// checking that the object table is still written, with size 0.
TEST(ModelPayloads, ProgramWithoutProgramSetsWritesAnEmptyObjectTable) {
  ProgramModel model;
  model.Reset();
  ModelSectionPayloads payloads;
  WriteContext ctx;
  std::vector<uint8_t> out;
  ASSERT_TRUE(payloads.WritePayload(kSectionProgram, model, ctx, out));
  // serial, mark, three empty buffers, count 0 (16 bits), flags, start item, icon, debug text.
  const size_t sets = 4 + 4 + 12 + 2 + 4 + 4 + 4 + 4;
  ASSERT_GE(out.size(), sets + 8);
  EXPECT_EQ(LoadLE32(&out[sets]), 0u);      // program sets: ByteBuffer of size 0, no objects
  EXPECT_EQ(LoadLE32(&out[sets + 4]), 0u);  // subprograms follow at once
  // The first word is the counter a reset model starts from, and the section mark follows it.
  EXPECT_EQ(LoadLE32(&out[0]), ProgramModel::kInitialSerial);
  EXPECT_EQ(LoadLE32(&out[4]), kProgramSectionMark);
  // Globals (8), user types (4), DLL commands (4), reserved (40).
  EXPECT_EQ(out.size(), sets + 8 + 8 + 4 + 4 + 40);
}

// Counts below 0xFFFF take two little-endian bytes. 0xFFFF itself is the escape, so any count from
// 0xFFFF up is written as FF FF followed by a 32-bit value. For example, 70000 = 0x00011170 gives
// FF FF 70 11 01 00. Each case must also read back to its count.
TEST(ModelPayloads, ListCountEscapesAt0xFFFF) {
  struct Case {
    uint32_t count;
    std::vector<uint8_t> bytes;
  } cases[] = {{0, {0, 0}},
               {0xFFFE, {0xFE, 0xFF}},
               {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},
               {70000, {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}}};
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    ByteWriter w(out);
    WriteListCount(w, c.count);
    EXPECT_EQ(out, c.bytes) << c.count;
    ByteReader r(out);
    uint32_t n = 0;
    ASSERT_TRUE(ReadListCount(r, &n));
    EXPECT_EQ(n, c.count);
  }
  // 70000 module names survive a round trip through the initial-module section.
  ProgramModel model;
  model.Reset();
  // 70000 names exceed 16 bits, so the section must start with the escape and then the full count,
  // and all names must come back.
  model.initialModules.assign(70000, "m");
  auto bytes = Write(model, 1);
  auto data = SectionData(bytes, kSectionInitialModules);
  ASSERT_GE(data.size(), 6u);
  EXPECT_EQ(LoadLE16(&data[0]), 0xFFFF);
  EXPECT_EQ(LoadLE32(&data[2]), 70000u);
  ProgramModel back;
  ASSERT_TRUE(Read(back, bytes));
  EXPECT_EQ(back.initialModules.size(), 70000u);
}

// Library 2 duplicates library 1 at a newer version, and library 3 is unused. On save the list
// shrinks to the core and the newer entry. Type codes naming libraries 1 and 2 are both written as
// library 1. The model in memory keeps its four lines and old numbers.
TEST(ModelPayloads, DuplicateLibraryIsCompactedAndTranslatedOnSave) {
  RichModel rich;
  ProgramModel& m = rich.model;
  // Library 2 is the same library as 1 at a newer version; library 3 is unused.
  m.libraries = {CoreLine(), OtherLine(1, 2), OtherLine(1, 5),
                 FormatLibraryLine({"unused", "FFFF0000FFFF0000FFFF0000FFFF0000", 1, 0, "无用"})};
  m.libraryStates.resize(4);
  // This global is the only user of library 2, with type index 6 of that library.
  AddContainer(m.globals(), RichModel::Var("新版", LibraryTypeCode(2, 6)), kTagGlobalVariable);
  const Subprogram* s = m.subprograms().Find(rich.start);
  auto codeBefore = s->Block(kBlockStatements);

  ProgramModel back;
  ASSERT_TRUE(Read(back, Write(m, 1)));
  EXPECT_EQ(back.libraries, (std::vector<std::string>{CoreLine(), OtherLine(1, 5)}));
  EXPECT_EQ(TypeAt(back.globals(), 1), LibraryTypeCode(1, 6));
  EXPECT_EQ(TypeAt(back.subprograms().Find(rich.start)->locals, 0),
            LibraryTypeCode(1, 0));
  // The model in memory keeps its list and numbers.
  EXPECT_EQ(m.libraries.size(), 4u);
  EXPECT_EQ(s->Block(kBlockStatements), codeBefore);
  EXPECT_EQ(TypeAt(m.globals(), 1), LibraryTypeCode(2, 6));

  // The same program referring only to library 2 writes its number as 1.
  std::vector<LibraryUsage> usage = ComputeLibraryUsage(m, true);
  ASSERT_EQ(usage.size(), 4u);
  EXPECT_EQ(usage[2].dataTypeCount, 7);
  EXPECT_EQ(usage[1].commandCount, 8);
  EXPECT_EQ(usage[1].constantCount, 3);
  EXPECT_EQ(usage[3], LibraryUsage{});
}

// Each case checks the planned line list, the old-to-new index map (-1 for a dropped line) and
// whether any kept library moves. The core line stays even when unused. Dropping the last line
// renumbers nothing; dropping one in between does. Duplicates merge into the newer version, or the
// earlier one on equal versions. A newer core found elsewhere takes index 0.
TEST(ModelPayloads, LibraryPlanTable) {
  // Fields are commands, constants, data types, so `used` is one command and `none` is no use at
  // all.
  LibraryUsage used{1, 0, 0}, none{};
  std::string coreNew = FormatLibraryLine(
      {kCoreLibraryBaseName, kCoreLibrarySignature, 3, 1, kCoreLibraryDescription});
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<LibraryUsage> usage;
    std::vector<std::string> expectLines;
    std::vector<int32_t> expectMap;
    bool renumbered;
  } cases[] = {
      {"nothing to do", {CoreLine(), OtherLine(1, 0)}, {none, used}, {CoreLine(), OtherLine(1, 0)},
       {0, 1}, false},
      {"unused dropped at the end", {CoreLine(), OtherLine(1, 0)}, {none, none}, {CoreLine()},
       {0, -1}, false},
      {"unused dropped in between", {CoreLine(), "x\r\r1\r0\r", OtherLine(1, 0)},
       {none, none, used}, {CoreLine(), OtherLine(1, 0)}, {0, -1, 1}, true},
      {"older first", {CoreLine(), OtherLine(1, 0), OtherLine(2, 0)}, {none, used, used},
       {CoreLine(), OtherLine(2, 0)}, {0, 1, 1}, true},
      {"equal versions keep the earlier", {CoreLine(), OtherLine(2, 0), OtherLine(2, 0)},
       {none, used, used}, {CoreLine(), OtherLine(2, 0)}, {0, 1, 1}, true},
      {"newer core elsewhere moves to 0", {CoreLine(), OtherLine(1, 0), coreNew},
       {used, used, used}, {coreNew, OtherLine(1, 0)}, {0, 1, 0}, true},
  };
  for (const Case& c : cases) {
    LibraryPlan p = PlanLibraries(c.lines, c.usage);
    EXPECT_EQ(p.lines, c.expectLines) << c.what;
    EXPECT_EQ(p.oldToNew, c.expectMap) << c.what;
    EXPECT_EQ(p.renumbered, c.renumbered) << c.what;
    EXPECT_EQ(p.usage.size(), p.lines.size()) << c.what;
  }
  // Merged maxima are the maxima over the group.
  LibraryPlan p = PlanLibraries({CoreLine(), OtherLine(1, 0), OtherLine(2, 0)},
                                {none, {5, 1, 0}, {2, 0, 4}});
  ASSERT_EQ(p.usage.size(), 2u);
  EXPECT_EQ(p.usage[1], (LibraryUsage{5, 1, 4}));  // commands, constants, data types
}

// The writer accepts a list with the core line second, since no message reaches the Write helper.
// The reader refuses it with a message and leaves no subprograms.
TEST(ModelPayloads, CoreLibraryMustComeFirst) {
  RichModel rich;
  rich.model.libraries = {OtherLine(1, 0), CoreLine()};
  auto bytes = Write(rich.model, 1);
  ProgramModel back;
  CollectingSink sink;
  EXPECT_FALSE(Read(back, bytes, false, nullptr, &sink));
  ASSERT_FALSE(sink.messages.empty());
  EXPECT_EQ(sink.messages[0].text, "系统核心支持库索引记录位置错误，不能载入");
  EXPECT_EQ(back.subprograms().Count(), 0);
}

// The loader has no directory, so no library can be opened. By default the read fails with an
// Error message and no library lines. With KeepLine the read succeeds: both lines are kept, and
// both are reported as unloaded.
TEST(ModelPayloads, LibrariesThatCannotLoadRefuseOrAreKept) {
  RichModel rich;
  auto bytes = Write(rich.model, 1);
  InProcessModuleLoader loader;  // an empty lib directory: nothing can be loaded
  LibraryManager manager(loader, "C:\\lib\\");
  {
    ModelSectionPayloads payloads(&manager);
    ProgramModel back;
    CollectingSink sink;
    ReadRequest req;
    // Only the refusing case sets a file path. The KeepLine case passes a default request.
    req.filePath = "D:\\prog\\a.lumo";
    EXPECT_FALSE(ReadProgram(back, bytes.data(), bytes.size(), req, payloads, {}, sink));
    ASSERT_FALSE(sink.messages.empty());
    EXPECT_EQ(sink.messages[0].kind, MessageKind::Error);
    EXPECT_FALSE(sink.messages[0].text.empty());
    EXPECT_TRUE(back.libraries.empty());
  }
  {
    ModelSectionPayloads payloads(&manager, ModelSectionPayloads::LibraryFailure::KeepLine);
    ProgramModel back;
    CollectingSink sink;
    EXPECT_TRUE(ReadProgram(back, bytes.data(), bytes.size(), {}, payloads, {}, sink));
    ASSERT_EQ(payloads.unloadedLibraries().size(), 2u);
    EXPECT_EQ(payloads.unloadedLibraries()[1].line, OtherLine(1, 2));
    EXPECT_EQ(back.libraries, rich.model.libraries);
    EXPECT_EQ(back.subprograms().Count(), rich.model.subprograms().Count());
  }
  // No module is left open once both reads are over.
  EXPECT_EQ(loader.openCount(), 0);
}

// Serves as the GetLibInf export of the module registered below, returning the core library's
// records.
const LibraryInfo* LUMO_STDCALL GetCoreRecords() { return corelib::Library(); }

// A program using only the core library, with one call to command `command` of library 0.
std::vector<uint8_t> CoreOnlyStream(uint32_t command) {
  // A minimal program: only the core library, one program set and one subprogram whose statement
  // block holds a single call to `command` of library 0.
  ProgramModel m;
  m.Reset();
  m.libraries = {CoreLine()};
  m.libraryStates.resize(1);
  ItemId set = m.programSets().Add(std::make_unique<ProgramSet>(&m), kTagProgramSet);
  auto sub = std::make_unique<Subprogram>(&m);
  std::vector<uint8_t> code;
  CodeWriter(code).Line(kLineStatement, command, 0).NoTarget().EndCall();
  sub->Block(kBlockStatements).Assign(code.data(), int32_t(code.size()));
  m.AddSubprogramToSet(set, std::move(sub));
  return Write(m, 1);
}

// The module registered in the loader's directory is opened through the manager. The read must end
// with the core records in library state 0. While the scope's objects live the module stays open
// (count 1); after the scope it is closed.
TEST(ModelPayloads, LibrariesLoadThroughTheManagerWithTheirUsage) {
  InProcessModuleLoader loader;
  loader.AddDirectory("C:\\lib\\");
  loader.Register("C:\\lib\\tamrin.lmx",
                  {{"GetLibInf", reinterpret_cast<void*>(&GetCoreRecords)}});
  LibraryManager manager(loader, "C:\\lib\\");
  {
    ModelSectionPayloads payloads(&manager);
    ProgramModel back;
    CollectingSink sink;
    auto bytes = CoreOnlyStream(2);
    ASSERT_TRUE(ReadProgram(back, bytes.data(), bytes.size(), {}, payloads, {}, sink));
    ASSERT_EQ(back.libraryStates.size(), 1u);
    EXPECT_EQ(back.libraryStates[0].info, corelib::Library());
    EXPECT_EQ(loader.openCount(), 1);
  }
  EXPECT_EQ(loader.openCount(), 0);
  {
    // A call beyond the library's commands: the library is too old for the program.
    ModelSectionPayloads payloads(&manager);
    ProgramModel back;
    CollectingSink sink;
    // Command 60000 is outside the core library's commands. The read is refused with the
    // version-too-low text, and the module it opened is closed again.
    auto bytes = CoreOnlyStream(60000);
    EXPECT_FALSE(ReadProgram(back, bytes.data(), bytes.size(), {}, payloads, {}, sink));
    ASSERT_FALSE(sink.messages.empty());
    EXPECT_NE(sink.messages[0].text.find(kVersionTooLowMessage), std::string::npos);
    EXPECT_EQ(back.subprograms().Count(), 0);
  }
  EXPECT_EQ(loader.openCount(), 0);
}

// A stream is rebuilt with a second program section right after the first. That section is either
// the same bytes or another program's. Either way the read is refused with the
// several-program-sections message, and libraries loaded by the first section must not stay open.
TEST(ModelPayloads, SecondProgramSectionIsRefusedAndLeaksNoLibrary) {
  InProcessModuleLoader loader;
  loader.AddDirectory("C:\\lib\\");
  loader.Register("C:\\lib\\tamrin.lmx",
                  {{"GetLibInf", reinterpret_cast<void*>(&GetCoreRecords)}});
  LibraryManager manager(loader, "C:\\lib\\");
  const auto first = CoreOnlyStream(2);
  const auto other = CoreOnlyStream(3);  // another program: its own ids
  struct Case {
    const char* what;
    const std::vector<uint8_t>* second;  // whose program section comes a second time
  };
  const Case cases[] = {{"the same program section twice", &first},
                        {"the program section of another program after it", &other}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::StreamBuilder b;
    // Sections are copied up to but not including the end record; b.End appends a new one after
    // the inserted section.
    for (const SectionListing& s : ListSections(first.data(), first.size()).sections) {
      if (s.key == kSectionEnd) break;
      b.Section(s.key, s.name, s.flags, SectionData(first, s.key));
      if (s.key == kSectionProgram)
        b.Section(s.key, s.name, s.flags, SectionData(*c.second, kSectionProgram));
    }
    b.End();
    {
      ModelSectionPayloads payloads(&manager);
      ProgramModel back;
      CollectingSink sink;
      EXPECT_FALSE(ReadProgram(back, b.bytes.data(), b.bytes.size(), {}, payloads, {}, sink));
      ASSERT_FALSE(sink.messages.empty());
      EXPECT_EQ(sink.messages[0].kind, MessageKind::Error);
      EXPECT_EQ(sink.messages[0].text, "文件中有多个程序段，不能载入。");
      EXPECT_TRUE(back.libraries.empty());
      EXPECT_EQ(back.subprograms().Count(), 0);
      // The first program section's libraries were released with the refused model.
      EXPECT_EQ(loader.openCount(), 0);
    }
    EXPECT_EQ(loader.openCount(), 0);
  }
}

// The global is referenced from the interface subprogram's code and then removed, which registers
// its name next to one name nothing uses. Reading keeps both; RebuildRemovedNamesAfterLoad keeps
// only the referenced name.
TEST(ModelPayloads, RemovedNamesRebuiltAfterLoadKeepOnlyReferencedNames) {
  RichModel rich;
  ProgramModel& m = rich.model;
  // The global is removed (name registered) and referenced from code; the registry also holds
  // a name nothing refers to.
  std::vector<uint8_t> code;
  CodeWriter w(code);
  // One statement calling command 3 of library 0, with a variable argument that refers to the
  // global.
  w.Line(kLineStatement, 3, 0).NoTarget().Variable().Var(rich.global).EndCall();
  m.subprograms().Find(rich.apiSub)->Block(kBlockStatements).Assign(code.data(), int32_t(code.size()));
  m.globals().RemoveRange(0, 0);
  ASSERT_EQ(m.removedNames().Count(), 2);
  ProgramModel back;
  ASSERT_TRUE(Read(back, Write(m, 1)));
  EXPECT_EQ(back.removedNames().Count(), 2);
  RebuildRemovedNamesAfterLoad(back);
  ASSERT_EQ(back.removedNames().Count(), 1);
  EXPECT_EQ(back.removedNames().NameAt(0), "全局");
}

// Section verification is off, so the damaged size reaches the resource payload reader. The read
// must fail with the resource-section message last and no windows in the model.
TEST(ModelPayloads, MalformedTablesFailTheirSection) {
  RichModel rich;
  auto bytes = Write(rich.model, 1);
  // Damage the count of the first record table of the resource section (constants come after
  // the windows; the losable section is read past). Rewrite the sums so only the payload is bad.
  auto listing = ListSections(bytes.data(), bytes.size());
  const SectionListing* res = nullptr;
  for (const auto& s : listing.sections)
    if (s.key == kSectionResources) res = &s;
  ASSERT_NE(res, nullptr);
  size_t data = res->offset + kSectionRecordHeadSize;
  // The window table's id buffer size: make it not a multiple of 8.
  StoreLE32(&bytes[data], 7);
  ProgramModel back;
  CollectingSink sink;
  ProgramFileOptions noVerify;
  noVerify.verifySectionData = false;
  ModelSectionPayloads payloads;
  EXPECT_FALSE(ReadProgram(back, bytes.data(), bytes.size(), {}, payloads, noVerify, sink));
  ASSERT_FALSE(sink.messages.empty());
  EXPECT_EQ(sink.messages.back().text, "[程序资源段]读入失败!\r\n");
  EXPECT_EQ(back.windows().Count(), 0);
}

// The losable section loses its last 10 bytes. The read still succeeds, with exactly one skip
// message. Everything the losable section holds stays empty, while the main content is complete.
TEST(ModelPayloads, ShortLosableSectionIsSkippedWithNothingHalfRead) {
  RichModel rich;
  auto whole = Write(rich.model, 1);
  // The same stream with the losable section cut inside its detached subprograms.
  testing::StreamBuilder b;
  for (const SectionListing& s : ListSections(whole.data(), whole.size()).sections) {
    if (s.key == kSectionEnd) break;
    auto data = SectionData(whole, s.key);
    if (s.key == kSectionLosable) data.resize(data.size() - 10);
    b.Section(s.key, s.name, s.flags, data);
  }
  b.End();
  ProgramModel back;
  CollectingSink sink;
  ASSERT_TRUE(Read(back, b.bytes, false, nullptr, &sink));
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].text, "[可丢失程序段]读入失败,此段将被跳过!\r\n");
  EXPECT_EQ(back.subprograms().Count(), rich.model.subprograms().Count());
  EXPECT_TRUE(back.detachedSubprograms.empty());
  EXPECT_EQ(back.removedNames().Count(), 0);
  EXPECT_EQ(back.looseUnits().Count(), 0);
  EXPECT_EQ(back.losableText, "");
}

// With defaults all three options are on. A zero verify flag, start through a subprogram and a
// zero author flag each turn their option off.
TEST(ModelPayloads, OptionsFromSystemConfig) {
  SystemConfig c = SystemConfig::Defaults();
  ProgramFileOptions o = ProgramFileOptionsFrom(c);
  EXPECT_TRUE(o.verifySectionData);
  EXPECT_TRUE(o.startThroughWindow);
  EXPECT_TRUE(o.authorInfoInRelease);
  c.verifySectionData = 0;
  c.startupMode = kStartThroughSubprogram;
  c.authorInfoInRelease = 0;
  o = ProgramFileOptionsFrom(c);
  EXPECT_FALSE(o.verifySectionData);
  EXPECT_FALSE(o.startThroughWindow);
  EXPECT_FALSE(o.authorInfoInRelease);
}

}  // namespace
}  // namespace lumo
