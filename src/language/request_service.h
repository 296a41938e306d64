#pragma once
// The request service: the one entry point through which code that opens no windows (the line
// parser above all) asks the user a question. The environment answers with its dialogs; tools
// and tests answer with a fixed policy.
#include <cstdint>
#include <string>

namespace lumo {

enum class RequestKind : uint8_t {
  kAddConstant,    // a #name that is no constant: add it to the constant table?
  kAddSubprogram,  // a call or &name of a missing subprogram: add one?
  kAddDllCommand,  // a call of a missing DLL command (name@): add one?
  kAddVariable,    // a missing variable: add it (and where)?
};

// Where a new variable goes. kUserChoice: the typed name carries no scope suffix, so the user
// chooses between global, program-set and local variable.
enum class VariableScope : uint8_t { kUserChoice, kLocal, kSetVariable, kGlobal };

struct Request {
  RequestKind kind = RequestKind::kAddVariable;
  std::string name;                            // the name to add (GBK)
  VariableScope scope = VariableScope::kUserChoice;
};

enum class RequestAnswer : uint8_t {
  kRefuse,  // do not add; the row stays in editing without a further message
  kCreate,  // add the item
  kDraft,   // keep the typed text as a draft
};

struct RequestReply {
  RequestAnswer answer = RequestAnswer::kRefuse;
  VariableScope scope = VariableScope::kLocal;  // for kAddVariable with kUserChoice
};

class RequestService {
 public:
  virtual ~RequestService() = default;
  virtual RequestReply Ask(const Request& request) = 0;
};

// Answers every question the same way: refuse, or create (a variable without a typed scope
// becomes a local variable).
class FixedRequests : public RequestService {
 public:
  explicit FixedRequests(RequestAnswer answer) : answer_(answer) {}
  RequestReply Ask(const Request&) override { return {answer_, VariableScope::kLocal}; }

 private:
  RequestAnswer answer_;
};

}  // namespace lumo
