/*
 * Finds core-library commands by their command code and builds the call records the system inserts
 * itself. CoreCommandWithCode and FlowCodeOfCall translate between command numbers and codes in
 * library 0. AppendDefaultArgument chooses one element per parameter from its type and default.
 * DefaultCallRecord writes a head with no target, one such element per declared parameter, then
 * closes the call.
 */
#include "language/default_call.h"

#include "language/type_names.h"
#include "model/data_type.h"

namespace lumo {

int32_t CoreCommandWithCode(const LibraryLookup& libs, int32_t code) {
  // kCodeNone never names a real command, so it gives -1 without a scan.
  if (code == kCodeNone) return -1;
  // The scan runs from index 0, so when several commands share a code the lowest index wins.
  for (int32_t i = 0, n = libs.CommandCount(kCoreLibrary); i < n; ++i)
    if (libs.CommandCode(kCoreLibrary, i) == code) return i;
  return -1;
}

int32_t FlowCodeOfCall(const LibraryLookup& libs, uint32_t command, uint16_t library) {
  // The range check comes before CommandCode is asked, so another library or an out-of-range
  // command simply gives 0.
  if (library != kCoreLibrary || command >= uint32_t(libs.CommandCount(kCoreLibrary))) return 0;
  int32_t code = libs.CommandCode(kCoreLibrary, int32_t(command));
  return IsFlowControlCode(code) ? code : 0;
}

namespace {

// Types whose default is stored as a signed 32-bit number in the parameter record.
bool HoldsNumberDefault(DataTypeCode type) {
  switch (type) {
    case kTypeByte:
    case kTypeShort:
    case kTypeInt:
    case kTypeInt64:
    case kTypeFloat:
    case kTypeDouble:
    case kTypeAll:
    case kTypeNumeric: return true;
    default: return false;
  }
}

}  // namespace

void AppendDefaultArgument(const LibraryParameter& parameter, CodeWriter& w) {
  if (parameter.HasDefault()) {
    if (HoldsNumberDefault(parameter.type)) {
      w.Number(double(parameter.defaultNumber));
      return;
    }
    if (parameter.type == kTypeBool) {
      w.Logic(parameter.defaultNumber != 0);
      return;
    }
    // A text default whose pointer is null falls through to the empty element.
    if (parameter.type == kTypeText && parameter.defaultText) {
      w.Text(parameter.defaultText);
      return;
    }
  }
  // Also reached when a default exists but the type is none of number, logic or text.
  w.Empty();
}

std::vector<uint8_t> DefaultCallRecord(const LibraryLookup& libs, int32_t library, int32_t command,
                                       uint16_t flags, std::string_view comment) {
  std::vector<uint8_t> out;
  CodeWriter w(out);
  w.CallHead(uint32_t(command), uint16_t(library), flags, {}, comment).NoTarget();
  for (int32_t i = 0, n = libs.ParameterCount(library, command); i < n; ++i) {
    LibraryParameter p;
    // A parameter that cannot be read still gets an empty element, so the argument count always
    // equals ParameterCount.
    if (libs.Parameter(library, command, i, &p))
      AppendDefaultArgument(p, w);
    else
      w.Empty();
  }
  w.EndCall();
  return out;
}

}  // namespace lumo
