#pragma once
// The program tree of the work pane's 程序 tab as data: one node per item the user can open
// (program sets with their subprograms, global variables, user data types, DLL commands,
// windows) under fixed group nodes, in the tree's order, with each node's data word, picture,
// description, jump target and context menu entries.
//
// The tree is built once per program (Build) and then kept up to date change by change
// (Refresh): only the items a change touched are looked at, so the work after one edit does not
// grow with the program. Each refresh hands back the updates the tree control must make, in
// order; a control keeps its own item handle in each node.
//
//   ProgramTreeModel tree;
//   tree.Build(model);                        // then fill the control (Walk)
//   auto updates = tree.Refresh(model, change);  // after each step, done, undone or redone
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/item_id.h"
#include "shell/program_change.h"

namespace lumo {

class ProgramModel;

enum class ProgramNodeKind : uint8_t {
  kNoProgram,  // "--- 当前未打开程序 --", the only node while no program is open
  kRoot,
  kProgramSet,
  kSubprogram,
  kGlobalGroup,
  kGlobal,
  kUserTypeGroup,
  kUserType,
  kDllGroup,
  kDllCommand,
  kWindowGroup,
  kWindow,
  kConstants,
  kResources,
  kPictures,
  kSounds,
};

// Positions of the node pictures in the tree's picture strip.
enum ProgramNodeImage : int {
  kNodeImageUserType = 0,
  kNodeImageGlobal = 1,
  kNodeImageSubprogram = 2,
  kNodeImageProgramSet = 3,
  kNodeImageDllCommand = 4,
  kNodeImageWindow = 6,
  kNodeImageRoot = 8,
  kNodeImageConstants = 9,
  kNodeImageSounds = 10,
  kNodeImagePictures = 11,
  kNodeImageResources = 12,
  kNodeImageCount = 13,
};

struct ProgramTreeNode;

// Children of a node in their order: by name (ASCII letters without regard to case, then the
// GBK bytes, which put the common characters in pinyin order), then by id.
struct ProgramNodeOrder {
  bool operator()(const ProgramTreeNode* a, const ProgramTreeNode* b) const;
};

struct ProgramTreeNode {
  ProgramNodeKind kind = ProgramNodeKind::kRoot;
  ItemId item;             // the item of an item node
  std::string text;        // GBK
  ProgramTreeNode* parent = nullptr;
  void* handle = nullptr;  // the tree control's item, kept by the control
  bool shown = false;      // items with an empty name have a node but are not shown
  int32_t hint = -1;       // the item's last known position in its table
  // Children in tree order: subprograms of a program set, items of a group.
  std::set<ProgramTreeNode*, ProgramNodeOrder> children;
};

struct ProgramTreeUpdate {
  enum class Op : uint8_t {
    kInsert,  // `node` is new in the tree (below node->parent, after its previous shown sibling)
    kRemove,  // the control's item `handle` goes, with everything below it
    kRetext,  // `node` keeps its place and gets a new text
  };
  Op op;
  ProgramTreeNode* node = nullptr;         // insert, retext
  void* handle = nullptr;                  // remove
  // Remove of a program set: the set whose node is selected instead when the selection was in
  // it (0: the global variable group).
  ItemId replacement;
  bool programSet = false;  // remove: the node was a program set's
};

// Where 跳转 (and a double click) goes: a view kind (1 a program set's code, 2 data types,
// 3 globals, 4 DLL commands, 5 a window's designer, 6 constants, 7 pictures, 8 sounds; 0 none)
// and the item to show in it.
struct ProgramJump {
  int viewKind = 0;
  ItemId programSet;  // kind 1
  ItemId item;        // the item the view moves to (the window of kind 5), or 0
};

// What 插入新项目 adds on a node.
enum class ProgramInsert : uint8_t {
  kNone, kSubprogram, kProgramSet, kGlobal, kUserType, kDllCommand, kWindow, kConstant,
  kPicture, kSound,
};

// The context menu of a node: menu 239 on the root (its five entries fixed), menu 238 on the
// others with the insert and delete entries relabelled and enabled by the node.
struct ProgramNodeMenu {
  bool rootMenu = false;
  bool jumpEnabled = false;
  std::string insertText;  // GBK
  ProgramInsert insert = ProgramInsert::kNone;
  bool insertEnabled = false;
  std::string deleteText;  // GBK
  bool deleteEnabled = false;
};

class ProgramTreeModel {
 public:
  ProgramTreeModel();
  ~ProgramTreeModel();
  ProgramTreeModel(const ProgramTreeModel&) = delete;
  ProgramTreeModel& operator=(const ProgramTreeModel&) = delete;

