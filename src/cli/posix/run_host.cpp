/*
 * A console host for native runs: output goes through Out, message boxes are printed as one line
 * and answered as OK, and input is read from standard input.
 */
#include "cli/run_host.h"

#include <iostream>

#include "cli/output.h"

namespace lumo::cli {

namespace {

class ConsoleHost : public rt::Host {
 public:
  void Output(std::string_view gbk) override { Out(gbk); }
  int32_t MessageBox(std::string_view text, std::string_view title, int32_t) override {
    Out(std::string("[信息框") + (title.empty() ? "" : "：") + std::string(title) + "] " +
        std::string(text) + "\n");
    return 1;  // the OK button
  }
  // False at end of input or on a read error; getline has already dropped the newline.
  bool ReadLine(std::string* line) override { return bool(std::getline(std::cin, *line)); }
};

}  // namespace

std::unique_ptr<rt::Host> MakeRunHost(const std::string&) { return std::make_unique<ConsoleHost>(); }

}  // namespace lumo::cli
