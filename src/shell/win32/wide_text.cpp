#include "shell/win32/wide_text.h"

#include "platform/win32/code_page_text.h"

namespace lumo {

// The UI converts through the same code-page 936 conversion as the Win32 platform services.

std::wstring WideFromGbk(std::string_view gbk) { return WideFromGbkText(gbk); }

std::string GbkFromWide(std::wstring_view wide) { return GbkTextFromWide(wide); }

}  // namespace lumo
