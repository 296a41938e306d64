#pragma once
// What the main frame keeps from one run to the next: the docking panes' layout (the CoolBar
// value) and the window placement text of the system configuration.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/system_config.h"

namespace lumo {

// One docking pane's layout: its control ID and seven layout values. The frame uses them as
// docked side, visibility, docked width, docked height, floating width, floating height and a
// spare value.
struct PaneLayoutRecord {
  uint32_t controlId = 0;
  std::array<int32_t, 7> values{};
  friend bool operator==(const PaneLayoutRecord&, const PaneLayoutRecord&) = default;
};

inline constexpr uint32_t kCoolBarVersion = 0x50002;
inline constexpr size_t kPaneLayoutRecordSize = 32;

// 0x50002, the count n, then n records of 32 bytes (little-endian).
std::vector<uint8_t> WriteCoolBarState(const std::vector<PaneLayoutRecord>& panes);
// Accepted only when it starts with 0x50002 and is exactly 8 + 32 × n bytes long.
std::optional<std::vector<PaneLayoutRecord>> ReadCoolBarState(const std::vector<uint8_t>& bytes);
// The record of a pane, matched by control ID.
const PaneLayoutRecord* FindPaneLayout(const std::vector<PaneLayoutRecord>& panes,
                                       uint32_t controlId);

// The frame's placement: maximised flag and the normal rectangle, kept as the settings
// record's placement text (FormatWindowPlacement / ParseWindowPlacement of system_config.h).
using WindowPlacementText = WindowPlacementValues;
// The stored text when it reads as a placement and the rectangle is usable on a screen of this
// size: left ≥ 0, top ≥ 0, left ≤ width − width / 4, top ≤ height − height / 4. Otherwise
// nothing: the frame then takes the whole screen, maximised.
std::optional<WindowPlacementText> ParseWindowPlacement(std::string_view text, int screenWidth,
                                                        int screenHeight);

}  // namespace lumo
