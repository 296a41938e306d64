#pragma once
// The check a program passes before it is built into an executable: every statement must be
// one the run time can carry out. The builder asks it; the run time's compiler answers (the
// builder's layer cannot see the run time, which stands on this one).
#include <string>
#include <vector>

namespace lumo {

class ProgramModel;

class StatementCheck {
 public:
  virtual ~StatementCheck() = default;
  // One line (GBK) per statement of `program` that cannot run, naming its subprogram and its
  // text and saying what is wrong, or the one reason the program cannot be compiled at all.
  // Empty when every statement can run.
  virtual std::vector<std::string> Check(ProgramModel& program) = 0;
};

}  // namespace lumo
