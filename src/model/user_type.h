#pragma once
// UserType (kind 1, ids 0x41...): a user data type with its members.
#include <cstdint>

#include "model/program_item.h"
#include "model/record_table.h"
#include "model/removed_names.h"

namespace lumo {

class UserType : public ProgramItem {
 public:
  explicit UserType(ProgramModel* owner) : ProgramItem(owner), members(owner) {}
  void SetOwner(ProgramModel* owner) override {
    ProgramItem::SetOwner(owner);
    members.setOwner(owner);
  }
  void RegisterHeldNames(RemovedNameRegistry& r) const override {
    for (int32_t i = 0; i < members.Count(); ++i) r.Register(members.IdAt(i), members.NameAt(i));
  }

  uint32_t attributes = 0;  // carried unchanged
  ContainerTable members;   // tag 3, in order
};

}  // namespace lumo
