#pragma once
// Names of data types as statements and parameter descriptions show them.
#include <cstdint>
#include <string>

#include "language/library_lookup.h"
#include "model/data_type.h"
#include "model/program_model.h"

namespace lumo {

// Extra argument types of library parameters and return values.
enum ExtraArgumentType : DataTypeCode {
  kTypeAll = 0x80000000,        // 通用型
  kTypeNumeric = 0x80000001,    // 数值型
  kTypeVariableRef = 0x80000007,  // 容器参考型
  kTypeCondition = 0x80000008,  // 条件语句型
};

// The name of a type: system and extra types by their names, program types by the name of the
// user type, window or report (removed items through the model's registry), library types by
// the library's type name. A library type with high word 0 is a type of `ownLibrary` (a code
// written inside a library's own records). "??" for anything unknown; empty for 0.
std::string DataTypeName(DataTypeCode code, ProgramModel& model, const LibraryLookup& libs,
                         int32_t ownLibrary = -1);

}  // namespace lumo
