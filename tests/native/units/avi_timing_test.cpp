/*
 * Tests the reader of an AVI file's opening bytes: AviStart builds a minimal header, the first
 * test reads its frame period and count back and scales the period by a playback rate, and the
 * second feeds changed, zeroed or cut headers that must all be refused.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

#include "base/le.h"
#include "units/avi_timing.h"

namespace lumo::units {
namespace {

// The first bytes of an AVI file with the given frame period and count.
std::vector<uint8_t> AviStart(uint32_t period, uint32_t frames) {
  // The size fields at offsets 4 and 16 stay zero; offset 28 holds the main header's length, 56,
  // with the period 4 bytes and the frame count 20 bytes after it.
  std::vector<uint8_t> b(kAviHeaderBytes, 0);
  auto put = [&](size_t at, const char* four) { std::memcpy(&b[at], four, 4); };
  put(0, "RIFF");
  put(8, "AVI ");
  put(12, "LIST");
  put(20, "hdrl");
  put(24, "avih");
  StoreLE32(&b[28], 56);
  StoreLE32(&b[32], period);
  StoreLE32(&b[48], frames);
  return b;
}

TEST(AviTiming, ReadsThePeriodAndFrameCountOfTheMainHeader) {
  const std::vector<uint8_t> ok = AviStart(40000, 25);
  AviTiming t;
  ASSERT_TRUE(ReadAviTiming(ok.data(), ok.size(), &t));
  EXPECT_EQ(t.microsecondsPerFrame, 40000u);
  EXPECT_EQ(t.frames, 25u);
  EXPECT_EQ(FramePeriodMs(t, 1.0), 40u);
  EXPECT_EQ(FramePeriodMs(t, 2.0), 20u);
  EXPECT_EQ(FramePeriodMs(t, 0.5), 80u);
  EXPECT_EQ(FramePeriodMs(t, 1000.0), 1u);  // never 0
  EXPECT_EQ(FramePeriodMs(t, 0), 40u);      // no rate: the file's own
}

TEST(AviTiming, AnythingElseIsRefused) {
  std::vector<std::vector<uint8_t>> bad;
  for (size_t at : {0, 8, 12, 20, 24}) {
    std::vector<uint8_t> b = AviStart(40000, 25);
    // XOR with 0x20 flips the case of the first letter of each four-character code, so a near
    // match still fails.
    b[at] ^= 0x20;
    bad.push_back(b);
  }
  bad.push_back(AviStart(0, 25));
  bad.push_back(AviStart(40000, 0));
  std::vector<uint8_t> shortHeader = AviStart(40000, 25);
  StoreLE32(&shortHeader[28], 8);
  bad.push_back(shortHeader);
  // The frame count ends at byte 52, so every shorter prefix lacks a field.
  for (size_t n = 0; n < 52; ++n) {
    std::vector<uint8_t> cut = AviStart(40000, 25);
    cut.resize(n);
    bad.push_back(cut);
  }
  for (size_t i = 0; i < bad.size(); ++i) {
    AviTiming t;
    EXPECT_FALSE(ReadAviTiming(bad[i].data(), bad[i].size(), &t)) << i;
  }
}

}  // namespace
}  // namespace lumo::units
