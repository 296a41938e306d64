#pragma once
// ProgramModel: everything the environment knows about one program. It owns every item, each in
// its table; items refer to each other only by ItemId and DataTypeCode.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/byte_buffer.h"
#include "model/data_type.h"
#include "model/item_id.h"
#include "model/object_tables.h"
#include "model/record_table.h"
#include "model/removed_names.h"
#include "model/system_info.h"
#include "model/user_info.h"

namespace lumo {

struct LibraryInfo;
class ProgramModel;

// What the library manager keeps per library of the program's list. Filled when the library is
// loaded; the model itself only carries it (and copies it into fragment models). An entry with
// a null `info` is a placeholder that only keeps later library numbers stable.
struct LibraryState {
  const LibraryInfo* info = nullptr;  // the library's description, owned by its module
  int32_t dataTypeCount = 0;          // number of data types the library describes
  int32_t managerIndex = -1;          // position in the manager's list of installed libraries
  void* module = nullptr;             // module handle the program holds a reference on
  void* runEntry = nullptr;           // the module's GetLibSock export, or null
  uint32_t nameHash = 0;              // name hash of the LibraryLine
  void* imageList = nullptr;          // category images, made on first use by the UI
  bool imagesUnavailable = false;     // the library has no images; do not try again
};

// Releases the modules a program's library list holds. The library manager installs itself in
// every model whose libraries it loads; Reset and destruction call it (never for fragments,
// which only borrow another model's libraries).
class LibraryReleaser {
 public:
  virtual ~LibraryReleaser() = default;
  virtual void ReleaseLibraries(ProgramModel& model) = 0;
};

class ProgramModel {
 public:
  static constexpr uint32_t kStateComplete = 1;  // holds a complete program
  static constexpr uint32_t kStateFragment = 2;  // fragment sharing another model's libraries
  static constexpr uint32_t kFlagGuidStored = 1; // program flags bit 0
  static constexpr uint32_t kInitialSerial = 0xFFFF;
  static constexpr uint32_t kLastSerial = 0xFFFFFF;

  // An empty model with a new GUID.
  ProgramModel();
  ~ProgramModel();
  ProgramModel(const ProgramModel&) = delete;
  ProgramModel& operator=(const ProgramModel&) = delete;

  // Empties every table, the library lists, the texts and the state; NextSerial 0xFFFF; program
  // flags and start item 0; the system information of a new file, empty user information; a new
  // GUID.
  void Reset();
  // Resets this model into a fragment of `source`: same GUID (stored, see KeepGuid), NextSerial
  // and library list with per-library state, state bit 1 set, so that library numbers mean the
  // same libraries.
  void MakeFragmentOf(const ProgramModel& source);
  // Makes the GUID part of what is written (program flags bit 0): files and fragments written
  // from the model carry it and reading them gives it back. Done when a model becomes a program
  // (the new-program template, a completed read) or a fragment of one; without it every load
  // would make the program a new one.
  void KeepGuid() { programFlags |= kFlagGuidStored; }

  // Issues a serial: a counter at 0xFFFFFF (or beyond) first goes back to 0xFFFF; then it is
  // incremented and the new value is the serial. Serials of a reset model start at 0x10000.
  uint32_t NextSerial();
  static std::array<uint8_t, 16> NewGuid();

  // ---- parts, in the order the file sections draw on them
  SystemInfo systemInfo;
  UserInfo userInfo;
  std::vector<std::string> libraries;       // LibraryLine texts, library 0 first
  std::vector<LibraryState> libraryStates;  // per library, same order
  uint32_t nextSerial = kInitialSerial;     // raw counter as stored
  uint32_t programFlags = 0;
  std::array<uint8_t, 16> guid{};
  ItemId startItem;
  ByteBuffer icon;                          // an icon file
  std::string debugCommandLine;
  std::string losableText;                  // second text of the losable section
  std::vector<std::string> initialModules;  // module names
  ByteBuffer initialModuleSubprograms;      // 32-bit start subprogram ids, one per module
  std::array<uint8_t, 40> reserved{};
  std::vector<std::unique_ptr<Subprogram>> detachedSubprograms;  // fragment carriers
  uint32_t state = 0;
  std::string filePath;
  // Set by the user ("置为只读状态"): every editing command is disabled while it is set.
  bool readOnly = false;
  // The first save after the program was loaded keeps the old file as a ".bak" copy; set by
  // Reset, cleared by a successful save and for new programs.
  bool backupPending = true;
  LibraryReleaser* libraryReleaser = nullptr;

