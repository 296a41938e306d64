/*
 * Draws each toolbar picture into its own 16 × 15 canvas and lays the canvases side by side in one
 * strip, then derives recoloured forms of that strip. Canvas starts with every pixel set to the
 * transparent key and clips every primitive to its bounds, so a shape may run off the edge. Draw
 * chooses the shapes for one ToolIcon, and DrawToolIcons copies each finished canvas into its
 * column. GreyedIcons and LitIcons pass only the non-transparent pixels of an existing strip
 * through a colour function, so the recoloured strips keep the same mask.
 */
#include "shell/toolbar_art.h"

#include <algorithm>
#include <cstdlib>

namespace lumo {

namespace {

// Colours of the pictures (0xRRGGBB).
constexpr uint32_t kInk = 0x303030, kBlack = 0x000000, kWhite = 0xFFFFFF, kPaperShade = 0xD8D8D8;
constexpr uint32_t kFolder = 0xF4CC50, kFolderLight = 0xFCE490, kFolderDark = 0xA8802C;
constexpr uint32_t kDisk = 0x2858A8, kDiskDark = 0x183870, kShutter = 0xC8C8C8;
constexpr uint32_t kSteel = 0x707888, kHandle = 0xC83030;
constexpr uint32_t kArrow = 0x2868C8, kArrowDark = 0x184888;
constexpr uint32_t kTitle = 0x2858B8, kPanel = 0x40A0A8, kPanelLight = 0x88C8D0;
constexpr uint32_t kPencil = 0xF0C030, kPencilDark = 0x906810, kEraser = 0xE07070;
constexpr uint32_t kGo = 0x28A848, kGoDark = 0x186828, kHalt = 0xD03028, kHaltDark = 0x801810;
constexpr uint32_t kBox = 0x5888D8, kBoxDark = 0x1C3C78, kGuide = 0x000000, kText = 0x6080B0;
constexpr uint32_t kLens = 0xB8E0F8;

class Canvas {
 public:
  // Starts fully transparent, so any pixel an icon leaves undrawn lets the button show through.
  Canvas() : px_(size_t(kToolIconWidth) * kToolIconHeight, kToolIconTransparent) {}
  void Px(int x, int y, uint32_t c) {
    // Out-of-range points are silently dropped; without this check an x of 16 would land on the
    // first pixel of the next row.
    if (x >= 0 && y >= 0 && x < kToolIconWidth && y < kToolIconHeight)
      px_[size_t(y) * kToolIconWidth + size_t(x)] = c;
  }
  // Inclusive at both ends, so Fill(2, 2, 13, 3) covers 12 × 2 pixels; when x0 > x1 or y0 > y1
  // nothing is drawn, as in DrawUndo's first arrowhead column.
  void Fill(int x0, int y0, int x1, int y1, uint32_t c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Px(x, y, c);
  }
  void Frame(int x0, int y0, int x1, int y1, uint32_t c) {
    for (int x = x0; x <= x1; ++x) Px(x, y0, c), Px(x, y1, c);
    for (int y = y0; y <= y1; ++y) Px(x0, y, c), Px(x1, y, c);
  }
  // The fill goes first and the edge is drawn over its border pixels, so the outline colour wins.
  void Box(int x0, int y0, int x1, int y1, uint32_t fill, uint32_t edge) {
    Fill(x0, y0, x1, y1, fill);
    Frame(x0, y0, x1, y1, edge);
  }
  // Integer Bresenham line that includes both end points. Tracing Line(1, 4, 5, 0): dx = 4, dy =
  // -4 and err = 0, so every pass has e2 = 0 and steps x by +1 and y by -1, plotting (1,4), (2,3),
  // (3,2), (4,1) and (5,0) before the end test returns.
  void Line(int x0, int y0, int x1, int y1, uint32_t c) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      Px(x0, y0, c);
      if (x0 == x1 && y0 == y1) return;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x0 += sx;
      if (e2 <= dx) err += dx, y0 += sy;
    }
  }
  // Sets the pixels whose squared distance d from the centre lies in a band around r². For r = 2
  // the band is 1 ≤ d ≤ 6, so everything except the centre is set and the corners (d = 8) stay
  // clear.
  void Ring(int cx, int cy, int r, uint32_t c) {
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x) {
        const int d = x * x + y * y;
        if (d <= r * r + r && d >= (r - 1) * (r - 1) + (r - 1) - 1) Px(cx + x, cy + y, c);
      }
  }
  // The + r rounds the disc outward: for r = 3 the limit is 12, which takes in (2, 2) at 8 and (3,
  // 1) at 10 but leaves out (3, 2) at 13.
  void Disc(int cx, int cy, int r, uint32_t c) {
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x)
        if (x * x + y * y <= r * r + r) Px(cx + x, cy + y, c);
  }
  // Plots only the pixels whose x + y is even, which gives a dotted line; on the vertical guide at
  // x = 7 these are the odd rows 1, 3 and so on up to 13.
  void Dotted(int x0, int y0, int x1, int y1, uint32_t c) {  // horizontal or vertical
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (((x + y) & 1) == 0) Px(x, y, c);
  }
  // Reverses each row in place to flip the drawing left for right; kRedo uses this to reuse the
  // undo arrow.
  void MirrorX() {
    for (int y = 0; y < kToolIconHeight; ++y)
      std::reverse(px_.begin() + y * kToolIconWidth, px_.begin() + (y + 1) * kToolIconWidth);
  }
  const std::vector<uint32_t>& pixels() const { return px_; }

 private:
  std::vector<uint32_t> px_;
};

