#pragma once
#include <string>
#include <vector>

// Every command prints through Out and Err (GBK in, UTF-8 out).
#include "cli/output.h"

namespace lumo::cli {

// Each takes the arguments after the verb (GBK) and returns the process exit code.
int Info(const std::vector<std::string>& args);
int New(const std::vector<std::string>& args);   // new [--module] [--start-subprogram] FILE
int Text(const std::vector<std::string>& args);  // text FILE
int Libs(const std::vector<std::string>& args);  // libs [DIR]
int Parse(const std::vector<std::string>& args);   // parse FILE SUBPROGRAM LINE [--write] [--create]
int Import(const std::vector<std::string>& args);  // import TEXT FILE
int Run(const std::vector<std::string>& args);     // run FILE [ARGS...]
int Build(const std::vector<std::string>& args);   // build FILE OUT.exe [--standalone]

}  // namespace lumo::cli
