#pragma once
// ProgramItem: what every object item (program set, subprogram, user type, DLL command, window,
// report) has: its owning model, a name and a remark. Items refer to others only by id.
#include <string>

namespace lumo {

class ProgramModel;
class RemovedNameRegistry;

class ProgramItem {
 public:
  explicit ProgramItem(ProgramModel* owner) : owner_(owner) {}
  virtual ~ProgramItem() = default;
  ProgramItem(const ProgramItem&) = default;
  ProgramItem& operator=(const ProgramItem&) = default;

  ProgramModel* owner() const { return owner_; }
  // Moves the item and the tables it holds to another model.
  virtual void SetOwner(ProgramModel* owner) { owner_ = owner; }

  // Registers the ids and names of the items this item's own tables hold (the members of a user
  // type, the units of a window or report) when the item itself is removed.
  virtual void RegisterHeldNames(RemovedNameRegistry&) const {}

  std::string name;
  std::string remark;

 private:
  ProgramModel* owner_;
};

}  // namespace lumo
