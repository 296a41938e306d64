#include <windows.h>

#include "platform/text_codec.h"
#include "platform/win32/code_page_text.h"

namespace lumo {

std::wstring WideFromCodePage(std::string_view s, unsigned cp) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(cp, 0, s.data(), int(s.size()), nullptr, 0);
  std::wstring w(size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(cp, 0, s.data(), int(s.size()), w.data(), n);
  return w;
}

std::string CodePageFromWide(std::wstring_view w, unsigned cp) {
  if (w.empty()) return {};
  int n = WideCharToMultiByte(cp, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(size_t(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(cp, 0, w.data(), int(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

std::string GbkToUtf8(std::string_view gbk) {
  return CodePageFromWide(WideFromCodePage(gbk, 936), CP_UTF8);
}
std::string Utf8ToGbk(std::string_view utf8) {
  return CodePageFromWide(WideFromCodePage(utf8, CP_UTF8), 936);
}

}  // namespace lumo