// Draws horizontal strokes on every second row from y0 to y1, so TextLines(c, 5, 10, 3, 5) draws
// rows 3 and 5.
void TextLines(Canvas& c, int x0, int x1, int y0, int y1) {
  for (int y = y0; y <= y1; y += 2) c.Fill(x0, y, x1, y, kText);
}

// In the copy and paste icons a later sheet is drawn over an earlier one and covers it where the
// two overlap.
void Page(Canvas& c, int x0, int y0, int x1, int y1) {
  c.Box(x0, y0, x1, y1, kWhite, kInk);
}

void DrawUndo(Canvas& c) {
  // A thick shaft bending back under itself, with the head on the left.
  c.Fill(5, 4, 11, 5, kArrow);
  // Plots the bend on the right pixel by pixel, joining the upper shaft to the lower one, with one
  // darker pixel at (12, 7).
  c.Px(12, 5, kArrow), c.Px(12, 6, kArrow), c.Px(13, 6, kArrow), c.Px(13, 7, kArrow);
  c.Px(13, 8, kArrow), c.Px(12, 8, kArrow), c.Px(12, 9, kArrow), c.Px(11, 9, kArrow);
  c.Px(11, 10, kArrow), c.Px(12, 7, kArrowDark);
  c.Fill(6, 10, 10, 11, kArrow);
  c.Fill(5, 11, 7, 11, kArrowDark);
  // Builds the arrowhead from vertical spans that grow by one pixel on each side per column. At x
  // = 1 half is 0 and the span 5..4 is empty, x = 2 covers rows 4..5, and x = 5 covers rows 1..8.
  for (int x = 1; x <= 5; ++x) {
    const int half = x - 1;
    c.Fill(x, 5 - half, x, 4 + half, kArrow);
  }
  // Draws the dark edges from the tip at (1, 4) and (1, 5) out to the corners of the head; they
  // also supply the tip pixels that the first column left empty.
  c.Line(1, 4, 5, 0, kArrowDark);
  c.Line(1, 5, 5, 9, kArrowDark);
}

// Common base of the three pane icons: a white window with an ink edge and a two-row title bar.
// Each caller paints its panes below row 3.
void DrawWindowFrame(Canvas& c) {
  c.Box(1, 1, 14, 13, kWhite, kInk);
  c.Fill(2, 2, 13, 3, kTitle);
}

