#pragma once
// DllCommand (kind 10): a declaration of a function in an outside DLL.
#include <cstdint>
#include <string>

#include "model/data_type.h"
#include "model/program_item.h"
#include "model/record_table.h"

namespace lumo {

// Attribute bit 0: the DLL file is stored inside a standalone executable (set by the builder on
// its private copy).
inline constexpr uint32_t kDllStoreInExecutable = 0x1;

// Attribute bit 0: the builder stored the command's DLL file in a standalone executable.
inline constexpr uint32_t kDllAttributeStored = 0x1;

class DllCommand : public ProgramItem {
 public:
  explicit DllCommand(ProgramModel* owner) : ProgramItem(owner), parameters(owner) {}
  void SetOwner(ProgramModel* owner) override {
    ProgramItem::SetOwner(owner);
    parameters.setOwner(owner);
  }

  // The function called inside the DLL: the entry name, or the command's own name when empty.
  const std::string& EntryNameForCall() const { return entryName.empty() ? name : entryName; }

  uint32_t attributes = 0;
  DataTypeCode returnType = 0;
  ContainerTable parameters;  // tag 4, in order
  std::string libraryFile;    // "Dll库文件名"
  std::string entryName;      // "本Dll命令在Dll库中的对应命令名"
  uint32_t runtimeSlots[2] = {0, 0};  // used by a running program; not stored
};

}  // namespace lumo
