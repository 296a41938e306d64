#pragma once
// The object tables of a program, one variant per kind, with the bits they give new ids and the
// cascades of removal:
//  - removing a program set removes every subprogram it lists and clears the link of the window
//    or report linked to it;
//  - removing a window or report clears the link of its program set;
//  - removing a subprogram takes its id out of its program set's list, so a set never lists a
//    subprogram that no longer exists.
#include <memory>

#include "model/dll_command.h"
#include "model/object_table.h"
#include "model/program_set.h"
#include "model/report_def.h"
#include "model/subprogram.h"
#include "model/user_type.h"
#include "model/window_def.h"

namespace lumo {

class UserTypeTable : public ObjectTable<UserType> {
 public:
  explicit UserTypeTable(ProgramModel* owner)
      : ObjectTable(owner, kKindUserType, kTagUserType, false) {}
  std::unique_ptr<ObjectTableBase> CreateEmpty() const override {
    return std::make_unique<UserTypeTable>(owner_);
  }
};

class WindowTable : public ObjectTable<WindowDef> {
 public:
  explicit WindowTable(ProgramModel* owner) : ObjectTable(owner, kKindWindow, kTagWindow, false) {}
  std::unique_ptr<ObjectTableBase> CreateEmpty() const override {
    return std::make_unique<WindowTable>(owner_);
  }

 protected:
  void AfterRemove(ItemId id, WindowDef& window, bool registerNames) override;
};

class ReportTable : public ObjectTable<ReportDef> {
 public:
  explicit ReportTable(ProgramModel* owner) : ObjectTable(owner, kKindReport, kTagReport, false) {}
  std::unique_ptr<ObjectTableBase> CreateEmpty() const override {
    return std::make_unique<ReportTable>(owner_);
  }

 protected:
  void AfterRemove(ItemId id, ReportDef& report, bool registerNames) override;
};

class SubprogramTable : public ObjectTable<Subprogram> {
 public:
  explicit SubprogramTable(ProgramModel* owner) : ObjectTable(owner, kKindSubprogram, 0, false) {}
  std::unique_ptr<ObjectTableBase> CreateEmpty() const override {
    return std::make_unique<SubprogramTable>(owner_);
  }

 protected:
  void AfterRemove(ItemId id, Subprogram& sub, bool registerNames) override;
};

class DllCommandTable : public ObjectTable<DllCommand> {
 public:
  explicit DllCommandTable(ProgramModel* owner) : ObjectTable(owner, kKindDllCommand, 0, false) {}
  std::unique_ptr<ObjectTableBase> CreateEmpty() const override {
    return std::make_unique<DllCommandTable>(owner_);
  }
};

class ProgramSetTable : public ObjectTable<ProgramSet> {
 public:
  explicit ProgramSetTable(ProgramModel* owner) : ObjectTable(owner, kKindProgramSet, 0, true) {}
  std::unique_ptr<ObjectTableBase> CreateEmpty() const override {
    return std::make_unique<ProgramSetTable>(owner_);
  }

 protected:
  void AfterRemove(ItemId id, ProgramSet& set, bool registerNames) override;
};

}  // namespace lumo
