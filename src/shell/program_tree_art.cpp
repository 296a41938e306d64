#include "shell/program_tree_art.h"

#include "shell/program_tree_model.h"

namespace lumo {

namespace {

class Canvas {
 public:
  Canvas(std::vector<uint32_t>& pixels, int picture) : pixels_(pixels), left_(picture * kNodePictureSize) {}
  void Put(int x, int y, uint32_t c) {
    if (x < 0 || y < 0 || x >= kNodePictureSize || y >= kNodePictureSize) return;
    pixels_[size_t(y) * size_t(kNodePictureSize * kNodeImageCount) + size_t(left_ + x)] = c;
  }
  void Fill(int x0, int y0, int x1, int y1, uint32_t c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Put(x, y, c);
  }
  void Frame(int x0, int y0, int x1, int y1, uint32_t c) {
    for (int x = x0; x <= x1; ++x) Put(x, y0, c), Put(x, y1, c);
    for (int y = y0; y <= y1; ++y) Put(x0, y, c), Put(x1, y, c);
  }
  // A filled box with a dark outline.
  void Box(int x0, int y0, int x1, int y1, uint32_t fill, uint32_t line = 0x303030) {
    Fill(x0, y0, x1, y1, fill);
    Frame(x0, y0, x1, y1, line);
  }
  void HLine(int x0, int x1, int y, uint32_t c) { Fill(x0, y, x1, y, c); }

 private:
  std::vector<uint32_t>& pixels_;
  int left_;
};

constexpr uint32_t kWhite = 0xFFFFFF, kDark = 0x303030, kBlue = 0x2050C0, kGreen = 0x208040,
                   kYellow = 0xF0D050, kRed = 0xC03030, kGrey = 0xA0A0A0, kTeal = 0x208888,
                   kPurple = 0x8040A0, kOrange = 0xE08020;

}  // namespace

std::vector<uint32_t> DrawProgramNodePictures() {
  std::vector<uint32_t> pixels(size_t(kNodePictureSize * kNodeImageCount * kNodePictureSize), kNodePictureTransparent);
  {  // user data type: three stacked fields
    Canvas c(pixels, kNodeImageUserType);
    for (int row = 0; row < 3; ++row) c.Box(2, 2 + row * 4, 13, 5 + row * 4, row == 0 ? kPurple : kWhite);
  }
  {  // global variable: a globe-like round box
    Canvas c(pixels, kNodeImageGlobal);
    c.Box(3, 2, 12, 13, kTeal);
    c.HLine(3, 12, 7, kWhite);
    c.Fill(7, 3, 8, 12, kWhite);
  }
  {  // subprogram: a page of lines
    Canvas c(pixels, kNodeImageSubprogram);
    c.Box(3, 1, 12, 14, kWhite);
    for (int y = 4; y <= 11; y += 2) c.HLine(5, y == 4 ? 8 : 10, y, kBlue);
  }
  {  // program set: two pages behind a folder
    Canvas c(pixels, kNodeImageProgramSet);
    c.Box(1, 4, 14, 14, kYellow);
    c.Box(1, 2, 6, 4, kYellow);
    c.HLine(3, 12, 8, kDark);
    c.HLine(3, 12, 11, kDark);
  }
  {  // DLL command: a chip
    Canvas c(pixels, kNodeImageDllCommand);
    c.Box(4, 3, 11, 12, kDark, kDark);
    for (int y = 4; y <= 11; y += 2) c.Put(2, y, kDark), c.Put(3, y, kDark), c.Put(12, y, kDark), c.Put(13, y, kDark);
    c.Fill(6, 5, 9, 6, kOrange);
  }
  {  // window: a title bar over a client area
    Canvas c(pixels, kNodeImageWindow);
    c.Box(1, 2, 14, 13, kWhite);
    c.Fill(2, 3, 13, 4, kBlue);
    c.Put(12, 3, kWhite);
  }
  {  // program data: a stack of discs
    Canvas c(pixels, kNodeImageRoot);
    for (int k = 0; k < 3; ++k) c.Box(2, 2 + k * 4, 13, 5 + k * 4, kGreen);
  }
  {  // constants: a tablet with an equals sign
    Canvas c(pixels, kNodeImageConstants);
    c.Box(2, 2, 13, 13, kWhite);
    c.HLine(5, 10, 6, kRed);
    c.HLine(5, 10, 9, kRed);
  }
  {  // sounds: a note
    Canvas c(pixels, kNodeImageSounds);
    c.Fill(9, 2, 10, 11, kDark);
    c.Fill(10, 2, 13, 3, kDark);
    c.Fill(5, 10, 9, 13, kPurple);
  }
  {  // pictures: a frame with hills under a sun
    Canvas c(pixels, kNodeImagePictures);
    c.Box(1, 2, 14, 13, 0xC0E0FF);
    c.Fill(10, 4, 11, 5, kYellow);
    for (int x = 2; x <= 13; ++x)
      for (int y = 12 - (x < 8 ? x - 2 : 13 - x) / 2; y <= 12; ++y) c.Put(x, y, kGreen);
  }
  {  // resources: a box
    Canvas c(pixels, kNodeImageResources);
    c.Box(2, 5, 13, 14, kOrange);
    c.Box(1, 3, 14, 5, kOrange);
    c.Fill(7, 3, 8, 14, kGrey);
  }
  return pixels;
}

}  // namespace lumo
