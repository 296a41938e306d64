#pragma once
// UnitDefaults: the property data (the unit type's own part that ends a unit record) that a
// unit starts with when the designer adds it, and that a window whose own record carries none
// (a new window) is shown with. The libraries define that data, so the designer is handed an
// object that knows it; the environment wires the core library's encoder in.
//
//   LibraryUnitDefaults core(kCoreLibrarySignature, &units::NewUnitData);
//   ModelDesignerEdits edits(model, session, core);
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/data_type.h"

namespace lumo {
class ProgramModel;
}

namespace lumo::designer {

class UnitDefaults {
 public:
  virtual ~UnitDefaults() = default;
  // The data of a new unit of library type `type` named `name` (GBK); empty when the type's
  // library gives none (the unit then takes its library's defaults when it is created).
  virtual std::vector<uint8_t> NewUnitData(const ProgramModel& model, DataTypeCode type,
                                           std::string_view name) const = 0;
};

// The defaults of the types of one library, known by its signature among the program's
// libraries, from that library's encoder (type index, name); other libraries give none.
class LibraryUnitDefaults : public UnitDefaults {
 public:
  using Encoder = std::vector<uint8_t> (*)(int32_t typeIndex, std::string_view name);
  LibraryUnitDefaults(std::string signature, Encoder encode) : signature_(std::move(signature)), encode_(encode) {}

  std::vector<uint8_t> NewUnitData(const ProgramModel& model, DataTypeCode type,
                                   std::string_view name) const override;

 private:
  std::string signature_;
  Encoder encode_;
};

}  // namespace lumo::designer
