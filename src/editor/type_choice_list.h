#pragma once
// The entries of the data type choice list ("数据类型选择框") that opens below the edit box of a
// data type cell: the system types as name + " (" + English name + ")", a separator, the
// program's user data types, a separator, then the data types of every loaded library except
// those marked hidden or not supported.
#include <string>
#include <vector>

#include "editor/editor_commands.h"
#include "model/data_type.h"
#include "model/program_model.h"

namespace lumo {

struct TypeChoiceEntry {
  std::string text;         // GBK, as listed; empty for a separator line
  std::string name;         // the plain type name choosing the entry puts into the edit box
  std::string description;  // for the status line: a user type's remark, a library type's text
  DataTypeCode code = 0;

  bool separator() const { return text.empty(); }
};

std::vector<TypeChoiceEntry> DataTypeChoiceList(const ProgramModel& model);

// Choosing an entry: the open edit box gets the type's name, wholly selected; with `commit`
// (a double click, or confirming the entry) the edit is committed with it. False for a
// separator or when no edit is open. `*status` receives the type's description.
bool ChooseTypeEntry(EditorCommands& commands, const TypeChoiceEntry& entry, bool commit,
                     std::string* status);

}  // namespace lumo
