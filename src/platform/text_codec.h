#pragma once
// Conversion between the model's GBK bytes and UTF-8 (lumoc output, test fixtures).
// Implemented with iconv natively and with code page 936 on Windows.
#include <string>
#include <string_view>

namespace lumo {

// Bytes that are not valid GBK come out as U+FFFD.
std::string GbkToUtf8(std::string_view gbk);
// Characters GBK cannot hold come out as '?'.
std::string Utf8ToGbk(std::string_view utf8);

}  // namespace lumo
