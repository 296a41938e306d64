#pragma once
// ReportDef (kind 3, ids 0x63...): a report with its units. Report units (kind 7) are a 32-bit
// unit type, the name at record offset 4 and the remark; the rest of the record is carried
// unchanged.
#include <cstdint>
#include <string>
#include <vector>

#include "model/data_type.h"
#include "model/program_item.h"
#include "model/record_table.h"
#include "model/removed_names.h"

namespace lumo {

struct ReportUnitRecord {
  DataTypeCode type = 0;
  std::string name;
  std::string remark;
  std::vector<uint8_t> rest;

  std::vector<uint8_t> Build() const;
  static bool Parse(const uint8_t* record, int32_t length, ReportUnitRecord& out);
};

class ReportDef : public ProgramItem {
 public:
  explicit ReportDef(ProgramModel* owner) : ProgramItem(owner), units(owner) {}
  void SetOwner(ProgramModel* owner) override {
    ProgramItem::SetOwner(owner);
    units.setOwner(owner);
  }
  void RegisterHeldNames(RemovedNameRegistry& r) const override {
    for (int32_t i = 0; i < units.Count(); ++i) r.Register(units.IdAt(i), units.NameAt(i));
  }

  uint32_t attributes = 0;
  ItemId linkedSet;
  ReportUnitTable units;
};

}  // namespace lumo
