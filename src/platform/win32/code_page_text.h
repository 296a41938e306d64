#pragma once
// Conversion between code-page text and UTF-16 for the Win32 platform services. Paths, registry
// names and model texts are GBK (code page 936), converted explicitly, never through the
// system's ANSI code page.
//
// Texts longer than the Win32 calls take (INT_MAX units) give an empty result: their length
// cannot be passed, and a length of -1 would make the call read up to a zero instead.
#include <string>
#include <string_view>

namespace lumo {

std::wstring WideFromCodePage(std::string_view text, unsigned codePage);
std::string CodePageFromWide(std::wstring_view text, unsigned codePage);

inline std::wstring WideFromGbkText(std::string_view gbk) { return WideFromCodePage(gbk, 936); }
inline std::string GbkTextFromWide(std::wstring_view w) { return CodePageFromWide(w, 936); }

}  // namespace lumo
