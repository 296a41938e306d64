/*
 * Serializes request arguments into byte blocks, routes the parser's one-text questions through a
 * RequestService, and answers requests by a fixed policy when no user is present. Each question
 * builds a fresh argument block, discards the result block and returns only the 32-bit answer.
 */
#include "language/request_service.h"

#include <cstring>

namespace lumo {

void RequestBlock::PutInt(int32_t value) {
  // Low byte first: 0x01020304 is stored as 04 03 02 01, and a negative value is written through
  // its unsigned bit pattern.
  const uint32_t v = uint32_t(value);
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(uint8_t(v >> shift));
}

void RequestBlock::PutText(std::string_view text) {
  // Cutting at an embedded zero keeps the stored text equal to what ReadText reads back, since the
  // reader stops at the first zero.
  const size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  bytes_.push_back(0);
}

bool RequestBlock::ReadInt(int32_t* value) {
  // Testing read_ against the size first keeps the subtraction from wrapping; with fewer than four
  // bytes left, read_ stays where it was.
  if (read_ > bytes_.size() || bytes_.size() - read_ < 4) return false;
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(bytes_[read_ + size_t(i)]) << (8 * i);
  read_ += 4;
  *value = int32_t(v);
  return true;
}

bool RequestBlock::ReadText(std::string* text) {
  if (read_ >= bytes_.size()) return false;
  const void* end = std::memchr(bytes_.data() + read_, 0, bytes_.size() - read_);
  // With no terminator left, the partial text is not consumed.
  if (!end) return false;
  const size_t length = size_t(static_cast<const uint8_t*>(end) - (bytes_.data() + read_));
  text->assign(reinterpret_cast<const char*>(bytes_.data() + read_), length);
  read_ += length + 1;
  return true;
}

namespace {

int32_t AskWithText(RequestService& service, int32_t request, std::string_view text) {
  RequestBlock args, result;
  args.PutText(text);
  return service.Request(request, args, result);
}

}  // namespace

int32_t AskCompileError(RequestService& service, std::string_view errorList) {
  return AskWithText(service, kRequestCompileError, errorList);
}

int32_t AskMissingName(RequestService& service, int32_t request, std::string_view name) {
  return AskWithText(service, request, name);
}

int32_t AddAnswerOf(int32_t request) {
  switch (request) {
    case kRequestVariableMissing: return kAnswerAddLocal;
    case kRequestSubprogramMissing: return kAnswerAddSubprogram;
    case kRequestDllCommandMissing: return kAnswerAddDllCommand;
    case kRequestSetVariableMissing: return kAnswerAddSetVariable;
    case kRequestGlobalMissing: return kAnswerAddGlobal;
    case kRequestConstantMissing: return kAnswerAddConstant;
    default: return 0;
  }
}

int32_t FixedRequests::Request(int32_t number, RequestBlock&, RequestBlock& result) {
  result.Clear();
  // Numbers outside 3 to 9 are not served. Under kCreate, request 7 gives 1040, while request 3,
  // which has nothing to add, falls through to 2.
  if (number < kRequestCompileError || number > kRequestConstantMissing) return kAnswerNotAvailable;
  switch (answer_) {
    case RequestAnswer::kDraft: return kAnswerStoreAsDraft;
    case RequestAnswer::kCreate:
      if (number != kRequestCompileError) return AddAnswerOf(number);
      [[fallthrough]];
    case RequestAnswer::kRefuse: break;
  }
  return kAnswerReturnToEditing;
}

}  // namespace lumo
