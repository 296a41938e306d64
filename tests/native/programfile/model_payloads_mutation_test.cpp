// Damaged streams of a whole program: a rich valid stream truncated at every length and bit-
// flipped thousands of times must be read without crash, leak or hang; every refusal reports a
// message and leaves an empty model.
#include <gtest/gtest.h>

#include <random>

#include "programfile/model_payloads.h"
#include "programfile/program_file.h"
#include "rich_model.h"

namespace lumo {
namespace {

std::vector<uint8_t> RichStream(uint32_t type, bool module) {
  testing::RichModel rich;
  ModelSectionPayloads payloads;
  std::vector<std::vector<uint8_t>> edit = {{1, 2, 3}, {4}};
  payloads.SetEditStatesToWrite(&edit);
  CollectingSink sink;
  WriteRequest req;
  req.fileType = type;
  req.moduleFlag = module;
  req.saveMode = true;
  std::vector<uint8_t> out;
  EXPECT_TRUE(WriteProgram(rich.model, req, payloads, {}, sink, out));
  return out;
}

void ReadDamaged(const std::vector<uint8_t>& bytes, bool module, bool verify) {
  ProgramModel model;
  ModelSectionPayloads payloads;
  ProgramFileOptions options;
  options.verifySectionData = verify;
  CollectingSink sink;
  std::vector<std::vector<uint8_t>> edit;
  ReadRequest req;
  req.moduleFlag = module;
  req.editStates = &edit;
  bool ok = ReadProgram(model, bytes.data(), bytes.size(), req, payloads, options, sink);
  if (ok) return;
  // A refusal without a message is allowed only where the framing itself gives out (a record
  // mark or the end record missing); with every record intact the reader says why it refused.
  StreamListing listing = ListSections(bytes.data(), bytes.size());
  bool framed = listing.magicOk && listing.reachedEnd;
  for (const SectionListing& s : listing.sections) framed = framed && s.headerSumOk;
  if (framed) {
    EXPECT_FALSE(sink.messages.empty());
  }
  EXPECT_EQ(model.subprograms().Count(), 0);
  EXPECT_EQ(model.programSets().Count(), 0);
  EXPECT_EQ(model.windows().Count(), 0);
  EXPECT_TRUE(model.libraries.empty());
  EXPECT_TRUE(model.detachedSubprograms.empty());
  EXPECT_TRUE(edit.empty());
}

TEST(ModelPayloadsMutation, EveryTruncation) {
  for (bool module : {false, true}) {
    auto stream = RichStream(module ? 3 : 1, module);
    for (size_t n = 0; n < stream.size(); ++n) {
      std::vector<uint8_t> cut(stream.begin(), stream.begin() + long(n));
      ProgramModel model;
      ModelSectionPayloads payloads;
      CollectingSink sink;
      ReadRequest req;
      req.moduleFlag = module;
      EXPECT_FALSE(ReadProgram(model, cut.data(), cut.size(), req, payloads, {}, sink)) << n;
      EXPECT_EQ(model.subprograms().Count(), 0);
      EXPECT_TRUE(model.libraries.empty());
    }
  }
}

TEST(ModelPayloadsMutation, RandomBitFlipsWithoutDataSums) {
  // Without the data sums every flip reaches the payload readers.
  std::mt19937 rng(20261212);
  for (bool module : {false, true}) {
    auto stream = RichStream(module ? 3 : 1, module);
    std::uniform_int_distribution<size_t> pos(8, stream.size() - 1);
    std::uniform_int_distribution<int> bit(0, 7), flips(1, 4);
    for (int round = 0; round < 4000; ++round) {
      auto damaged = stream;
      int k = flips(rng);
      for (int i = 0; i < k; ++i) damaged[pos(rng)] ^= uint8_t(1u << bit(rng));
      ReadDamaged(damaged, module, /*verify=*/false);
    }
  }
}

TEST(ModelPayloadsMutation, RandomBitFlipsWithDataSums) {
  std::mt19937 rng(7);
  auto stream = RichStream(1, false);
  std::uniform_int_distribution<size_t> pos(0, stream.size() - 1);
  for (int round = 0; round < 2000; ++round) {
    auto damaged = stream;
    damaged[pos(rng)] ^= uint8_t(1u << (round % 8));
    ReadDamaged(damaged, false, true);
  }
}

}  // namespace
}  // namespace lumo