// Adds the shapes of one icon to the canvas without clearing it first, so the canvas must be
// fresh; within a case, later calls paint over earlier ones.
void Draw(Canvas& c, ToolIcon icon) {
  switch (icon) {
    case ToolIcon::kNew:
      c.Fill(3, 1, 12, 13, kWhite);
      c.Frame(3, 1, 12, 13, kInk);
      // the folded corner
      for (int i = 0; i < 4; ++i) c.Fill(12 - 3 + i + 1, 1, 12, 1 + i, kToolIconTransparent);
      c.Line(9, 1, 12, 4, kInk);
      // Shades the turned-down flap; the next line then redraws its two ink edges over the
      // shading.
      c.Fill(9, 2, 9, 4, kPaperShade), c.Fill(10, 4, 11, 4, kPaperShade), c.Px(10, 3, kPaperShade);
      c.Line(9, 1, 9, 4, kInk), c.Line(9, 4, 12, 4, kInk);
      break;
    case ToolIcon::kOpen:
      c.Fill(1, 3, 6, 4, kFolderDark);
      c.Box(1, 4, 12, 13, kFolder, kFolderDark);
      // Draws the front flap, which slants left by one pixel every two rows: row 7 spans x = 4..15
      // and row 13 spans x = 1..12, over the back of the folder.
      for (int y = 7; y <= 13; ++y) c.Fill(4 - (y - 7) / 2, y, 15 - (y - 7) / 2, y, kFolderLight);
      c.Line(4, 7, 15, 7, kFolderDark), c.Line(4, 7, 1, 13, kFolderDark);
      c.Line(15, 7, 12, 13, kFolderDark), c.Line(1, 13, 12, 13, kFolderDark);
      // the arrow of opening
      c.Line(9, 2, 11, 0, kGo), c.Line(11, 0, 13, 2, kGo), c.Line(14, 3, 14, 5, kGo);
      c.Px(13, 1, kGo), c.Px(12, 4, kGo), c.Px(13, 5, kGo);
      break;
    case ToolIcon::kSave:
      c.Box(1, 1, 14, 14, kDisk, kDiskDark);
      c.Box(4, 1, 11, 7, kWhite, kDiskDark);
      TextLines(c, 5, 10, 3, 5);
      c.Box(4, 10, 11, 14, kShutter, kDiskDark);
      c.Fill(8, 11, 9, 13, kDisk);
      // Clears the top-left corner pixel of the disk outline.
      c.Px(1, 1, kToolIconTransparent);
      break;
    case ToolIcon::kCut:
      c.Line(5, 8, 10, 0, kSteel), c.Line(6, 8, 11, 0, kInk);
      c.Line(10, 8, 5, 0, kSteel), c.Line(9, 8, 4, 0, kInk);
      c.Ring(4, 11, 2, kHandle), c.Ring(11, 11, 2, kHandle);
      // Clears the centre pixel of each handle ring.
      c.Px(4, 11, kToolIconTransparent), c.Px(11, 11, kToolIconTransparent);
      break;
    case ToolIcon::kCopy:
      Page(c, 1, 1, 9, 10);
      TextLines(c, 3, 7, 3, 7);
      Page(c, 6, 4, 14, 14);
      TextLines(c, 8, 12, 6, 12);
      break;
    case ToolIcon::kPaste:
      c.Box(1, 2, 11, 14, 0xB88848, 0x684818);
      c.Box(4, 1, 8, 3, kShutter, kInk);
      Page(c, 6, 6, 14, 14);
      TextLines(c, 8, 12, 8, 12);
      break;
    case ToolIcon::kUndo:
      DrawUndo(c);
      break;
    case ToolIcon::kRedo:
      // The mirror has to come after the drawing, because it flips whatever the canvas already
      // holds.
      DrawUndo(c);
      c.MirrorX();
      break;
    case ToolIcon::kWorkPane:
      DrawWindowFrame(c);
      c.Fill(2, 4, 5, 12, kPanel);
      c.Fill(6, 4, 6, 12, kInk);
      break;
    case ToolIcon::kStatusPane:
      DrawWindowFrame(c);
      c.Fill(2, 9, 13, 12, kPanel);
      c.Fill(2, 8, 13, 8, kInk);
      break;
    case ToolIcon::kCombinedPane:
      DrawWindowFrame(c);
      // The left panel is split at row 8, and the ink divider drawn last covers the edge the two
      // halves share.
      c.Fill(2, 4, 5, 8, kPanel);
      c.Fill(2, 9, 5, 12, kPanelLight);
      c.Fill(6, 4, 6, 12, kInk);
      c.Fill(2, 8, 5, 8, kInk);
      break;
    case ToolIcon::kResumeEdit:
      // Nine diagonal steps, each one pixel right and one up, from (4, 11) to (12, 3). Each step
      // has three body pixels and a dark pixel on either side.
      for (int i = 0; i < 9; ++i) {
        c.Px(4 + i, 11 - i, kPencil), c.Px(5 + i, 11 - i, kPencil), c.Px(4 + i, 10 - i, kPencil);
        c.Px(3 + i, 10 - i, kPencilDark), c.Px(5 + i, 12 - i, kPencilDark);
      }
      c.Fill(12, 1, 14, 3, kEraser);
      c.Frame(12, 1, 14, 3, 0x803030);
      c.Px(2, 13, kInk), c.Px(3, 12, kInk), c.Px(3, 13, kPencilDark);
      // Three lines leave (1, 4): two slanting back to (4, 1) and (4, 7), and one straight along
      // row 4 to x = 8.
      c.Line(1, 4, 4, 1, kArrow), c.Line(1, 4, 4, 7, kArrow), c.Line(1, 4, 8, 4, kArrow);
      break;
    case ToolIcon::kRun:
      for (int x = 4; x <= 12; ++x) {
        // The half-height shrinks linearly toward the tip. x = 4 gives 8 * 6 / 8 = 6 (rows 1..13),
        // x = 8 gives 4 * 6 / 8 = 3 (rows 4..10), and x = 12 gives 0 (row 7 alone).
        const int half = (12 - x) * 6 / 8;
        c.Fill(x, 7 - half, x, 7 + half, kGo);
      }
      c.Line(4, 1, 12, 7, kGoDark), c.Line(4, 13, 12, 7, kGoDark), c.Line(4, 1, 4, 13, kGoDark);
      break;
    case ToolIcon::kStop:
      c.Box(3, 2, 12, 11, kHalt, kHaltDark);
      c.Fill(4, 3, 11, 3, 0xF07060);
      break;
    case ToolIcon::kPreview:
      c.Box(0, 1, 11, 10, kWhite, kInk);
      c.Fill(1, 2, 10, 3, kTitle);
      // The lens is filled before its ring so that the ink ring lies on top; the handle is two
      // parallel diagonals leading away from its lower right.
      c.Disc(10, 9, 3, kLens);
      c.Ring(10, 9, 3, kInk);
      c.Line(12, 12, 14, 14, kInk), c.Line(13, 12, 15, 14, kInk);
      break;
    case ToolIcon::kAlignLeft:
      c.Fill(1, 0, 1, 14, kGuide);
      c.Box(2, 2, 9, 5, kBox, kBoxDark);
      c.Box(2, 8, 13, 11, kBox, kBoxDark);
      break;
    case ToolIcon::kAlignRight:
      c.Fill(14, 0, 14, 14, kGuide);
      c.Box(6, 2, 13, 5, kBox, kBoxDark);
      c.Box(2, 8, 13, 11, kBox, kBoxDark);
      break;
    case ToolIcon::kAlignTop:
      c.Fill(0, 1, 15, 1, kGuide);
      c.Box(2, 2, 6, 9, kBox, kBoxDark);
      c.Box(9, 2, 13, 13, kBox, kBoxDark);
      break;
    case ToolIcon::kAlignBottom:
      c.Fill(0, 13, 15, 13, kGuide);
      c.Box(2, 6, 6, 12, kBox, kBoxDark);
      c.Box(9, 1, 13, 12, kBox, kBoxDark);
      break;
    case ToolIcon::kCentreHorizontal:
      c.Dotted(7, 0, 7, 14, kGuide);
      c.Box(4, 2, 11, 5, kBox, kBoxDark);
      c.Box(1, 8, 14, 11, kBox, kBoxDark);
      break;
    case ToolIcon::kCentreVertical:
      c.Dotted(0, 7, 15, 7, kGuide);
      c.Box(2, 4, 6, 10, kBox, kBoxDark);
      c.Box(9, 1, 13, 13, kBox, kBoxDark);
      break;
    case ToolIcon::kSpreadHorizontal:
      c.Box(0, 3, 3, 10, kBox, kBoxDark);
      c.Box(6, 3, 9, 10, kBox, kBoxDark);
      c.Box(12, 3, 15, 10, kBox, kBoxDark);
      c.Fill(1, 13, 14, 13, kGuide);
      // Adds upright ticks, three rows tall, at both ends and in the middle of the guide.
      c.Fill(1, 12, 1, 14, kGuide), c.Fill(7, 12, 8, 14, kGuide), c.Fill(14, 12, 14, 14, kGuide);
      break;
    case ToolIcon::kSpreadVertical:
      c.Box(2, 0, 11, 2, kBox, kBoxDark);
      c.Box(2, 6, 11, 8, kBox, kBoxDark);
      c.Box(2, 12, 11, 14, kBox, kBoxDark);
      c.Fill(14, 1, 14, 13, kGuide);
      c.Fill(13, 1, 15, 1, kGuide), c.Fill(13, 7, 15, 7, kGuide), c.Fill(13, 13, 15, 13, kGuide);
      break;
    case ToolIcon::kSameWidth:
      c.Box(3, 0, 12, 4, kBox, kBoxDark);
      c.Box(3, 10, 12, 14, kBox, kBoxDark);
      c.Fill(1, 7, 14, 7, kGuide);
      c.Line(1, 7, 3, 5, kGuide), c.Line(1, 7, 3, 9, kGuide);
      c.Line(14, 7, 12, 5, kGuide), c.Line(14, 7, 12, 9, kGuide);
      break;
    case ToolIcon::kSameHeight:
      c.Box(0, 2, 4, 12, kBox, kBoxDark);
      c.Box(11, 2, 15, 12, kBox, kBoxDark);
      c.Fill(7, 0, 7, 14, kGuide);
      c.Line(7, 0, 5, 2, kGuide), c.Line(7, 0, 9, 2, kGuide);
      c.Line(7, 14, 5, 12, kGuide), c.Line(7, 14, 9, 12, kGuide);
      break;
    case ToolIcon::kSameSize:
      c.Box(0, 0, 6, 6, kBox, kBoxDark);
      c.Box(9, 8, 15, 14, kBox, kBoxDark);
      c.Line(5, 9, 10, 4, kGuide);
      c.Fill(8, 4, 10, 4, kGuide), c.Fill(10, 4, 10, 6, kGuide);
      c.Fill(5, 9, 7, 9, kGuide), c.Fill(5, 7, 5, 9, kGuide);
      break;
    case ToolIcon::kTabPrompt:
      // a light bulb: the explanation of the current place
      c.Disc(7, 5, 4, 0xFFE860);
      c.Ring(7, 5, 4, kPencilDark);
      c.Box(5, 9, 9, 12, kShutter, kInk);
      c.Fill(6, 13, 8, 13, kInk);
      c.Px(6, 3, kWhite), c.Px(5, 4, kWhite);
      break;
    case ToolIcon::kTabOutput:
      c.Box(1, 1, 14, 13, kWhite, kInk);
      c.Fill(2, 2, 13, 3, kTitle);
      c.Fill(3, 6, 6, 6, kInk), c.Fill(3, 8, 11, 8, kText), c.Fill(3, 10, 9, 10, kText);
      break;
    case ToolIcon::kTabCallList:
      c.Box(4, 1, 14, 4, kBox, kBoxDark);
      c.Box(2, 5, 12, 8, kPanelLight, kBoxDark);
      c.Box(0, 9, 10, 12, kFolder, kFolderDark);
      c.Line(12, 7, 14, 7, kInk), c.Line(14, 7, 14, 11, kInk), c.Line(12, 11, 14, 11, kInk);
      break;
    // kCount marks the end of the enum and draws nothing, so its cell stays fully transparent.
    case ToolIcon::kCount:
      break;
  }
}

