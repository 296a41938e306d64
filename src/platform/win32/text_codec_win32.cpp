#include <windows.h>

#include "platform/text_codec.h"

namespace lumo {

namespace {

std::wstring Widen(std::string_view s, UINT cp) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(cp, 0, s.data(), int(s.size()), nullptr, 0);
  std::wstring w(size_t(n), L'\0');
  MultiByteToWideChar(cp, 0, s.data(), int(s.size()), w.data(), n);
  return w;
}

std::string Narrow(const std::wstring& w, UINT cp) {
  if (w.empty()) return {};
  int n = WideCharToMultiByte(cp, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(size_t(n), '\0');
  WideCharToMultiByte(cp, 0, w.data(), int(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) { return Narrow(Widen(gbk, 936), CP_UTF8); }
std::string Utf8ToGbk(std::string_view utf8) { return Narrow(Widen(utf8, CP_UTF8), 936); }

}  // namespace lumo
