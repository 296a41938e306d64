#pragma once
// Everything lumoc prints goes through here. Texts inside lumoc are GBK, both the model's and
// its own narrow literals (compiled as GBK); they leave as UTF-8.
#include <string_view>

namespace lumo::cli {

// Writes GBK text to standard output as UTF-8.
void Out(std::string_view gbk);
// Writes GBK text to standard error as UTF-8 (usage lines, messages of failed commands).
void Err(std::string_view gbk);

}  // namespace lumo::cli
