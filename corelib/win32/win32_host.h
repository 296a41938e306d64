#pragma once
// The host of a program run by the core library on Windows: message boxes and input through
// real windows, output to the console when the program has one.
#include "runtime/rt_machine.h"

namespace lumo::rt {

class Win32Host : public Host {
 public:
  void Output(std::string_view gbk) override;
  void ErrorOutput(std::string_view gbk) override;
  int32_t MessageBox(std::string_view text, std::string_view title, int32_t buttons) override;
  bool ReadLine(std::string* line) override;
};

}  // namespace lumo::rt
