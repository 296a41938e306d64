#pragma once
// The pictures of the frame's toolbar buttons, drawn by this code pixel by pixel (16 × 15 each,
// magenta 0xFF00FF where the button shows through). The Win32 frame turns a strip of them into
// the normal, hot and disabled image lists.
#include <cstdint>
#include <span>
#include <vector>

namespace lumo {

inline constexpr int kToolIconWidth = 16;
inline constexpr int kToolIconHeight = 15;
inline constexpr uint32_t kToolIconTransparent = 0xFF00FF;  // 0xRRGGBB

enum class ToolIcon : uint8_t {
  kNew, kOpen, kSave, kCut, kCopy, kPaste, kRedo, kUndo, kWorkPane, kStatusPane, kCombinedPane,
  kResumeEdit, kRun, kStop,
  kPreview, kAlignLeft, kAlignRight, kAlignTop, kAlignBottom, kCentreHorizontal,
  kCentreVertical, kSpreadHorizontal, kSpreadVertical, kSameWidth, kSameHeight, kSameSize,
  // the tabs of the status pane
  kTabPrompt, kTabOutput, kTabCallList,
  kCount
};

// A strip of the icons side by side, rows top-down, one 0xRRGGBB value per pixel.
struct IconStrip {
  int width = 0;
  int height = kToolIconHeight;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

IconStrip DrawToolIcons(std::span<const ToolIcon> icons);

// The greyed form of a strip for disabled buttons: every drawn pixel becomes a grey of its
// brightness, lightened; transparent pixels stay transparent.
IconStrip GreyedIcons(const IconStrip& strip);
// The hot form: drawn pixels a little brighter, as if lit.
IconStrip LitIcons(const IconStrip& strip);

}  // namespace lumo
