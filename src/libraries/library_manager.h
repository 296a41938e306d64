#pragma once
// The library manager: the installed list of the environment (every support library of the
// `lib` directory that the user did not exclude) and the library list of each program, with
// the checks and messages of loading.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "libraries/library_line.h"
#include "libraries/library_records.h"
#include "model/data_type.h"
#include "model/program_model.h"
#include "platform/module_loader.h"

namespace lumo {

class ProgramModel;

// The library directory of an installation: "lib" in the directory of the executables, with a
// trailing separator.
std::string LibraryDirectoryIn(const std::string& installDirectory);

struct InstalledLibrary {
  std::string line;  // LibraryLine built from the loaded file
  const LibraryInfo* info = nullptr;
  ModuleHandle module = nullptr;
  std::string path;  // the file it was loaded from
};

// A library file of the `lib` directory as the library settings dialog lists it.
struct LibraryFileEntry {
  std::string baseName;
  std::string path;
  std::string name;         // the library's own name (empty when the file is not a valid library)
  std::string description;  // the dialog's description text
  bool checked = true;      // not excluded by the user
};

class LibraryManager : public LibraryReleaser {
 public:
  // `libDirectory` gets a trailing separator when it lacks one. `callback` is handed to every accepted library
  // with notify code 1.
  LibraryManager(ModuleLoader& loader, std::string libDirectory,
                 EnvironmentCallbackFn callback = nullptr);
  ~LibraryManager() override;
  LibraryManager(const LibraryManager&) = delete;
  LibraryManager& operator=(const LibraryManager&) = delete;

  // ---- installed list
  // Builds the installed list: the core library first, then every `.lmx` and `.lml` library of
  // the directory that is not excluded and did not fail before. False when the core library
  // cannot be loaded (the start-up message is kCannotLoadCoreMessage).
  bool ScanInstalled();
  // Loads one installed library by base name: `.lml` before `.lmx`. Returns its index in the
  // installed list, or -1 with the reason in `error`.
  int LoadInstalled(const std::string& baseName, std::string& error);
  const std::vector<InstalledLibrary>& installed() const { return installed_; }
  // Base names the user excluded (kept with the configuration).
  std::vector<std::string>& excluded() { return excluded_; }
  // Base names that failed to load during this run, with the last error of each.
  const std::map<std::string, std::string>& failures() const { return failures_; }
  // An export of the core library looked up after the scan (null when missing).
  void* CoreExport(const std::string& name) const;
  // Called after every scan so the library tree and the tools menu can be refreshed.
  std::function<void()> onInstalledChanged;

  // ---- a program's library list
  // Loads the library a program line names, needing at least the given numbers of commands,
  // data types and constants, from the `lib` directory and then `programDirectory`. Appends it
  // to the program's list and returns its number, or -1 with the reason in `error`. An empty
  // line appends a placeholder.
  int LoadForProgram(ProgramModel& model, const std::string& line, int32_t commands,
                     int32_t types, int32_t constants, const std::string& programDirectory,
                     std::string& error);
  // Makes installed library `index` available to a program; returns its library number there.
  int AddInstalledToProgram(ProgramModel& model, int index, std::string& error);
  // Frees the module of library `number` and keeps a placeholder entry.
  void UnloadFromProgram(ProgramModel& model, int number);
  // Frees it and deletes the entry, so later numbers move down by one.
  void RemoveFromProgram(ProgramModel& model, int number);
  // Frees every module of the program and clears its list.
  void UnloadAll(ProgramModel& model);
  void ReleaseLibraries(ProgramModel& model) override { UnloadAll(model); }
  // Destroys the image list the user interface made for a program library (LibraryState
  // imageList); called whenever such a library is unloaded.
  std::function<void(void* imageList)> releaseImageList;

  // ---- lookups in a program's list
  static const LibraryInfo* ProgramLibrary(const ProgramModel& model, int number);
  static const CommandInfo* ProgramCommand(const ProgramModel& model, int number, int command);
  static const DataTypeDesc* ProgramDataType(const ProgramModel& model, DataTypeCode code);
  // Library 0 when it is the core library.
  static const LibraryInfo* ProgramCore(const ProgramModel& model);

  // ---- library settings dialog
  // Every `.lmx` and then `.lml` file of the directory, once per base name, the core library
  // (always loaded) and the auxiliary library left out, each with the dialog's description.
  std::vector<LibraryFileEntry> ExamineLibraryDirectory();
  // OK of the settings dialog: the unchecked entries become the excluded list and the
  // installed list is scanned again. Returns the scan's result.
  bool ApplySettings(const std::vector<LibraryFileEntry>& entries);
  // Description text the settings dialog shows for a loaded library.
  std::string SettingsDescription(const LibraryInfo& info, const std::string& baseName,
                                  const std::string& path);

  const std::string& libDirectory() const { return libDirectory_; }

 private:
  // Loads `path` and returns its valid LibraryInfo, or null with `error` set (module freed).
  const LibraryInfo* LoadValid(const std::string& path, ModuleHandle& module, std::string& error);
  const LibraryInfo* InstalledCore() const;
  void Notify(const LibraryInfo* info);
  void ReleaseImages(LibraryState& state);

  ModuleLoader& loader_;
  std::string libDirectory_;
  EnvironmentCallbackFn callback_;
  std::vector<InstalledLibrary> installed_;
  std::vector<std::string> excluded_;
  std::map<std::string, std::string> failures_;
  std::map<std::string, void*> coreExports_;
};

// Messages of the manager.
inline const char* kCannotLoadCoreMessage = "不能载入系统核心支持库!";
inline const char* kInvalidLibraryMessage = "无效的支持库";
inline const char* kInvalidLibrarySpecMessage = "无效的支持库指定";
inline const char* kRuntimeOnlyMessage = "支持库仅为运行库，无编辑信息支持。";
inline const char* kCoreNotLoadedMessage = "未载入系统核心支持库";
inline const char* kVersionTooLowMessage = "支持库版本太低";

// The names of the core library's exports the environment looks up.
const std::vector<const char*>& CoreExportNames();

}  // namespace lumo
