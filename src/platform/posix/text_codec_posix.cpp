/*
 * Converts text between GBK and UTF-8 with iconv through a 256-byte buffer. Each byte iconv
 * rejects is replaced by the given text and skipped, and the conversion then goes on.
 */
#include <iconv.h>

#include <cerrno>

#include "platform/text_codec.h"

namespace lumo {

namespace {

std::string Convert(std::string_view in, const char* to, const char* from, const char* bad) {
  std::string out;
  iconv_t cd = iconv_open(to, from);
  // When iconv cannot open this conversion, the input comes back unchanged.
  if (cd == iconv_t(-1)) return std::string(in);
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char buf[256];
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, size_t(dst - buf));
    // E2BIG only means the buffer filled; its bytes were appended above, so the loop just
    // continues.
    if (r == size_t(-1) && errno != E2BIG) {
      // Invalid or incomplete sequence: emit the replacement and skip one byte.
      out += bad;
      ++src;
      --left;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) { return Convert(gbk, "UTF-8", "GBK", "\xEF\xBF\xBD"); }
std::string Utf8ToGbk(std::string_view utf8) { return Convert(utf8, "GBK", "UTF-8", "?"); }

}  // namespace lumo
