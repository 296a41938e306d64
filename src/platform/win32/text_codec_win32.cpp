/*
 * Converts text between Windows code pages by way of UTF-16. Each direction makes a first call
 * that only measures the output length, then converts into a buffer of that size. The two named
 * wrappers chain both directions, so a failed first step gives empty output.
 */
#include <windows.h>

#include <climits>

#include "platform/text_codec.h"
#include "platform/win32/code_page_text.h"

namespace lumo {

std::wstring WideFromCodePage(std::string_view s, unsigned cp) {
  // The Win32 calls take an int length, so input longer than INT_MAX is refused just like empty
  // input.
  if (s.empty() || s.size() > size_t(INT_MAX)) return {};
  const int inLength = int(s.size());
  int n = MultiByteToWideChar(cp, 0, s.data(), inLength, nullptr, 0);
  if (n <= 0) return {};
  std::wstring w(size_t(n), L'\0');
  n = MultiByteToWideChar(cp, 0, s.data(), inLength, w.data(), n);
  // If the second call fails, the result is an empty string rather than a string of NULs.
  w.resize(size_t(n > 0 ? n : 0));
  return w;
}

std::string CodePageFromWide(std::wstring_view w, unsigned cp) {
  if (w.empty() || w.size() > size_t(INT_MAX)) return {};
  const int inLength = int(w.size());
  int n = WideCharToMultiByte(cp, 0, w.data(), inLength, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string s(size_t(n), '\0');
  n = WideCharToMultiByte(cp, 0, w.data(), inLength, s.data(), n, nullptr, nullptr);
  s.resize(size_t(n > 0 ? n : 0));
  return s;
}

std::string GbkToUtf8(std::string_view gbk) {
  return CodePageFromWide(WideFromCodePage(gbk, 936), CP_UTF8);
}
std::string Utf8ToGbk(std::string_view utf8) {
  return CodePageFromWide(WideFromCodePage(utf8, CP_UTF8), 936);
}

}  // namespace lumo