// Computes integer luma with weights 30/59/11, which add up to 100 and keep the result in 0..255;
// 0x303030 gives 48 * 100 / 100 = 48.
uint32_t Brightness(uint32_t c) {
  return (((c >> 16) & 0xFF) * 30 + ((c >> 8) & 0xFF) * 59 + (c & 0xFF) * 11) / 100;
}

// Returns a recoloured copy and skips pixels equal to the transparent key, so the strip's mask
// survives any colour function.
template <typename F>
IconStrip MapDrawn(const IconStrip& strip, F f) {
  IconStrip out = strip;
  for (uint32_t& p : out.pixels)
    if (p != kToolIconTransparent) p = f(p);
  return out;
}

}  // namespace

// Builds the strip left to right in the order of `icons`, with icon i in columns 16·i to 16·i +
// 15. An empty span gives width 0 and no pixels, and `height` keeps its default of
// kToolIconHeight.
IconStrip DrawToolIcons(std::span<const ToolIcon> icons) {
  IconStrip strip;
  strip.width = int(icons.size()) * kToolIconWidth;
  strip.pixels.assign(size_t(strip.width) * kToolIconHeight, kToolIconTransparent);
  for (size_t i = 0; i < icons.size(); ++i) {
    // Uses a new Canvas for each icon so that no pixels carry over from the previous one.
    Canvas c;
    Draw(c, icons[i]);
    // Copies row by row; for example, pixel (x, y) of icon 2 goes to index y * width + 32 + x.
    for (int y = 0; y < kToolIconHeight; ++y)
      for (int x = 0; x < kToolIconWidth; ++x)
        strip.pixels[size_t(y) * size_t(strip.width) + i * kToolIconWidth + size_t(x)] =
            c.pixels()[size_t(y) * kToolIconWidth + size_t(x)];
  }
  return strip;
}

IconStrip GreyedIcons(const IconStrip& strip) {
  // Ink 0x303030 has brightness 48 and becomes grey 128 + 48 * 96 / 255 = 146, which is 0x929292;
  // white reaches 224 and black stays at 128.
  return MapDrawn(strip, [](uint32_t p) {
    const uint32_t g = 128 + Brightness(p) * 96 / 255;  // 128..224: a light, flat grey
    return (g << 16) | (g << 8) | g;
  });
}

IconStrip LitIcons(const IconStrip& strip) {
  return MapDrawn(strip, [](uint32_t p) {
    uint32_t out = 0;
    // Moves each of blue, green and red a fifth of the way toward 255: 0x30 (48) becomes 48 + 207
    // / 5 = 89, while 255 stays 255.
    for (int shift = 0; shift <= 16; shift += 8) {
      const uint32_t v = (p >> shift) & 0xFF;
      out |= std::min<uint32_t>(255, v + (255 - v) / 5) << shift;
    }
    // A lit pixel that landed exactly on the transparency key would vanish from the button, so it
    // is moved to the neighbouring 0xFE00FE instead.
    return out == kToolIconTransparent ? 0xFE00FE : out;
  });
}

}  // namespace lumo
