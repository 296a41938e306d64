/*
 * Out and Err both convert the GBK text to UTF-8 and write those bytes unchanged to their stream,
 * adding no newline.
 */
#include "cli/output.h"

#include <cstdio>
#include <string>

#include "platform/text_codec.h"

namespace lumo::cli {

namespace {

void Write(std::FILE* stream, std::string_view gbk) {
  std::string utf8 = GbkToUtf8(gbk);
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

}  // namespace

void Out(std::string_view gbk) { Write(stdout, gbk); }
void Err(std::string_view gbk) { Write(stderr, gbk); }

}  // namespace lumo::cli
