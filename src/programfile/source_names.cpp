/*
 * Builds, writes and reads the table of subprogram names and statement texts kept behind a built
 * program. CollectSourceNames walks each subprogram's code unit by unit and renders the lines that
 * carry a call through StatementText. EncodeSourceNames groups the entries by subprogram id and
 * closes them with a size, hash and magic footer. DecodeSourceNames finds the table from that
 * footer at the end of the data and rejects it whole on any mismatch.
 */
#include "programfile/source_names.h"

#include <cstring>

#include "base/le.h"
#include "language/code_reader.h"
#include "language/statement_symbols.h"
#include "language/statement_text.h"

namespace lumo {

namespace {

constexpr uint32_t kVersion = 1;
constexpr char kMagic[8] = {'L', 'U', 'M', 'O', 'S', 'R', 'C', 'N'};
constexpr size_t kFooterSize = 16;

// 32-bit FNV-1a with its standard offset basis and prime.
uint32_t Fnv1a(const uint8_t* data, size_t size) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

}  // namespace

const std::string* SourceNames::Subprogram(uint32_t id) const {
  auto it = subprograms.find(id);
  return it == subprograms.end() ? nullptr : &it->second;
}

const std::string* SourceNames::Statement(uint32_t id, int32_t offset) const {
  auto it = statements.find({id, offset});
  return it == statements.end() ? nullptr : &it->second;
}

SourceNames CollectSourceNames(ProgramModel& model, const LibraryLookup& libs) {
  SourceNames names;
  StatementSymbols symbols;
  StatementText text(model, libs, symbols);
  const SubprogramTable& subs = model.subprograms();
  for (int32_t i = 0, n = subs.Count(); i < n; ++i) {
    const uint32_t id = subs.IdAt(i).value;
    const lumo::Subprogram* sub = subs.Find(subs.IdAt(i));
    if (!sub) continue;
    if (!sub->name.empty()) names.subprograms[id] = sub->name;
    const ByteBuffer& block = sub->Block(kCodeBlockCount);
    const CodeView code{block.data(), block.size()};
    for (int32_t pos = 0; pos < code.size;) {
      const int32_t length = UnitLength(code, pos);
      // A zero or negative unit length would never advance pos, so the walk of that subprogram
      // stops there.
      if (length <= 0) break;
      if (CarriesCall(code.At(pos))) {
        std::string line = text.Line(code, pos);
        // Empty lines are dropped, so Statement returns null for them rather than an empty text.
        if (!line.empty()) names.statements[{id, pos}] = std::move(line);
      }
      pos += length;
    }
  }
  return names;
}

std::vector<uint8_t> EncodeSourceNames(const SourceNames& names) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U32(kVersion);
  // Every subprogram that has a name or a statement text, in id order.
  std::map<uint32_t, std::vector<std::pair<int32_t, const std::string*>>> bySubprogram;
  // Inserting each named id first keeps subprograms that have a name but no statement texts.
  // Statements arrive ordered by (id, offset), so each list is in ascending offset order.
  for (const auto& [id, name] : names.subprograms) bySubprogram[id];
  for (const auto& [key, text] : names.statements) bySubprogram[key.first].push_back({key.second, &text});
  w.U32(uint32_t(bySubprogram.size()));
  for (const auto& [id, statements] : bySubprogram) {
    w.U32(id);
    const std::string* name = names.Subprogram(id);
    w.LengthText(name ? *name : std::string());
    w.U32(uint32_t(statements.size()));
    for (const auto& [offset, text] : statements) {
      w.I32(offset);
      w.LengthText(*text);
    }
  }
  // The size and hash cover the table alone, not the footer written after them.
  const uint32_t tableSize = uint32_t(out.size());
  const uint32_t hash = Fnv1a(out.data(), out.size());
  w.U32(tableSize);
  w.U32(hash);
  w.Bytes(kMagic, sizeof kMagic);
  return out;
}

bool DecodeSourceNames(const uint8_t* data, size_t size, SourceNames* out) {
  *out = SourceNames{};
  if (!data || size < kFooterSize) return false;
  const uint8_t* footer = data + size - kFooterSize;
  if (std::memcmp(footer + 8, kMagic, sizeof kMagic) != 0) return false;
  const uint32_t tableSize = LoadLE32(footer);
  if (tableSize > size - kFooterSize) return false;
  // The table sits right before the footer, and any bytes in front of it are ignored. With size
  // 100 and table size 40, the footer starts at 84 and the table at 44.
  const uint8_t* table = footer - tableSize;
  if (Fnv1a(table, tableSize) != LoadLE32(footer + 4)) return false;

  SourceNames names;
  ByteReader r(table, tableSize);
  if (r.U32() != kVersion) return false;
  const uint32_t count = r.U32();
  // Each entry takes at least 12 bytes: a count beyond that is damage, not a reason to loop.
  if (r.failed() || count > r.remaining() / 12) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t id = r.U32();
    std::string name;
    if (!r.LengthText(name)) return false;
    if (!name.empty()) names.subprograms[id] = std::move(name);
    const uint32_t statements = r.U32();
    // Each statement takes at least 8 bytes: its offset and its text length.
    if (r.failed() || statements > r.remaining() / 8) return false;
    for (uint32_t s = 0; s < statements; ++s) {
      const int32_t offset = r.I32();
      std::string text;
      if (!r.LengthText(text)) return false;
      names.statements[{id, offset}] = std::move(text);
    }
  }
  // Leftover bytes inside the declared table size also fail the read.
  if (!r.AtEnd()) return false;
  *out = std::move(names);
  return true;
}

}  // namespace lumo