  // ---- tables
  ContainerTable& globals() { return globals_; }
  const ContainerTable& globals() const { return globals_; }
  UserTypeTable& userTypes() { return userTypes_; }
  const UserTypeTable& userTypes() const { return userTypes_; }
  SubprogramTable& subprograms() { return subprograms_; }
  const SubprogramTable& subprograms() const { return subprograms_; }
  ProgramSetTable& programSets() { return programSets_; }
  const ProgramSetTable& programSets() const { return programSets_; }
  DllCommandTable& dllCommands() { return dllCommands_; }
  const DllCommandTable& dllCommands() const { return dllCommands_; }
  WindowTable& windows() { return windows_; }
  const WindowTable& windows() const { return windows_; }
  ReportTable& reports() { return reports_; }
  const ReportTable& reports() const { return reports_; }
  ConstantTable& constants() { return constants_; }
  const ConstantTable& constants() const { return constants_; }
  UnitTable& looseUnits() { return looseUnits_; }
  const UnitTable& looseUnits() const { return looseUnits_; }
  ReportUnitTable& looseReportUnits() { return looseReportUnits_; }
  const ReportUnitTable& looseReportUnits() const { return looseReportUnits_; }
  RemovedNameRegistry& removedNames() { return removedNames_; }
  const RemovedNameRegistry& removedNames() const { return removedNames_; }

  // ---- program sets, subprograms and windows
  // Adds a subprogram to the subprogram table and to the set's list before `position` (-1: at
  // the end), setting its owner set. Returns its id, or 0 when the set does not exist.
  ItemId AddSubprogramToSet(ItemId setId, std::unique_ptr<Subprogram> sub, int32_t position = -1);
  // Creates the program set for a window's event handlers: named by UniqueName from
  // "窗口程序集1", tag 1, linked both ways with the window. Returns its id (0 when the window
  // does not exist or already has a linked set that exists).
  ItemId CreateWindowProgramSet(ItemId windowId);
  // Subprogram names are unique among the subprograms of all ordinary program sets together,
  // and within each window program set separately. `setId` selects the scope.
  std::vector<std::string_view> SubprogramNamesInScope(ItemId setId) const;
  bool SubprogramNameExists(ItemId setId, std::string_view name) const;
  std::string UniqueSubprogramName(ItemId setId, std::string_view name) const;

  // ---- names of items and of removed items
  // The name of an item present in the model (any kind, including variables, members,
  // parameters and units); false when it is not present.
  bool FindItemName(ItemId id, std::string* name) const;

  enum class NameUse { Display, Text };
  // The name shown for a reference: the item's name; for a removed item its registered name
  // (for Display prefixed with "※" when `markRemoved`; for Text the model notes that a removed
  // item was referenced); "??" when the id is unknown.
  std::string ReferenceName(ItemId id, NameUse use, bool markRemoved = false);
  // Looks up a removed item's registered name (moving it to the front as the registry does) and
  // copies it into the collector while the registry is being rebuilt.
  bool LookupRemovedName(ItemId id, std::string* name);
  bool removedItemReferenced() const { return removedReferenced_; }
  void clearRemovedItemReferenced() { removedReferenced_ = false; }

  // Rebuilds the removed-name registry after a program was loaded, keeping only names still
  // referenced: registered names of program type codes (in user type members, globals,
  // subprograms' return types, parameters and locals, program set variables, DLL commands'
  // return types and parameters) that name a missing item, and every registered name looked up
  // while `produceStatementTexts` turns each statement line into text once.
  void RebuildRemovedNames(const std::function<void(ProgramModel&)>& produceStatementTexts);

  // ---- libraries
  // Resolves a library data type code through the library list: library number (high word - 1)
  // below the number of libraries, type index (low word - 1) below that library's type count.
  bool ResolveLibraryType(DataTypeCode code, int32_t* library, int32_t* typeIndex) const;

 private:
  // Tables are declared after the fields their owner pointer needs; all refer to *this.
  ContainerTable globals_{this};
  UserTypeTable userTypes_{this};
  SubprogramTable subprograms_{this};
  ProgramSetTable programSets_{this};
  DllCommandTable dllCommands_{this};
  WindowTable windows_{this};
  ReportTable reports_{this};
  ConstantTable constants_{this};
  UnitTable looseUnits_{this};
  ReportUnitTable looseReportUnits_{this};
  RemovedNameRegistry removedNames_;
  RemovedNameRegistry* collector_ = nullptr;
  bool removedReferenced_ = false;

  void ReleaseLibraries();
  void CollectTypeCode(DataTypeCode code);
  bool ProgramTypeExists(DataTypeCode code) const;
};

}  // namespace lumo
