#pragma once
// The executable builder: turns the open program into a Windows executable made of the loader
// stub and the program written as compiled output into the stub's resource 200, followed there
// by the table of the names the compiled output leaves out (programfile/source_names.h), so
// that run-time errors still name the subprogram and the statement. A program with a statement
// the run time cannot carry out is not built: the builder lists those statements. A standalone
// build also stores the program's support libraries, the auxiliary runtimes it needs and the
// DLL files the user chose, each compressed. The open program is never changed: every build
// works on its own copy.
#include <cstdint>
#include <string>
#include <vector>

#include "builder/packed_files.h"
#include "language/error_list.h"
#include "language/name_linking.h"
#include "language/statement_check.h"
#include "libraries/compress_call.h"
#include "programfile/program_file.h"

namespace lumo {

class LibraryManager;
class ProgramModel;

// The file type the program is written as: a debug build (run from the IDE) or a release build.
enum class BuildKind : uint32_t { kDebug = 2, kRelease = 3 };

// What the builder asks of its surroundings: the IDE's output tab and dialogs, or lumoc's
// terminal.
class BuildHost {
 public:
  virtual ~BuildHost() = default;
  // A line of the output tab (also shown in the status bar); an empty text clears the tab.
  virtual void OutputLine(const std::string& gbk) = 0;
  // Brings the status pane's output tab to the front, showing the pane if it is hidden.
  virtual void ShowOutput() {}
  // The exclamation beep after a failed build.
  virtual void Beep() {}
  // The DLL selection dialog: `ticks` arrives all set; false when it is cancelled.
  virtual bool ChooseDlls(const std::vector<std::string>& names, std::vector<bool>& ticks) = 0;
  // The save dialog for the executable, offering `offered`; false (or an empty name) when the
  // user cancels.
  virtual bool AskOutputName(const std::string& offered, std::string& chosen) = 0;
  // The icon a window's own unit gives for the executable (the unit type's interface 7), or
  // nothing. Only a host that can call into the unit's library answers.
  virtual std::vector<uint8_t> WindowUnitIcon(const ProgramModel& model, uint32_t unitType,
                                              const std::vector<uint8_t>& properties) {
    return {};
  }
};

struct BuildSettings {
  BuildKind kind = BuildKind::kRelease;
  bool standalone = false;  // honoured for release builds only
};

class ExecutableBuilder {
 public:
  // `libraries` are the environment's (their directory holds the libraries a standalone build
  // stores and the auxiliary runtimes); `fileOptions` are the configuration's settings of the
  // program writer; `errors` is the shared error list; `check` finds the statements the run
  // time cannot carry out (the build lists them and fails).
  ExecutableBuilder(LibraryManager& libraries, ProgramFileOptions fileOptions, ErrorList& errors,
                    BuildHost& host, StatementCheck& check);

  // The driver: shows the output tab, builds, and reports success or what failed.
  // `outputName` is in and out: empty asks the user (and receives the chosen name).
  bool CompileProgram(ProgramModel& program, std::string& outputName, BuildSettings settings);
  // The builder proper.
  bool BuildExecutable(ProgramModel& program, std::string& outputName, BuildSettings settings);

  // Reads a whole file and packs it into a CompressedImage with the Compress export of the
  // auxiliary library (loaded on first use from the library directory, kept until the builder
  // goes). A file packed before with the same bytes is not compressed again.
  bool ReadAndCompress(const std::string& path, std::vector<uint8_t>& out);

  // Where name linking failed in the last build (the IDE opens that item).
  const LinkFailure& linkFailure() const { return linkFailure_; }

  // Instead of loading the auxiliary library: a Compress function of this process (native
  // builds, which load no DLLs).
  void SetCompressFunction(CompressFn compress) { compress_ = compress; }

 private:
  bool ChooseDlls(ProgramModel& copy, std::vector<std::string>& chosen);
  bool BuildLibraryBlock(const ProgramModel& copy, const std::vector<std::string>& libraryLines,
                         bool mp3, bool odbc, const std::vector<std::string>& dlls,
                         std::vector<uint8_t>& block);
  bool StoreFile(const std::string& path, const std::string& entryName, std::vector<uint8_t>& block);
  std::vector<uint8_t> IconSource(const ProgramModel& copy);
  bool LoadCompress();

  LibraryManager& libraries_;
  ProgramFileOptions fileOptions_;
  ErrorList& errors_;
  BuildHost& host_;
  StatementCheck& check_;
  bool checkFailed_ = false;  // the last build stopped at statements that cannot run
  CompressFn compress_ = nullptr;
  void* auxiliaryModule_ = nullptr;
  bool auxiliaryTried_ = false;
  PackedFiles packed_;
  std::string rememberedName_;
  LinkFailure linkFailure_;
};

}  // namespace lumo
