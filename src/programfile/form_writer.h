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
  // `compiledCode`, when given, is each subprogram's statement code as it is to be stored
  // (ComputeCompiledUsage, translated by the plan); otherwise the code is made here.
  FormWriter(const ProgramModel& model, const WriteContext& ctx, const LibraryPlan& plan,
             const std::vector<std::vector<uint8_t>>* compiledCode = nullptr);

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
  // One subprogram's form; `keepNames` keeps its name, remark and parameter names; `code` is
  // its statement code made ahead, or null.
  void SubprogramForm(ByteWriter& w, const Subprogram& sub, bool keepNames, bool compiled,
                      const std::vector<uint8_t>* code = nullptr) const;
  void NameAndRemark(ByteWriter& w, const std::string& name, const std::string& remark,
                     bool keep) const;
  uint32_t Type(uint32_t code) const;

  const ProgramModel& model_;
  const WriteContext& ctx_;
  const LibraryPlan& plan_;
  const std::vector<int32_t>* map_;  // null when no number changes
  const std::vector<std::vector<uint8_t>>* compiledCode_;
  bool compiled_;
  uint32_t interfaceSet_ = 0;        // id of the set named "_接口程序集", or 0
};

}  // namespace lumo
