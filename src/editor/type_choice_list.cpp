/*
 * Builds the data type choice list from the model and carries a chosen entry into the open cell
 * editor. Entries run through system types, the program's user types and visible library types.
 * Default-constructed entries, with empty text, sit between the groups as separators. Each entry
 * carries the DataTypeCode its group derives. ChooseTypeEntry writes the entry's plain name into
 * the edit box through EditorCommands and may commit it.
 */
#include "editor/type_choice_list.h"

#include <algorithm>

#include "editor/editor_actions.h"
#include "libraries/library_records.h"

namespace lumo {

std::vector<TypeChoiceEntry> DataTypeChoiceList(const ProgramModel& model) {
  std::vector<TypeChoiceEntry> list;
  for (const SystemTypeInfo& t : kSystemTypes)
    list.push_back({std::string(t.name) + " (" + t.inputName + ")", t.name, {}, t.code});
  list.emplace_back();
  const UserTypeTable& types = model.userTypes();
  for (int32_t i = 0; i < types.Count(); ++i) {
    const UserType* type = types.At(i);
    // Empty slots are skipped; the code comes from the table's id at i, not from i itself.
    if (!type) continue;
    list.push_back({type->name, type->name, type->remark, DataTypeCode(types.IdAt(i).value)});
  }
  list.emplace_back();
  for (size_t lib = 0; lib < model.libraryStates.size(); ++lib) {
    const LibraryInfo* info = model.libraryStates[lib].info;
    if (!info || !info->types) continue;
    // Lists no more types than both the library and its loaded state count.
    int32_t count = std::min(info->typeCount, model.libraryStates[lib].dataTypeCount);
    for (int32_t t = 0; t < count; ++t) {
      const DataTypeDesc& desc = info->types[t];
      if ((desc.flags & (kTypeFlagHidden | kTypeFlagUnsupported)) != 0 || !desc.name) continue;
      list.push_back({desc.name, desc.name, desc.description ? desc.description : "",
                      LibraryTypeCode(uint32_t(lib), uint32_t(t))});
    }
  }
  return list;
}

bool ChooseTypeEntry(EditorCommands& commands, const TypeChoiceEntry& entry, bool commit,
                     std::string* status) {
  if (entry.separator() || !commands.editing()) return false;
  commands.SetEditText(entry.name);
  commands.SetEditSelection(0, int32_t(entry.name.size()));
  if (status) *status = entry.description;
  // Without commit the choice succeeds here; with it, the result is what committing the edit
  // returns.
  return !commit || commands.Execute(kActionCommitEdit);
}

}  // namespace lumo
