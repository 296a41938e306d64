/*
 * Builds an executable from the open program. CompileProgram wraps BuildExecutable with the
 * output-tab messages and the error report. BuildExecutable works on a copy of the program: it
 * trims the copy, writes it with name linking, rejects statements the run time cannot run, and
 * joins a mode byte, an optional library block, the program data and the source names onto the
 * embedded loader stub with the program's icon. A standalone build also asks which DLLs to store,
 * and packs libraries, runtimes and DLLs with a compressor that is loaded once from the auxiliary
 * library. packed_ holds the packed files that a second thread prepares for BuildLibraryBlock.
 */
#include "builder/executable_builder.h"

#include <algorithm>
#include <future>
#include <memory>
#include <system_error>

#include "base/gbk.h"
#include "builder/build_texts.h"
#include "builder/dll_selection.h"
#include "builder/executable_image.h"
#include "language/code_writer.h"
#include "language/command_codes.h"
#include "language/index_rebuild.h"
#include "language/library_references.h"
#include "libraries/core_library_identity.h"
#include "libraries/library_line.h"
#include "libraries/library_manager.h"
#include "libraries/model_library_lookup.h"
#include "model/default_names.h"
#include "model/program_copy.h"
#include "model/program_model.h"
#include "model/unit_record.h"
#include "platform/files.h"
#include "platform/module_loader.h"
#include "programfile/model_payloads.h"
#include "programfile/program_payload.h"
#include "programfile/source_names.h"
#include "template/stub_template.h"

namespace lumo {

namespace {

// Unit types 46 and 47 of the core library need the ODBC runtime.
constexpr uint32_t kOdbcUnitTypes[] = {0x0001002E, 0x0001002F};

// Sends the writer's messages to the output tab.
class OutputSink : public MessageSink {
 public:
  explicit OutputSink(BuildHost& host) : host_(host) {}
  // Errors and warnings both become plain lines, and the message's kind and code are not shown.
  void Report(const FileMessage& message) override { host_.OutputLine(message.text); }

 private:
  BuildHost& host_;
};

// The walk goes backwards, so removing row i leaves the indices of the rows still to visit
// unchanged.
void RemoveUnnamedRows(ContainerTable& table) {
  for (int32_t i = table.Count() - 1; i >= 0; --i)
    if (table.NameAt(i).empty()) table.Remove(i);
}

// Every list of named rows of the program loses its rows without a name.
void RemoveUnnamedRows(ProgramModel& model) {
  RemoveUnnamedRows(model.globals());
  for (int32_t i = 0; i < model.userTypes().Count(); ++i)
    RemoveUnnamedRows(model.userTypes().At(i)->members);
  for (int32_t i = 0; i < model.dllCommands().Count(); ++i)
    RemoveUnnamedRows(model.dllCommands().At(i)->parameters);
  for (int32_t i = 0; i < model.programSets().Count(); ++i)
    RemoveUnnamedRows(model.programSets().At(i)->variables);
  for (int32_t i = 0; i < model.subprograms().Count(); ++i) {
    RemoveUnnamedRows(model.subprograms().At(i)->parameters);
    RemoveUnnamedRows(model.subprograms().At(i)->locals);
  }
}

// The scratch subprogram of a release build keeps its name and nothing else: one empty line.
void EmptyScratchSubprogram(ProgramModel& model) {
  Subprogram* scratch = model.subprograms().FindByName(kTemporarySubprogramName);
  // A program without the scratch subprogram is left as it is.
  if (!scratch) return;
  scratch->remark.clear();
  scratch->attributes = 0;
  scratch->returnType = 0;
  scratch->parameters.Clear();
  scratch->locals.Clear();
  std::vector<uint8_t> code;
  // The code becomes what CodeWriter writes for one empty line, not an empty buffer.
  CodeWriter(code).EmptyLine();
  SetSubprogramCode(*scratch, code);
}

// Whether a statement of the program calls a library command that plays MP3. It rides on the
// writer's walk of the code it stores.
class Mp3Scan : public LibraryReferenceVisitor {
 public:
  explicit Mp3Scan(const ProgramModel& model) : model_(model) {}
  void Call(uint8_t* libraryField, uint32_t command) override {
    // Only the first hit matters, so later calls return at once. The library index is read as a
    // little-endian 16-bit field of the statement.
    if (found) return;
    const CommandInfo* info =
        LibraryManager::ProgramCommand(model_, LoadLE16(libraryField), int32_t(command));
    if (info && info->code == kCodeNeedsMp3Runtime) found = true;
  }
  // Only command calls count; constants and member owners are ignored.
  void LibraryConstant(uint8_t*) override {}
  void MemberOwner(uint8_t*) override {}
  bool found = false;

