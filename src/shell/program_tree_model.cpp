/*
 * Mirrors the program model as a tree of nodes for the program tree view. Build makes the whole
 * tree from a complete model. Refresh applies a ProgramChange in place and returns the insert,
 * remove and retext updates the view must replay in order. Item nodes are owned by items_, keyed
 * by item id, and the fixed group nodes by their own slots. Program sets are listed in model order
 * in sets_, while other items sit in their parent's children, kept in ProgramNodeOrder. Each node
 * carries the view's handle, which PlacedPredecessor uses to find where to insert. The per-node
 * helpers map a node to its data word, picture, description, jump and context menu.
 */
#include "shell/program_tree_model.h"

#include <algorithm>

#include "model/program_model.h"

namespace lumo {

namespace {

// The tree's kinds as its data word counts them (bits 28-31 hold the kind + 1).
enum DataKind : uint32_t {
  kDataSets = 1, kDataGlobals = 2, kDataTypes = 3, kDataDlls = 4, kDataWindows = 5,
  kDataConstants = 6, kDataResources = 7,
};

// Example: Data(kDataGlobals, 3) = (3 << 28) | 3 = 0x30000003. Adding 1 to the kind keeps the top
// bits nonzero, so the data word 0 stays free for the root. low is cut to 28 bits.
constexpr uint32_t Data(uint32_t kind, uint32_t low) { return ((kind + 1) << 28) | (low & 0x0FFFFFFF); }

// Only ASCII A–Z are folded; every other byte compares by its value.
uint8_t Folded(uint8_t c) { return c >= 'A' && c <= 'Z' ? uint8_t(c - 'A' + 'a') : c; }

// Looks for an item near the position it last had: items move by a few places when others
// are added or removed in front of them, so the search goes outwards from the hint and ends at
// the table's ends. -1 when the item is not in the table.
template <class Table>
int32_t Locate(const Table& table, ItemId id, int32_t hint) {
  const int32_t count = table.Count();
  if (count == 0) return -1;
  // An out-of-range hint is clamped, so the search still starts inside the table.
  if (hint < 0) hint = 0;
  if (hint >= count) hint = count - 1;
  // Example: hint 5 in a table of 8 checks 5, 6, 4, 7, 3, 2, 1, 0. The loop runs while either side
  // is still inside the table, so every index is checked once before -1 is returned.
  for (int32_t d = 0; hint - d >= 0 || hint + d < count; ++d) {
    if (hint + d < count && table.IdAt(hint + d) == id) return hint + d;
    // d > 0 keeps the hint itself from being compared twice.
    if (d > 0 && hint - d >= 0 && table.IdAt(hint - d) == id) return hint - d;
  }
  return -1;
}

// A group node and its items share one sentence; the no-program placeholder gets the empty string.
const char* SentenceOf(ProgramNodeKind kind) {
  switch (kind) {
    case ProgramNodeKind::kRoot: return "记录当前所编辑程序的所有数据";
    case ProgramNodeKind::kProgramSet:
      return "子程序集用来记录单个或多个子程序，用户可以建立多个子程序集来分类记录所有的子程序。";
    case ProgramNodeKind::kSubprogram: return "子程序用来记录一系列命令，该系列命令用来完成指定的功能。";
    case ProgramNodeKind::kGlobalGroup:
    case ProgramNodeKind::kGlobal: return "全局容器中的数据可以被程序中所有的子程序访问。";
    case ProgramNodeKind::kUserTypeGroup:
    case ProgramNodeKind::kUserType: return "用户可以使用自定义数据类型来定义组合数据类型。";
    case ProgramNodeKind::kDllGroup:
    case ProgramNodeKind::kDllCommand: return "DLL命令用来调用外部DLL库中的功能。";
    case ProgramNodeKind::kWindowGroup:
    case ProgramNodeKind::kWindow: return "窗口用来设计程序的用户介面及对介面事件进行处理。";
    case ProgramNodeKind::kConstants: return "常量用来预先设置在程序中所使用的不变恒值。";
    case ProgramNodeKind::kResources:
      return "资源用来记录在程序中所需要使用的各种资源数据，该数据被直接加入到程序中。";
    case ProgramNodeKind::kPictures: return "图片资源用来记录在程序中所需要使用的图片数据。";
    case ProgramNodeKind::kSounds: return "声音资源用来记录在程序中所需要使用的声音数据。";
    case ProgramNodeKind::kNoProgram: break;
  }
  return "";
}

}  // namespace

// Compares by text with ASCII case folded, then by length, then by exact bytes, then by item id.
// Example: "Abc" and "abc" are equal when folded and of equal length, so the bytes decide and
// "Abc" comes first.
bool ProgramNodeOrder::operator()(const ProgramTreeNode* a, const ProgramTreeNode* b) const {
  const std::string& x = a->text;
  const std::string& y = b->text;
  const size_t n = std::min(x.size(), y.size());
  for (size_t i = 0; i < n; ++i) {
    const uint8_t p = Folded(uint8_t(x[i])), q = Folded(uint8_t(y[i]));
    if (p != q) return p < q;
  }
  // The folded prefixes are equal here, so the shorter text comes first.
  if (x.size() != y.size()) return x.size() < y.size();
  if (x != y) return x < y;
  // The id tie-break keeps two items with the same name as distinct members of a children set
  // ordered by this comparison.
  return a->item.value < b->item.value;
}

// A fresh model shows only the no-program placeholder as its top.
ProgramTreeModel::ProgramTreeModel() { Clear(); }
ProgramTreeModel::~ProgramTreeModel() = default;

void ProgramTreeModel::Clear() {
  // Resetting the slots and items_ destroys every node. sets_ holds only pointers into items_, so
  // it is emptied as well.
  for (auto* slot : {&root_, &globals_, &types_, &dlls_, &windows_, &constants_, &resources_, &pictures_, &sounds_})
    slot->reset();
  items_.clear();
  sets_.clear();
  MakeFixed(none_, ProgramNodeKind::kNoProgram, "--- 当前未打开程序 --", nullptr);
  top_ = none_.get();
}

ProgramTreeNode* ProgramTreeModel::MakeFixed(std::unique_ptr<ProgramTreeNode>& slot, ProgramNodeKind kind,
                                             const char* text, ProgramTreeNode* parent) {
  // Fixed nodes are always shown and never enter a children set; ShownChildren lists them directly
  // under the root and the resources node.
  slot = std::make_unique<ProgramTreeNode>();
  slot->kind = kind;
  slot->text = text;
  slot->parent = parent;
  slot->shown = true;
  return slot.get();
}

ProgramTreeNode* ProgramTreeModel::AddItemNode(ProgramNodeKind kind, ItemId id, std::string_view name,
                                               ProgramTreeNode* parent, int32_t index) {
  auto node = std::make_unique<ProgramTreeNode>();
  node->kind = kind;
  node->item = id;
  node->text = std::string(name);
  node->hint = index;
  ProgramTreeNode* made = node.get();
  // items_ owns the node. A later node with the same id replaces, and so destroys, the earlier
  // one.
  items_[id.value] = std::move(node);
  // Program sets never enter the root's children; sets_ gives their order, so only the parent and
  // the shown flag are set here.
  if (kind == ProgramNodeKind::kProgramSet) {
    made->parent = parent;
    made->shown = true;
  } else {
    Attach(made, parent);
  }
  return made;
}

void ProgramTreeModel::Attach(ProgramTreeNode* node, ProgramTreeNode* parent) {
  node->parent = parent;
  // A nameless item stays in items_ but is hidden: it gets no place among its parent's children,
  // and NodeOf returns null for it.
  node->shown = !node->text.empty();
  if (node->shown) parent->children.insert(node);
}

void ProgramTreeModel::Detach(ProgramTreeNode* node) {
  // Only a shown node was inserted, so only a shown node is erased. The erase finds the node
  // through the text-based order, so the text must still be the one it was inserted with.
  if (node->shown && node->parent) node->parent->children.erase(node);
  node->shown = false;
}

void ProgramTreeModel::Forget(ProgramTreeNode* node) {
  // Forget drops the children's entries from items_ together with the node's own entry, destroying
  // them. This covers one level, such as the subprograms of a set.
  for (ProgramTreeNode* child : node->children) items_.erase(child->item.value);
  node->children.clear();
  items_.erase(node->item.value);
}

void ProgramTreeModel::Build(const ProgramModel& model) {
  Clear();
  // An incomplete model leaves only the placeholder as the top.
  if (!(model.state & ProgramModel::kStateComplete)) return;
  ProgramTreeNode* root = MakeFixed(root_, ProgramNodeKind::kRoot, "程序数据", nullptr);
  top_ = root;
  const ProgramSetTable& sets = model.programSets();
  sets_.reserve(size_t(sets.Count()));
  items_.reserve(size_t(sets.Count()) + size_t(model.subprograms().Count()) + size_t(model.globals().Count()) +
                 size_t(model.userTypes().Count()) + size_t(model.dllCommands().Count()) + size_t(model.windows().Count()));
  // Sets are added first, so each subprogram can find its set's node in items_ through ownerSet.
  for (int32_t i = 0; i < sets.Count(); ++i) {
    ProgramTreeNode* set = AddItemNode(ProgramNodeKind::kProgramSet, sets.IdAt(i), sets.NameAt(i), root, i);
    sets_.push_back(set);
  }
  const SubprogramTable& subs = model.subprograms();
  for (int32_t i = 0; i < subs.Count(); ++i) {
    const Subprogram* sub = subs.At(i);
    auto set = items_.find(sub->ownerSet.value);
    // A subprogram whose owner has no program-set node gets no node.
    if (set != items_.end() && set->second->kind == ProgramNodeKind::kProgramSet)
      AddItemNode(ProgramNodeKind::kSubprogram, subs.IdAt(i), sub->name, set->second.get(), i);
  }
  MakeFixed(globals_, ProgramNodeKind::kGlobalGroup, "全局容器", root);
  for (int32_t i = 0; i < model.globals().Count(); ++i)
    AddItemNode(ProgramNodeKind::kGlobal, model.globals().IdAt(i), model.globals().NameAt(i), globals_.get(), i);
  MakeFixed(types_, ProgramNodeKind::kUserTypeGroup, "自定义数据类型", root);
  for (int32_t i = 0; i < model.userTypes().Count(); ++i)
    AddItemNode(ProgramNodeKind::kUserType, model.userTypes().IdAt(i), model.userTypes().NameAt(i), types_.get(), i);
  MakeFixed(dlls_, ProgramNodeKind::kDllGroup, "Dll命令", root);
  for (int32_t i = 0; i < model.dllCommands().Count(); ++i)
    AddItemNode(ProgramNodeKind::kDllCommand, model.dllCommands().IdAt(i), model.dllCommands().NameAt(i), dlls_.get(), i);
  MakeFixed(windows_, ProgramNodeKind::kWindowGroup, "窗口", root);
  for (int32_t i = 0; i < model.windows().Count(); ++i)
    AddItemNode(ProgramNodeKind::kWindow, model.windows().IdAt(i), model.windows().NameAt(i), windows_.get(), i);
  // The constants, resources, pictures and sounds nodes have no item nodes under them.
  MakeFixed(constants_, ProgramNodeKind::kConstants, "常量表...", root);
  MakeFixed(resources_, ProgramNodeKind::kResources, "资源表", root);
  MakeFixed(pictures_, ProgramNodeKind::kPictures, "图片或图片组...", resources_.get());
  MakeFixed(sounds_, ProgramNodeKind::kSounds, "声音...", resources_.get());
}

// For the root, the sets come in model order, followed by the fixed groups in a fixed order.
// Resources has its two fixed children, and every other node has its ordered children. This is the
// order the view shows.
std::vector<ProgramTreeNode*> ProgramTreeModel::ShownChildren(const ProgramTreeNode& node) const {
  std::vector<ProgramTreeNode*> out;
  if (node.kind == ProgramNodeKind::kRoot) {
    out = sets_;
    for (auto* group : {globals_.get(), types_.get(), dlls_.get(), windows_.get(), constants_.get(), resources_.get()})
      out.push_back(group);
  } else if (node.kind == ProgramNodeKind::kResources) {
    out = {pictures_.get(), sounds_.get()};
  } else {
    out.assign(node.children.begin(), node.children.end());
  }
  return out;
}

// Returns the nearest earlier sibling that already has a view handle, so the view can insert after
// it. Siblings not yet placed are skipped, and null means insert first.
ProgramTreeNode* ProgramTreeModel::PlacedPredecessor(const ProgramTreeNode& node) const {
  if (node.kind == ProgramNodeKind::kProgramSet) {
    auto it = std::find(sets_.begin(), sets_.end(), &node);
    while (it != sets_.begin()) {
      --it;
      if ((*it)->handle) return *it;
    }
    return nullptr;
  }
  // A hidden node has no place among its siblings.
  if (!node.parent || !node.shown) return nullptr;
  if (node.parent->kind == ProgramNodeKind::kRoot || node.parent->kind == ProgramNodeKind::kResources) {
    const std::vector<ProgramTreeNode*> order = ShownChildren(*node.parent);
    auto it = std::find(order.begin(), order.end(), &node);
    // it is end() when the node is not among the listed children; then no predecessor is returned.
    while (it != order.end() && it != order.begin()) {
      --it;
      if ((*it)->handle) return *it;
    }
    return nullptr;
  }
  auto& siblings = node.parent->children;
  // find goes through ProgramNodeOrder, so the node's text must match the text it was inserted
  // with.
  auto it = siblings.find(const_cast<ProgramTreeNode*>(&node));
  while (it != siblings.end() && it != siblings.begin()) {
    --it;
    if ((*it)->handle) return *it;
  }
  return nullptr;
}

// A hidden (nameless) node counts as absent.
ProgramTreeNode* ProgramTreeModel::NodeOf(ItemId item) const {
  auto it = items_.find(item.value);
  if (it == items_.end() || !it->second->shown) return nullptr;
  return it->second.get();
}

size_t ProgramTreeModel::shownCount() const {
  size_t n = 0;
  // Counts each node that Walk visits.
  Walk([&n](const ProgramTreeNode&) { ++n; });
  return n;
}

// ---- incremental refresh

std::vector<ProgramTreeUpdate> ProgramTreeModel::Refresh(const ProgramModel& model, const ProgramChange& change,
                                                         bool* rebuilt) {
  std::vector<ProgramTreeUpdate> out;
  if (rebuilt) *rebuilt = false;
  const bool complete = (model.state & ProgramModel::kStateComplete) != 0;
  // A whole change, or the model becoming complete or incomplete, rebuilds the tree. The returned
  // list is then empty, and *rebuilt tells the caller to fill the view again.
  if (change.whole || complete != hasProgram()) {
    Build(model);
    if (rebuilt) *rebuilt = true;
    return out;
  }
  // The model is still incomplete and the tree has no program, so there is nothing to update.
  if (!complete) return out;
  // Program sets that went first (their subprograms' nodes go with them), then the sets that
  // are there (new subprograms need their set's node), then everything else.
  for (const ProgramChange::Item& item : change.items)
    if (item.id.kind() == kKindProgramSet && !item.exists) ReconcileSet(model, item, out);
  for (const ProgramChange::Item& item : change.items)
    if (item.id.kind() == kKindProgramSet && item.exists) ReconcileSet(model, item, out);
  for (const ProgramChange::Item& item : change.items)
    if (item.id.kind() != kKindProgramSet) ReconcileLeaf(model, item, out);
  return out;
}

void ProgramTreeModel::ReconcileSet(const ProgramModel& model, const ProgramChange::Item& item,
                                    std::vector<ProgramTreeUpdate>& out) {
  auto found = items_.find(item.id.value);
  ProgramTreeNode* node = found == items_.end() ? nullptr : found->second.get();
  const ProgramSetTable& sets = model.programSets();
  // The search starts at the change's index when it has one, else at the node's last known index,
  // else at 0. A set that no longer exists gets -1 and is removed.
  const int32_t index = item.exists ? Locate(sets, item.id, item.index >= 0 ? item.index : node ? node->hint : 0) : -1;
  if (index < 0) {
    if (node) Remove(node, out);
    return;
  }
  const std::string_view name = sets.NameAt(index);
  if (!node) {
    ProgramTreeNode* set = AddItemNode(ProgramNodeKind::kProgramSet, item.id, name, root_.get(), index);
    // The set is inserted into sets_ at its model index, clamped to the end. Example: index 5 with
    // 3 sets listed appends it.
    sets_.insert(sets_.begin() + std::min<ptrdiff_t>(index, ptrdiff_t(sets_.size())), set);
    out.push_back({ProgramTreeUpdate::Op::kInsert, set, nullptr, {}});
    return;
  }
  // The hint is refreshed, so the next Locate starts at the set's current index.
  node->hint = index;
  // A rename changes only the text; the set keeps its place in sets_.
  if (node->text != name) {
    node->text = std::string(name);
    out.push_back({ProgramTreeUpdate::Op::kRetext, node, nullptr, {}});
  }
}

void ProgramTreeModel::ReconcileLeaf(const ProgramModel& model, const ProgramChange::Item& item,
                                     std::vector<ProgramTreeUpdate>& out) {
  auto found = items_.find(item.id.value);
  ProgramTreeNode* node = found == items_.end() ? nullptr : found->second.get();
  // The search starts from the same hint as for sets: the change's index, else the node's last
  // index, else 0.
  const int32_t hint = item.index >= 0 ? item.index : node ? node->hint : 0;
  ProgramNodeKind kind{};
  ProgramTreeNode* parent = nullptr;
  int32_t index = -1;
  std::string_view name;
  switch (item.id.kind()) {
    case kKindSubprogram: {
      kind = ProgramNodeKind::kSubprogram;
      if (item.exists) index = Locate(model.subprograms(), item.id, hint);
      if (index >= 0) {
        const Subprogram* sub = model.subprograms().At(index);
        name = sub->name;
        auto set = items_.find(sub->ownerSet.value);
        // Without a set node the parent stays null, and the subprogram's node is removed below.
        if (set != items_.end() && set->second->kind == ProgramNodeKind::kProgramSet) parent = set->second.get();
      }
      break;
    }
    case kKindContainer:
      // Only global variables have nodes (the others are variables of subprograms and sets).
      if (!node && !item.global) return;
      kind = ProgramNodeKind::kGlobal;
      parent = globals_.get();
      if (item.exists) index = Locate(model.globals(), item.id, hint);
      if (index >= 0) name = model.globals().NameAt(index);
      break;
    case kKindUserType:
      kind = ProgramNodeKind::kUserType;
      parent = types_.get();
      if (item.exists) index = Locate(model.userTypes(), item.id, hint);
      if (index >= 0) name = model.userTypes().NameAt(index);
      break;
    case kKindDllCommand:
      kind = ProgramNodeKind::kDllCommand;
      parent = dlls_.get();
      if (item.exists) index = Locate(model.dllCommands(), item.id, hint);
      if (index >= 0) name = model.dllCommands().NameAt(index);
      break;
    case kKindWindow:
      kind = ProgramNodeKind::kWindow;
      parent = windows_.get();
      if (item.exists) index = Locate(model.windows(), item.id, hint);
      if (index >= 0) name = model.windows().NameAt(index);
      break;
    default:
      return;
  }
  // The item is gone from its table or has no parent node, so an existing node is removed and a
  // missing one is not made.
  if (index < 0 || !parent) {
    if (node) Remove(node, out);
    return;
  }
  if (!node) {
    // The new node is made with empty text, so it starts hidden. PlaceLeaf then names it and
    // reports an insert.
    node = AddItemNode(kind, item.id, "", parent, index);
  }
  node->hint = index;
  PlaceLeaf(node, parent, name, out);
}

void ProgramTreeModel::PlaceLeaf(ProgramTreeNode* node, ProgramTreeNode* parent, std::string_view name,
                                 std::vector<ProgramTreeUpdate>& out) {
  const bool wasShown = node->shown;
  // An unchanged shown node needs no update.
  if (wasShown && node->parent == parent && node->text == name) return;
  ProgramTreeNode* before = nullptr;
  ProgramTreeNode* after = nullptr;
  ProgramTreeNode* const oldParent = node->parent;
  // The neighbours before the change are recorded, to tell afterwards whether a rename moved the
  // node.
  if (wasShown) {
    auto& siblings = node->parent->children;
    auto it = siblings.find(node);
    if (it != siblings.begin()) before = *std::prev(it);
    if (std::next(it) != siblings.end()) after = *std::next(it);
  }
  // The old handle is the view item to delete if the node has to move.
  void* const oldHandle = node->handle;
  // Detach must come before the text changes, because the erase finds the node through the
  // text-based order.
  Detach(node);
  node->text = std::string(name);
  Attach(node, parent);
  const bool nowShown = node->shown;
  if (wasShown && nowShown && oldParent == parent) {
    auto& siblings = parent->children;
    auto it = siblings.find(node);
    ProgramTreeNode* newBefore = it != siblings.begin() ? *std::prev(it) : nullptr;
    ProgramTreeNode* newAfter = std::next(it) != siblings.end() ? *std::next(it) : nullptr;
    // Example: renaming "b" to "bb" between "a" and "c" keeps both neighbours, so only a kRetext
    // is sent. Renaming it "d" moves it after "c", which gives a kRemove of the old handle
    // followed by a kInsert.
    if (newBefore == before && newAfter == after) {
      out.push_back({ProgramTreeUpdate::Op::kRetext, node, nullptr, {}});
      return;
    }
  }
  if (wasShown) {
    out.push_back({ProgramTreeUpdate::Op::kRemove, nullptr, oldHandle, {}});
    // The cleared handle marks the node as not placed, so PlacedPredecessor skips it until the
    // view inserts it again.
    node->handle = nullptr;
  }
  // A node that became nameless gets only the removal.
  if (nowShown) out.push_back({ProgramTreeUpdate::Op::kInsert, node, nullptr, {}});
}

void ProgramTreeModel::Remove(ProgramTreeNode* node, std::vector<ProgramTreeUpdate>& out) {
  ProgramTreeUpdate update{ProgramTreeUpdate::Op::kRemove, nullptr, node->handle, {}};
  // Program sets are always in the view, so their removal is always reported; other nodes are
  // reported only when shown.
  const bool shown = node->kind == ProgramNodeKind::kProgramSet || node->shown;
  if (node->kind == ProgramNodeKind::kProgramSet) {
    update.programSet = true;
    auto it = std::find(sets_.begin(), sets_.end(), node);
    if (it != sets_.end()) it = sets_.erase(it);
    // The next program set takes the place of a removed one; after the last, the one before.
    if (it != sets_.end()) update.replacement = (*it)->item;
    else if (!sets_.empty()) update.replacement = sets_.back()->item;
  } else {
    Detach(node);
  }
  // Forget destroys the node, so the update was built first and carries the handle, not the node.
  Forget(node);
  if (shown) out.push_back(update);
}

// ---- per node

uint32_t ProgramTreeModel::NodeData(const ProgramModel& model, const ProgramTreeNode& node) {
  // Positions are 1-based, so a field of 0 means the group or no item. An IndexOf result of -1
  // also gives 0.
  auto position = [](int32_t index) { return uint32_t(index + 1); };
  switch (node.kind) {
    case ProgramNodeKind::kNoProgram: return 0xFFFFFFFFu;
    case ProgramNodeKind::kRoot: return 0;
    case ProgramNodeKind::kProgramSet:
      // The set's position goes in bits 16–27. Example: the third set (index 2) gives (2 << 28) |
      // (3 << 16) = 0x20030000.
      return Data(kDataSets, (position(model.programSets().IndexOf(node.item)) & 0xFFF) << 16);
    case ProgramNodeKind::kSubprogram: {
      const ItemId setId = node.parent ? node.parent->item : ItemId();
      int32_t setIndex = -1;
      const ProgramSet* set = model.programSets().Find(setId, &setIndex);
      const int32_t subIndex = set ? set->IndexOfSubprogram(node.item) : -1;
      // The subprogram's position within its set goes in bits 0–15. Example: set index 2 and
      // subprogram index 4 give 0x20030005.
      return Data(kDataSets, ((position(setIndex) & 0xFFF) << 16) | (position(subIndex) & 0xFFFF));
    }
    case ProgramNodeKind::kGlobalGroup: return Data(kDataGlobals, 0);
    case ProgramNodeKind::kGlobal: return Data(kDataGlobals, position(model.globals().IndexOf(node.item)));
    case ProgramNodeKind::kUserTypeGroup: return Data(kDataTypes, 0);
    case ProgramNodeKind::kUserType: return Data(kDataTypes, position(model.userTypes().IndexOf(node.item)));
    case ProgramNodeKind::kDllGroup: return Data(kDataDlls, 0);
    case ProgramNodeKind::kDllCommand: return Data(kDataDlls, position(model.dllCommands().IndexOf(node.item)));
    case ProgramNodeKind::kWindowGroup: return Data(kDataWindows, 0);
    case ProgramNodeKind::kWindow: return Data(kDataWindows, position(model.windows().IndexOf(node.item)));
    case ProgramNodeKind::kConstants: return Data(kDataConstants, 0);
    case ProgramNodeKind::kResources: return Data(kDataResources, 0);
    case ProgramNodeKind::kPictures: return Data(kDataResources, 1);
    case ProgramNodeKind::kSounds: return Data(kDataResources, 2);
  }
  return 0;
}

// Reverses NodeData using the model's current indexes.
ProgramTreeNode* ProgramTreeModel::NodeOfData(const ProgramModel& model, uint32_t data) const {
  if (!hasProgram()) return nullptr;
  if (data == 0) return root_.get();
  // Example: 0x20030005 gives kind 2 - 1 = kDataSets and low 0x30005, so the set is at index 3 - 1
  // = 2 and the subprogram at index 5 - 1 = 4.
  const uint32_t kind = (data >> 28) - 1;
  const uint32_t low = data & 0x0FFFFFFF;
  const int32_t index = int32_t(low) - 1;
  switch (kind) {
    case kDataSets: {
      const ItemId setId = model.programSets().IdAt(int32_t((low >> 16) & 0xFFF) - 1);
      const int32_t sub = int32_t(low & 0xFFFF) - 1;
      // Low 16 bits of 0 name the set itself.
      if (sub < 0) return NodeOf(setId);
      const ProgramSet* set = model.programSets().Find(setId);
      return set ? NodeOf(set->SubprogramIdAt(sub)) : nullptr;
    }
    // low 0 names the group node; otherwise low is the 1-based position in the table.
    case kDataGlobals: return low == 0 ? globals_.get() : NodeOf(model.globals().IdAt(index));
    case kDataTypes: return low == 0 ? types_.get() : NodeOf(model.userTypes().IdAt(index));
    case kDataDlls: return low == 0 ? dlls_.get() : NodeOf(model.dllCommands().IdAt(index));
    case kDataWindows: return low == 0 ? windows_.get() : NodeOf(model.windows().IdAt(index));
    case kDataConstants: return constants_.get();
    case kDataResources: return low == 0 ? resources_.get() : low == 1 ? pictures_.get() : low == 2 ? sounds_.get() : nullptr;
    default: return nullptr;
  }
}

// The result indexes the picture strip; -1 means the placeholder has no picture.
int ProgramTreeModel::Image(const ProgramTreeNode& node) {
  switch (node.kind) {
    case ProgramNodeKind::kNoProgram: return -1;
    case ProgramNodeKind::kRoot: return kNodeImageRoot;
    case ProgramNodeKind::kProgramSet: return kNodeImageProgramSet;
    case ProgramNodeKind::kSubprogram: return kNodeImageSubprogram;
    case ProgramNodeKind::kGlobalGroup:
    case ProgramNodeKind::kGlobal: return kNodeImageGlobal;
    case ProgramNodeKind::kUserTypeGroup:
    case ProgramNodeKind::kUserType: return kNodeImageUserType;
    case ProgramNodeKind::kDllGroup:
    case ProgramNodeKind::kDllCommand: return kNodeImageDllCommand;
    case ProgramNodeKind::kWindowGroup:
    case ProgramNodeKind::kWindow: return kNodeImageWindow;
    case ProgramNodeKind::kConstants: return kNodeImageConstants;
    case ProgramNodeKind::kResources: return kNodeImageResources;
    case ProgramNodeKind::kPictures: return kNodeImagePictures;
    case ProgramNodeKind::kSounds: return kNodeImageSounds;
  }
  return -1;
}

// The kind's sentence, followed by a line with the item's remark when it has one.
std::string ProgramTreeModel::Description(const ProgramModel& model, const ProgramTreeNode& node) {
  std::string text = SentenceOf(node.kind);
  std::string_view remark;
  switch (node.kind) {
    case ProgramNodeKind::kProgramSet:
      if (const ProgramSet* set = model.programSets().Find(node.item)) remark = set->remark;
      break;
    case ProgramNodeKind::kSubprogram:
      if (const Subprogram* sub = model.subprograms().Find(node.item)) remark = sub->remark;
      break;
    // A global's remark is read by index, while the other items are found by id.
    case ProgramNodeKind::kGlobal: remark = model.globals().RemarkAt(model.globals().IndexOf(node.item)); break;
    case ProgramNodeKind::kUserType:
      if (const UserType* type = model.userTypes().Find(node.item)) remark = type->remark;
      break;
    case ProgramNodeKind::kDllCommand:
      if (const DllCommand* dll = model.dllCommands().Find(node.item)) remark = dll->remark;
      break;
    case ProgramNodeKind::kWindow:
      if (const WindowDef* window = model.windows().Find(node.item)) remark = window->remark;
      break;
    default:
      break;
  }
  if (!remark.empty()) {
    text += "\r\n备注：";
    text += remark;
  }
  return text;
}

// The first field is a view kind the caller interprets. The default {} has kind 0, meaning no
// jump; the root, the window group, resources and the placeholder get it.
ProgramJump ProgramTreeModel::Jump(const ProgramTreeNode& node) {
  switch (node.kind) {
    case ProgramNodeKind::kProgramSet: return {1, node.item, {}};
    case ProgramNodeKind::kSubprogram: return {1, node.parent ? node.parent->item : ItemId(), node.item};
    case ProgramNodeKind::kGlobalGroup: return {3, {}, {}};
    case ProgramNodeKind::kGlobal: return {3, {}, node.item};
    case ProgramNodeKind::kUserTypeGroup: return {2, {}, {}};
    case ProgramNodeKind::kUserType: return {2, {}, node.item};
    case ProgramNodeKind::kDllGroup: return {4, {}, {}};
    case ProgramNodeKind::kDllCommand: return {4, {}, node.item};
    case ProgramNodeKind::kWindow: return {5, {}, node.item};
    case ProgramNodeKind::kConstants: return {6, {}, {}};
    case ProgramNodeKind::kPictures: return {7, {}, {}};
    case ProgramNodeKind::kSounds: return {8, {}, {}};
    default: return {};
  }
}

// The root gets only the root-menu flag. Other nodes start from generic insert and delete texts,
// which set replaces for the kinds it handles.
ProgramNodeMenu ProgramTreeModel::Menu(const ProgramTreeNode& node, bool programSetViewActive) {
  ProgramNodeMenu menu;
  if (node.kind == ProgramNodeKind::kRoot) {
    menu.rootMenu = true;
    return menu;
  }
  menu.jumpEnabled = Jump(node).viewKind != 0;
  menu.insertText = "&I.插入新项目";
  menu.deleteText = "&D.删除";
  auto set = [&menu](const char* insert, ProgramInsert what, const char* remove) {
    menu.insertText = insert;
    menu.insert = what;
    menu.insertEnabled = true;
    // The delete text and its enabling change only when a delete label is given, so constants,
    // pictures and sounds offer insertion only.
    if (remove) {
      menu.deleteText = remove;
      menu.deleteEnabled = true;
    }
  };
  switch (node.kind) {
    case ProgramNodeKind::kSubprogram:
      set("&I.插入新子程序", ProgramInsert::kSubprogram, "&D.删除子程序");
      // Inserting a subprogram is offered only while the program-set view is active; deleting
      // stays enabled.
      menu.insertEnabled = programSetViewActive;
      break;
    case ProgramNodeKind::kProgramSet: set("&I.插入新程序集", ProgramInsert::kProgramSet, "&D.删除程序集"); break;
    case ProgramNodeKind::kGlobalGroup:
    case ProgramNodeKind::kGlobal: set("&I.插入新全局容器", ProgramInsert::kGlobal, "&D.删除全局容器"); break;
    case ProgramNodeKind::kUserTypeGroup:
    case ProgramNodeKind::kUserType: set("&I.插入新数据类型", ProgramInsert::kUserType, "&D.删除数据类型"); break;
    case ProgramNodeKind::kDllGroup:
    case ProgramNodeKind::kDllCommand: set("&I.插入新Dll命令", ProgramInsert::kDllCommand, "&D.删除Dll命令"); break;
    case ProgramNodeKind::kWindowGroup:
    case ProgramNodeKind::kWindow: set("&I.插入新窗口", ProgramInsert::kWindow, "&D.删除窗口"); break;
    case ProgramNodeKind::kConstants: set("&I.插入新常量", ProgramInsert::kConstant, nullptr); break;
    case ProgramNodeKind::kPictures: set("&I.插入新图片或图片组资源", ProgramInsert::kPicture, nullptr); break;
    case ProgramNodeKind::kSounds: set("&I.插入新声音资源", ProgramInsert::kSound, nullptr); break;
    default:
      break;
  }
  // Group nodes name no item to delete.
  switch (node.kind) {
    case ProgramNodeKind::kGlobalGroup:
    case ProgramNodeKind::kUserTypeGroup:
    case ProgramNodeKind::kDllGroup:
    // The group nodes keep the item kind's delete text, only disabled.
    case ProgramNodeKind::kWindowGroup: menu.deleteEnabled = false; break;
    default: break;
  }
  return menu;
}

}  // namespace lumo
