// The packed files kept between standalone builds: a file is compressed again exactly when its
// bytes changed, and what is kept follows the last build.
#include "builder/packed_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "image/compressed_image.h"
#include "platform/files.h"

namespace lumo {
namespace {

int compressCalls = 0;
bool compressFails = false;

// The real Compress, counted; it fails on demand.
int32_t LUMO_STDCALL CountingCompress(uint8_t* destination, int32_t capacity, const uint8_t* source,
                                      int32_t length) {
  ++compressCalls;
  if (compressFails) return -1;
  return hx1::CompressCall(destination, capacity, source, length);
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class PackedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    compressCalls = 0;
    compressFails = false;
    dir_ = TemporaryDirectory() + "lumo_packed_files_" + std::to_string(getpid()) + "/";
    ASSERT_TRUE(MakeDirectory(dir_));
  }
  void TearDown() override { RemoveDirectoryTree(dir_); }

  // Packs `name` and answers what the image unpacks to ("" when packing failed), counting
  // the calls of Compress it took.
  std::string Pack(const std::string& name, int* calls) {
    const int before = compressCalls;
    std::vector<uint8_t> image;
    const bool ok = files_.Pack(dir_ + name, &CountingCompress, image);
    *calls = compressCalls - before;
    if (!ok) {
      EXPECT_TRUE(image.empty());
      return "";
    }
    auto unpacked = hx1::InflateImage(image.data(), image.size());
    EXPECT_TRUE(unpacked.has_value());
    return unpacked ? std::string(unpacked->begin(), unpacked->end()) : "?";
  }
  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(WriteFileReplacing(dir_ + name, Bytes(text)));
  }

  std::string dir_;
  PackedFiles files_;
};

TEST_F(PackedFilesTest, AFileIsCompressedAgainOnlyWhenItsBytesChanged) {
  int calls = 0;
  Write("a.lmr", "first version");
  EXPECT_EQ(Pack("a.lmr", &calls), "first version");
  EXPECT_EQ(calls, 2) << "the capacity, then the image";
  EXPECT_EQ(Pack("a.lmr", &calls), "first version");
  EXPECT_EQ(calls, 0);
  // Same size, one byte different.
  Write("a.lmr", "first versioN");
  EXPECT_EQ(Pack("a.lmr", &calls), "first versioN");
  EXPECT_EQ(calls, 2);
  // Gone: nothing is packed, and nothing kept that a file of the old bytes could reuse.
  ASSERT_TRUE(RemoveFile(dir_ + "a.lmr"));
  EXPECT_EQ(Pack("a.lmr", &calls), "");
  EXPECT_EQ(files_.size(), 0u);
  Write("a.lmr", "first versioN");
  EXPECT_EQ(Pack("a.lmr", &calls), "first versioN");
  EXPECT_EQ(calls, 2);
}

TEST_F(PackedFilesTest, AFailedCompressionKeepsNothing) {
  int calls = 0;
  Write("b.lmr", "library");
  compressFails = true;
  EXPECT_EQ(Pack("b.lmr", &calls), "");
  EXPECT_EQ(files_.size(), 0u);
  compressFails = false;
  EXPECT_EQ(Pack("b.lmr", &calls), "library");
  EXPECT_EQ(calls, 2);
}

TEST_F(PackedFilesTest, WhatIsKeptFollowsTheLastBuild) {
  int calls = 0;
  Write("a.lmr", "a");
  Write("b.lmr", "b");
  Pack("a.lmr", &calls);
  Pack("b.lmr", &calls);
  files_.KeepOnlyRecent();
  EXPECT_EQ(files_.size(), 2u);
  // The next build stores only a.
  Pack("a.lmr", &calls);
  EXPECT_EQ(calls, 0);
  files_.KeepOnlyRecent();
  EXPECT_EQ(files_.size(), 1u);
  EXPECT_EQ(Pack("b.lmr", &calls), "b");
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace lumo
