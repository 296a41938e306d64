#pragma once
// Messages of the program file reader and writer: they report through the message sink of
// base/; the failed save has its own error-list code and text.
#include "base/message_sink.h"

namespace lumo {

// Error-list code and text of a failed save.
constexpr int kSaveFailedCode = 10000;
inline const char* kSaveFailedText = "保存程序失败!";

}  // namespace lumo
