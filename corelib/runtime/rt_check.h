#pragma once
// The builder's statement check carried out by the run time's compiler: the program is compiled
// as it will be when it starts, and every statement that compiles into a failure is listed.
#include "language/statement_check.h"

namespace lumo::rt {

class RunTimeCheck : public StatementCheck {
 public:
  std::vector<std::string> Check(ProgramModel& program) override;
};

}  // namespace lumo::rt
