#pragma once
// Walks over the references from statement code into support libraries: every call record
// whose library is a real index (below 0xFFFC), every library constant (0x1C) and every member
// selection whose owner type is a library data type. Reading and writing program files and
// pasting statements copied from another program use them to record which library items are
// used and to renumber libraries.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "language/code_tables.h"

namespace lumo {

class ProgramModel;

// What a visitor is handed: the position of the 16-bit library field of a call record, of the
// 32-bit field of a 0x1C element, or of the 32-bit owner type of a 0x39 suffix.
class LibraryReferenceVisitor {
 public:
  virtual ~LibraryReferenceVisitor() = default;
  virtual void Call(uint8_t* libraryField, uint32_t command) = 0;
  virtual void LibraryConstant(uint8_t* field) = 0;
  virtual void MemberOwner(uint8_t* typeField) = 0;
  // Every call record the walk meets (drafts, subprogram and DLL command calls included), at
  // its command field, before its library reference is visited. Writers of compiled output use
  // it to blank the draft texts and comments of statements.
  virtual void AnyCallRecord(uint8_t* record) { (void)record; }
};

// Visits every library reference of a whole statement code. False when the code is malformed
// (the references before the fault have been visited).
bool WalkLibraryReferences(uint8_t* code, int32_t size, LibraryReferenceVisitor& visitor);
// The same for one argument element at `pos` (e.g. a constant's value).
bool WalkElementLibraryReferences(uint8_t* code, int32_t size, int32_t pos,
                                  LibraryReferenceVisitor& visitor);

// Per library: the highest command number used plus one, the highest constant number used plus
// one and the highest data-type number used (type numbers count from 1).
struct LibraryUsage {
  int32_t commandCount = 0;
  int32_t constantCount = 0;
  int32_t dataTypeCount = 0;
  bool operator==(const LibraryUsage&) const = default;
};

// Raises the entries of `usage` (grown to the highest library seen) by each reference it is
// handed.
class LibraryUsageCollector : public LibraryReferenceVisitor {
 public:
  explicit LibraryUsageCollector(std::vector<LibraryUsage>& usage) : usage_(usage) {}
  void Call(uint8_t* libraryField, uint32_t command) override;
  void LibraryConstant(uint8_t* field) override;
  void MemberOwner(uint8_t* typeField) override;

 private:
  void Raise(int32_t library, int32_t LibraryUsage::*field, int32_t value);
  std::vector<LibraryUsage>& usage_;
};

// Hands each reference to every visitor of its list in turn, so that several passes over the
// same code share one walk.
class LibraryReferenceFanOut : public LibraryReferenceVisitor {
 public:
  // Null entries are left out.
  LibraryReferenceFanOut(std::initializer_list<LibraryReferenceVisitor*> visitors);
  void Call(uint8_t* libraryField, uint32_t command) override;
  void LibraryConstant(uint8_t* field) override;
  void MemberOwner(uint8_t* typeField) override;
  void AnyCallRecord(uint8_t* record) override;

 private:
  std::vector<LibraryReferenceVisitor*> visitors_;
};

// Record mode: raises the entries of `usage` (grown to the highest library seen) by the uses in
// the code.
bool CollectLibraryUsage(const uint8_t* code, int32_t size, std::vector<LibraryUsage>& usage);
bool CollectElementLibraryUsage(const uint8_t* code, int32_t size, int32_t pos,
                                std::vector<LibraryUsage>& usage);

// Rewrite mode: every library index i with 0 <= oldToNew[i] < 0xFFFC becomes oldToNew[i];
// indexes outside the map, or mapped to a negative value, stay as they are.
bool RemapLibraries(uint8_t* code, int32_t size, const std::vector<int32_t>& oldToNew);
bool RemapElementLibraries(uint8_t* code, int32_t size, int32_t pos,
                           const std::vector<int32_t>& oldToNew);

// The name of a library in a LibraryLine (the text up to the first CR).
std::string LibraryLineName(const std::string& line);
// The map from the libraries of `fromLibraries` (LibraryLine texts) to `into`'s library list by
// library name, appending every missing library to `into` (its LibraryLine, and an empty entry
// in the per-library state) so that the map is complete.
std::vector<int32_t> MapLibrariesByName(const std::vector<std::string>& fromLibraries,
                                        ProgramModel& into);
// Rewrite by name: MapLibrariesByName, then RemapLibraries.
bool RemapLibrariesByName(uint8_t* code, int32_t size, const std::vector<std::string>& fromLibraries,
                          ProgramModel& into);

}  // namespace lumo
