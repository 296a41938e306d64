/*
 * Finds every reference to a support library in statement code, then either records how much of
 * each library the code uses or rewrites the library numbers in place. LibraryReferenceWalk runs a
 * CodeWalker over the bytes and hands each call record's library field, each library constant and
 * each member-owner type code to a LibraryReferenceVisitor as a pointer into the code buffer.
 * LibraryUsageCollector keeps the highest command, constant and data type numbers seen per library
 * index, and Remapper writes new indexes through the same pointers. LibraryReferenceFanOut lets
 * one walk feed several visitors, and MapLibrariesByName builds the old-to-new map by library
 * name, adding missing libraries to the target program.
 */
#include "language/library_references.h"

#include "base/gbk.h"
#include "language/code_bytes.h"
#include "language/code_walker.h"
#include "model/data_type.h"
#include "model/program_model.h"

namespace lumo {

namespace {

// Hands the library references the walk meets to a LibraryReferenceVisitor.
class LibraryReferenceWalk : public CodeVisitor {
 public:
  LibraryReferenceWalk(uint8_t* code, LibraryReferenceVisitor& v) : data_(code), v_(v) {}

  // Every call record goes to AnyCallRecord. Only a call into a real library has its 16-bit
  // library field, four bytes into the record, handed to Call.
  WalkStep EnterCall(const CallRecord& call, CodePlace) override {
    v_.AnyCallRecord(data_ + call.start);
    if (IsRealLibrary(call.library)) v_.Call(data_ + call.start + 4, call.command);
    return WalkStep::kContinue;
  }
  WalkStep EnterElement(int32_t offset, uint8_t kind, CodePlace) override {
    if (kind == kElemLibConstant) v_.LibraryConstant(data_ + offset + 1);
    return WalkStep::kContinue;
  }
  // Only a member selection whose owner is a library type with a library number of 0 or more names
  // a library. The owner's type code sits five bytes into the suffix.
  WalkStep EnterSuffix(const VariableSuffix& s) override {
    if (s.kind == kVarMember && IsLibraryType(s.ownerType) && LibraryNumberOf(s.ownerType) >= 0)
      v_.MemberOwner(data_ + s.offset + 5);
    return WalkStep::kContinue;
  }

 private:
  uint8_t* data_;
  LibraryReferenceVisitor& v_;
};

// A reference whose old index lies outside the map, or maps to a negative or special index, is
// left as it is.
class Remapper : public LibraryReferenceVisitor {
 public:
  explicit Remapper(const std::vector<int32_t>& map) : map_(map) {}
  void Call(uint8_t* field, uint32_t) override {
    int32_t to;
    if (Map(LoadLE16(field), &to)) StoreLE16(field, uint16_t(to));
  }
  // The low word holds the library index + 1, so 0 means no library and is skipped. For example,
  // 0x00030002 with map[1] = 4 becomes 0x00030005, and the high word stays.
  void LibraryConstant(uint8_t* field) override {
    uint32_t v = LoadLE32(field);
    int32_t to;
    if ((v & 0xFFFF) != 0 && Map(int32_t(v & 0xFFFF) - 1, &to))
      StoreLE32(field, (v & 0xFFFF0000u) | uint32_t(to + 1));
  }
  // The new index + 1 goes into the high word and the low word is kept. Mapped to 4, the high word
  // becomes 5.
  void MemberOwner(uint8_t* field) override {
    uint32_t v = LoadLE32(field);
    int32_t to;
    if (Map(LibraryNumberOf(v), &to)) StoreLE32(field, (uint32_t(to + 1) << 16) | (v & 0xFFFF));
  }

