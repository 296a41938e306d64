#pragma once
// The images a support library offers for its categories and types in the library tree: the
// bitmap resource "LIB_BITMAP" of the library's module, cut into images 16 pixels wide, white
// (0xFFFFFF) transparent.
#include <windows.h>
#include <commctrl.h>

namespace lumo {

struct LibraryState;

inline constexpr int kLibraryImageWidth = 16;
inline constexpr COLORREF kLibraryImageTransparent = RGB(255, 255, 255);

// A new image list from the module's "LIB_BITMAP" bitmap; null when it has none (or the
// bitmap is narrower than one image).
HIMAGELIST MakeLibraryImageList(HMODULE module);

// The image list of a program library, made on first use. A library without the bitmap is
// marked (imagesUnavailable) and not tried again; null then.
HIMAGELIST LibraryImages(LibraryState& state);

// Destroys an image list made here (the library manager calls it when it unloads a library).
void DestroyLibraryImageList(void* imageList);

}  // namespace lumo
