// The images of a support library, cut from its LIB_BITMAP resource: 16 pixels wide, white
// transparent; a library without the bitmap is marked and not tried again.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "libraries/library_records.h"
#include "libraries/library_walk.h"
#include "model/program_model.h"
#include "platform/files.h"
#include "shell/win32/library_images.h"
#include "shell/win32/wide_text.h"
#include "test_directory.h"

namespace lumo {
namespace {

HMODULE LoadTestLibrary(const char* relative) {
  const std::string path = ExecutableDirectory() + LUMO_TESTLIB_DIR "\\" + relative;
  return LoadLibraryW(WideFromGbk(path).c_str());
}

// Whether pixel (x, y) of image `index` lets the background through: the image is drawn
// transparently over magenta and the pixel stays magenta.
bool Transparent(HIMAGELIST images, int index, int x, int y) {
  constexpr COLORREF kBackground = RGB(255, 0, 255);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, 16, 16);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, canvas);
  RECT all{0, 0, 16, 16};
  HBRUSH brush = CreateSolidBrush(kBackground);
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  ImageList_Draw(images, index, dc, 0, 0, ILD_TRANSPARENT);
  const COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteDC(dc);
  return c == kBackground;
}

TEST(LibraryImages, CutsTheBitmapIntoSixteenPixelImagesWithWhiteTransparent) {
  HMODULE module = LoadTestLibrary("images\\imaged.lmx");
  ASSERT_NE(module, nullptr);
  LibraryState state;
  state.module = module;
  HIMAGELIST images = LibraryImages(state);
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(LibraryImages(state), images);  // made once
  EXPECT_EQ(ImageList_GetImageCount(images), 3);
  int w = 0, h = 0;
  ASSERT_TRUE(ImageList_GetIconSize(images, &w, &h));
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 16);
  // Image 0: red square from 3 to 12 on white; image 1: a frame, hollow inside; image 2: the
  // diagonal.
  EXPECT_TRUE(Transparent(images, 0, 0, 0));
  EXPECT_FALSE(Transparent(images, 0, 5, 5));
  EXPECT_FALSE(Transparent(images, 1, 3, 7));
  EXPECT_TRUE(Transparent(images, 1, 7, 7));
  EXPECT_FALSE(Transparent(images, 2, 9, 9));
  EXPECT_TRUE(Transparent(images, 2, 9, 8));
  DestroyLibraryImageList(state.imageList);
  FreeLibrary(module);
}

TEST(LibraryImages, ALibraryWithoutTheBitmapIsMarkedAndNotTriedAgain) {
  HMODULE module = LoadTestLibrary("lib\\good.lmx");
  ASSERT_NE(module, nullptr);
  LibraryState state;
  state.module = module;
  EXPECT_EQ(LibraryImages(state), nullptr);
  EXPECT_TRUE(state.imagesUnavailable);
  // Marked: even a module that has the bitmap is not asked again for this entry.
  HMODULE imaged = LoadTestLibrary("images\\imaged.lmx");
  ASSERT_NE(imaged, nullptr);
  state.module = imaged;
  EXPECT_EQ(LibraryImages(state), nullptr);
  FreeLibrary(imaged);
  FreeLibrary(module);
}

// The core library's own pictures: one per window unit the unit box lists, then the pictures its
// command categories name, every one of them inside the bitmap and drawn (not all transparent).
TEST(LibraryImages, TheCoreLibraryHasAPicturePerWindowUnitAndCategory) {
  HMODULE module = LoadLibraryW(test::TestLibPath(L"tamrin.lmx").c_str());
  ASSERT_NE(module, nullptr);
  auto getInfo = reinterpret_cast<GetLibInfFn>(GetProcAddress(module, "GetLibInf"));
  ASSERT_NE(getInfo, nullptr);
  const LibraryInfo* info = getInfo();
  LibraryState state;
  state.module = module;
  HIMAGELIST images = LibraryImages(state);
  ASSERT_NE(images, nullptr);
  int units = 0;
  for (int32_t t = 0; t < info->typeCount; ++t) {
    const DataTypeDesc* type = DataTypeAt(info, t);
    if ((type->flags & kTypeFlagWindowUnit) && !(type->flags & (kTypeFlagHidden | kTypeFlagWindowItself))) ++units;
  }
  std::vector<int> pictures;
  for (int i = 0; i < units; ++i) pictures.push_back(i);
  const char* text = info->categories;
  for (int32_t c = 0; c < info->categoryCount; ++c) {
    const int number = std::atoi(std::string(text, 4).c_str());  // 1-based
    EXPECT_EQ(number, units + 1 + c) << text + 4;
    pictures.push_back(number - 1);
    text += std::string_view(text).size() + 1;
  }
  EXPECT_EQ(ImageList_GetImageCount(images), int(pictures.size()));
  for (int picture : pictures) {
    bool drawn = false;
    for (int y = 0; y < 16 && !drawn; ++y)
      for (int x = 0; x < 16 && !drawn; ++x) drawn = !Transparent(images, picture, x, y);
    EXPECT_TRUE(drawn) << picture;
  }
  DestroyLibraryImageList(state.imageList);
  FreeLibrary(module);
}

}  // namespace
}  // namespace lumo
