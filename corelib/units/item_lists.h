#pragma once
// The item lists that some units keep in one property edited in the unit's own dialog
// (property kind 1024): the pages of a 选择夹 (子夹管理), the buttons of a 工具条 (按钮), the
// parts of a 状态条 (状态条项目) and the columns of a 超级列表框 (列设置). Each list is a byte
// set inside the unit's property data, laid out as (documented in docs/corelib.md, "Item lists
// of units"):
//
//   uint32 mark 0x494C554C ("LULI")   uint8 list kind (1 pages, 2 buttons, 3 parts, 4 columns)
//   uint8 layout version (1)          uint32 item count n, then n items:
//     page:   text caption
//     button: text caption, text tip, int32 image index (-1 none), uint8 style (0 button,
//             1 check button, 2 separator), uint8 state bits (1 checked, 2 disabled)
//     part:   text caption, int32 width in pixels (-1: the rest of the bar), uint8 alignment
//             (0 left, 1 centre, 2 right)
//     column: text caption, int32 width in pixels, uint8 alignment (0 left, 1 centre, 2 right)
//   where a text is a uint32 byte count and that many GBK bytes.
//
// Readers never trust the data: counts are bounded by the bytes that are left, a wrong mark,
// kind, version, value or length gives an empty list, false and a message. An empty byte set
// is the empty list of a new unit.
#include <cstdint>
#include <string>
#include <vector>

#include "units/unit_values.h"

namespace lumo::units {

enum class ItemListKind : uint8_t { kTabPages = 1, kToolButtons = 2, kStatusParts = 3, kColumns = 4 };

enum class ItemAlign : uint8_t { kLeft = 0, kCentre = 1, kRight = 2 };

struct TabPage {
  std::string caption;
  bool operator==(const TabPage&) const = default;
};

enum class ToolButtonStyle : uint8_t { kButton = 0, kCheck = 1, kSeparator = 2 };

struct ToolButton {
  std::string caption;
  std::string tip;
  int32_t image = -1;
  ToolButtonStyle style = ToolButtonStyle::kButton;
  bool checked = false;
  bool disabled = false;
  bool operator==(const ToolButton&) const = default;
};

struct StatusPart {
  std::string caption;
  int32_t width = -1;
  ItemAlign align = ItemAlign::kLeft;
  bool operator==(const StatusPart&) const = default;
};

struct ListColumn {
  std::string caption;
  int32_t width = 80;
  ItemAlign align = ItemAlign::kLeft;
  bool operator==(const ListColumn&) const = default;
};

// The byte set of a list, in the layout above.
std::string EncodeTabPages(const std::vector<TabPage>& items);
std::string EncodeToolButtons(const std::vector<ToolButton>& items);
std::string EncodeStatusParts(const std::vector<StatusPart>& items);
std::string EncodeColumns(const std::vector<ListColumn>& items);

// Reads a list's byte set into *out. Empty data gives the empty list and true; damaged or
// foreign data gives the empty list, false and a message (GBK) in *message when given.
bool DecodeTabPages(const std::string& data, std::vector<TabPage>* out, std::string* message);
bool DecodeToolButtons(const std::string& data, std::vector<ToolButton>* out, std::string* message);
bool DecodeStatusParts(const std::string& data, std::vector<StatusPart>* out, std::string* message);
bool DecodeColumns(const std::string& data, std::vector<ListColumn>* out, std::string* message);

// Checks the item lists inside a unit's values (the 列表项目 of the three list units, a 选择夹's
// pages, a 工具条's buttons, a 状态条's parts, a 超级列表框's columns): a damaged one becomes the
// empty list. False, with a message naming the property, when any was damaged.
bool CheckItemLists(UnitValues* values, std::string* message);

}  // namespace lumo::units
