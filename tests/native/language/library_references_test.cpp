/*
 * Tests the walk over library references in statement code. Each test starts from the code
 * LibraryCode builds, which holds references of every kind to libraries 0 and 1. The tests collect
 * per-library usage, remap library indexes through a map or by library name, and check that a
 * malformed byte stops the walk.
 */
#include <gtest/gtest.h>

#include "code_fixture.h"
#include "fake_library.h"
#include "language/code_reader.h"
#include "language/library_references.h"
#include "language/statement_text.h"

namespace lumo::test {
namespace {

// Library references of every kind: calls in lines, nested calls, index expressions and
// targets; library constants in arguments and constant sets; members of library types.
std::vector<uint8_t> LibraryCode(const CodeFixture& f) {
  std::vector<uint8_t> b;
  CodeWriter w(b);
  // Constant 2 of library 0 makes that library's constant maximum 2 + 1 = 3, the middle value
  // checked in RecordModeGivesTheMaximaPerLibrary.
  w.Line(kLineStatement, kCmdMessageBox, 0).NoTarget().LibConstant(0, 2).Number(1).EndCall();
  w.Line(kLineStatement, 0, 1).VarBegin(f.local).Member(3, LibraryTypeCode(1, 0)).VarEnd()
      .SetBegin().LibConstant(1, 0).SetEnd().EndCall();
  // The call belongs to the special kLibSubprogram library. Its nested calls and the member type
  // code still count toward library 0.
  w.Line(kLineStatement, f.other, kLibSubprogram).NoTarget()
      .Variable().VarBegin(f.counter).Index().NestedCall(kCmdAdd, 0).NoTarget().Number(1).EndCall()
      .Member(1, LibraryTypeCode(0, 2)).VarEnd()
      .NestedCall(kCmdTextLength, 0).NoTarget().Text("x").EndCall().EndCall();
  w.EmptyLine();
  return b;
}

TEST(LibraryReferences, RecordModeGivesTheMaximaPerLibrary) {
  CodeFixture f;
  std::vector<uint8_t> b = LibraryCode(f);
  std::vector<LibraryUsage> usage;
  ASSERT_TRUE(CollectLibraryUsage(b.data(), int32_t(b.size()), usage));
  ASSERT_EQ(usage.size(), 2u);
  // Each field is the highest index used plus one. kCmdTextLength is library 0's largest command,
  // and type member 2 gives 3.
  EXPECT_EQ(usage[0], (LibraryUsage{kCmdTextLength + 1, 3, 3}));
  EXPECT_EQ(usage[1], (LibraryUsage{1, 1, 1}));
  // A constant's value is one element.
  std::vector<uint8_t> e;
  CodeWriter(e).SetBegin().LibConstant(3, 6).SetEnd();
  // Library 3 is new, so usage grows to four entries. Constant 6 gives the maximum 7, and
  // libraries 2 and 3 have no commands or types.
  ASSERT_TRUE(CollectElementLibraryUsage(e.data(), int32_t(e.size()), 0, usage));
  ASSERT_EQ(usage.size(), 4u);
  EXPECT_EQ(usage[3], (LibraryUsage{0, 7, 0}));
}

TEST(LibraryReferences, RemapThroughAMapRewritesEveryKind) {
  CodeFixture f;
  std::vector<uint8_t> b = LibraryCode(f);
  std::vector<uint8_t> original = b;
  // Swap libraries 0 and 1.
  ASSERT_TRUE(RemapLibraries(b.data(), int32_t(b.size()), {1, 0}));
  std::vector<LibraryUsage> usage;
  ASSERT_TRUE(CollectLibraryUsage(b.data(), int32_t(b.size()), usage));
  EXPECT_EQ(usage[1], (LibraryUsage{kCmdTextLength + 1, 3, 3}));
  EXPECT_EQ(usage[0], (LibraryUsage{1, 1, 1}));
  EXPECT_EQ(b.size(), original.size());
  // Special library values and indexes outside the map stay.
  CallRecord call;
  // Skips the first two lines to reach the third line's call record, which must keep its special
  // library.
  int32_t third = 1 + UnitLength(CodeView{b.data(), int32_t(b.size())}, 0);
  third += UnitLength(CodeView{b.data(), int32_t(b.size())}, third - 1);
  ASSERT_TRUE(ReadCallRecord(CodeView{b.data(), int32_t(b.size())}, third, &call));
  EXPECT_EQ(call.library, kLibSubprogram);
  // The swap is its own inverse, so applying it twice restores the bytes.
  ASSERT_TRUE(RemapLibraries(b.data(), int32_t(b.size()), {1, 0}));
  EXPECT_EQ(b, original);
  ASSERT_TRUE(RemapLibraries(b.data(), int32_t(b.size()), {-1}));
  EXPECT_EQ(b, original);
}

TEST(LibraryReferences, RemapByNameAppendsMissingLibraries) {
  CodeFixture f;
  std::vector<uint8_t> b = LibraryCode(f);
  ProgramModel target;
  target.libraries = {"extra\rsig1\r1\r0\r扩展", "其他库\rsig9\r1\r0\r"};
  target.libraryStates.resize(2);
  // Source library 1 matches target entry 0. Source library 0 has no match and is appended as
  // index 2, so target index 1 stays unused.
  ASSERT_TRUE(RemapLibrariesByName(b.data(), int32_t(b.size()), f.model.libraries, target));
  ASSERT_EQ(target.libraries.size(), 3u);
  EXPECT_EQ(target.libraries[2], f.model.libraries[0]);
  EXPECT_EQ(target.libraryStates.size(), 3u);
  std::vector<LibraryUsage> usage;
  ASSERT_TRUE(CollectLibraryUsage(b.data(), int32_t(b.size()), usage));
  ASSERT_EQ(usage.size(), 3u);
  EXPECT_EQ(usage[2], (LibraryUsage{kCmdTextLength + 1, 3, 3}));
  EXPECT_EQ(usage[0], (LibraryUsage{1, 1, 1}));
  EXPECT_EQ(usage[1], LibraryUsage{});
  // Names compare without regard to ASCII case; a second paste adds nothing.
  std::vector<std::string> upper = {"TAMRIN\rx", "Extra"};
  // The first name matches the library appended above, and "Extra" matches entry 0. Neither adds
  // an entry.
  EXPECT_EQ(MapLibrariesByName(upper, target), (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(target.libraries.size(), 3u);
}

TEST(LibraryReferences, MalformedCodeStopsTheWalk) {
  CodeFixture f;
  std::vector<uint8_t> b = LibraryCode(f);
  // The byte follows the closing empty line.
  b.push_back(0x99);
  std::vector<LibraryUsage> usage;
  EXPECT_FALSE(CollectLibraryUsage(b.data(), int32_t(b.size()), usage));
  EXPECT_EQ(usage.size(), 2u);  // what came before was recorded
}

}  // namespace
}  // namespace lumo::test