 private:
  const ProgramModel& model_;
};

bool NeedsOdbcRuntime(const ProgramModel& model) {
  for (int32_t w = 0; w < model.windows().Count(); ++w) {
    const UnitTable& units = model.windows().At(w)->units;
    for (int32_t u = 0; u < units.Count(); ++u) {
      int32_t length = 0;
      const uint8_t* record = units.At(u, &length);
      // A record too short for the 4-byte type field names no unit type and is skipped.
      if (!record || length < 4) continue;
      const uint32_t type = LoadLE32(record);
      // One unit of a listed type in any window is enough to need the runtime.
      if (std::find(std::begin(kOdbcUnitTypes), std::end(kOdbcUnitTypes), type) !=
          std::end(kOdbcUnitTypes))
        return true;
    }
  }
  return false;
}

// The file a standalone build stores for the library `baseName` of `libDirectory`: the
// library's own run-time data file when it has content, then its run-time copy, then the
// library itself.
std::string LibrarySource(const std::string& libDirectory, const std::string& baseName) {
  const std::string base = libDirectory + baseName;
  std::vector<uint8_t> cdt;
  // A .cdt file that is missing or empty falls through to the next choice.
  if (ReadWholeFile(base + ".cdt", cdt) && !cdt.empty()) return base + ".cdt";
  if (FileExists(base + ".lmr")) return base + ".lmr";
  // The .lmx path is returned without a check; if the file is missing, StoreFile fails on it
  // later.
  return base + ".lmx";
}

}  // namespace

ExecutableBuilder::ExecutableBuilder(LibraryManager& libraries, ProgramFileOptions fileOptions,
                                     ErrorList& errors, BuildHost& host, StatementCheck& check)
    : libraries_(libraries),
      fileOptions_(std::move(fileOptions)),
      errors_(errors),
      host_(host),
      check_(check) {}

bool ExecutableBuilder::CompileProgram(ProgramModel& program, std::string& outputName,
                                       BuildSettings settings) {
  // An incomplete program is refused silently, before the output tab is shown.
  if (!(program.state & ProgramModel::kStateComplete)) return false;
  host_.ShowOutput();
  host_.OutputLine({});
  host_.OutputLine(kCompilingProgram);
  if (BuildExecutable(program, outputName, settings)) {
    host_.OutputLine(kCompileSucceeded);
    return true;
  }
  // Errors from linking come first: they are formatted into one block and then cleared, so the
  // next build starts with an empty list.
  if (!errors_.empty()) {
    host_.ShowOutput();
    std::string text = errors_.Format();
    errors_.Clear();
    host_.OutputLine(text);
    host_.Beep();
  } else if (!outputName.empty() || checkFailed_) {
    host_.ShowOutput();
    host_.OutputLine(kCompileFailed);
    host_.Beep();
  }
  return false;
}

bool ExecutableBuilder::ChooseDlls(ProgramModel& copy, std::vector<std::string>& chosen) {
  chosen.clear();
  std::vector<std::string> names = CollectDllNames(copy);
  // With no candidate DLLs there is no dialog and nothing is chosen.
  if (names.empty()) return true;
  std::vector<bool> ticks(names.size(), true);
  // Cancelling the dialog fails the build and leaves the copy's commands unmarked.
  if (!host_.ChooseDlls(names, ticks)) {
    host_.OutputLine(kDllChoiceCancelled);
    return false;
  }
  chosen = ApplyDllChoice(copy, names, ticks);
  return true;
}

bool ExecutableBuilder::LoadCompress() {
  // The compressor is looked up once per builder. After a failed attempt, auxiliaryTried_ makes
  // every later call fail without loading again.
  if (compress_) return true;
  if (auxiliaryTried_) return false;
  auxiliaryTried_ = true;
  ModuleLoader& loader = SystemModuleLoader();
  auxiliaryModule_ = loader.Load(libraries_.libDirectory() + kAuxiliaryLibraryBaseName + ".lmx");
  if (!auxiliaryModule_) return false;
  compress_ = reinterpret_cast<CompressFn>(loader.Export(auxiliaryModule_, kCompressExportName));
  // compress_ is set only when the module loaded and the export was found.
  return compress_ != nullptr;
}

bool ExecutableBuilder::ReadAndCompress(const std::string& path, std::vector<uint8_t>& out) {
  // The output is cleared first, so a failure never leaves an earlier file's bytes in it.
  out.clear();
  return LoadCompress() && packed_.Pack(path, compress_, out);
}

bool ExecutableBuilder::StoreFile(const std::string& path, const std::string& entryName,
                                  std::vector<uint8_t>& block) {
  std::vector<uint8_t> image;
  if (!ReadAndCompress(path, image)) return false;
  // Each entry is 1 and '@', the entry name with a zero byte, a little-endian 32-bit packed size,
  // then the packed bytes. For example, "mp3.run" with 500 packed bytes takes 2 + 8 + 4 + 500 =
  // 514 bytes.
  block.push_back(1);
  block.push_back('@');
  block.insert(block.end(), entryName.begin(), entryName.end());
  block.push_back(0);
  uint8_t size[4];
  StoreLE32(size, uint32_t(image.size()));
  block.insert(block.end(), size, size + 4);
  block.insert(block.end(), image.begin(), image.end());
  return true;
}

bool ExecutableBuilder::BuildLibraryBlock(const ProgramModel& copy,
                                          const std::vector<std::string>& libraryLines, bool mp3,
                                          bool odbc, const std::vector<std::string>& dlls,
                                          std::vector<uint8_t>& block) {
  block.clear();
  const LibraryInfo* core = LibraryManager::ProgramCore(copy);
  uint8_t build[4];
  // The block begins with the core library's build number, or 0 when the copy has no core library.
  StoreLE32(build, core ? uint32_t(core->build) : 0);
  block.insert(block.end(), build, build + 4);

  const std::string libDirectory = libraries_.libDirectory();
  for (const std::string& line : libraryLines) {
    const auto fields = ParseLibraryLine(line);
    // A library line that does not parse stops the block as an internal error.
    if (!fields) {
      host_.OutputLine(kInternalError);
      return false;
    }
    // Whichever source file is chosen, the entry is named after the base name with ".lmr".
    if (!StoreFile(LibrarySource(libDirectory, fields->baseName), fields->baseName + ".lmr", block)) {
      host_.OutputLine(FillPlaceholder(kLibraryNotStored, fields->description));
      return false;
    }
  }
  if (mp3 && !StoreFile(libDirectory + "mp3.run", "mp3.run", block)) {
    host_.OutputLine(kMp3RuntimeNotStored);
    return false;
  }
  if (odbc && !StoreFile(libDirectory + "odbcdb.run", "odbcdb.run", block)) {
    host_.OutputLine(kOdbcRuntimeNotStored);
    return false;
  }
  if (!dlls.empty()) {
    // DLLs are read from the program file's directory, so a program that was never saved cannot
    // store any.
    if (copy.filePath.empty()) {
      host_.OutputLine(kProgramNeverSaved);
      return false;
    }
    const std::string directory = DirectoryOf(copy.filePath);
    for (const std::string& dll : dlls) {
      if (!StoreFile(directory + dll, dll, block)) {
        host_.OutputLine(FillPlaceholder(kDllNotStored, directory + dll));
        return false;
      }
    }
  }
  // A zero byte in the place of the next entry's leading 1 ends the block.
  block.push_back(0);
  return true;
}

std::vector<uint8_t> ExecutableBuilder::IconSource(const ProgramModel& copy) {
  // The program's own icon comes first. Otherwise the start item must be a window whose first unit
  // record parses, and the host derives the icon from that unit's type and properties.
  if (copy.icon.size() > 0) return {copy.icon.data(), copy.icon.data() + copy.icon.size()};
  if (copy.startItem.kind() != kKindWindow) return {};
  const WindowDef* window = copy.windows().Find(copy.startItem);
  if (!window || window->units.Count() == 0) return {};
  int32_t length = 0;
  const uint8_t* record = window->units.At(0, &length);
  UnitRecord unit;
  if (!record || !UnitRecord::Parse(record, length, unit)) return {};
  return host_.WindowUnitIcon(copy, unit.type, unit.properties);
}

bool ExecutableBuilder::BuildExecutable(ProgramModel& program, std::string& outputName,
                                        BuildSettings settings) {
  // Per-build state is reset, so an earlier failure does not colour this build's report.
  linkFailure_ = {};
  checkFailed_ = false;
  const bool release = settings.kind == BuildKind::kRelease;
  // The standalone setting counts only in a release build.
  const bool standalone = release && settings.standalone;

  auto copy = std::make_unique<ProgramModel>();
  CopyProgramModel(program, *copy);
  if (release) EmptyScratchSubprogram(*copy);
  RemoveUnnamedRows(*copy);
  // This is checked before any dialog, so a program with modules fails before the user is asked
  // about DLLs.
  if (!copy->initialModules.empty()) {
    host_.OutputLine(kModulesNotLinkable);
    return false;
  }
  std::vector<std::string> dlls;
  if (standalone && !ChooseDlls(*copy, dlls)) return false;

  // A standalone build packs the program's support libraries on a second thread while the
  // program is written; the library block takes them from the packed files. Leaving this
  // function in any way waits for that thread.
  std::future<void> packing;
  // The future from std::async waits for its thread when destroyed, and that is how every return
  // below waits for the packing.
  if (standalone && LoadCompress()) {
    std::vector<std::string> baseNames;
    for (const std::string& line : copy->libraries)
      if (const auto fields = ParseLibraryLine(line)) baseNames.push_back(fields->baseName);
    // The names and the directory are captured by value. The packed images are thrown away,
    // because only what packed_ keeps is wanted.
    auto pack = [this, baseNames, libDirectory = libraries_.libDirectory()] {
      std::vector<uint8_t> image;
      for (const std::string& name : baseNames)
        packed_.Pack(LibrarySource(libDirectory, name), compress_, image);
    };
    // Without a second thread the library block packs the files itself.
    try {
      packing = std::async(std::launch::async, std::move(pack));
    } catch (const std::system_error&) {
    }
  }

  // The program data, written with name linking and the pre-build checks.
  OutputSink sink(host_);
  ProgramFileOptions options = fileOptions_;
  // The writer calls this hook: link failures go to errors_ and linkFailure_, and status text goes
  // to the output tab.
  options.linkAndCheck = [this](ProgramModel& model, MessageSink&) {
    return LinkNames(model, errors_, &linkFailure_,
                     [this](std::string_view status) { host_.OutputLine(std::string(status)); });
  };
  ModelSectionPayloads payloads(nullptr);
  payloads.SetScratchModel(true);
  Mp3Scan mp3Scan(*copy);
  // Only a standalone build scans for MP3 calls, since only its library block can carry the MP3
  // runtime.
  if (standalone) payloads.SetCompiledCodeVisitor(&mp3Scan);
  WriteRequest write;
  // The build kind's value is also the file type written into the program data.
  write.fileType = uint32_t(settings.kind);
  std::vector<uint8_t> programData;
  if (!WriteProgram(*copy, write, payloads, options, sink, programData)) return false;

  // A statement the run time cannot carry out would fail only when it runs, perhaps long after
  // the program was handed on: the build lists every such statement and writes nothing.
  const std::vector<std::string> notRunnable = check_.Check(*copy);
  if (!notRunnable.empty()) {
    for (const std::string& line : notRunnable) host_.OutputLine(line);
    checkFailed_ = true;
    return false;
  }
  // The names the compiled output leaves out, behind the program in the same resource.
  ModelLibraryLookup lookup(*copy);
  const std::vector<uint8_t> names = EncodeSourceNames(CollectSourceNames(*copy, lookup));

  const bool mp3 = standalone && mp3Scan.found;
  // The ODBC need is worked out for every build but used only by the standalone library block.
  const bool odbc = NeedsOdbcRuntime(*copy);
  // Empty program data fails the build with no message of its own.
  if (programData.empty()) return false;

  // The payload: the mode byte, for a standalone build the library block, then the program.
  const uint8_t mode = standalone ? kPayloadStandalone : kPayloadInstalled;
  std::vector<uint8_t> block;
  if (standalone) {
    // Waiting here, before the block is built, lets BuildLibraryBlock find the files the thread
    // packed.
    if (packing.valid()) packing.wait();
    const bool stored = BuildLibraryBlock(*copy, payloads.plan().lines, mp3, odbc, dlls, block);
    // The cache is trimmed even when storing failed, and before that failure returns.
    packed_.KeepOnlyRecent();
    if (!stored) return false;
  }

  const std::vector<uint8_t> icon = IconSource(*copy);
  ExecutableParts parts;
  // The version numbers are cut to 16 bits for the image.
  parts.majorVersion = uint16_t(copy->userInfo.majorVersion);
  parts.minorVersion = uint16_t(copy->userInfo.minorVersion);
  parts.icon = icon.empty() ? nullptr : icon.data();
  parts.iconSize = icon.size();
  // There are four pieces in this order: the mode byte, the library block (empty unless
  // standalone), the program data and the source names.
  parts.payload = {{&mode, 1}, {block.data(), block.size()}, {programData.data(), programData.size()},
                   {names.data(), names.size()}};
  ExecutableImage image;
  IconPlacement placed;
  if (!AssembleExecutable(EmbeddedStubTemplate(), parts, image, &placed)) return false;
  // The icon warnings appear only when there was an icon to place.
  if (!icon.empty() && !placed.small) host_.OutputLine(kSmallIconWarning);
  if (!icon.empty() && !placed.large) host_.OutputLine(kLargeIconWarning);

  if (outputName.empty()) {
    host_.OutputLine(kWaitingForOutputName);
    std::string chosen;
    // The last chosen name is offered again, and an empty choice counts as a cancel.
    if (!host_.AskOutputName(rememberedName_, chosen) || chosen.empty()) {
      outputName.clear();
      host_.OutputLine(kOutputSaveCancelled);
      return false;
    }
    outputName = chosen;
    rememberedName_ = chosen;
  }
  host_.OutputLine(kWritingExecutable);
  if (!WriteFileReplacing(outputName, image.Pieces())) {
    // The error goes to the error list, which CompileProgram then prints and clears.
    errors_.Add(kErrCannotWriteCompiled);
    return false;
  }
  host_.OutputLine(kExecutableWritten);
  return true;
}

}  // namespace lumo
