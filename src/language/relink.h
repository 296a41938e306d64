#pragma once
// Relinking statements by name before a build: every identifier in the code of a subprogram
// must name an existing item. Where an identifier is no longer in its table, the name the
// model's RemovedNameRegistry keeps for it is looked up in the current tables (language name
// comparison) and the identifier in the code is replaced by the found item's. The first
// identifier that cannot be resolved ends the pass with an error code and the name as its text.
#include <cstdint>
#include <string>
#include <vector>

#include "model/item_id.h"

namespace lumo {

class ProgramModel;
class Subprogram;

// Error codes of name linking used here (the texts belong to the error list).
enum RelinkErrorCode : int32_t {
  kErrSubprogramNotFound = 10002,   // 指定子程序名称“%s”未找到。
  kErrDllCommandNotFound = 10003,   // 指定Dll命令名称“%s”未找到。
  kErrWindowUnitNotFound = 10004,   // 指定窗口单元名称“%s”未找到。
  kErrReportUnitNotFound = 10005,   // 指定报表单元名称“%s”未找到。
  kErrVariableNotFound = 10006,     // 指定容器名称“%s”未找到。
  kErrMemberNotFound = 10008,       // 指定的成员名称“%s”未找到。
  kErrNoWindowOrReport = 10009,     // 未找到对应的窗口或报表。
  kErrConstantNotFound = 10010,     // 指定的常量或资源名称“%s”未找到。
  kErrEmptyConstantName = 10011,    // 所使用的常量或资源名称不能为空。
  kErrEmptyMemberName = 10012,      // 不能使用名称为空的数据类型成员容器。
  kErrWindowNotFound = 10014,       // 指定窗口名称“%s”未找到。
  kErrReportNotFound = 10015,       // 指定报表名称“%s”未找到。
};

struct RelinkError {
  int32_t code = 0;
  std::string text;         // the name that was not found
  int32_t lineOffset = -1;  // offset of the statement line that failed
};

// A static local turned into a program-set variable by name linking: references to `from` are
// rewritten to `to` before anything else is checked.
struct MovedVariable {
  ItemId from;
  ItemId to;
};

// Resolves every statement of `sub`, a subprogram of `model` whose program set is its owner
// set. `moved` may be null. Malformed code fails with code 0.
bool RelinkStatements(ProgramModel& model, Subprogram& sub, const std::vector<MovedVariable>* moved,
                      RelinkError* error);

}  // namespace lumo
