#pragma once
// The nodes of the work pane's library tree (支持库 tab): every installed library with its
// command categories and commands, its data types with their member commands, and its constants,
// each with its node data, its picture and the text the prompt line shows when it is selected.
//
// Node data (32 bits): the library's position in the high 16 bits, and in the low 16 bits, read
// as a signed number, what the node is: -1 the library, -2 a command category, -3 the constants
// group, -4 the data types group, 0 and above a command (its number), -5 down to -14999 a data
// type (-5 - type number), -15000 and below a constant (-15000 - constant number). A member
// command under its data type carries the command number in the high 16 bits and the library
// position in the low 16 bits, so it is told from the others by its parent.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "libraries/library_descriptions.h"
#include "libraries/library_records.h"

namespace lumo {

// Pictures of the tree's own image strip (the first images of its image list).
enum LibraryTreeImage : int32_t {
  kLibraryImage = 0,
  kCategoryImage = 1,
  kCommandImage = 2,
  kDataTypeImage = 3,
  kMemberCommandImage = 4,
  kDataTypesGroupImage = 5,
  kConstantsGroupImage = 6,
  kConstantImage = 7,
  kLibraryTreeImageCount = 8,
};

inline constexpr int16_t kNodeLibrary = -1;
inline constexpr int16_t kNodeCategory = -2;
inline constexpr int16_t kNodeConstants = -3;
inline constexpr int16_t kNodeDataTypes = -4;
inline constexpr int32_t kFirstTypeNode = -5;
inline constexpr int32_t kFirstConstantNode = -15000;

constexpr int32_t LibraryNodeData(int32_t library, int32_t what) {
  return int32_t(uint32_t(library) << 16 | (uint32_t(what) & 0xFFFFu));
}
constexpr int32_t MemberCommandNodeData(int32_t library, int32_t command) {
  return int32_t(uint32_t(command) << 16 | (uint32_t(library) & 0xFFFFu));
}

// What a node is, read from its node data and its parent's.
struct LibraryNode {
  enum class Kind { kLibrary, kCategory, kConstants, kDataTypes, kCommand, kDataType, kConstant, kMemberCommand };
  Kind kind = Kind::kLibrary;
  int32_t library = 0;
  int32_t index = 0;  // command, type or constant number (0 for the library and the groups)
};
LibraryNode DecodeLibraryNode(int32_t data, bool parentIsDataType);

struct LibraryTreeNode {
  int32_t parent = -1;  // index of the parent in the list, -1 for a library
  std::string text;     // GBK
  int32_t image = 0;    // in the tree's image list
  int32_t data = 0;     // node data
};

// Where the images a library brings (its LIB_BITMAP) start in the tree's image list, and how
// many there are; first -1 when it has none.
struct LibraryImageRange {
  int32_t first = -1;
  int32_t count = 0;
};

// The nodes of the tree, parents before their children, in display order. `images` is
// parallel to `libraries` (missing entries: no images of its own).
std::vector<LibraryTreeNode> BuildLibraryTree(std::span<const LibraryInfo* const> libraries,
                                              std::span<const LibraryImageRange> images);

// The text the prompt line shows for a selected node.
std::string LibraryNodeDescription(const DescriptionLibraries& libs, const LibraryNode& node);

// Texts of the fixed nodes.
inline constexpr char kDataTypesNodeText[] = "数据类型";
inline constexpr char kConstantsNodeText[] = "常量";

// The kind remembered in the configuration for a selected node: 0 a library, 1 a group or
// category, 2 an item.
int32_t RememberedNodeKind(const LibraryNode& node);

}  // namespace lumo
