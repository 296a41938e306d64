#pragma once
// Where readers and writers of outside bytes report (program files, colour scheme files, ...).
// The IDE shows errors and warnings as deferred message boxes; tests and lumoc collect them.
#include <string>
#include <utility>
#include <vector>

namespace lumo {

enum class MessageKind { Error, Warning };

struct FileMessage {
  MessageKind kind;
  std::string text;  // GBK
  int code = 0;      // error-list code where the message belongs in the error list (10000 ...)
};

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void Report(const FileMessage& message) = 0;
  void Error(std::string text, int code = 0) { Report({MessageKind::Error, std::move(text), code}); }
  void Warning(std::string text) { Report({MessageKind::Warning, std::move(text), 0}); }
};

// Keeps every message in order (tests, lumoc).
class CollectingSink : public MessageSink {
 public:
  void Report(const FileMessage& message) override { messages.push_back(message); }
  std::vector<FileMessage> messages;
};

}  // namespace lumo
