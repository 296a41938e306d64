/*
 * Builds the flat list of nodes for the library tree, and reads a node's data back into its kind,
 * library and number. BuildLibraryTree packs each node with LibraryNodeData or
 * MemberCommandNodeData. It stops each list at the last number that its 16-bit field can still
 * encode, so DecodeLibraryNode gets the same numbers back. DecodeLibraryNode tells member commands
 * from the other nodes only by the parent flag its caller passes. LibraryNodeDescription and
 * RememberedNodeKind then work on the decoded LibraryNode.
 */
#include "shell/library_tree_model.h"

#include "libraries/library_walk.h"

namespace lumo {

namespace {

// The largest type and constant numbers the node data can carry.
constexpr int32_t kMaxTypeNumber = kFirstTypeNode - (kFirstConstantNode + 1);  // 14994
// Constant k is stored as -15000 - k, so the last one that fits the signed low half is 17768:
// -15000 - 17768 = -32768.
constexpr int32_t kMaxConstantNumber = kFirstConstantNode - INT16_MIN;          // 17768
// A command is stored as its own number in the signed low half, so above 32767 it would read as
// negative.
constexpr int32_t kMaxCommandNumber = INT16_MAX;

// A library's own image number n >= 1 in the tree's image list, or `fallback`.
int32_t OwnImage(const LibraryImageRange& range, int32_t n, int32_t fallback) {
  // n counts from 1 within the library's own images. Example: first 8, count 3 and n 2 give 9; n
  // 4, n 0 or first -1 give `fallback`.
  if (n < 1 || range.first < 0 || n > range.count) return fallback;
  return range.first + n - 1;
}

}  // namespace

LibraryNode DecodeLibraryNode(int32_t data, bool parentIsDataType) {
  LibraryNode node;
  // A member command keeps its command number in the high half and its library in the low half, so
  // its data alone looks like another kind of node; only the parent flag decides.
  if (parentIsDataType) {
    node.kind = LibraryNode::Kind::kMemberCommand;
    node.library = int32_t(uint32_t(data) & 0xFFFFu);
    node.index = int32_t(uint32_t(data) >> 16);
    return node;
  }
  node.library = int32_t(uint32_t(data) >> 16);
  // Read through int16_t, the low half keeps its sign, so -1 to -4 and the type and constant codes
  // come out negative.
  const int32_t what = int16_t(uint32_t(data) & 0xFFFFu);
  if (what >= 0) {
    node.kind = LibraryNode::Kind::kCommand;
    node.index = what;
  } else if (what == kNodeLibrary) {
    node.kind = LibraryNode::Kind::kLibrary;
  } else if (what == kNodeCategory) {
    node.kind = LibraryNode::Kind::kCategory;
  } else if (what == kNodeConstants) {
    node.kind = LibraryNode::Kind::kConstants;
  } else if (what == kNodeDataTypes) {
    node.kind = LibraryNode::Kind::kDataTypes;
  } else if (what > kFirstConstantNode) {
    node.kind = LibraryNode::Kind::kDataType;
    node.index = kFirstTypeNode - what;
  } else {
    // Every code at or below -15000 is a constant. Example: code -15003 gives constant 3.
    node.kind = LibraryNode::Kind::kConstant;
    node.index = kFirstConstantNode - what;
  }
  return node;
}

std::vector<LibraryTreeNode> BuildLibraryTree(std::span<const LibraryInfo* const> libraries,
                                              std::span<const LibraryImageRange> images) {
  std::vector<LibraryTreeNode> nodes;
  // Library positions stop at 0x7FFF, which keeps position << 16 non-negative as an int32.
  for (size_t l = 0; l < libraries.size() && l <= 0x7FFF; ++l) {
    const LibraryInfo* lib = libraries[l];
    // A null library gets no nodes, but the libraries after it keep their own position l, so the
    // node data still indexes `libraries`.
    if (!lib) continue;
    const int32_t library = int32_t(l);
    // A library past the end of `images` gets the default range with first -1, so every category
    // falls back to kCategoryImage.
    const LibraryImageRange range = l < images.size() ? images[l] : LibraryImageRange{};
    const int32_t libraryNode = int32_t(nodes.size());
    nodes.push_back({-1, SafeText(lib->name), kLibraryImage, LibraryNodeData(library, kNodeLibrary)});

    // Categories appear with their first command; the commands stay in their own order within.
    const std::vector<CommandCategory> categories = Categories(lib);
    // Holds each category's node index, or -1 until its first listed command appears. A category
    // with no listed command never gets a node, and categories show in the order of their first
    // commands.
    std::vector<int32_t> categoryNode(categories.size(), -1);
    const auto commands = Commands(lib);
    // A library with no categories lists none of its commands.
    for (size_t c = 0; c < commands.size() && !categories.empty(); ++c) {
      if (!IsListedInCategories(commands[c]) || int32_t(c) > kMaxCommandNumber) continue;
      const int32_t category = CategoryIndexOf(commands[c], int32_t(categories.size()));
      if (categoryNode[size_t(category)] < 0) {
        categoryNode[size_t(category)] = int32_t(nodes.size());
        const CommandCategory& cat = categories[size_t(category)];
        nodes.push_back({libraryNode, std::string(cat.name), OwnImage(range, cat.image, kCategoryImage),
                         LibraryNodeData(library, kNodeCategory)});
      }
      // The command's own position c is its number in the node data, even when the commands before
      // it were skipped.
      nodes.push_back({categoryNode[size_t(category)], SafeText(commands[c].name), kCommandImage,
                       LibraryNodeData(library, int32_t(c))});
    }

    const auto types = DataTypes(lib);
    // The group node is added before the hidden types are filtered out.
    if (!types.empty()) {
      const int32_t group = int32_t(nodes.size());
      nodes.push_back({libraryNode, kDataTypesNodeText, kDataTypesGroupImage,
                       LibraryNodeData(library, kNodeDataTypes)});
      for (size_t t = 0; t < types.size() && int32_t(t) <= kMaxTypeNumber; ++t) {
        // A hidden type is left out, but the types after it keep their own number t.
        if (types[t].flags & kTypeFlagHidden) continue;
        const int32_t typeNode = int32_t(nodes.size());
        nodes.push_back({group, SafeText(types[t].name), kDataTypeImage,
                         LibraryNodeData(library, kFirstTypeNode - int32_t(t))});
        for (int32_t command : MemberCommandIndexes(types[t])) {
          const CommandInfo* c = CommandAt(lib, command);
          // A member command is skipped when it is missing, hidden or unsupported, or when its
          // number does not fit the high 16 bits.
          if (!c || (c->flags & (kCmdFlagHidden | kCmdFlagUnsupported)) || command > 0xFFFF) continue;
          nodes.push_back({typeNode, SafeText(c->name), kMemberCommandImage,
                           MemberCommandNodeData(library, command)});
        }
      }
    }

    const auto constants = Constants(lib);
    if (!constants.empty()) {
      const int32_t group = int32_t(nodes.size());
      nodes.push_back({libraryNode, kConstantsNodeText, kConstantsGroupImage,
                       LibraryNodeData(library, kNodeConstants)});
      for (size_t k = 0; k < constants.size() && int32_t(k) <= kMaxConstantNumber; ++k)
        nodes.push_back({group, SafeText(constants[k].name), kConstantImage,
                         LibraryNodeData(library, kFirstConstantNode - int32_t(k))});
    }
  }
  return nodes;
}

std::string LibraryNodeDescription(const DescriptionLibraries& libs, const LibraryNode& node) {
  using Kind = LibraryNode::Kind;
  switch (node.kind) {
    case Kind::kLibrary:
      // A library position that libs does not know gives an empty text.
      if (const LibraryInfo* lib = libs.Library(node.library)) return LibrarySummary(*lib);
      return {};
    case Kind::kCategory: return "命令类别将支持库中的命令分为若干类，以便于用户寻找所需要的命令。";
    case Kind::kConstants: return "库常量为支持库所定义的逻辑值、数值或文本，可以直接在程序中使用。";
    case Kind::kDataTypes: return "库定义数据类型列表。";
    case Kind::kCommand:
    // Both kinds carry the library and the command number, so one help lookup serves both.
    case Kind::kMemberCommand: return CommandHelp(libs, node.library, node.index);
    case Kind::kDataType: return DataTypeDescription(libs, node.library, node.index);
    case Kind::kConstant: return ConstantDescription(libs, node.library, node.index);
  }
  return {};
}

int32_t RememberedNodeKind(const LibraryNode& node) {
  using Kind = LibraryNode::Kind;
  switch (node.kind) {
    case Kind::kLibrary: return 0;
    case Kind::kCategory:
    case Kind::kConstants:
    case Kind::kDataTypes: return 1;
    default: return 2;
  }
}

}  // namespace lumo
