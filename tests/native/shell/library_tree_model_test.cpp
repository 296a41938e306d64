// The library tree's nodes: order, node data, pictures and the prompt texts of each kind.
#include "shell/library_tree_model.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "libraries/library_walk.h"
#include "records/core_library.h"

namespace lumo {
namespace {

// A small library: categories "甲" (own image 2) and "乙" (no image), "丙" used by nobody.
constexpr CommandInfo kCommands[] = {
    {"乙一", "", "", 2, 0, 0, 0, 1, 0, 0, nullptr},
    {"零类", "", "", 0, 0, 0, 0, 1, 0, 0, nullptr},          // category 0: the first category
    {"隐藏", "", "", 1, kCmdFlagHidden, 0, 0, 1, 0, 0, nullptr},
    {"不支持", "", "", 1, kCmdFlagUnsupported, 0, 0, 1, 0, 0, nullptr},
    {"方法", "", "", -1, 0, 0, 0, 1, 0, 0, nullptr},         // a member command
    {"越界", "", "", 9, 0, 0, 0, 1, 0, 0, nullptr},          // beyond the list: the first category
    {"隐藏方法", "", "", -1, kCmdFlagHidden, 0, 0, 1, 0, 0, nullptr},
};
// These are indexes into kCommands: 4 is "方法" and 6 is "隐藏方法", listed as the member commands of
// type "可见". The hidden one yields no node under it.
constexpr int32_t kMethods[] = {4, 6};
// Type 0 is visible with two methods. Type 1 carries kTypeFlagHidden and yields no tree node.
constexpr DataTypeDesc kTypes[] = {
    {"可见", "", "", 0, 1, {0, 0, 0}, 2, kMethods, 0, {0, 0}, 0, nullptr, 0, nullptr, nullptr, 0, nullptr},
    {"藏起", "", "", 0, 1, {0, 0, 0}, 0, nullptr, kTypeFlagHidden, {0, 0}, 0, nullptr, 0, nullptr, nullptr, 0, nullptr},
};
constexpr ConstantInfo kConstants[] = {{"一", "", "", 0, kConstNumeric, nullptr, 0, 1.0}};

// Each category entry is zero-terminated, and "0002甲" is the one with its own image 2. Without
// types and constants their counts stay zero, so library 0 gets no 数据类型 or 常量 group.
LibraryInfo Fixture(bool withTypesAndConstants) {
  LibraryInfo lib{};
  lib.formatMark = kLibraryFormatMark;
  lib.signature = "S";
  lib.major = 1;
  lib.name = "小库";
  lib.categoryCount = 3;
  lib.categories = "0002甲\0" "0000乙\0" "0000丙\0";
  lib.commandCount = int32_t(std::size(kCommands));
  lib.commands = kCommands;
  if (withTypesAndConstants) {
    lib.typeCount = int32_t(std::size(kTypes));
    lib.types = kTypes;
    lib.constantCount = int32_t(std::size(kConstants));
    lib.constants = kConstants;
  }
  return lib;
}

struct Expected {
  int32_t parent;
  const char* text;
  int32_t image;
  int32_t data;
};

// Nodes come out depth-first, and `parent` is an index into the same vector, with -1 for a library
// root. 丙 has no commands and gets no node, and hidden or unsupported commands are left out. 乙一
// (category 2) sits under 乙, while 零类 (category 0) and 越界 (category 9, out of range) sit under the
// first category, 甲. A category image is range start + own image - 1 (20 + 2 - 1 = 21), or 1
// without a range or own image.
TEST(LibraryTreeModel, NodesInOrderWithDataAndPictures) {
  const LibraryInfo small = Fixture(true);
  const LibraryInfo bare = Fixture(false);
  const LibraryInfo* libs[] = {&bare, &small};
  // Library 1 brings three images at positions 20..22 of the image list.
  const LibraryImageRange images[] = {{}, {20, 3}};
  const std::vector<LibraryTreeNode> nodes = BuildLibraryTree(libs, images);
  const Expected expected[] = {
      // library 0: its categories without own images (image 1), no types, no constants
      {-1, "小库", 0, LibraryNodeData(0, -1)},
      {0, "乙", 1, LibraryNodeData(0, -2)},
      {1, "乙一", 2, LibraryNodeData(0, 0)},
      {0, "甲", 1, LibraryNodeData(0, -2)},
      {3, "零类", 2, LibraryNodeData(0, 1)},
      {3, "越界", 2, LibraryNodeData(0, 5)},
      // library 1: category 甲 with its own image 2 -> 20 + 2 - 1
      {-1, "小库", 0, LibraryNodeData(1, -1)},
      {6, "乙", 1, LibraryNodeData(1, -2)},
      {7, "乙一", 2, LibraryNodeData(1, 0)},
      {6, "甲", 21, LibraryNodeData(1, -2)},
      {9, "零类", 2, LibraryNodeData(1, 1)},
      {9, "越界", 2, LibraryNodeData(1, 5)},
      {6, "数据类型", 5, LibraryNodeData(1, -4)},
      {12, "可见", 3, LibraryNodeData(1, -5)},
      {13, "方法", 4, MemberCommandNodeData(1, 4)},
      {6, "常量", 6, LibraryNodeData(1, -3)},
      {15, "一", 7, LibraryNodeData(1, -15000)},
  };
  ASSERT_EQ(nodes.size(), std::size(expected));
  for (size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(nodes[i].parent, expected[i].parent) << i;
    EXPECT_EQ(nodes[i].text, expected[i].text) << i;
    EXPECT_EQ(nodes[i].image, expected[i].image) << i;
    EXPECT_EQ(nodes[i].data, expected[i].data) << i;
  }
}

// Non-negative data are command indexes, and -1 to -4 are the group kinds. -5 to -14999 are data
// types with index -5 - data (-14999 → 14994). -15000 to -32768 are constants with index -15000 -
// data (-32768 → 17768). Member command data decode only with underType set.
TEST(LibraryTreeModel, NodeDataDecodes) {
  using Kind = LibraryNode::Kind;
  struct Case {
    int32_t data;
    bool underType;
    Kind kind;
    int32_t library;
    int32_t index;
  };
  const Case cases[] = {
      {LibraryNodeData(3, -1), false, Kind::kLibrary, 3, 0},
      {LibraryNodeData(3, -2), false, Kind::kCategory, 3, 0},
      {LibraryNodeData(3, -3), false, Kind::kConstants, 3, 0},
      {LibraryNodeData(3, -4), false, Kind::kDataTypes, 3, 0},
      {LibraryNodeData(3, 0), false, Kind::kCommand, 3, 0},
      {LibraryNodeData(3, 32767), false, Kind::kCommand, 3, 32767},
      {LibraryNodeData(3, -5), false, Kind::kDataType, 3, 0},
      {LibraryNodeData(3, -14999), false, Kind::kDataType, 3, 14994},
      {LibraryNodeData(3, -15000), false, Kind::kConstant, 3, 0},
      {LibraryNodeData(3, -32768), false, Kind::kConstant, 3, 17768},
      {MemberCommandNodeData(3, 200), true, Kind::kMemberCommand, 3, 200},
  };
  for (const Case& c : cases) {
    const LibraryNode n = DecodeLibraryNode(c.data, c.underType);
    EXPECT_EQ(n.kind, c.kind) << c.data;
    EXPECT_EQ(n.library, c.library) << c.data;
    EXPECT_EQ(n.index, c.index) << c.data;
  }
}

// Group kinds have fixed texts, and the other kinds defer to their own description function. A
// library index beyond the list (4, with one library) gives an empty text.
TEST(LibraryTreeModel, DescriptionsOfEachKind) {
  const LibraryInfo* core = corelib::Library();
  LibraryListDescriptions libs({core});
  using Kind = LibraryNode::Kind;
  EXPECT_EQ(LibraryNodeDescription(libs, {Kind::kLibrary, 0, 0}), LibrarySummary(*core));
  EXPECT_EQ(LibraryNodeDescription(libs, {Kind::kCategory, 0, 0}),
            "命令类别将支持库中的命令分为若干类，以便于用户寻找所需要的命令。");
  EXPECT_EQ(LibraryNodeDescription(libs, {Kind::kConstants, 0, 0}),
            "库常量为支持库所定义的逻辑值、数值或文本，可以直接在程序中使用。");
  EXPECT_EQ(LibraryNodeDescription(libs, {Kind::kDataTypes, 0, 0}), "库定义数据类型列表。");
  EXPECT_EQ(LibraryNodeDescription(libs, {Kind::kCommand, 0, 3}), CommandHelp(libs, 0, 3));
  EXPECT_NE(CommandHelp(libs, 0, 3), CommandDescription(libs, 0, 3));  // 判断循环首 and its tail
  EXPECT_EQ(LibraryNodeDescription(libs, {Kind::kMemberCommand, 0, corelib::kMcMove}),
            CommandDescription(libs, 0, corelib::kMcMove));
  EXPECT_EQ(LibraryNodeDescription(libs, {Kind::kDataType, 0, 1}), DataTypeDescription(libs, 0, 1));
  EXPECT_EQ(LibraryNodeDescription(libs, {Kind::kConstant, 0, 0}), ConstantDescription(libs, 0, 0));
  EXPECT_EQ(LibraryNodeDescription(libs, {Kind::kLibrary, 4, 0}), "");
}

// Counting kCommand nodes per index proves that each command IsListedInCategories accepts appears
// exactly once and every other command never appears.
TEST(LibraryTreeModel, CoreLibraryListsEveryVisibleCommandOnce) {
  const LibraryInfo* core = corelib::Library();
  const LibraryInfo* libs[] = {core};
  const std::vector<LibraryTreeNode> nodes = BuildLibraryTree(libs, {});
  std::vector<int> seen(size_t(core->commandCount), 0);
  for (const LibraryTreeNode& n : nodes) {
    if (n.parent < 0) continue;
    // The parent's kind decides how the child's data decode, because member command data under a
    // data type would otherwise be read as plain command indexes.
    const bool underType = DecodeLibraryNode(nodes[size_t(n.parent)].data, false).kind ==
                           LibraryNode::Kind::kDataType;
    const LibraryNode node = DecodeLibraryNode(n.data, underType);
    if (node.kind == LibraryNode::Kind::kCommand) {
      ++seen[size_t(node.index)];
      EXPECT_EQ(n.text, SafeText(core->commands[node.index].name));
    }
  }
  for (int32_t c = 0; c < core->commandCount; ++c)
    EXPECT_EQ(seen[size_t(c)], IsListedInCategories(core->commands[c]) ? 1 : 0) << c;
}

}  // namespace
}  // namespace lumo
