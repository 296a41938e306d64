#pragma once
// Text for the wide Win32 calls. Model and UI texts are GBK bytes (narrow literals are GBK
// because sources compile with -fexec-charset=GBK); every window shows them through code page
// 936 explicitly, never through the system's ANSI code page, so Chinese appears correctly on
// any Windows locale and under Wine. Both forward to the code-page conversion of the Win32
// platform services (platform/win32/code_page_text.h).
#include <string>
#include <string_view>

namespace lumo {

// GBK bytes to UTF-16. Bytes that are not valid GBK become U+FFFD; an empty view, or one too
// long for the Win32 calls, gives "".
std::wstring WideFromGbk(std::string_view gbk);

// UTF-16 to GBK bytes, for text typed into a window that goes back into the model.
// Characters GBK cannot hold become '?'; too long a view gives "".
std::string GbkFromWide(std::wstring_view wide);

}  // namespace lumo
