/*
 * Connects the executable builder to the environment. It registers as the handler of the run
 * action group, turns its two actions into release builds, standalone or not, and serves as the
 * builder's BuildHost through the main frame, the DLL selection and save dialogs, and the window
 * unit's library. The ExecutableBuilder is made on the first build that finds the libraries loaded
 * and is then kept, so its packed files and compress function last between builds.
 */
#include "builder/win32/program_builder.h"

#include <windows.h>

#include "builder/build_texts.h"
#include "builder/win32/dll_selection_dialog.h"
#include "libraries/library_manager.h"
#include "model/program_model.h"
#include "shell/menu_table.h"
#include "shell/program_file_options.h"
#include "shell/win32/environment.h"
#include "shell/win32/file_dialog.h"
#include "shell/win32/lumo_app.h"
#include "shell/win32/main_frame.h"
#include "shell/win32/pane_dialogs.h"
#include "shell/win32/wide_text.h"

namespace lumo {

ProgramBuilder::ProgramBuilder(CLumoApp& app, CEnvironment& environment, StatementCheck& check)
    : app_(app), environment_(environment), check_(check) {
  app.frame().RegisterActionHandler(kActionGroupRun, this);
  environment.AddBuiltFeatures(FeatureBit(Feature::kBuild));
}

// Unregistering leaves the frame no pointer to a destroyed handler.
ProgramBuilder::~ProgramBuilder() { app_.frame().RegisterActionHandler(kActionGroupRun, nullptr); }

bool ProgramBuilder::HandleAction(uint32_t action, uint32_t, uintptr_t) {
  // Foreign or disabled actions report not handled, so the frame can treat them otherwise.
  if (!IsActionEnabled(action)) return false;
  BuildSettings settings;
  settings.kind = BuildKind::kRelease;
  // Only the F7 action stores the libraries; Ctrl+F7 builds against the installed ones.
  settings.standalone = action == kActionCompileStandalone;
  std::string outputName;
  Compile(outputName, settings);
  return true;  // carried out, whatever the build's outcome (the output tab says it)
}

bool ProgramBuilder::IsActionEnabled(uint32_t action) const {
  if (action != kActionCompileStandalone && action != kActionCompileInstalled) return false;
  // A build needs a complete program, loaded libraries and a debug state of 0.
  return (environment_.model().state & ProgramModel::kStateComplete) && app_.libraries() &&
         app_.frame().debugState() == 0;
}

bool ProgramBuilder::Compile(std::string& outputName, BuildSettings settings) {
  LibraryManager* libraries = app_.libraries();
  if (!libraries) return false;
  if (!builder_) {
    BuildHost& host = *this;
    // The configuration's program-writer options are read only here, so changing them later does
    // not reach a builder already made.
    builder_ = std::make_unique<ExecutableBuilder>(*libraries, ProgramFileOptionsFrom(app_.config()),
                                                   environment_.errors(), host, check_);
  }
  // The wait cursor covers the whole build and is put back whatever its outcome.
  HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  const bool built = builder_->CompileProgram(environment_.model(), outputName, settings);
  SetCursor(old);
  // Name linking named the item that stopped it: the editor opens it with the row selected.
  if (!built) environment_.OpenLinkFailure(builder_->linkFailure());
  return built;
}

void ProgramBuilder::OutputLine(const std::string& gbk) {
  // An empty line clears the tab, as the BuildHost contract asks.
  if (gbk.empty())
    app_.frame().ClearOutput();
  else
    app_.frame().AppendOutputText(gbk);
}

void ProgramBuilder::ShowOutput() { app_.frame().ShowStatusTab(CStatusDialog::kOutputTab, true); }

void ProgramBuilder::Beep() { MessageBeep(MB_ICONEXCLAMATION); }

bool ProgramBuilder::ChooseDlls(const std::vector<std::string>& names, std::vector<bool>& ticks) {
  CDllSelectionDialog dialog(names, ticks);
  return dialog.DoModal(GetModuleHandleW(nullptr), app_.frame().hwnd());
}

bool ProgramBuilder::AskOutputName(const std::string& offered, std::string& chosen) {
  // The dialog opens on the offered name and leaves the user's choice in chosen.
  chosen = offered;
  return RunFileDialog(app_.frame().hwnd(), true, WideFromGbk(kOutputNameTitle).c_str(),
                       DialogFilter(kOutputNameFilter).c_str(), L"exe", chosen);
}

std::vector<uint8_t> ProgramBuilder::WindowUnitIcon(const ProgramModel& model, uint32_t unitType,
                                                    const std::vector<uint8_t>& properties) {
  const DataTypeDesc* type = LibraryManager::ProgramDataType(model, unitType);
  // A type without a unit interface, or without the icon entry in it, gives no icon.
  if (!type || !type->unitInterface) return {};
  auto iconData = reinterpret_cast<UnitIconDataFn>(type->unitInterface(kUnitIconData));
  if (!iconData) return {};
  // The returned global block is copied whole and freed here; a block that cannot be locked gives
  // an empty icon but is still freed.
  HGLOBAL block = static_cast<HGLOBAL>(iconData(properties.data(), int32_t(properties.size())));
  if (!block) return {};
  std::vector<uint8_t> icon;
  if (const void* bytes = GlobalLock(block)) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    icon.assign(p, p + GlobalSize(block));
    GlobalUnlock(block);
  }
  GlobalFree(block);
  return icon;
}

}  // namespace lumo