  // Builds the tree of a program (one without kStateComplete: the no-program node alone).
  void Build(const ProgramModel& model);
  // Brings the tree up to date after a change; the updates for the control, in order. A change
  // that asks for the whole tree builds it again and gives no updates (`*rebuilt` set).
  std::vector<ProgramTreeUpdate> Refresh(const ProgramModel& model, const ProgramChange& change,
                                         bool* rebuilt = nullptr);

  // The top node (the root, or the no-program node).
  ProgramTreeNode* top() const { return top_; }
  bool hasProgram() const { return top_ == root_.get(); }
  // The shown children of a node, in order (the root's: program sets in table order, then the
  // groups).
  std::vector<ProgramTreeNode*> ShownChildren(const ProgramTreeNode& node) const;
  // The shown sibling in front of a node that the control already holds (a handle), or null
  // when the node goes first.
  ProgramTreeNode* PlacedPredecessor(const ProgramTreeNode& node) const;
  // Every shown node, depth first, parents before children.
  template <class F>
  void Walk(F&& visit) const {
    WalkFrom(top_, visit);
  }
  // The node of an item, or null (also for items whose node is not shown).
  ProgramTreeNode* NodeOf(ItemId item) const;
  ProgramTreeNode* globalGroup() const { return globals_.get(); }
  // The node whose data word is `data` (the root for 0), or null.
  ProgramTreeNode* NodeOfData(const ProgramModel& model, uint32_t data) const;
  size_t shownCount() const;

  // ---- per node
  // The 32-bit node data: the node kind + 1 in the top four bits (0 for the root), the position
  // + 1 within the kind in the low 28 bits (0 for a group), for subprograms the program set's
  // position + 1 in bits 16-27 and the subprogram's position in its set + 1 in bits 0-15.
  static uint32_t NodeData(const ProgramModel& model, const ProgramTreeNode& node);
  static int Image(const ProgramTreeNode& node);
  // The prompt line's text on selection: the kind's sentence, then "\r\n备注：" and the item's
  // remark when it has one.
  static std::string Description(const ProgramModel& model, const ProgramTreeNode& node);
  static ProgramJump Jump(const ProgramTreeNode& node);
  // `programSetViewActive`: the active view shows a program set's code (new subprograms go
  // there).
  static ProgramNodeMenu Menu(const ProgramTreeNode& node, bool programSetViewActive);

 private:
  template <class F>
  void WalkFrom(ProgramTreeNode* node, F& visit) const {
    if (!node) return;
    visit(*node);
    for (ProgramTreeNode* child : ShownChildren(*node)) WalkFrom(child, visit);
  }

  void Clear();
  ProgramTreeNode* MakeFixed(std::unique_ptr<ProgramTreeNode>& slot, ProgramNodeKind kind,
                             const char* text, ProgramTreeNode* parent);
  ProgramTreeNode* AddItemNode(ProgramNodeKind kind, ItemId id, std::string_view name,
                               ProgramTreeNode* parent, int32_t index);
  // Takes a node out of its parent's order (its text may change then) and puts it back.
  void Detach(ProgramTreeNode* node);
  void Attach(ProgramTreeNode* node, ProgramTreeNode* parent);
  // Forgets a node and the nodes below it.
  void Forget(ProgramTreeNode* node);

  void ReconcileSet(const ProgramModel& model, const ProgramChange::Item& item,
                    std::vector<ProgramTreeUpdate>& out);
  void ReconcileLeaf(const ProgramModel& model, const ProgramChange::Item& item,
                     std::vector<ProgramTreeUpdate>& out);
  // Moves a leaf to its parent and name, or shows or hides it, with the updates that needs.
  void PlaceLeaf(ProgramTreeNode* node, ProgramTreeNode* parent, std::string_view name,
                 std::vector<ProgramTreeUpdate>& out);
  void Remove(ProgramTreeNode* node, std::vector<ProgramTreeUpdate>& out);

  std::unique_ptr<ProgramTreeNode> none_, root_, globals_, types_, dlls_, windows_, constants_,
      resources_, pictures_, sounds_;
  ProgramTreeNode* top_ = nullptr;
  // The root's program sets in table order.
  std::vector<ProgramTreeNode*> sets_;
  std::unordered_map<uint32_t, std::unique_ptr<ProgramTreeNode>> items_;
};

}  // namespace lumo
