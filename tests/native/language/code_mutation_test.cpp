// Statement code comes from files: every scan, length function, the index rebuild, the library
// walks, relinking and the text form must stop at the end of malformed code, never read past
// it and never hang. Valid code is cut at every length and bit-flipped many times; under ASan
// any read outside the exact-size copy is a failure.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "code_fixture.h"
#include "fake_library.h"
#include "language/block_scans.h"
#include "language/code_reader.h"
#include "language/code_rows.h"
#include "language/index_rebuild.h"
#include "language/library_references.h"
#include "language/relink.h"
#include "language/statement_text.h"
#include "language/table_shift.h"
#include "sample_code.h"

namespace lumo::test {
namespace {

class Mutation : public ::testing::Test {
 protected:
  // Runs everything over `bytes`, placed in a heap block of exactly its size.
  void Exercise(const std::vector<uint8_t>& bytes, uint32_t seed) {
    std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size() + (bytes.empty() ? 1 : 0)]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    CodeView v{exact.get(), int32_t(bytes.size())};
    int32_t n = v.size;

    for (int32_t p = 0; p < n; ++p) {
      ElementLength(v, p);
      VariableReferenceLength(v, p);
      CallRecordLength(v, p);
      ArgumentsStart(v, p);
      UnitLength(v, p);
      RowClassAt(v, p);
      ExpansionStateAt(v, p);
      StoredStringText(v, p);
    }
    // Scans from a few starts, text of every row start and element start seen by a walk.
    std::mt19937 rng(seed);
    for (int i = 0; i < 4 && n > 0; ++i) {
      int32_t from = int32_t(rng() % uint32_t(n));
      FindBranchEnd(v, from);
      FindIfTrueBodyEnd(v, from);
      FindNextSwitchBranch(v, from);
      FindElseMarker(v, from);
    }
    StatementText plain(f.model, libs, symbols);
    StatementText annotated(f.model, libs, symbols, {true, true, true});
    for (int32_t p = 0; p < n; ++p) {
      if (CarriesCall(v.data[p])) {
        plain.Line(v, p);
        annotated.Line(v, p);
      } else if (IsElementByte(v.data[p]) && (rng() & 7) == 0) {
        plain.Element(v, p);
      }
    }
    std::vector<LibraryUsage> usage;
    CollectLibraryUsage(v.data, n, usage);
    ASSERT_LE(usage.size(), size_t(kFirstSpecialLibrary));

    // Tables and in-place rewrites work on the subprogram's own buffers.
    f.SetCode(bytes);
    SubprogramCode sc = f.Code();
    RebuildIndex(sc);
    for (int32_t i = 0; i < sc.lines.Count(); ++i) {
      DepthAt(sc.blocks, sc.lines.At(i));
      if (i % 3 == 0) RebuildIndex(sc, sc.lines.At(i));
    }
    if (n > 0) {
      int32_t at = int32_t(rng() % uint32_t(n));
      ShiftTables(sc, at, -int32_t(rng() % 8));
      ShiftTables(sc, at, int32_t(rng() % 8));
    }
    ByteBuffer& code = f.code->Block(kBlockStatements);
    RemapLibraries(code.data(), code.size(), {1, 0});
    RelinkError error;
    RelinkStatements(f.model, *f.code, nullptr, &error);
  }

  CodeFixture f;
  FakeLibraries libs;
  StatementSymbols symbols;
};

TEST_F(Mutation, TruncatedAtEveryLength) {
  SampleCode s = MakeSampleCode(f);
  for (size_t cut = 0; cut <= s.bytes.size(); ++cut) {
    std::vector<uint8_t> part(s.bytes.begin(), s.bytes.begin() + int64_t(cut));
    Exercise(part, uint32_t(cut));
  }
}

TEST_F(Mutation, BitFlipsAndByteSubstitutions) {
  SampleCode s = MakeSampleCode(f);
  std::mt19937 rng(20240601);
  // Bytes that are meaningful somewhere: a substitution makes structural mistakes likely.
  const uint8_t interesting[] = {0x01, 0x16, 0x1F, 0x20, 0x21, 0x36, 0x37, 0x38, 0x3A, 0x50,
                                 0x52, 0x6A, 0x6B, 0x6D, 0x70, 0x74, 0xFF, 0x00};
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> b = s.bytes;
    int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      size_t at = rng() % b.size();
      if (rng() & 1) b[at] ^= uint8_t(1u << (rng() % 8));
      else b[at] = interesting[rng() % sizeof interesting];
    }
    if (rng() % 4 == 0) b.resize(rng() % b.size());
    Exercise(b, uint32_t(round));
  }
}

TEST_F(Mutation, RandomBytes) {
  std::mt19937 rng(7);
  for (int round = 0; round < 500; ++round) {
    std::vector<uint8_t> b(rng() % 200);
    for (uint8_t& x : b) x = uint8_t(0x01 + rng() % 0x75);
    Exercise(b, uint32_t(round));
  }
}

}  // namespace
}  // namespace lumo::test