 private:
  // Library constants and type codes keep the index + 1 in 16 bits, so new indexes stay below
  // 0xFFFC like those of call records.
  bool Map(int32_t from, int32_t* to) const {
    if (from < 0 || size_t(from) >= map_.size()) return false;
    int32_t m = map_[size_t(from)];
    if (m < 0 || m >= kFirstSpecialLibrary) return false;
    *to = m;
    return true;
  }
  const std::vector<int32_t>& map_;
};

}  // namespace

void LibraryUsageCollector::Call(uint8_t* field, uint32_t command) {
  // Command numbers come from the code; keep the count within int32.
  Raise(LoadLE16(field), &LibraryUsage::commandCount,
        command >= 0x7FFFFFFFu ? 0x7FFFFFFF : int32_t(command) + 1);
}

void LibraryUsageCollector::LibraryConstant(uint8_t* field) {
  uint32_t v = LoadLE32(field);
  // A constant word with either half 0 is not counted. Otherwise the constant count of library
  // (low word - 1) rises to at least the high word.
  if ((v & 0xFFFF) == 0 || (v >> 16) == 0) return;
  Raise(int32_t(v & 0xFFFF) - 1, &LibraryUsage::constantCount, int32_t(v >> 16));
}

void LibraryUsageCollector::MemberOwner(uint8_t* field) {
  uint32_t code = LoadLE32(field);
  Raise(LibraryNumberOf(code), &LibraryUsage::dataTypeCount, int32_t(code & 0xFFFF));
}

// Grows the usage table on demand so that the slot for this library exists, then keeps the larger
// of the stored and the new value. Indexes below 0, or at kFirstSpecialLibrary and above, are
// ignored.
void LibraryUsageCollector::Raise(int32_t library, int32_t LibraryUsage::*field, int32_t value) {
  if (library < 0 || library >= kFirstSpecialLibrary) return;
  if (size_t(library) >= usage_.size()) usage_.resize(size_t(library) + 1);
  int32_t& slot = usage_[size_t(library)].*field;
  if (value > slot) slot = value;
}

// Null entries are dropped, so callers can pass optional visitors. The rest are called in the
// order given.
LibraryReferenceFanOut::LibraryReferenceFanOut(
    std::initializer_list<LibraryReferenceVisitor*> visitors) {
  for (LibraryReferenceVisitor* v : visitors)
    if (v) visitors_.push_back(v);
}

void LibraryReferenceFanOut::Call(uint8_t* field, uint32_t command) {
  for (LibraryReferenceVisitor* v : visitors_) v->Call(field, command);
}
void LibraryReferenceFanOut::LibraryConstant(uint8_t* field) {
  for (LibraryReferenceVisitor* v : visitors_) v->LibraryConstant(field);
}
void LibraryReferenceFanOut::MemberOwner(uint8_t* field) {
  for (LibraryReferenceVisitor* v : visitors_) v->MemberOwner(field);
}
void LibraryReferenceFanOut::AnyCallRecord(uint8_t* record) {
  for (LibraryReferenceVisitor* v : visitors_) v->AnyCallRecord(record);
}

// True only when the walk reaches the end of the code. References met before a failure have
// already been visited, and for Remapper already rewritten.
bool WalkLibraryReferences(uint8_t* code, int32_t size, LibraryReferenceVisitor& visitor) {
  LibraryReferenceWalk walk(code, visitor);
  return CodeWalker(CodeView{code, size}, &walk).Units() == WalkStatus::kDone;
}

// Walks only the single element at pos, read as an argument, instead of whole units.
bool WalkElementLibraryReferences(uint8_t* code, int32_t size, int32_t pos,
                                  LibraryReferenceVisitor& visitor) {
  LibraryReferenceWalk walk(code, visitor);
  return CodeWalker(CodeView{code, size}, &walk).ElementAt(pos, CodePlace::kArgument) ==
         WalkStatus::kDone;
}

bool CollectLibraryUsage(const uint8_t* code, int32_t size, std::vector<LibraryUsage>& usage) {
  LibraryUsageCollector c(usage);  // only reads through the fields it is handed
  return WalkLibraryReferences(const_cast<uint8_t*>(code), size, c);
}

bool CollectElementLibraryUsage(const uint8_t* code, int32_t size, int32_t pos,
                                std::vector<LibraryUsage>& usage) {
  LibraryUsageCollector c(usage);
  return WalkElementLibraryReferences(const_cast<uint8_t*>(code), size, pos, c);
}

bool RemapLibraries(uint8_t* code, int32_t size, const std::vector<int32_t>& oldToNew) {
  Remapper r(oldToNew);
  return WalkLibraryReferences(code, size, r);
}

bool RemapElementLibraries(uint8_t* code, int32_t size, int32_t pos,
                           const std::vector<int32_t>& oldToNew) {
  Remapper r(oldToNew);
  return WalkElementLibraryReferences(code, size, pos, r);
}

// Returns the part of a library list line before its first carriage return, or the whole line when
// there is none: "abc\rdef" gives "abc".
std::string LibraryLineName(const std::string& line) {
  size_t cr = line.find('\r');
  return cr == std::string::npos ? line : line.substr(0, cr);
}

// Entry i is the index in into.libraries for fromLibraries[i]: the first library with an equal
// name, or else the full line appended at the end. With into [A] and from [B, A], B is appended as
// 1 and the map is [1, 0]. A repeated name maps to the same index.
std::vector<int32_t> MapLibrariesByName(const std::vector<std::string>& fromLibraries,
                                        ProgramModel& into) {
  std::vector<int32_t> map;
  map.reserve(fromLibraries.size());
  for (const std::string& line : fromLibraries) {
    std::string name = LibraryLineName(line);
    int32_t found = -1;
    for (size_t i = 0; i < into.libraries.size(); ++i) {
      if (GbkNamesEqual(LibraryLineName(into.libraries[i]), name)) {
        found = int32_t(i);
        break;
      }
    }
    if (found < 0) {
      found = int32_t(into.libraries.size());
      into.libraries.push_back(line);
      // libraryStates is kept at least as long as libraries, so every appended library has a state
      // slot.
      if (into.libraryStates.size() < into.libraries.size())
        into.libraryStates.resize(into.libraries.size());
    }
    map.push_back(found);
  }
  return map;
}

// The target program's library list is extended before the code is rewritten, so added libraries
// remain even when the walk returns false.
bool RemapLibrariesByName(uint8_t* code, int32_t size,
                          const std::vector<std::string>& fromLibraries, ProgramModel& into) {
  return RemapLibraries(code, size, MapLibrariesByName(fromLibraries, into));
}

}  // namespace lumo
