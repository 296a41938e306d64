// The program tree of the work pane as data: the order of its nodes, their data words and
// pictures, the descriptions on the prompt line, where a node jumps and its context menu.
#include "shell/program_tree_model.h"

#include <gtest/gtest.h>

#include "native/editor/undo_program_support.h"
#include "programfile/program_text.h"

namespace lumo::test {
namespace {

// Two program sets, B first in the table; globals with one empty name; the window's remark.
constexpr const char* kProgram =
    "程序集：B集   备注：第二个\n"
    "子程序：子b\n"
    "子程序：子a   备注：先做\n"
    "程序集：A集\n"
    "子程序：处理\n"
    "全局容器：g2  数据类型：整数型\n"
    "全局容器：g1  数据类型：整数型   备注：开关\n"
    "自定义数据类型：坐标\n"
    "成员：横  数据类型：整数型\n"
    "Dll命令：取窗口句柄  返回值类型：整数型  Dll库文件名：user32.dll  在Dll库中的命令名：FindWindowA\n"
    "窗口：_启动窗口   左边：50    顶边：50    宽度：380   高度：250   备注：主窗口\n";

// Before each test, kProgram is converted from GBK to UTF-8, imported into an UndoProgram, and the
// tree is built from its model. A test that changes the model must call Build again.
struct TreeFixture : ::testing::Test {
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(program.Import(GbkToUtf8(kProgram), &error)) << error;
    tree.Build(program.model);
  }
  // Every shown node as "depth text", depth first.
  std::vector<std::string> Listing() {
    std::vector<std::string> out;
    tree.Walk([&](const ProgramTreeNode& node) {
      int depth = 0;
      for (const ProgramTreeNode* p = node.parent; p; p = p->parent) ++depth;
      out.push_back(std::to_string(depth) + " " + node.text);
    });
    return out;
  }
  // Returns the last node whose text matches, or null. The walk yields const nodes, so the match
  // is cast back to a mutable pointer.
  ProgramTreeNode* Node(const char* text) {
    ProgramTreeNode* found = nullptr;
    tree.Walk([&](const ProgramTreeNode& node) {
      if (node.text == text) found = const_cast<ProgramTreeNode*>(&node);
    });
    return found;
  }
  UndoProgram program;
  ProgramTreeModel tree;
};

// Program sets keep their table order, so B集 comes before A集, while the children under each node
// are sorted. That puts 子a before 子b and g1 before g2, although the text lists them the other way
// round.
TEST_F(TreeFixture, SetsInTableOrderChildrenSortedEmptyNamesLeftOut) {
  EXPECT_EQ(Listing(), (std::vector<std::string>{
                           "0 程序数据", "1 B集", "2 子a", "2 子b", "1 A集", "2 处理", "1 全局容器",
                           "2 g1", "2 g2", "1 自定义数据类型", "2 坐标", "1 Dll命令", "2 取窗口句柄",
                           "1 窗口", "2 _启动窗口", "1 常量表...", "1 资源表", "2 图片或图片组...",
                           "2 声音..."}));
  // A global with an empty name has no shown node.
  ASSERT_TRUE(DirectTableEdits(program.model).SetCellText(program.model.globals().IdAt(0), TableColumn::kName, ""));
  // Global 0 is g2, the first in the table. With its name cleared, the rebuilt tree has no node
  // for it and NodeOf returns null, while g1 keeps its node.
  tree.Build(program.model);
  EXPECT_EQ(Node("g2"), nullptr);
  EXPECT_EQ(tree.NodeOf(program.model.globals().IdAt(0)), nullptr);
  EXPECT_NE(Node("g1"), nullptr);
}

TEST_F(TreeFixture, WithoutAProgramOnlyTheNoProgramNode) {
  ProgramModel empty;
  tree.Build(empty);
  ASSERT_FALSE(tree.hasProgram());
  std::vector<std::string> texts;
  tree.Walk([&](const ProgramTreeNode& node) { texts.push_back(node.text); });
  EXPECT_EQ(texts, std::vector<std::string>{"--- 当前未打开程序 --"});
  // With an empty model the tree holds only the placeholder node. Its jump has view kind 0, the
  // same kind the root, the window group and the resource table have.
  EXPECT_EQ(ProgramTreeModel::Jump(*tree.top()).viewKind, 0);
}

// Data words, pictures, jumps and the data word read back into its node.
TEST_F(TreeFixture, NodeDataPicturesAndJumps) {
  const ProgramModel& m = program.model;
  // Program sets are numbered from 1 in table order, so B is 1 and A is 2; subA is 子a's one-based
  // position inside B.
  const uint32_t setB = 1, setA = 2;
  const ProgramSet* b = m.programSets().At(0);
  const uint32_t subA = uint32_t(b->IndexOfSubprogram(m.subprograms().FindIdByName("子a"))) + 1;
  // The top four bits hold the kind. For code nodes the set number sits from bit 16 up and the
  // subprogram number in the low bits, so 处理 is 0x20000000 | 2 << 16 | 1 = 0x20020001. Other items
  // count from 1 in table order, which is why g2 is 1 and g1 is 2 though g1 is shown first.
  struct Case {
    const char* text;
    uint32_t data;
    int image;
    int viewKind;
  } cases[] = {
      {"程序数据", 0, 8, 0},
      {"B集", 0x20000000u | setB << 16, 3, 1},
      {"A集", 0x20000000u | setA << 16, 3, 1},
      {"子a", 0x20000000u | setB << 16 | subA, 2, 1},
      {"处理", 0x20000000u | setA << 16 | 1, 2, 1},
      {"全局容器", 0x30000000u, 1, 3},
      {"g2", 0x30000001u, 1, 3},
      {"g1", 0x30000002u, 1, 3},
      {"自定义数据类型", 0x40000000u, 0, 2},
      {"坐标", 0x40000001u, 0, 2},
      {"Dll命令", 0x50000000u, 4, 4},
      {"取窗口句柄", 0x50000001u, 4, 4},
      {"窗口", 0x60000000u, 6, 0},
      {"_启动窗口", 0x60000001u, 6, 5},
      {"常量表...", 0x70000000u, 9, 6},
      {"资源表", 0x80000000u, 12, 0},
      {"图片或图片组...", 0x80000001u, 11, 7},
      {"声音...", 0x80000002u, 10, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ProgramTreeNode* node = Node(c.text);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(ProgramTreeModel::NodeData(m, *node), c.data);
    EXPECT_EQ(ProgramTreeModel::Image(*node), c.image);
    EXPECT_EQ(ProgramTreeModel::Jump(*node).viewKind, c.viewKind);
    // NodeOfData must invert NodeData, so every data word leads back to the node it was taken
    // from.
    EXPECT_EQ(tree.NodeOfData(m, c.data), node);
  }
  // A subprogram jumps into its program set's code, moving to itself.
  const ProgramJump jump = ProgramTreeModel::Jump(*Node("子a"));
  // A subprogram's jump opens its program set, here the first one, B, and names the subprogram as
  // the item to move to. A window's item is the window's own id.
  EXPECT_EQ(jump.programSet, m.programSets().IdAt(0));
  EXPECT_EQ(jump.item, m.subprograms().FindIdByName("子a"));
  EXPECT_EQ(ProgramTreeModel::Jump(*Node("_启动窗口")).item, m.windows().IdAt(0));
  EXPECT_EQ(tree.NodeOfData(m, 0x20000000u | 9u << 16), nullptr);  // no ninth program set
}

TEST_F(TreeFixture, DescriptionsAreTheKindsSentenceWithTheRemark) {
  struct Case {
    const char* text;
    const char* description;
  } cases[] = {
      {"程序数据", "记录当前所编辑程序的所有数据"},
      {"B集", "子程序集用来记录单个或多个子程序，用户可以建立多个子程序集来分类记录所有的子程序。\r\n备注：第二个"},
      {"A集", "子程序集用来记录单个或多个子程序，用户可以建立多个子程序集来分类记录所有的子程序。"},
      {"子a", "子程序用来记录一系列命令，该系列命令用来完成指定的功能。\r\n备注：先做"},
      {"g1", "全局容器中的数据可以被程序中所有的子程序访问。\r\n备注：开关"},
      {"g2", "全局容器中的数据可以被程序中所有的子程序访问。"},
      {"坐标", "用户可以使用自定义数据类型来定义组合数据类型。"},
      {"取窗口句柄", "DLL命令用来调用外部DLL库中的功能。"},
      {"_启动窗口", "窗口用来设计程序的用户介面及对介面事件进行处理。\r\n备注：主窗口"},
      {"常量表...", "常量用来预先设置在程序中所使用的不变恒值。"},
      {"资源表", "资源用来记录在程序中所需要使用的各种资源数据，该数据被直接加入到程序中。"},
      {"图片或图片组...", "图片资源用来记录在程序中所需要使用的图片数据。"},
      {"声音...", "声音资源用来记录在程序中所需要使用的声音数据。"},
  };
  // Each description is the kind's fixed sentence. When the item has a non-empty remark, CRLF, the
  // 备注 label and the remark follow it, which is why A集 and g2 end after the sentence.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_NE(Node(c.text), nullptr);
    EXPECT_EQ(ProgramTreeModel::Description(program.model, *Node(c.text)), c.description);
  }
}

// Inserting a subprogram is enabled only when the program set view is shown. The group node 全局容器
// and the constant and resource entries cannot be deleted, and the resource table takes no insert.
// Only the root node 程序数据 gets the root menu.
TEST_F(TreeFixture, ContextMenuEntriesFollowTheNode) {
  struct Case {
    const char* text;
    bool programSetView;
    const char* insert;
    bool insertEnabled;
    const char* remove;
    bool removeEnabled;
  } cases[] = {
      {"子a", true, "&I.插入新子程序", true, "&D.删除子程序", true},
      {"子a", false, "&I.插入新子程序", false, "&D.删除子程序", true},
      {"B集", false, "&I.插入新程序集", true, "&D.删除程序集", true},
      {"g1", false, "&I.插入新全局容器", true, "&D.删除全局容器", true},
      {"全局容器", false, "&I.插入新全局容器", true, "&D.删除全局容器", false},
      {"坐标", false, "&I.插入新数据类型", true, "&D.删除数据类型", true},
      {"取窗口句柄", false, "&I.插入新Dll命令", true, "&D.删除Dll命令", true},
      {"_启动窗口", false, "&I.插入新窗口", true, "&D.删除窗口", true},
      {"常量表...", false, "&I.插入新常量", true, "&D.删除", false},
      {"图片或图片组...", false, "&I.插入新图片或图片组资源", true, "&D.删除", false},
      {"声音...", false, "&I.插入新声音资源", true, "&D.删除", false},
      {"资源表", false, "&I.插入新项目", false, "&D.删除", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_NE(Node(c.text), nullptr);
    const ProgramNodeMenu menu = ProgramTreeModel::Menu(*Node(c.text), c.programSetView);
    EXPECT_FALSE(menu.rootMenu);
    EXPECT_EQ(menu.insertText, c.insert);
    EXPECT_EQ(menu.insertEnabled, c.insertEnabled);
    EXPECT_EQ(menu.deleteText, c.remove);
    EXPECT_EQ(menu.deleteEnabled, c.removeEnabled);
  }
  EXPECT_TRUE(ProgramTreeModel::Menu(*Node("程序数据"), true).rootMenu);
}

}  // namespace
}  // namespace lumo::test
