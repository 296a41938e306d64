#include "language/library_references.h"

#include "base/gbk.h"
#include "language/code_bytes.h"
#include "language/code_reader.h"
#include "model/data_type.h"
#include "model/program_model.h"

namespace lumo {

namespace {

class Walker {
 public:
  Walker(uint8_t* code, int32_t size, LibraryReferenceVisitor& v)
      : data_(code), code_{code, size}, v_(v) {}

  bool Statements() {
    int32_t p = 0;
    while (code_.Has(p)) {
      int32_t n = UnitLength(code_, p);
      if (n <= 0) return false;
      if (CarriesCall(data_[p]) && !CallRecordAt(p + 1, 0)) return false;
      p += n;
    }
    return true;
  }

  bool Element(int32_t p, int depth) {
    if (depth > kMaxWalkDepth || ElementLength(code_, p) <= 0) return false;
    switch (data_[p]) {
      case kElemLibConstant: v_.LibraryConstant(data_ + p + 1); return true;
      case kElemVariable: return Variable(p + 1, depth + 1);
      case kElemCall: return CallRecordAt(p + 1, depth + 1);
      case kElemSetBegin:
        for (ElementCursor c(code_, p + 1, kElemSetEnd); c.Valid(); c.Next())
          if (!Element(c.Offset(), depth + 1)) return false;
        return true;
      default: return true;
    }
  }

 private:
  bool CallRecordAt(int32_t pos, int depth) {
    CallRecord call;
    if (depth > kMaxWalkDepth || !ReadCallRecord(code_, pos, &call)) return false;
    v_.AnyCallRecord(data_ + pos);
    if (IsRealLibrary(call.library)) v_.Call(data_ + pos + 4, call.command);
    if (!Variable(call.target, depth + 1)) return false;
    for (ElementCursor c(code_, call.arguments, kArgListEnd); c.Valid(); c.Next())
      if (!Element(c.Offset(), depth + 1)) return false;
    return true;
  }

  bool Variable(int32_t p, int depth) {
    VariableHead head;
    if (depth > kMaxWalkDepth || VariableReferenceLength(code_, p) <= 0 ||
        !ReadVariableHead(code_, p, &head))
      return false;
    if (data_[p] == kVarNone) return true;
    int32_t q = head.suffixes;
    while (code_.Has(q) && data_[q] != kVarEnd) {
      if (data_[q] == kVarMember) {
        uint32_t owner = LoadLE32(data_ + q + 5);
        if (IsLibraryType(owner) && LibraryNumberOf(owner) >= 0) v_.MemberOwner(data_ + q + 5);
        q += 9;
        continue;
      }
      int32_t item = q + 1;
      switch (code_.At(item)) {
        case kVarIndexNumber: q = item + 5; break;
        case kVarBegin:
          if (!Variable(item, depth + 1)) return false;
          q = item + VariableReferenceLength(code_, item);
          break;
        case kElemCall:
          if (!CallRecordAt(item + 1, depth + 1)) return false;
          q = item + 1 + CallRecordLength(code_, item + 1);
          break;
        default: return false;
      }
    }
    return code_.Has(q);
  }

  uint8_t* data_;
  CodeView code_;
  LibraryReferenceVisitor& v_;
};

class UsageCollector : public LibraryReferenceVisitor {
 public:
  explicit UsageCollector(std::vector<LibraryUsage>& usage) : usage_(usage) {}
  void Call(uint8_t* field, uint32_t command) override {
    // Command numbers come from the code; keep the count within int32.
    Raise(LoadLE16(field), &LibraryUsage::commandCount,
          command >= 0x7FFFFFFFu ? 0x7FFFFFFF : int32_t(command) + 1);
  }
  void LibraryConstant(uint8_t* field) override {
    uint32_t v = LoadLE32(field);
    if ((v & 0xFFFF) == 0 || (v >> 16) == 0) return;
    Raise(int32_t(v & 0xFFFF) - 1, &LibraryUsage::constantCount, int32_t(v >> 16));
  }
  void MemberOwner(uint8_t* field) override {
    uint32_t code = LoadLE32(field);
    Raise(LibraryNumberOf(code), &LibraryUsage::dataTypeCount, int32_t(code & 0xFFFF));
  }

 private:
  void Raise(int32_t library, int32_t LibraryUsage::*field, int32_t value) {
    if (library < 0 || library >= kFirstSpecialLibrary) return;
    if (size_t(library) >= usage_.size()) usage_.resize(size_t(library) + 1);
    int32_t& slot = usage_[size_t(library)].*field;
    if (value > slot) slot = value;
  }
  std::vector<LibraryUsage>& usage_;
};

class Remapper : public LibraryReferenceVisitor {
 public:
  explicit Remapper(const std::vector<int32_t>& map) : map_(map) {}
  void Call(uint8_t* field, uint32_t) override {
    int32_t to;
    if (Map(LoadLE16(field), &to)) StoreLE16(field, uint16_t(to));
  }
  void LibraryConstant(uint8_t* field) override {
    uint32_t v = LoadLE32(field);
    int32_t to;
    if ((v & 0xFFFF) != 0 && Map(int32_t(v & 0xFFFF) - 1, &to))
      StoreLE32(field, (v & 0xFFFF0000u) | uint32_t(to + 1));
  }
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

bool WalkLibraryReferences(uint8_t* code, int32_t size, LibraryReferenceVisitor& visitor) {
  return Walker(code, size, visitor).Statements();
}

bool WalkElementLibraryReferences(uint8_t* code, int32_t size, int32_t pos,
                                  LibraryReferenceVisitor& visitor) {
  return Walker(code, size, visitor).Element(pos, 0);
}

bool CollectLibraryUsage(const uint8_t* code, int32_t size, std::vector<LibraryUsage>& usage) {
  UsageCollector c(usage);  // only reads through the fields it is handed
  return WalkLibraryReferences(const_cast<uint8_t*>(code), size, c);
}

bool CollectElementLibraryUsage(const uint8_t* code, int32_t size, int32_t pos,
                                std::vector<LibraryUsage>& usage) {
  UsageCollector c(usage);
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

std::string LibraryLineName(const std::string& line) {
  size_t cr = line.find('\r');
  return cr == std::string::npos ? line : line.substr(0, cr);
}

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
      if (into.libraryStates.size() < into.libraries.size())
        into.libraryStates.resize(into.libraries.size());
    }
    map.push_back(found);
  }
  return map;
}

bool RemapLibrariesByName(uint8_t* code, int32_t size,
                          const std::vector<std::string>& fromLibraries, ProgramModel& into) {
  return RemapLibraries(code, size, MapLibrariesByName(fromLibraries, into));
}

}  // namespace lumo
