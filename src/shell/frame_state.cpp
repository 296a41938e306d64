/*
 * Serialises pane layouts to the CoolBar byte form and back, finds a pane's record by control ID,
 * and checks a stored placement against the screen size.
 */
#include "shell/frame_state.h"


#include "base/le.h"

namespace lumo {

std::vector<uint8_t> WriteCoolBarState(const std::vector<PaneLayoutRecord>& panes) {
  // Two header words, then 32 bytes per pane (the control ID and seven values): two panes give 8 +
  // 64 = 72 bytes.
  std::vector<uint8_t> out(8 + kPaneLayoutRecordSize * panes.size());
  StoreLE32(out.data(), kCoolBarVersion);
  StoreLE32(out.data() + 4, uint32_t(panes.size()));
  uint8_t* p = out.data() + 8;
  for (const PaneLayoutRecord& pane : panes) {
    StoreLE32(p, pane.controlId);
    for (size_t i = 0; i < pane.values.size(); ++i) StoreLE32(p + 4 + 4 * i, uint32_t(pane.values[i]));
    p += kPaneLayoutRecordSize;
  }
  return out;
}

std::optional<std::vector<PaneLayoutRecord>> ReadCoolBarState(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 8 || LoadLE32(bytes.data()) != kCoolBarVersion) return std::nullopt;
  const uint64_t count = LoadLE32(bytes.data() + 4);
  // The count is widened to 64 bits so that 32 × count cannot wrap before the comparison; a count
  // of 0 with exactly 8 bytes gives an empty list.
  if (uint64_t(bytes.size()) != 8 + kPaneLayoutRecordSize * count) return std::nullopt;
  std::vector<PaneLayoutRecord> panes(static_cast<size_t>(count));
  const uint8_t* p = bytes.data() + 8;
  for (PaneLayoutRecord& pane : panes) {
    pane.controlId = LoadLE32(p);
    for (size_t i = 0; i < pane.values.size(); ++i) pane.values[i] = int32_t(LoadLE32(p + 4 + 4 * i));
    p += kPaneLayoutRecordSize;
  }
  return panes;
}

const PaneLayoutRecord* FindPaneLayout(const std::vector<PaneLayoutRecord>& panes,
                                       uint32_t controlId) {
  for (const PaneLayoutRecord& pane : panes) {
    if (pane.controlId == controlId) return &pane;
  }
  return nullptr;
}

std::optional<WindowPlacementText> ParseWindowPlacement(std::string_view text, int screenWidth,
                                                        int screenHeight) {
  WindowPlacementText w;
  if (!ParseWindowPlacement(text, w)) return std::nullopt;
  if (w.left < 0 || w.top < 0) return std::nullopt;
  // On a 1024 × 768 screen the limits are 768 and 576, so a stored left edge of 800 rejects the
  // placement.
  if (w.left > screenWidth - screenWidth / 4 || w.top > screenHeight - screenHeight / 4)
    return std::nullopt;
  return w;
}

}  // namespace lumo
