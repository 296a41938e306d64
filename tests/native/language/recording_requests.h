#pragma once
// A request service for parser tests: records every request (number and text argument) and
// answers with a fixed code, or with the code by which each request agrees to add its item.
#include <cstdint>
#include <string>
#include <vector>

#include "language/request_service.h"

namespace lumo::test {

class RecordingRequests : public RequestService {
 public:
  struct Asked {
    int32_t number = 0;
    std::string name;
  };
  static constexpr int32_t kAgree = -1;  // answer each request with AddAnswerOf(number)
  int32_t answer = kAnswerReturnToEditing;
  std::vector<Asked> asked;

  int32_t Request(int32_t number, RequestBlock& args, RequestBlock& result) override {
    Asked a{number, {}};
    args.Rewind();
    args.ReadText(&a.name);
    asked.push_back(a);
    result.Clear();
    return answer == kAgree ? AddAnswerOf(number) : answer;
  }
};

}  // namespace lumo::test
