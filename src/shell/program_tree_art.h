#pragma once
// The pictures of the program tree's nodes, drawn by this code pixel by pixel: 16 × 16 each,
// side by side in the order of ProgramNodeImage (program_tree_model.h), magenta 0xFF00FF where
// the tree shows through. Positions the tree does not use stay transparent.
#include <cstdint>
#include <vector>

namespace lumo {

inline constexpr int kNodePictureSize = 16;
inline constexpr uint32_t kNodePictureTransparent = 0xFF00FF;  // 0xRRGGBB

// The strip: width 16 × kNodeImageCount, height 16, rows top-down, one 0xRRGGBB value per pixel.
std::vector<uint32_t> DrawProgramNodePictures();

}  // namespace lumo
