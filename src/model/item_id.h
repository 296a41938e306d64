#pragma once
// ItemId: the 32-bit identifier of every program item. Bits 0-23 hold the serial issued by the
// model, bits 24-27 the kind, bits 28-31 a sub-kind tag. Items refer to each other only by id.
#include <cstdint>

namespace lumo {

// Kinds (bits 24-27).
enum ItemKind : uint32_t {
  kKindNone = 0,
  kKindUserType = 1,
  kKindWindow = 2,
  kKindReport = 3,
  kKindSubprogram = 4,
  kKindContainer = 5,
  kKindUnit = 6,
  kKindReportUnit = 7,
  kKindConstant = 8,
  kKindProgramSet = 9,
  kKindDllCommand = 10,
};

// Tags (bits 28-31) per kind.
enum ItemTag : uint32_t {
  kTagUserType = 4,  // ids 0x41xxxxxx
  kTagWindow = 5,    // ids 0x52xxxxxx
  kTagReport = 6,    // ids 0x63xxxxxx

  kTagGlobalVariable = 0,
  kTagSetVariable = 1,
  kTagLocalVariable = 2,  // locals and parameters of a subprogram
  kTagMember = 3,         // members of a user type
  kTagDllParameter = 4,

  kTagWindowItself = 0,  // first unit record of a window
  kTagUnit = 1,          // units placed by the designer
  kTagMenuItem = 2,

  kTagConstant = 1,
  kTagPicture = 2,
  kTagSound = 3,

  kTagProgramSet = 0,
  kTagWindowProgramSet = 1,
};

struct ItemId {
  uint32_t value = 0;

  constexpr ItemId() = default;
  constexpr ItemId(uint32_t v) : value(v) {}  // NOLINT: ids travel as plain 32-bit values
  constexpr operator uint32_t() const { return value; }

  constexpr uint32_t serial() const { return value & 0x00FFFFFFu; }
  constexpr uint32_t kind() const { return (value >> 24) & 0xFu; }
  constexpr uint32_t tag() const { return value >> 28; }
  // Bits 24-31 together (kind and tag), e.g. 0x41 for user types.
  constexpr uint32_t kindAndTag() const { return value >> 24; }
  constexpr bool valid() const { return serial() != 0 && kind() != 0; }

  static constexpr ItemId Make(uint32_t tag, uint32_t kind, uint32_t serial) {
    return ItemId(((tag & 0xFu) << 28) | ((kind & 0xFu) << 24) | (serial & 0x00FFFFFFu));
  }
};

constexpr bool IsValidId(ItemId id) { return id.valid(); }
constexpr uint32_t KindOf(ItemId id) { return id.kind(); }
constexpr uint32_t TagOf(ItemId id) { return id.tag(); }
constexpr uint32_t SerialOf(ItemId id) { return id.serial(); }

// The Chinese label shown for an item of this kind and tag ("子程序", "全局容器", ...); an empty
// text for combinations that do not occur.
const char* ItemKindLabel(uint32_t kind, uint32_t tag);
inline const char* ItemKindLabel(ItemId id) { return ItemKindLabel(id.kind(), id.tag()); }

}  // namespace lumo
