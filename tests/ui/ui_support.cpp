#include "ui_support.h"

#include <shlobj.h>

#include <cstring>
#include <iterator>

namespace lumo::uitest {

void PumpMessages(DWORD ms, int* quitCode) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        if (quitCode) *quitCode = int(msg.wParam);
        return;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= ms) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
  }
}

void DrainMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message != WM_QUIT) DispatchMessageW(&msg);
  }
}

COLORREF ScreenImage::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
  const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 3;
  return RGB(bgr[at + 2], bgr[at + 1], bgr[at]);
}

bool CaptureScreen(ScreenImage* image) {
  const int w = GetSystemMetrics(SM_CXSCREEN);
  const int h = GetSystemMetrics(SM_CYSCREEN);
  if (w <= 0 || h <= 0) return false;
  HDC screen = GetDC(nullptr);
  if (!screen) return false;
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = mem ? CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  bool ok = false;
  if (dib && bits) {
    HGDIOBJ old = SelectObject(mem, dib);
    ok = BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY) != FALSE;
    GdiFlush();
    SelectObject(mem, old);
    if (ok) {
      const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
      image->width = w;
      image->height = h;
      image->bgr.resize(size_t(w) * size_t(h) * 3);
      for (int y = 0; y < h; ++y) {
        memcpy(&image->bgr[size_t(y) * size_t(w) * 3], static_cast<uint8_t*>(bits) + stride * size_t(y),
               size_t(w) * 3);
      }
    }
  }
  if (dib) DeleteObject(dib);
  if (mem) DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return ok;
}

namespace {
void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
}  // namespace

bool SaveBmp(const ScreenImage& image, const std::wstring& path) {
  if (image.width <= 0 || image.height <= 0) return false;
  const size_t stride = (size_t(image.width) * 3 + 3) & ~size_t(3);
  const size_t pixelBytes = stride * size_t(image.height);
  std::vector<uint8_t> out;
  out.reserve(54 + pixelBytes);
  // BITMAPFILEHEADER
  out.push_back('B');
  out.push_back('M');
  PutLe(out, uint32_t(54 + pixelBytes), 4);
  PutLe(out, 0, 4);
  PutLe(out, 54, 4);
  // BITMAPINFOHEADER, bottom-up rows
  PutLe(out, 40, 4);
  PutLe(out, uint32_t(image.width), 4);
  PutLe(out, uint32_t(image.height), 4);
  PutLe(out, 1, 2);
  PutLe(out, 24, 2);
  PutLe(out, BI_RGB, 4);
  PutLe(out, uint32_t(pixelBytes), 4);
  PutLe(out, 2835, 4);  // 72 dpi
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  for (int y = image.height - 1; y >= 0; --y) {
    const uint8_t* row = &image.bgr[size_t(y) * size_t(image.width) * 3];
    out.insert(out.end(), row, row + size_t(image.width) * 3);
    out.insert(out.end(), stride - size_t(image.width) * 3, 0);
  }
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(f, out.data(), DWORD(out.size()), &written, nullptr) &&
                  written == out.size();
  CloseHandle(f);
  return ok;
}

std::wstring ScreenshotDirectory() {
  std::wstring dir = L"screenshots";
  wchar_t buf[MAX_PATH * 2];
  const DWORD n = GetEnvironmentVariableW(L"LUMO_SCREENSHOT_DIR", buf, DWORD(std::size(buf)));
  if (n > 0 && n < std::size(buf)) {
    dir.assign(buf, n);
    // Under Wine the variable holds a Unix path; Wine's kernel32 names its DOS form.
    if (dir[0] == L'/') {
      using ToDos = LPWSTR(CDECL*)(LPCSTR);
      FARPROC proc = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name");
      auto toDos = reinterpret_cast<ToDos>(reinterpret_cast<void*>(proc));
      char unixPath[MAX_PATH * 4];
      const int len = WideCharToMultiByte(CP_UTF8, 0, dir.c_str(), -1, unixPath,
                                          int(sizeof unixPath), nullptr, nullptr);
      if (toDos && len > 0) {
        if (LPWSTR dos = toDos(unixPath)) {
          dir = dos;
          HeapFree(GetProcessHeap(), 0, dos);
        }
      }
    }
  }
  wchar_t full[MAX_PATH * 2];
  const DWORD m = GetFullPathNameW(dir.c_str(), DWORD(std::size(full)), full, nullptr);
  if (m == 0 || m >= std::size(full)) return {};
  dir.assign(full, m);
  const int rc = SHCreateDirectoryExW(nullptr, dir.c_str(), nullptr);
  if (rc != ERROR_SUCCESS && rc != ERROR_ALREADY_EXISTS && rc != ERROR_FILE_EXISTS) return {};
  return dir;
}

}  // namespace lumo::uitest
