#pragma once
// The names a built program's data leaves out, kept beside it so that a run-time error can
// still say where it happened: each subprogram's name and the text of each of its statements
// by code offset. The builder puts the table right behind the program image in resource 200
// (the program reader stops at the image's end section and never sees it); the run entry finds
// it from the end of the resource.
//
// Layout (little-endian): the table, then a 16-byte footer.
//   table:  int32 version (1), int32 subprogram count n, then n times:
//           int32 subprogram id, text name, int32 statement count m, then m times:
//           int32 code offset, text statement
//           (text = int32 length, then that many GBK bytes)
//   footer: int32 table size, int32 FNV-1a hash of the table, the 8 bytes "LUMOSRCN"
// A table that is absent, cut short, fails its hash or breaks any count or length is ignored.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "language/library_lookup.h"
#include "model/program_model.h"

namespace lumo {

struct SourceNames {
  std::map<uint32_t, std::string> subprograms;                       // id -> name
  std::map<std::pair<uint32_t, int32_t>, std::string> statements;   // (id, offset) -> text

  // The name of a subprogram, or null.
  const std::string* Subprogram(uint32_t id) const;
  // The text of the statement at `offset` of a subprogram's code, or null.
  const std::string* Statement(uint32_t id, int32_t offset) const;
};

// The names of `model` (a program that still has them): every named subprogram, and the text
// of every statement line that calls something, as the editor shows it.
SourceNames CollectSourceNames(ProgramModel& model, const LibraryLookup& libs);

// The table with its footer.
std::vector<uint8_t> EncodeSourceNames(const SourceNames& names);

// Reads the table that ends `data` (the bytes behind the mode byte and stored files of
// resource 200: the program image and the table). False, and `out` empty, when `data` does not
// end in a sound table.
bool DecodeSourceNames(const uint8_t* data, size_t size, SourceNames* out);

}  // namespace lumo
