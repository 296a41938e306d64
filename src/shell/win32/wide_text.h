#pragma once
// Text for the wide Win32 calls. Model and UI texts are GBK bytes (narrow literals are GBK
// because sources compile with -fexec-charset=GBK); every window shows them through code page
// 936 explicitly, never through the system's ANSI code page, so Chinese appears correctly on
// any Windows locale and under Wine.
#include <string>
#include <string_view>

namespace lumo {

// GBK bytes to UTF-16. Bytes that are not valid GBK become U+FFFD; an empty view gives "".
std::wstring WideFromGbk(std::string_view gbk);

// UTF-16 to GBK bytes, for text typed into a window that goes back into the model.
// Characters GBK cannot hold become '?'.
std::string GbkFromWide(std::wstring_view wide);

}  // namespace lumo
