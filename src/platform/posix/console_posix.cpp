/*
 * Arguments, without the program name, are converted from UTF-8 to GBK; console preparation does
 * nothing here.
 */
#include "platform/console.h"
#include "platform/text_codec.h"

namespace lumo {

std::vector<std::string> GbkArguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Utf8ToGbk(argv[i]));
  return args;
}

void PrepareUtf8Console() {}

}  // namespace lumo
