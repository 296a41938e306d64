/*
 * Prepares UI tests that start the environment on a saved program. SetUp clears the test's
 * registry branch, builds a new program with the core library found beside the test executable,
 * and saves it to path_. Options then points the app at that file, that branch and the chosen
 * library directory. TearDown deletes the branch, the file and its .bak copy. path_ is only set in
 * SetUp, so Options must not be called before it.
 */
#include "saved_program_fixture.h"

#include <windows.h>

#include "libraries/library_manager.h"
#include "platform/files.h"
#include "platform/module_loader.h"
#include "programfile/model_payloads.h"
#include "programfile/new_program.h"
#include "programfile/program_file.h"
#include "shell/win32/main_frame.h"
#include "shell/win32/wide_text.h"
#include "ui_support.h"

namespace lumo::uitest {

SavedProgramTest::SavedProgramTest(std::string registryRoot, std::string fileStem, std::string libDirectory)
    : registryRoot_(std::move(registryRoot)),
      libDirectory_(libDirectory.empty() ? LibraryDirectoryIn(ExecutableDirectory()) : std::move(libDirectory)),
      fileStem_(std::move(fileStem)) {}

void SavedProgramTest::SetUp() {
  DrainMessages();
  ASSERT_EQ(FindWindowW(CMainFrame::kClassName, nullptr), nullptr);
  RegDeleteTreeW(HKEY_CURRENT_USER, WideFromGbk(registryRoot_).c_str());
  // The process id keeps separate test processes off each other's files: stem lumo_proptable_ with
  // pid 1234 gives lumo_proptable_1234.lumo in the temporary directory.
  path_ = TemporaryDirectory() + fileStem_ + std::to_string(GetCurrentProcessId()) + ".lumo";
  // Made with the real core library beside the test program, whatever the environment loads.
  LibraryManager libraries(SystemModuleLoader(), LibraryDirectoryIn(ExecutableDirectory()));
  ProgramModel model;
  std::string error;
  ASSERT_TRUE(NewProgram(model, libraries, false, 2, NewWindowSize{380, 250}, error)) << error;
  ModelSectionPayloads payloads(&libraries);
  CollectingSink sink;
  ASSERT_TRUE(SaveProgram(model, path_, true, payloads, ProgramFileOptions{}, sink));
  model.Reset();  // before the libraries it was made with are freed
}

void SavedProgramTest::TearDown() {
  RegDeleteTreeW(HKEY_CURRENT_USER, WideFromGbk(registryRoot_).c_str());
  DeleteFileW(WideFromGbk(path_).c_str());
  // Dropping the last four characters keeps the dot, so x.lumo becomes x.bak.
  DeleteFileW(WideFromGbk(path_.substr(0, path_.size() - 4) + "bak").c_str());
  DrainMessages();
}

LumoAppOptions SavedProgramTest::Options() const {
  LumoAppOptions o;
  o.registryRoot = registryRoot_;
  o.libDirectory = libDirectory_;
  o.useArguments = true;
  o.registerFileType = false;
  // The saved program is the only argument, so the app starts on it as if it had been named on the
  // command line.
  o.arguments = {path_};
  return o;
}

}  // namespace lumo::uitest
