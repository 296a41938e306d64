// The drawn toolbar pictures: every picture draws something of its own inside its 16 × 15 cell,
// and the greyed and lit forms keep the transparent pixels and only those.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "shell/toolbar_art.h"

namespace lumo {
namespace {

std::vector<ToolIcon> AllIcons() {
  std::vector<ToolIcon> icons;
  for (int i = 0; i < int(ToolIcon::kCount); ++i) icons.push_back(ToolIcon(i));
  return icons;
}

TEST(ToolbarArt, EveryPictureIsDrawnAndDistinct) {
  const auto icons = AllIcons();
  const IconStrip strip = DrawToolIcons(icons);
  ASSERT_EQ(strip.width, int(icons.size()) * kToolIconWidth);
  ASSERT_EQ(strip.pixels.size(), size_t(strip.width) * kToolIconHeight);
  std::set<std::vector<uint32_t>> seen;
  for (size_t i = 0; i < icons.size(); ++i) {
    std::vector<uint32_t> cell;
    int drawn = 0;
    for (int y = 0; y < kToolIconHeight; ++y)
      for (int x = 0; x < kToolIconWidth; ++x) {
        const uint32_t p = strip.At(int(i) * kToolIconWidth + x, y);
        cell.push_back(p);
        if (p != kToolIconTransparent) ++drawn;
      }
    // A picture covers a fair part of its cell, and the button face shows around it.
    EXPECT_GT(drawn, 25) << "picture " << i;
    EXPECT_LT(drawn, kToolIconWidth * kToolIconHeight) << "picture " << i;
    EXPECT_TRUE(seen.insert(cell).second) << "picture " << i << " repeats another";
  }
}

TEST(ToolbarArt, GreyedAndLitFormsKeepTransparency) {
  const IconStrip strip = DrawToolIcons(AllIcons());
  const IconStrip grey = GreyedIcons(strip), lit = LitIcons(strip);
  for (size_t i = 0; i < strip.pixels.size(); ++i) {
    const uint32_t p = strip.pixels[i], g = grey.pixels[i], l = lit.pixels[i];
    if (p == kToolIconTransparent) {
      EXPECT_EQ(g, kToolIconTransparent);
      EXPECT_EQ(l, kToolIconTransparent);
      continue;
    }
    EXPECT_NE(l, kToolIconTransparent) << i;
    EXPECT_NE(g, kToolIconTransparent) << i;
    const uint32_t r = g >> 16, gr = (g >> 8) & 0xFF, b = g & 0xFF;
    EXPECT_TRUE(r == gr && gr == b) << "greyed pixel " << i << " has colour";
    EXPECT_GE(r, 128u) << "disabled pictures are light";
    for (int shift = 0; shift <= 16; shift += 8)
      EXPECT_GE((l >> shift) & 0xFF, (p >> shift) & 0xFF) << "lit pixel " << i << " is darker";
  }
}

}  // namespace
}  // namespace lumo
