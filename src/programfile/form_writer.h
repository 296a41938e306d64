#pragma once
// Writes the forms of the program stream's payloads for one model under one set of rules.
#include <cstdint>
#include <vector>

#include "base/le.h"
#include "programfile/library_compaction.h"
#include "programfile/section_payloads.h"

namespace lumo {

class ProgramModel;
class Subprogram;

class FormWriter {
 public:
  // `codeBlanked`: the texts of the statement code were blanked already (compiled output).
  FormWriter(const ProgramModel& model, const WriteContext& ctx, const LibraryPlan& plan,
             bool codeBlanked = false);

  void ProgramSection(ByteWriter& w) const;
  void ResourceSection(ByteWriter& w) const;
  void InitialModuleSection(ByteWriter& w) const;
  void LosableSection(ByteWriter& w) const;

 private:
  bool Compiled() const { return compiled_; }
  void ProgramSets(ByteWriter& w) const;
  void Subprograms(ByteWriter& w) const;
  void UserTypes(ByteWriter& w) const;
  void DllCommands(ByteWriter& w) const;
  void Windows(ByteWriter& w) const;
  void Reports(ByteWriter& w) const;
  // One subprogram's form; `keepNames` keeps its name, remark and parameter names.
  void SubprogramForm(ByteWriter& w, const Subprogram& sub, bool keepNames, bool compiled) const;
  void NameAndRemark(ByteWriter& w, const std::string& name, const std::string& remark,
                     bool keep) const;
  uint32_t Type(uint32_t code) const;

  const ProgramModel& model_;
  const WriteContext& ctx_;
  const LibraryPlan& plan_;
  const std::vector<int32_t>* map_;  // null when no number changes
  bool compiled_;
  bool codeBlanked_;
  uint32_t interfaceSet_ = 0;        // id of the set named "_接口程序集", or 0
};

}  // namespace lumo
