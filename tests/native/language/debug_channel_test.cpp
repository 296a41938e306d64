// The debug channel block: fields at their offsets, the bounded spin lock, and the readers of
// what the other side wrote (value requests, descriptor blocks, status text, call stack),
// which must refuse damaged bytes without reading past them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <thread>

#include "base/le.h"
#include "platform/clock.h"
#include "language/debug_channel.h"

namespace lumo::debug {
namespace {

struct Block {
  alignas(8) std::array<uint8_t, kChannelSize> bytes{};
  DebugChannel channel{bytes.data()};
};

TEST(DebugChannel, FieldsLieAtTheirOffsets) {
  Block b;
  b.channel.SetControlWord(Command::kWrite);
  b.channel.SetStop(0, {kStopOneShot, 0x04000010u, 2});
  b.channel.SetStop(100, {kStopBreakpoint, 0x04000011u, 0x1234});
  b.channel.SetStatus(Status::kError);
  b.channel.SetStatusValue(1);
  b.channel.SetStatusPosition(-1);
  b.channel.SetStatusText("错");
  b.channel.SetCallStack({{0x04000010u, 8}, {0x04000011u, 20}});
  const uint8_t* p = b.bytes.data();
  EXPECT_EQ(LoadLE16(p + 4), 7);
  EXPECT_EQ(int16_t(LoadLE16(p + 1104)), -1);
  EXPECT_EQ(LoadLE32(p + 1106), 0x04000010u);
  EXPECT_EQ(LoadLE32(p + 1110), 2u);
  EXPECT_EQ(int16_t(LoadLE16(p + 1104 + 1000)), -2);
  EXPECT_EQ(LoadLE32(p + 1104 + 1006), 0x1234u);
  EXPECT_EQ(LoadLE16(p + 2114), 2);
  EXPECT_EQ(LoadLE32(p + 2116), 1u);
  EXPECT_EQ(LoadLE32(p + 2120), 0xFFFFFFFFu);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 2124)), "错");
  EXPECT_EQ(LoadLE32(p + 3214), 0x04000010u);
  EXPECT_EQ(LoadLE32(p + 3218), 8u);
  EXPECT_EQ(LoadLE32(p + 3222), 0x04000011u);
  EXPECT_EQ(LoadLE32(p + 3230), 0u);  // the end frame
  // Records outside 0 to 100 are neither written nor read.
  b.channel.SetStop(101, {kStopBreakpoint, 1, 1});
  EXPECT_EQ(b.channel.Stop(101), StopRecord{});
  EXPECT_EQ(LoadLE16(p + 2114), 2);
}

TEST(DebugChannel, LockIsExclusiveAndALockLeftHeldTimesOut) {
  Block b;
  ASSERT_TRUE(b.channel.Lock(100));
  // A peer that died holding the lock: the wait ends, reporting failure, within its bound.
  const int64_t begun = MonotonicMilliseconds();
  EXPECT_FALSE(b.channel.Lock(50));
  const int64_t waited = MonotonicMilliseconds() - begun;
  EXPECT_GE(waited, 50);
  EXPECT_LT(waited, 2000);
  b.channel.Unlock();
  EXPECT_TRUE(b.channel.Lock(0));
  b.channel.Unlock();
  b.channel.Unlock();  // one unlock too many leaves the word at 0
  EXPECT_EQ(LoadLE32(b.bytes.data()), 0u);

  // Two threads counting under the lock lose no increment.
  int counter = 0;
  auto work = [&] {
    for (int i = 0; i < 2000; ++i) {
      ASSERT_TRUE(b.channel.Lock(5000));
      ++counter;
      b.channel.Unlock();
    }
  };
  std::thread other(work);
  work();
  other.join();
  EXPECT_EQ(counter, 4000);
}

TEST(DebugChannel, WaitForTheControlWordIsBounded) {
  Block b;
  b.channel.SetControlWord(Command::kContinue);
  EXPECT_FALSE(b.channel.WaitForControlClear(20));
  std::thread program([&] {
    SleepMilliseconds(5);
    b.channel.SetControlWord(Command::kNone);
  });
  EXPECT_TRUE(b.channel.WaitForControlClear(5000));
  program.join();
  // A value outside the command table reads as no command.
  StoreLE16(b.bytes.data() + kControlOffset, 99);
  EXPECT_EQ(b.channel.ControlWord(), Command::kNone);
}

TEST(DebugChannel, TextsAndTheCallStackStayInsideTheirFields) {
  Block b;
  // A status text without a terminating zero is cut at the field's end.
  std::memset(b.bytes.data() + kStatusTextOffset, 'x', kStatusTextSize);
  EXPECT_EQ(b.channel.StatusText().size(), kStatusTextSize);
  b.channel.SetStatusText(std::string(5000, 'y'));
  EXPECT_EQ(b.channel.StatusText(), std::string(kStatusTextSize - 1, 'y'));
  // A full call stack has no end frame: 100 frames, none read beyond the block.
  std::vector<CallFrame> full(150, CallFrame{7, 3});
  b.channel.SetCallStack(full);
  EXPECT_EQ(b.channel.CallStack().size(), size_t(kCallFrameCount));
  // An access-area text runs at most to the stop table.
  std::memset(b.bytes.data() + kAccessOffset, 'z', kAccessSize);
  EXPECT_EQ(b.channel.AccessText(kAccessTail).size(), kStopTableOffset - kAccessTail);
  EXPECT_EQ(b.channel.AccessText(5000), "");
  EXPECT_FALSE(b.channel.PutAccessBytes(kStopTableOffset - 2, "abc", 3));
  EXPECT_FALSE(b.channel.PutAccessText(kAccessTail, std::string(kAccessSize, 'q')));
  EXPECT_EQ(b.channel.AccessU32(kStopTableOffset - 2), 0u);
}

