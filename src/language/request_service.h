#pragma once
// The request service: the one entry point through which code that opens no windows (the line
// parser above all) asks the user something. A request is a number, an argument block and a
// result block; the entry answers with a 32-bit code. The environment answers with its dialogs;
// tools and tests answer with a fixed policy.
//
//   RequestBlock args, result;
//   args.PutText("计数");
//   int32_t answer = service.Request(kRequestVariableMissing, args, result);  // 1041: a local
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

// ---- request numbers
constexpr int32_t kRequestMessageBox = 1;          // text, style flags -> the button pressed
constexpr int32_t kRequestAboutBox = 2;
constexpr int32_t kRequestCompileError = 3;        // the formatted error list -> 1038 or 2
constexpr int32_t kRequestVariableMissing = 4;     // a name without scope suffix
constexpr int32_t kRequestSubprogramMissing = 5;
constexpr int32_t kRequestDllCommandMissing = 6;
constexpr int32_t kRequestSetVariableMissing = 7;  // a name with "@"
constexpr int32_t kRequestGlobalMissing = 8;       // a name with "#"
constexpr int32_t kRequestConstantMissing = 9;
constexpr int32_t kRequestCandidateList = 10;      // see RequestCandidateList below
constexpr int32_t kRequestLastNumber = 25;         // requests 11 to 25 belong to other windows

// The answer to a request the environment cannot serve (yet).
constexpr int32_t kAnswerNotAvailable = 0;

// ---- answer codes of the question dialogs (requests 3 to 9)
constexpr int32_t kAnswerReturnToEditing = 2;    // also 确认 and closing the dialog
constexpr int32_t kAnswerStoreAsDraft = 1038;
constexpr int32_t kAnswerAddGlobal = 1039;       // request 4 and 8
constexpr int32_t kAnswerAddSubprogram = 1039;   // request 5
constexpr int32_t kAnswerAddSetVariable = 1040;  // request 4 and 7
constexpr int32_t kAnswerAddLocal = 1041;        // request 4
constexpr int32_t kAnswerAddDllCommand = 1045;   // request 6
constexpr int32_t kAnswerAddConstant = 1054;     // request 9

// Request 10, the candidate list. Arguments: the input word, the number of candidates, each
// candidate's name and owner (two texts), and whether the draft button is offered (1 or 0).
// Answer: kCandidateChosen with the entry's index (from 0) in the result block,
// kAnswerStoreAsDraft, or kCandidateCancelled when the list was closed.
constexpr int32_t kCandidateCancelled = 0;
constexpr int32_t kCandidateChosen = 1;

// A growable byte buffer of 32-bit integers (little-endian) and zero-terminated texts, written
// at its end and read from a position that Rewind puts back at its start.
class RequestBlock {
 public:
  void PutInt(int32_t value);
  void PutText(std::string_view text);  // up to an embedded zero, then a zero
  // False, with nothing read, when the block holds no (complete) value of that kind there.
  bool ReadInt(int32_t* value);
  bool ReadText(std::string* text);
  void Rewind() { read_ = 0; }
  void Clear() {
    bytes_.clear();
    read_ = 0;
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t read_ = 0;
};

class RequestService {
 public:
  virtual ~RequestService() = default;
  // Serves request `number` with the values in `args`; the result block receives what the
  // request gives back besides its answer.
  virtual int32_t Request(int32_t number, RequestBlock& args, RequestBlock& result) = 0;
};

// The questions of the parser, as requests 3 to 9 with one text argument.
int32_t AskCompileError(RequestService& service, std::string_view errorList);
int32_t AskMissingName(RequestService& service, int32_t request, std::string_view name);

// The code by which request 4 to 9 agrees to add its item (request 4: as a local variable), or 0.
int32_t AddAnswerOf(int32_t request);

// A fixed policy for tools and tests (no user to ask). kRefuse: every question returns to
// editing; kCreate: every missing item is added (a name without scope suffix as a local
// variable); kDraft: every question stores the row as a draft. Other requests are not available.
enum class RequestAnswer : uint8_t { kRefuse, kCreate, kDraft };

class FixedRequests : public RequestService {
 public:
  explicit FixedRequests(RequestAnswer answer) : answer_(answer) {}
  int32_t Request(int32_t number, RequestBlock& args, RequestBlock& result) override;

 private:
  RequestAnswer answer_;
};

}  // namespace lumo
