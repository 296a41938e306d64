/*
 * Loads support library modules through a ModuleLoader and keeps two lists: the environment's
 * installed list in installed_, and each program's list in the index-aligned vectors
 * model.libraries (lines) and model.libraryStates (loaded records). Every load goes through
 * LoadValid, which takes the record from the module's GetLibInf export, and then through the same
 * checks in one order: run-time only, editing system version, and for a non-core library the
 * version of the core library. Non-core libraries are checked against a core library that must
 * already be loaded, so ScanInstalled loads the core library to index 0 before anything else, and
 * ProgramCore looks only at program library 0.
 */
#include "libraries/library_manager.h"

#include <algorithm>
#include <cstdio>

#include "base/gbk.h"
#include "libraries/core_library_identity.h"
#include "libraries/library_walk.h"
#include "model/program_model.h"
#include "model/removed_names.h"
#include "platform/files.h"

namespace lumo {

namespace {

// LoadInstalled and LoadForProgram try these in order, so a `.lml` file is taken before a `.lmx`
// file of the same base name.
const char* const kExtensions[] = {".lml", ".lmx"};

// The text is cut to 159 bytes by snprintf when longer.
std::string Format(const char* pattern, int a, int b) {
  char buf[160];
  std::snprintf(buf, sizeof buf, pattern, a, b);
  return buf;
}

std::string NeedsEditingSystem(const LibraryInfo& info) {
  return Format("支持库需要版本为 %d.%d 或以上的 Lumo 编辑系统支持", info.needEditMajor,
                info.needEditMinor);
}

std::string NeedsCore(const LibraryInfo& info) {
  return Format("支持库需要版本为 %d.%d 或以上的系统核心支持库的支持", info.needCoreMajor,
                info.needCoreMinor);
}

// Strictly above, major first: 4.0 is above 3.9, while 3.5 against 3.5 is not, so a library
// needing exactly the present version passes.
bool VersionAbove(int major, int minor, int refMajor, int refMinor) {
  return major != refMajor ? major > refMajor : minor > refMinor;
}

bool NeedsNewerEditingSystem(const LibraryInfo& info) {
  return VersionAbove(info.needEditMajor, info.needEditMinor, kEditingSystemMajor,
                      kEditingSystemMinor);
}

// The core library is recognised by its signature, so a file renamed to another base name still
// counts as core.
bool IsCoreLibrary(const LibraryInfo& info) {
  return GbkNamesEqual(SafeText(info.signature), kCoreLibrarySignature);
}

// File name without directory and extension.
std::string BaseNameOf(const std::string& fileName) {
  size_t dot = fileName.rfind('.');
  return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

bool ContainsName(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& n : names) {
    if (GbkNamesEqual(n, name)) return true;
  }
  return false;
}

}  // namespace

std::string LibraryDirectoryIn(const std::string& installDirectory) {
  return WithTrailingSeparator(JoinPath(installDirectory, "lib"));
}

const std::vector<const char*>& CoreExportNames() {
  static const std::vector<const char*> names = {
      "CreatePicWnd",  "PutFileName",       "PutData",
      "SetDrawWay",    "GetPicFileType",    "GetPicDataType",
      "GetFileFilterStr", "EmptyData",      "GetPicTypeStr",
      "GetSupportPicNameStr", "GetPicSize", "GetPicInfo",
      "CreateMIDI",    "PutMIDIData",       "FreeMIDI",
      "IsMIDIData",    "IsMIDIFile",        "EmptyMIDIData",
      "PlayMIDI",      "GetAllQuickKeyStr", "CreateSpecMenu",
      "PrepareComparePYQuickStr", "ComparePYQuickStr", "PYToBool",
      "CreateWin"};
  return names;
}

LibraryManager::LibraryManager(ModuleLoader& loader, std::string libDirectory,
                               EnvironmentCallbackFn callback)
    : loader_(loader), libDirectory_(WithTrailingSeparator(std::move(libDirectory))), callback_(callback) {}

// Only the installed list's modules are freed here; program libraries are freed through
// UnloadFromProgram, RemoveFromProgram or UnloadAll.
LibraryManager::~LibraryManager() {
  for (InstalledLibrary& lib : installed_) loader_.Free(lib.module);
}

// On every failure `module` ends null; for a missing file `error` is left untouched, so the
// caller's earlier error survives.
const LibraryInfo* LibraryManager::LoadValid(const std::string& path, ModuleHandle& module,
                                             std::string& error) {
  module = loader_.Load(path);
  if (!module) {
    // A file that is there but does not load (damaged, or made for another system) says so;
    // a missing one leaves the error to the caller.
    if (loader_.FileExists(path)) error = "支持库文件“" + path + "”不能载入";
    return nullptr;
  }
  auto getLibInf = reinterpret_cast<GetLibInfFn>(loader_.Export(module, "GetLibInf"));
  const LibraryInfo* info = getLibInf ? getLibInf() : nullptr;
  if (!IsValidLibrary(info)) {
    error = kInvalidLibraryMessage;
    loader_.Free(module);
    module = nullptr;
    return nullptr;
  }
  return info;
}

void LibraryManager::Notify(const LibraryInfo* info) {
  if (info && info->notify) {
    // The environment callback goes to the library as the argument of its notify function; a
    // library without one gets nothing.
    info->notify(kNotifyEnvironmentCallback, reinterpret_cast<LibArg>(callback_), 0);
  }
}

const LibraryInfo* LibraryManager::InstalledCore() const {
  for (const InstalledLibrary& lib : installed_) {
    if (IsCoreLibrary(*lib.info)) return lib.info;
  }
  return nullptr;
}

// `error` is not reset between extensions, so when neither file is accepted it holds the reason
// from the last file that existed.
int LibraryManager::LoadInstalled(const std::string& baseName, std::string& error) {
  error.clear();
  const LibraryInfo* info = nullptr;
  ModuleHandle module = nullptr;
  std::string path;
  for (const char* ext : kExtensions) {
    ModuleHandle m = nullptr;
    path = JoinPath(libDirectory_, baseName + ext);
    const LibraryInfo* candidate = LoadValid(path, m, error);
    if (!candidate) continue;  // no such file, or not a valid library (error says so)
    std::string reason;
    // Rejections are checked in this order, and only the first one that applies is reported.
    if (candidate->flags & kLibFlagRuntimeOnly) {
      reason = kRuntimeOnlyMessage;
    } else if (NeedsNewerEditingSystem(*candidate)) {
      reason = NeedsEditingSystem(*candidate);
    } else if (!IsCoreLibrary(*candidate)) {
      // A non-core library needs an installed core library; without one the call fails at once,
      // without trying the other extension.
      const LibraryInfo* core = InstalledCore();
      if (!core) {
        loader_.Free(m);
        error = kCoreNotLoadedMessage;
        return -1;
      }
      // A library needing core 3.6 while the installed core is 3.5 is rejected with NeedsCore.
      if (VersionAbove(candidate->needCoreMajor, candidate->needCoreMinor, core->major, core->minor)) {
        reason = NeedsCore(*candidate);
      }
    }
    if (!reason.empty()) {
      error = reason;
      loader_.Free(m);
      continue;
    }
    info = candidate;
    module = m;
    break;
  }
  if (!info) {
    // Both extensions were tried, but the message names the `.lmx` path.
    if (error.empty()) error = "找不到支持库文件“" + JoinPath(libDirectory_, baseName + ".lmx") + "”";
    return -1;
  }
  // A rejected `.lml` may have set `error` before the `.lmx` file was accepted.
  error.clear();

  // Entries are matched by base name and signature; when either line fails to parse, the new entry
  // is simply appended.
  InstalledLibrary entry{LibraryLineOf(baseName, *info), info, module, path};
  auto fields = ParseLibraryLine(entry.line);
  for (size_t i = 0; i < installed_.size(); ++i) {
    auto other = ParseLibraryLine(installed_[i].line);
    if (!fields || !other || !fields->SameLibrary(*other)) continue;
    // Equal versions keep the entry already there and free the new module; the index returned is
    // the existing slot.
    if (!fields->NewerThan(*other)) {
      loader_.Free(module);
      return int(i);
    }
    // A newer version replaces the old entry in place, so the indexes of other entries do not
    // change.
    loader_.Free(installed_[i].module);
    installed_[i] = entry;
    Notify(info);
    return int(i);
  }
  installed_.push_back(entry);
  Notify(info);
  return int(installed_.size() - 1);
}

bool LibraryManager::ScanInstalled() {
  // Keep the old modules loaded until the new set is in, so a library that stays installed is
  // never fully unloaded in between.
  std::vector<ModuleHandle> previous;
  for (const InstalledLibrary& lib : installed_) previous.push_back(lib.module);
  installed_.clear();
  coreExports_.clear();
  auto freePrevious = [&] {
    for (ModuleHandle m : previous) loader_.Free(m);
  };

  std::string error;
  // installed_ was just cleared, so index 0 means the core base name was loaded first; the
  // signature check rejects a file with that name that is not the core library.
  if (LoadInstalled(kCoreLibraryBaseName, error) != 0 || !IsCoreLibrary(*installed_[0].info)) {
    // No shown code clears failures_, so later scans of this manager skip this name as well.
    failures_[kCoreLibraryBaseName] = error.empty() ? kCannotLoadCoreMessage : error;
    for (InstalledLibrary& lib : installed_) loader_.Free(lib.module);
    installed_.clear();
    freePrevious();
    return false;
  }
  // The exports are looked up once per scan; a name the core library lacks is stored as null.
  for (const char* name : CoreExportNames()) {
    coreExports_[name] = loader_.Export(installed_[0].module, name);
  }

  // The core library is already loaded and the auxiliary library is never loaded by the scan, so
  // both start in the skip list.
  std::vector<std::string> done = {kCoreLibraryBaseName, kAuxiliaryLibraryBaseName};
  // LoadInstalled chooses the extension itself; `done` keeps a base name that has both files from
  // being loaded twice.
  for (const char* ext : {".lmx", ".lml"}) {
    for (const std::string& file : loader_.ListFiles(libDirectory_, ext)) {
      std::string base = BaseNameOf(file);
      if (ContainsName(done, base) || ContainsName(excluded_, base)) continue;
      bool failedBefore = false;
      // Names are compared with GbkNamesEqual, so a failure recorded under another letter case
      // still counts.
      for (const auto& [name, text] : failures_) failedBefore = failedBefore || GbkNamesEqual(name, base);
      if (failedBefore) continue;
      done.push_back(base);
      if (LoadInstalled(base, error) < 0) failures_[base] = error;
    }
  }
  freePrevious();
  if (onInstalledChanged) onInstalledChanged();
  return true;
}

void* LibraryManager::CoreExport(const std::string& name) const {
  auto it = coreExports_.find(name);
  return it == coreExports_.end() ? nullptr : it->second;
}

int LibraryManager::LoadForProgram(ProgramModel& model, const std::string& line, int32_t commands,
                                   int32_t types, int32_t constants,
                                   const std::string& programDirectory, std::string& error) {
  error.clear();
  // Lets the model hand its libraries back to this manager through ReleaseLibraries.
  model.libraryReleaser = this;
  // An empty line keeps its slot as a placeholder, so later library numbers stay as the program
  // stored them.
  if (line.empty()) {
    model.libraries.emplace_back();
    model.libraryStates.emplace_back();
    return int(model.libraries.size() - 1);
  }
  auto wanted = ParseLibraryLine(line);
  if (!wanted) {
    error = kInvalidLibrarySpecMessage;
    return -1;
  }

  std::string reason;
  std::vector<std::string> directories = {libDirectory_};
  if (!programDirectory.empty()) directories.push_back(programDirectory);
  // The `lib` directory is searched before the program's directory, and each directory tries
  // `.lml` before `.lmx`.
  for (const std::string& dir : directories) {
    for (const char* ext : kExtensions) {
      ModuleHandle m = nullptr;
      std::string loadError;
      const LibraryInfo* info = LoadValid(JoinPath(dir, wanted->baseName + ext), m, loadError);
      // LoadValid's error is dropped here; only rejections of files that load are reported.
      if (!m) continue;  // missing or invalid: not this library
      std::string why;
      // Same base name but another signature is a different library; clearing `reason` keeps its
      // text out of the final message.
      if (!GbkNamesEqual(SafeText(info->signature), wanted->signature)) {
        reason.clear();
        loader_.Free(m);
        continue;
      }
      const LibraryInfo* programCore = ProgramCore(model);
      // The program uses this many commands, types and constants, so a library with fewer is too
      // old: needing 120 commands when the file has 100 gives kVersionTooLowMessage.
      if (info->typeCount < types || info->commandCount < commands ||
          info->constantCount < constants) {
        why = kVersionTooLowMessage;
      } else if (info->flags & kLibFlagRuntimeOnly) {
        why = kRuntimeOnlyMessage;
      } else if (NeedsNewerEditingSystem(*info)) {
        why = NeedsEditingSystem(*info);
      } else if (!IsCoreLibrary(*info)) {
        // Returns at once, so the core library must be program library 0 before any other library
        // can load.
        if (!programCore) {
          loader_.Free(m);
          error = kCoreNotLoadedMessage;
          return -1;
        }
        if (VersionAbove(info->needCoreMajor, info->needCoreMinor, programCore->major,
                         programCore->minor)) {
          why = NeedsCore(*info);
        }
      }
      if (!why.empty()) {
        reason = why;
        loader_.Free(m);
        continue;
      }
      Notify(info);
      // The stored line comes from the loaded record, so its versions and description are the
      // file's, not those the program asked for.
      std::string newLine = LibraryLineOf(wanted->baseName, *info);
      LibraryState state;
      state.info = info;
      // A negative type count is stored as 0.
      state.dataTypeCount = info->typeCount > 0 ? info->typeCount : 0;
      state.module = m;
      // The run-time entry, for running the library's commands (null when it has none).
      state.runEntry = loader_.Export(m, "GetLibSock");
      state.nameHash = RemovedNameRegistry::Hash(newLine);
      // Both vectors grow together, so a library number indexes both.
      model.libraries.push_back(newLine);
      model.libraryStates.push_back(state);
      return int(model.libraries.size() - 1);
    }
  }
  error = "不能载入支持库“" + wanted->description + std::to_string(wanted->major) + "." +
          std::to_string(wanted->minor) + "版”，其文件名为“" + wanted->baseName +
          ".lmx”，数字签名为“" + wanted->signature +
          "”，请确认是否在系统中安装了此支持库。\r\n\r\n如果尚未安装，请到Lumo语言网站下载此支持库的安装包“" +
          wanted->baseName + ".lpk”并安装。";
  // The reason of the last rejected file is added under the general message.
  if (!reason.empty()) error += "\r\n" + reason;
  return -1;
}

int LibraryManager::AddInstalledToProgram(ProgramModel& model, int index, std::string& error) {
  error.clear();
  if (index < 0 || size_t(index) >= installed_.size()) {
    error = kInvalidLibrarySpecMessage;
    return -1;
  }
  const std::string installedLine = installed_[size_t(index)].line;
  auto installed = ParseLibraryLine(installedLine);
  if (!installed) {
    error = kInvalidLibrarySpecMessage;
    return -1;
  }
  for (size_t i = 0; i < model.libraries.size(); ++i) {
    auto entry = ParseLibraryLine(model.libraries[i]);
    if (!entry || !entry->SameLibrary(*installed)) continue;
    // A version that is not newer keeps the program's entry; nothing is loaded.
    if (!installed->NewerThan(*entry)) return int(i);
    // Zero counts skip the count check, and an empty program directory searches only the `lib`
    // directory.
    int added = LoadForProgram(model, installedLine, 0, 0, 0, "", error);
    if (added < 0) return -1;
    // The new library was appended as `added`; it is moved into slot i and the appended slot
    // removed, so the program keeps library number i. With 3 libraries and library 1 older, the
    // new one loads as 3, is copied to 1, and entry 3 is erased.
    UnloadFromProgram(model, int(i));
    model.libraries[i] = model.libraries[size_t(added)];
    model.libraryStates[i] = model.libraryStates[size_t(added)];
    model.libraries.erase(model.libraries.begin() + added);
    model.libraryStates.erase(model.libraryStates.begin() + added);
    return int(i);
  }
  return LoadForProgram(model, installedLine, 0, 0, 0, "", error);
}

void LibraryManager::UnloadFromProgram(ProgramModel& model, int number) {
  if (number < 0 || size_t(number) >= model.libraryStates.size()) return;
  LibraryState& s = model.libraryStates[size_t(number)];
  ReleaseImages(s);
  loader_.Free(s.module);
  // The slot stays with an empty line and default state, so the numbers of later libraries do not
  // change.
  s = LibraryState();
  model.libraries[size_t(number)].clear();
}

void LibraryManager::ReleaseImages(LibraryState& state) {
  // The image list is destroyed only when the user interface supplied releaseImageList.
  if (state.imageList && releaseImageList) releaseImageList(state.imageList);
  state.imageList = nullptr;
  state.imagesUnavailable = false;
}

void LibraryManager::RemoveFromProgram(ProgramModel& model, int number) {
  if (number < 0 || size_t(number) >= model.libraryStates.size()) return;
  UnloadFromProgram(model, number);
  // Erasing shifts every later library number down by one.
  model.libraries.erase(model.libraries.begin() + number);
  model.libraryStates.erase(model.libraryStates.begin() + number);
}

void LibraryManager::UnloadAll(ProgramModel& model) {
  for (LibraryState& s : model.libraryStates) {
    ReleaseImages(s);
    loader_.Free(s.module);
  }
  model.libraries.clear();
  model.libraryStates.clear();
}

const LibraryInfo* LibraryManager::ProgramLibrary(const ProgramModel& model, int number) {
  if (number < 0 || size_t(number) >= model.libraryStates.size()) return nullptr;
  return model.libraryStates[size_t(number)].info;
}

const CommandInfo* LibraryManager::ProgramCommand(const ProgramModel& model, int number,
                                                  int command) {
  return CommandAt(ProgramLibrary(model, number), command);
}

const DataTypeDesc* LibraryManager::ProgramDataType(const ProgramModel& model, DataTypeCode code) {
  int32_t library = 0, typeIndex = 0;
  // ResolveLibraryType splits the code into a library number and a type index; failure gives null.
  if (!model.ResolveLibraryType(code, &library, &typeIndex)) return nullptr;
  return DataTypeAt(ProgramLibrary(model, library), typeIndex);
}

const LibraryInfo* LibraryManager::ProgramCore(const ProgramModel& model) {
  const LibraryInfo* first = ProgramLibrary(model, 0);
  // A core library anywhere but slot 0 is not treated as the program's core.
  return first && IsCoreLibrary(*first) ? first : nullptr;
}

std::string LibraryManager::SettingsDescription(const LibraryInfo& info,
                                                const std::string& baseName,
                                                const std::string& path) {
  std::string text = "版本号：" + std::to_string(info.major) + "." + std::to_string(info.minor) +
                     "   数字签名：" + SafeText(info.signature);
  std::string description = SafeText(info.description);
  if (!description.empty()) {
    text += "\r\n说明： " + description;
    const std::string stop = "。";
    // Checks the end of the text for "。", guarding texts shorter than that mark.
    if (description.size() < stop.size() ||
        description.compare(description.size() - stop.size(), stop.size(), stop) != 0) {
      text += stop;
    }
  }
  char counts[160];
  std::snprintf(counts, sizeof counts, "\r\n提供了%d种数据类型，%d种命令，%d个常量。\r\n",
                int(DataTypes(&info).size()), int(Commands(&info).size()),
                int(Constants(&info).size()));
  text += counts;
  // The tools line appears only when the library adds tool menu items.
  size_t tools = ToolMenuItems(&info).size();
  if (tools > 0) {
    char line[160];
    std::snprintf(line, sizeof line, "为Lumo语言系统提供了%d个附加的工具功能(在“工具”菜单中)。\r\n",
                  int(tools));
    text += line;
  }
  text += "\r\n相关文件：\r\n" + path;
  std::string cdt = JoinPath(libDirectory_, baseName + ".cdt");
  // A `.cdt` file and a subdirectory of the base name are listed only when they exist.
  if (loader_.FileExists(cdt)) text += "\r\n" + cdt;
  std::string subdirectory = JoinPath(libDirectory_, baseName);
  if (loader_.DirectoryExists(subdirectory)) text += "\r\n相关目录：\r\n" + subdirectory;
  return text;
}

bool LibraryManager::ApplySettings(const std::vector<LibraryFileEntry>& entries) {
  excluded_.clear();
  for (const LibraryFileEntry& e : entries) {
    // Unchecked entries become the whole excluded list; names excluded before but missing from
    // `entries` are no longer excluded.
    if (!e.checked) excluded_.push_back(e.baseName);
  }
  return ScanInstalled();
}

std::vector<LibraryFileEntry> LibraryManager::ExamineLibraryDirectory() {
  std::vector<LibraryFileEntry> entries;
  std::vector<std::string> seen = {kCoreLibraryBaseName, kAuxiliaryLibraryBaseName};
  for (const char* ext : {".lmx", ".lml"}) {
    for (const std::string& file : loader_.ListFiles(libDirectory_, ext)) {
      std::string base = BaseNameOf(file);
      if (ContainsName(seen, base)) continue;
      seen.push_back(base);
      LibraryFileEntry e;
      e.baseName = base;
      // Each listed file is loaded by its own path, and the first extension listed for a base name
      // (`.lmx`) is the one described.
      e.path = JoinPath(libDirectory_, file);
      e.checked = !ContainsName(excluded_, base);
      ModuleHandle m = nullptr;
      std::string error;
      const LibraryInfo* info = LoadValid(e.path, m, error);
      // `info` comes from the module, so its texts are copied into the entry before the module is
      // freed below.
      if (info) {
        e.name = SafeText(info->name);
        e.description = SettingsDescription(*info, base, e.path);
      } else {
        e.description = error.empty() ? kInvalidLibraryMessage : error;
      }
      loader_.Free(m);
      entries.push_back(std::move(e));
    }
  }
  return entries;
}

}  // namespace lumo