TEST(DebugChannel, ValueRequestsRoundTripAndDamagedOnesAreRefused) {
  const std::vector<RequestStep> steps = {{false, 3}, {true, 2}, {false, 1}};
  const std::string request = BuildValueRequest(0x05000007u, steps);
  EXPECT_EQ(request.size(), 5u + 6 + 9 + 6 + 1);
  const auto* bytes = reinterpret_cast<const uint8_t*>(request.data());
  uint32_t key = 0;
  std::vector<RequestStep> read;
  // Bytes after the request do not belong to it.
  std::string followed = request + "tail";
  EXPECT_EQ(ParseValueRequest(reinterpret_cast<const uint8_t*>(followed.data()), followed.size(), &key, &read),
            request.size());
  EXPECT_EQ(key, 0x05000007u);
  ASSERT_EQ(read.size(), steps.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(read[i].member, steps[i].member);
    EXPECT_EQ(read[i].number, steps[i].number);
  }
  // Every cut is refused.
  for (size_t n = 0; n < request.size(); ++n) EXPECT_EQ(ParseValueRequest(bytes, n, &key, &read), 0u) << n;
  struct Case {
    size_t at;
    uint8_t value;
  } damaged[] = {{0, 0x39}, {5, 0x41}, {6, 0x3A}, {11, 0x00}};
  for (const Case& c : damaged) {
    std::string bad = request;
    bad[c.at] = char(c.value);
    EXPECT_EQ(ParseValueRequest(reinterpret_cast<const uint8_t*>(bad.data()), bad.size(), &key, &read), 0u) << c.at;
  }
}

TEST(DebugChannel, DescriptorBlocksRoundTripAndTruncatedOnesAreRefused) {
  const std::vector<VariableDescriptor> entries = {
      {0x05000001u, false, {}}, {0x05000002u, true, {2, 3}}, {0x05000003u, true, {0}}};
  const std::string block = EncodeDescriptors(entries);
  const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
  std::vector<VariableDescriptor> read;
  ASSERT_TRUE(DecodeDescriptors(bytes, block.size(), &read));
  EXPECT_EQ(read, entries);
  // A cut inside an entry is refused; a cut between entries is a shorter valid block.
  const std::vector<size_t> boundaries = {0, 5, 5 + 5 + 8};
  for (size_t n = 0; n < block.size(); ++n) {
    const bool atBoundary = std::find(boundaries.begin(), boundaries.end(), n) != boundaries.end();
    EXPECT_EQ(DecodeDescriptors(bytes, n, &read), atBoundary) << n;
  }
  // A count above 200 marks a value that is not an array, in five bytes.
  const uint8_t wide[] = {1, 0, 0, 5, 201};
  ASSERT_TRUE(DecodeDescriptors(wide, sizeof wide, &read));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_FALSE(read[0].isArray);
  // A negative dimension is refused.
  const uint8_t negative[] = {1, 0, 0, 5, 1, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_FALSE(DecodeDescriptors(negative, sizeof negative, &read));
}

// Random bytes and flipped bits of valid answers: the readers never read outside what they
// are given (ASan watches) and always answer.
TEST(DebugChannel, ReadersSurviveRandomBytes) {
  std::mt19937 random(23);
  const std::string request = BuildValueRequest(7, {{false, 1}, {true, 2}});
  const std::string block = EncodeDescriptors({{1, true, {2, 2}}, {2, false, {}}});
  for (int round = 0; round < 20000; ++round) {
    std::string r = round % 2 ? request : block;
    const size_t cut = random() % (r.size() + 1);
    r.resize(cut);
    for (int flips = int(random() % 4); flips > 0 && !r.empty(); --flips) r[random() % r.size()] ^= char(1 << (random() % 8));
    std::vector<uint8_t> heap(r.begin(), r.end());  // exact size, so ASan sees any overrun
    uint32_t key;
    std::vector<RequestStep> steps;
    std::vector<VariableDescriptor> entries;
    const size_t used = ParseValueRequest(heap.data(), heap.size(), &key, &steps);
    EXPECT_LE(used, heap.size());
    DecodeDescriptors(heap.data(), heap.size(), &entries);
  }
  Block b;
  for (int round = 0; round < 2000; ++round) {
    for (auto& byte : b.bytes) byte = uint8_t(random());
    EXPECT_LE(b.channel.CallStack().size(), size_t(kCallFrameCount));
    EXPECT_LE(b.channel.StatusText().size(), kStatusTextSize);
    EXPECT_LE(b.channel.AccessText(kAccessTail).size(), kAccessSize);
  }
}

}  // namespace
}  // namespace lumo::debug
