#pragma once
// Command-line programs: arguments as GBK text and UTF-8 output.
#include <string>
#include <vector>

namespace lumo {

// The program's arguments (without the program name) converted to GBK.
std::vector<std::string> GbkArguments(int argc, char** argv);

// Makes a console show UTF-8 output correctly when standard output or standard error writes to
// one (Windows consoles); no-op elsewhere.
void PrepareUtf8Console();

}  // namespace lumo
