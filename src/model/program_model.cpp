/*
 * Implements the program model. It covers construction with a fresh GUID, Reset, and fragments
 * that borrow another model's libraries. It also covers serial issuing, adding subprograms to
 * sets, and linking window program sets. Names are found by searching every table by kind and tag,
 * falling back to the removed-name registry. RebuildRemovedNames keeps only the registered names
 * that are still looked up, using a temporary collector that LookupRemovedName and CollectTypeCode
 * fill.
 */
#include "model/program_model.h"

#include <random>

#include "base/gbk.h"

#include "model/container_record.h"
#include "model/default_names.h"
#include "model/unique_name.h"

namespace lumo {

ProgramModel::ProgramModel() : systemInfo(SystemInfo::NewFile()), guid(NewGuid()) {}

ProgramModel::~ProgramModel() {
  // Libraries are released while the library lists are still intact, since the releaser receives
  // the whole model.
  ReleaseLibraries();
  // Objects are destroyed without cascades; nothing they do reaches other tables.
  detachedSubprograms.clear();
}

std::array<uint8_t, 16> ProgramModel::NewGuid() {
  std::array<uint8_t, 16> g{};
  std::random_device rd;
  // Each 32-bit random value is stored little-endian, four bytes at a time.
  for (size_t i = 0; i < g.size(); i += 4) {
    uint32_t v = rd();
    StoreLE32(&g[i], v);
  }
  g[7] = uint8_t((g[7] & 0x0F) | 0x40);  // a random (version 4) GUID
  // The top two bits of byte 8 become 10, the variant bits of such a GUID.
  g[8] = uint8_t((g[8] & 0x3F) | 0x80);
  return g;
}

void ProgramModel::ReleaseLibraries() {
  if (libraryReleaser && !(state & kStateFragment)) libraryReleaser->ReleaseLibraries(*this);
  // The pointer is cleared even for fragments, so a second call does nothing.
  libraryReleaser = nullptr;
}

void ProgramModel::Reset() {
  ReleaseLibraries();
  systemInfo = SystemInfo::NewFile();
  userInfo = UserInfo{};
  libraries.clear();
  libraryStates.clear();
  nextSerial = kInitialSerial;
  programFlags = 0;
  guid = NewGuid();
  startItem = ItemId();
  icon.Clear();
  debugCommandLine.clear();
  losableText.clear();
  initialModules.clear();
  initialModuleSubprograms.Clear();
  reserved.fill(0);
  detachedSubprograms.clear();
  state = 0;
  filePath.clear();
  readOnly = false;
  backupPending = true;
  programSets_.Clear();
  subprograms_.Clear();
  windows_.Clear();
  reports_.Clear();
  userTypes_.Clear();
  dllCommands_.Clear();
  globals_.Clear();
  constants_.Clear();
  looseUnits_.Clear();
  looseReportUnits_.Clear();
  removedNames_.Clear();
  collector_ = nullptr;
  removedReferenced_ = false;
}

void ProgramModel::MakeFragmentOf(const ProgramModel& source) {
  if (&source == this) return;
  // Reset makes a new GUID; it is then replaced by the source's GUID.
  Reset();
  guid = source.guid;
  KeepGuid();
  // With the source's counter, ids issued in the fragment continue after the source's.
  nextSerial = source.nextSerial;
  libraries = source.libraries;
  libraryStates = source.libraryStates;
  state |= kStateFragment;
}

uint32_t ProgramModel::NextSerial() {
  // A counter beyond 24 bits can only come from a damaged file; it wraps like the last serial.
  if (nextSerial >= kLastSerial) nextSerial = kInitialSerial;
  // A counter of 0xFFFF yields 0x10000. A counter of 0xFFFFFF first returns to 0xFFFF and also
  // yields 0x10000.
  return ++nextSerial;
}

// ------------------------------------------------------------------------------ sets

ItemId ProgramModel::AddSubprogramToSet(ItemId setId, std::unique_ptr<Subprogram> sub,
                                        int32_t position) {
  ProgramSet* set = programSets_.Find(setId);
  // A missing set or a null subprogram gives the invalid id, and the subprogram is discarded.
  if (!set || !sub) return ItemId();
  sub->ownerSet = setId;
  ItemId id = subprograms_.Add(std::move(sub));
  if (!id.valid()) return ItemId();
  if (!set->InsertSubprogramId(position, id)) {
    // When the set's list refuses the id, the subprogram leaves the table again, so the table
    // keeps no subprogram that no set lists.
    subprograms_.Detach(id);
    return ItemId();
  }
  return id;
}

ItemId ProgramModel::CreateWindowProgramSet(ItemId windowId) {
  WindowDef* window = windows_.Find(windowId);
  if (!window) return ItemId();
  // An existing linked set blocks a second one; a link to a set that no longer exists is replaced.
  if (programSets_.Contains(window->linkedSet)) return ItemId();
  auto set = std::make_unique<ProgramSet>(this);
  set->name = UniqueName({&programSets_}, kDefaultWindowProgramSetName);
  set->linkedItem = windowId;
  ItemId id = programSets_.Add(std::move(set), kTagWindowProgramSet);
  // The window is linked back only when Add issued a valid id.
  if (id.valid()) window->linkedSet = id;
  return id;
}

std::vector<std::string_view> ProgramModel::SubprogramNamesInScope(ItemId setId) const {
  std::vector<std::string_view> names;
  // A window set's id limits the scope to that set's own subprograms. Any other id covers every
  // subprogram whose owner is not a window set.
  bool windowScope = setId.tag() == kTagWindowProgramSet;
  for (int32_t i = 0; i < subprograms_.Count(); ++i) {
    const Subprogram* s = subprograms_.At(i);
    bool inScope = windowScope ? s->ownerSet == setId
                               : s->ownerSet.tag() != kTagWindowProgramSet;
    // The views point into the subprograms' names and stay valid only while those names and the
    // table are unchanged.
    if (inScope) names.push_back(s->name);
  }
  return names;
}

bool ProgramModel::SubprogramNameExists(ItemId setId, std::string_view name) const {
  if (name.empty()) return false;
  for (std::string_view n : SubprogramNamesInScope(setId))
    if (GbkNamesEqual(n, name)) return true;
  return false;
}

std::string ProgramModel::UniqueSubprogramName(ItemId setId, std::string_view name) const {
  return UniqueNameAmong(SubprogramNamesInScope(setId), name);
}

// ------------------------------------------------------------------------------ names

namespace {

bool NameIn(const RecordTable& t, ItemId id, std::string* name) {
  int32_t len = 0;
  const uint8_t* rec = t.Find(id, &len);
  if (!rec) return false;
  if (name) *name = std::string(t.NameOf(rec, len));
  return true;
}

template <class Table>
bool ObjectName(const Table& t, ItemId id, std::string* name) {
  auto* o = t.Find(id);
  if (!o) return false;
  if (name) *name = o->name;
  return true;
}

}  // namespace

// The kind selects the table; container ids are further split by tag, and each owning table of
// that tag is searched in turn.
bool ProgramModel::FindItemName(ItemId id, std::string* name) const {
  if (!id.valid()) return false;
  switch (id.kind()) {
    case kKindUserType: return ObjectName(userTypes_, id, name);
    case kKindWindow: return ObjectName(windows_, id, name);
    case kKindReport: return ObjectName(reports_, id, name);
    case kKindSubprogram:
      if (ObjectName(subprograms_, id, name)) return true;
      return false;
    case kKindProgramSet: return ObjectName(programSets_, id, name);
    case kKindDllCommand: return ObjectName(dllCommands_, id, name);
    case kKindConstant: return NameIn(constants_, id, name);
    case kKindContainer:
      switch (id.tag()) {
        case kTagGlobalVariable: return NameIn(globals_, id, name);
        case kTagSetVariable:
          for (int32_t i = 0; i < programSets_.Count(); ++i)
            if (NameIn(programSets_.At(i)->variables, id, name)) return true;
          return false;
        case kTagLocalVariable:
          for (int32_t i = 0; i < subprograms_.Count(); ++i) {
            const Subprogram* s = subprograms_.At(i);
            if (NameIn(s->locals, id, name) || NameIn(s->parameters, id, name)) return true;
          }
          // Detached carriers are searched too, so their locals and parameters keep their names.
          for (const auto& s : detachedSubprograms)
            if (s && (NameIn(s->locals, id, name) || NameIn(s->parameters, id, name))) return true;
          return false;
        case kTagMember:
          for (int32_t i = 0; i < userTypes_.Count(); ++i)
            if (NameIn(userTypes_.At(i)->members, id, name)) return true;
          return false;
        case kTagDllParameter:
          for (int32_t i = 0; i < dllCommands_.Count(); ++i)
            if (NameIn(dllCommands_.At(i)->parameters, id, name)) return true;
          return false;
        default: return false;
      }
    case kKindUnit:
      for (int32_t i = 0; i < windows_.Count(); ++i)
        if (NameIn(windows_.At(i)->units, id, name)) return true;
      // Units are looked for in each window first, then among the loose units.
      return NameIn(looseUnits_, id, name);
    case kKindReportUnit:
      for (int32_t i = 0; i < reports_.Count(); ++i)
        if (NameIn(reports_.At(i)->units, id, name)) return true;
      return NameIn(looseReportUnits_, id, name);
    default: return false;
  }
}

bool ProgramModel::LookupRemovedName(ItemId id, std::string* name) {
  std::string found;
  if (!removedNames_.Lookup(id, &found)) return false;
  // While the registry is being rebuilt, each name that is looked up is copied into the collector,
  // so it survives the rebuild.
  if (collector_) collector_->Register(id, found);
  if (name) *name = std::move(found);
  return true;
}

std::string ProgramModel::ReferenceName(ItemId id, NameUse use, bool markRemoved) {
  std::string name;
  if (FindItemName(id, &name)) return name;
  if (LookupRemovedName(id, &name)) {
    // For Text the plain name is returned and the model records that a removed item was
    // referenced.
    if (use == NameUse::Text) {
      removedReferenced_ = true;
      return name;
    }
    return markRemoved ? std::string("※") + name : name;
  }
  return "??";
}

bool ProgramModel::ProgramTypeExists(DataTypeCode code) const {
  // A program type code doubles as the id of the user type, window or report it names.
  if (IsUserTypeCode(code)) return userTypes_.Contains(ItemId(code));
  if (IsWindowTypeCode(code)) return windows_.Contains(ItemId(code));
  if (IsReportTypeCode(code)) return reports_.Contains(ItemId(code));
  return false;
}

void ProgramModel::CollectTypeCode(DataTypeCode code) {
  // Only program types whose item is missing are of interest; their registered names are copied
  // into the collector.
  if (!collector_ || !IsProgramType(code) || ProgramTypeExists(code)) return;
  int32_t i = removedNames_.IndexOf(ItemId(code));
  if (i >= 0) collector_->Register(ItemId(code), removedNames_.NameAt(i));
}

void ProgramModel::RebuildRemovedNames(
    const std::function<void(ProgramModel&)>& produceStatementTexts) {
  RemovedNameRegistry collector;
  // The guard clears collector_ even when the callback throws, so the model never keeps a pointer
  // to the local collector.
  struct Guard {
    RemovedNameRegistry*& slot;
    ~Guard() { slot = nullptr; }
  } guard{collector_};
  collector_ = &collector;

  auto walk = [this](const ContainerTable& t) {
    for (int32_t i = 0; i < t.Count(); ++i) {
      int32_t len = 0;
      const uint8_t* rec = t.At(i, &len);
      CollectTypeCode(ContainerTypeOf(rec, len));
    }
  };
  for (int32_t i = 0; i < userTypes_.Count(); ++i) walk(userTypes_.At(i)->members);
  walk(globals_);
  for (int32_t i = 0; i < subprograms_.Count(); ++i) {
    const Subprogram* s = subprograms_.At(i);
    CollectTypeCode(s->returnType);
    walk(s->parameters);
    walk(s->locals);
  }
  for (int32_t i = 0; i < programSets_.Count(); ++i) walk(programSets_.At(i)->variables);
  for (int32_t i = 0; i < dllCommands_.Count(); ++i) {
    const DllCommand* d = dllCommands_.At(i);
    CollectTypeCode(d->returnType);
    walk(d->parameters);
  }
  // Producing statement texts looks names up through LookupRemovedName, which registers each one
  // found in the collector.
  if (produceStatementTexts) produceStatementTexts(*this);

  collector_ = nullptr;
  // Names that were never collected are dropped with the old registry.
  removedNames_ = std::move(collector);
}

// ------------------------------------------------------------------------------ libraries

bool ProgramModel::ResolveLibraryType(DataTypeCode code, int32_t* library,
                                      int32_t* typeIndex) const {
  if (!IsLibraryType(code)) return false;
  int32_t lib = LibraryNumberOf(code);
  int32_t type = LibraryTypeIndexOf(code);
  // With 3 libraries, library number 3 or more fails, as does a negative number or a negative type
  // index.
  if (lib < 0 || size_t(lib) >= libraries.size() || type < 0) return false;
  // A library without a state entry counts as having no types, so it resolves nothing. With 4
  // types, index 3 resolves and index 4 fails.
  int32_t typeCount = size_t(lib) < libraryStates.size() ? libraryStates[size_t(lib)].dataTypeCount : 0;
  if (type >= typeCount) return false;
  if (library) *library = lib;
  if (typeIndex) *typeIndex = type;
  return true;
}

}  // namespace lumo
