/*
 * Builds a new document in memory. The core library line is formatted from its fixed identity and
 * loaded first. The model then gets either a start window, or a program set holding the start
 * subprogram; modules also get a test subprogram called from the start code, plus an interface
 * set. Statement code is built with CodeWriter and attached with SetSubprogramCode, and the model
 * is marked complete at the end.
 */
#include "programfile/new_program.h"

#include <memory>
#include <vector>

#include "language/code_writer.h"
#include "language/index_rebuild.h"
#include "libraries/core_library_identity.h"
#include "libraries/library_line.h"
#include "libraries/library_manager.h"
#include "model/default_names.h"
#include "model/program_model.h"

namespace lumo {

namespace {

std::unique_ptr<Subprogram> NewSubprogram(ProgramModel& model, const char* name,
                                          const char* remark) {
  // Attributes are cleared explicitly; callers fill in the return type and the code.
  auto sub = std::make_unique<Subprogram>(&model);
  sub->name = name;
  sub->remark = remark;
  sub->attributes = 0;
  return sub;
}

}  // namespace

std::string CoreLibraryLine() {
  LibraryLineFields f;
  f.baseName = kCoreLibraryBaseName;
  f.signature = kCoreLibrarySignature;
  f.major = kCoreLibraryMajor;
  f.minor = kCoreLibraryMinor;
  f.description = kCoreLibraryDescription;
  return FormatLibraryLine(f);
}

bool EnsureCoreLibrary(ProgramModel& model, LibraryManager& manager, std::string& error) {
  error.clear();
  // Any list that is not empty is kept as it is, even one whose first line is not the core
  // library.
  if (!model.libraries.empty()) return true;
  // The manager returns the library's number, and any number of 0 or more counts as loaded.
  return manager.LoadForProgram(model, CoreLibraryLine(), 0, 0, 0, "", error) >= 0;
}

bool NewProgram(ProgramModel& model, LibraryManager& manager, bool asModule, int32_t startMode,
                NewWindowSize windowSize, std::string& error) {
  model.Reset();
  // A failed load resets the model again, so nothing half-built is left.
  if (!EnsureCoreLibrary(model, manager, error)) {
    model.Reset();
    return false;
  }

  // A module always takes this branch whatever startMode says; any startMode other than the
  // subprogram one builds a window.
  if (asModule || startMode == kNewProgramStartThroughSubprogram) {
    // The start subprogram: returns 整数型, one empty line.
    auto start = NewSubprogram(model, kStartSubprogramItemName, kStartSubprogramRemark);
    start->returnType = kTypeInt;
    // The set takes ownership of the subprogram, but this raw pointer is kept to attach the code
    // and change the remark afterwards.
    Subprogram* startSub = start.get();

    auto set = std::make_unique<ProgramSet>(&model);
    set->name = kDefaultProgramSetName;
    ItemId setId = model.programSets().Add(std::move(set));
    ItemId startId = model.AddSubprogramToSet(setId, std::move(start));
    if (!startId.valid()) {  // the set could not take it; nothing else refers to it
      model.Reset();
      error = "不能建立新程序。";
      return false;
    }

    std::vector<uint8_t> startCode;
    CodeWriter startWriter(startCode);
    startWriter.EmptyLine();

    if (asModule) {
      startSub->remark = kModuleStartRemark;

      auto temp = NewSubprogram(model, kTemporarySubprogramName, "");
      std::vector<uint8_t> tempCode;
      CodeWriter(tempCode)
          .Line(kLineStatement, 0, kLibNoCall, 0, kTemporarySubprogramComment)
          .NoTarget()
          .EndCall()
          .EmptyLine();
      SetSubprogramCode(*temp, tempCode);
      // tempId.value becomes the call target of the start code's call line below, so the test
      // subprogram must be added before that line is written.
      ItemId tempId = model.AddSubprogramToSet(setId, std::move(temp));

      // The module's initialisation code goes into the empty line the start subprogram already
      // has; the test code runs after it, so the call follows that line.
      startWriter.Line(kLineStatement, tempId.value, kLibSubprogram, 0, kTemporaryCallComment)
          .NoTarget()
          .EndCall();

      auto interfaceSet = std::make_unique<ProgramSet>(&model);
      interfaceSet->name = kInterfaceSetName;
      interfaceSet->remark = kInterfaceSetRemark;
      model.programSets().Add(std::move(interfaceSet));
    }
    // The start code is attached last, after a module's call line has been appended to it.
    SetSubprogramCode(*startSub, startCode);
  } else {
    auto window = std::make_unique<WindowDef>(&model, windowSize.width, windowSize.height);
    window->name = kStartWindowItemName;
    window->remark = kStartWindowRemark;
    model.windows().Add(std::move(window));
  }

  // KeepGuid fixes the GUID the model was made with as this program's own.
  model.KeepGuid();
  model.state |= ProgramModel::kStateComplete;
  return true;
}

}  // namespace lumo
