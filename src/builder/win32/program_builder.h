#pragma once
// The builder in the environment: F7 (standalone release build) and Ctrl+F7 (release build
// that uses the installed libraries) on the open program, with the output tab, the DLL
// selection dialog and the save dialog.
#include <memory>
#include <string>

#include "builder/executable_builder.h"
#include "shell/action_handler.h"

namespace lumo {

class CEnvironment;
class CLumoApp;

inline constexpr uint32_t kActionCompileStandalone = 0x05020001;  // F7
inline constexpr uint32_t kActionCompileInstalled = 0x05020005;   // Ctrl+F7

class ProgramBuilder : public ActionHandler, private BuildHost {
 public:
  // `check` is the run time's check of the program's statements before each build.
  ProgramBuilder(CLumoApp& app, CEnvironment& environment, StatementCheck& check);
  ~ProgramBuilder() override;
  ProgramBuilder(const ProgramBuilder&) = delete;
  ProgramBuilder& operator=(const ProgramBuilder&) = delete;

  bool HandleAction(uint32_t action, uint32_t flags, uintptr_t argument) override;
  bool IsActionEnabled(uint32_t action) const override;

  // Builds the open program; an empty `outputName` asks for one. Null builder (no libraries yet):
  // false.
  bool Compile(std::string& outputName, BuildSettings settings);

 private:
  void OutputLine(const std::string& gbk) override;
  void ShowOutput() override;
  void Beep() override;
  bool ChooseDlls(const std::vector<std::string>& names, std::vector<bool>& ticks) override;
  bool AskOutputName(const std::string& offered, std::string& chosen) override;
  std::vector<uint8_t> WindowUnitIcon(const ProgramModel& model, uint32_t unitType,
                                      const std::vector<uint8_t>& properties) override;

  CLumoApp& app_;
  CEnvironment& environment_;
  StatementCheck& check_;
  std::unique_ptr<ExecutableBuilder> builder_;  // made on first use, when the libraries exist
};

}  // namespace lumo
