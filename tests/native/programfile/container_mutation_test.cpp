// Damaged program streams: every truncation and thousands of random bit flips of a valid
// stream must be read without crash, leak or hang; each refusal reports a message and leaves
// an empty model.
#include <gtest/gtest.h>

#include <random>

#include "model/program_model.h"
#include "programfile/program_file.h"
#include "programfile/section.h"

namespace lumo {
namespace {

std::vector<uint8_t> ValidStream() {
  ProgramModel model;
  model.Reset();
  model.userInfo.programName = "变异测试";
  model.userInfo.remark = "备注";
  model.userInfo.email = "a@b.c";
  OpaqueSectionPayloads payloads;
  payloads.blocks[kSectionProgram] = std::vector<uint8_t>(64, 0x5A);
  payloads.blocks[kSectionResources] = {1, 2, 3};
  payloads.blocks[kSectionInitialModules] = {0, 0, 0, 0, 0, 0};
  payloads.blocks[kSectionLosable] = {4, 0, 0, 0};
  payloads.blocks[kSectionEditInfo] = {0, 0, 0, 0, 1, 0, 0, 0, 9};
  ProgramFileOptions options;
  CollectingSink sink;
  WriteRequest save;
  save.saveMode = true;
  std::vector<uint8_t> out;
  EXPECT_TRUE(WriteProgram(model, save, payloads, options, sink, out));
  return out;
}

// Reads `stream` the way Open does and checks the invariants of a refusal.
bool ReadDamaged(const std::vector<uint8_t>& stream, bool verify, const std::string& what) {
  ProgramModel model;
  OpaqueSectionPayloads payloads;
  ProgramFileOptions options;
  options.verifySectionData = verify;
  CollectingSink sink;
  std::vector<std::vector<uint8_t>> editStates;
  ReadRequest request;
  request.filePath = "m.lumo";
  request.editStates = &editStates;
  bool ok = LoadProgram(model, stream.data(), stream.size(), request, payloads, options, sink);
  if (!ok) {
    EXPECT_FALSE(sink.messages.empty()) << what;
    EXPECT_EQ(sink.messages.back().kind, MessageKind::Error) << what;
    EXPECT_EQ(model.state, 0u) << what;
    EXPECT_EQ(model.userInfo, UserInfo{}) << what;
    EXPECT_EQ(model.systemInfo.bytes, SystemInfo::NewFile().bytes) << what;
    EXPECT_TRUE(payloads.blocks.empty()) << what;
    EXPECT_TRUE(editStates.empty()) << what;
  } else {
    EXPECT_TRUE(model.state & ProgramModel::kStateComplete) << what;
  }
  UserInfo info;
  ReadUserInfo(stream.data(), stream.size(), info);
  ListSections(stream.data(), stream.size());
  return ok;
}

TEST(ContainerMutation, EveryTruncationIsRefusedCleanly) {
  const std::vector<uint8_t> valid = ValidStream();
  for (size_t len = 0; len < valid.size(); ++len) {
    std::vector<uint8_t> cut(valid.begin(), valid.begin() + len);
    // Any cut loses at least part of the end record.
    EXPECT_FALSE(ReadDamaged(cut, len % 2 == 0, "truncated to " + std::to_string(len)));
  }
}

TEST(ContainerMutation, RandomBitFlipsNeverCrash) {
  const std::vector<uint8_t> valid = ValidStream();
  std::mt19937 rng(20261212);
  int refused = 0;
  for (int round = 0; round < 6000; ++round) {
    std::vector<uint8_t> bad = valid;
    int flips = 1 + int(rng() % 4);
    for (int i = 0; i < flips; ++i) bad[rng() % bad.size()] ^= uint8_t(1u << (rng() % 8));
    if (!ReadDamaged(bad, round % 2 == 0, "round " + std::to_string(round))) ++refused;
  }
  // Most flips land in checked bytes; a run where nothing is refused means the checks are off.
  EXPECT_GT(refused, 1000);
}

}  // namespace
}  // namespace lumo
