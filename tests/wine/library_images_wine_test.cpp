// The images of a support library, cut from its LIB_BITMAP resource: 16 pixels wide, white
// transparent; a library without the bitmap is marked and not tried again.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "model/program_model.h"
#include "platform/files.h"
#include "shell/win32/library_images.h"
#include "shell/win32/wide_text.h"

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

}  // namespace
}  // namespace lumo
