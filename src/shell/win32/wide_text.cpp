#include <windows.h>

#include "shell/win32/wide_text.h"

#include <climits>

namespace lumo {

namespace {
constexpr UINT kGbkCodePage = 936;
}

std::wstring WideFromGbk(std::string_view gbk) {
  if (gbk.empty() || gbk.size() > size_t(INT_MAX)) return {};
  const int inLen = int(gbk.size());
  int n = MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), inLen, nullptr, 0);
  if (n <= 0) return {};
  std::wstring w(size_t(n), L'\0');
  n = MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), inLen, w.data(), n);
  w.resize(size_t(n > 0 ? n : 0));
  return w;
}

std::string GbkFromWide(std::wstring_view wide) {
  if (wide.empty() || wide.size() > size_t(INT_MAX)) return {};
  const int inLen = int(wide.size());
  int n = WideCharToMultiByte(kGbkCodePage, 0, wide.data(), inLen, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string s(size_t(n), '\0');
  n = WideCharToMultiByte(kGbkCodePage, 0, wide.data(), inLen, s.data(), n, nullptr, nullptr);
  s.resize(size_t(n > 0 ? n : 0));
  return s;
}

}  // namespace lumo
