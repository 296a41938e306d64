/*
 * Loads a library module's bitmap strip into an image list and caches it per library in
 * LibraryState, so each module is tried at most once. The list is held as void* and freed through
 * DestroyLibraryImageList.
 */
#include "shell/win32/library_images.h"

#include "model/program_model.h"

namespace lumo {

HIMAGELIST MakeLibraryImageList(HMODULE module) {
  if (!module) return nullptr;
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageW(module, L"LIB_BITMAP", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!bitmap) return nullptr;
  BITMAP info{};
  HIMAGELIST images = nullptr;
  if (GetObjectW(bitmap, sizeof info, &info) && info.bmWidth >= kLibraryImageWidth &&
      info.bmHeight > 0) {
    // The number of whole images is only the list's starting capacity: a 40-pixel-wide bitmap
    // gives 2.
    const int count = info.bmWidth / kLibraryImageWidth;
    images = ImageList_Create(kLibraryImageWidth, info.bmHeight, ILC_COLOR24 | ILC_MASK, count, 4);
    if (images && ImageList_AddMasked(images, bitmap, kLibraryImageTransparent) < 0) {
      ImageList_Destroy(images);
      images = nullptr;
    }
  }
  // The image list keeps its own copy of the pixels, so the bitmap is deleted on every path.
  DeleteObject(bitmap);
  return images;
}

HIMAGELIST LibraryImages(LibraryState& state) {
  if (state.imageList) return static_cast<HIMAGELIST>(state.imageList);
  if (state.imagesUnavailable || !state.module) return nullptr;
  HIMAGELIST images = MakeLibraryImageList(static_cast<HMODULE>(state.module));
  if (!images) {
    state.imagesUnavailable = true;
    return nullptr;
  }
  state.imageList = images;
  return images;
}

void DestroyLibraryImageList(void* imageList) {
  if (imageList) ImageList_Destroy(static_cast<HIMAGELIST>(imageList));
}

}  // namespace lumo
