// Loads lib/hx1.lmx the way the executable builder does (LoadLibraryW, Compress by its plain
// name) and checks the Compress export's contract: size query, packing, refusals.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "image/compressed_image.h"
#include "libraries/compress_call.h"
#include "test_directory.h"

namespace lumo {
namespace {

std::wstring LibPath(const wchar_t* file) { return test::TestLibPath(file); }

class Hx1Dll : public testing::Test {
 protected:
  void SetUp() override {
    // SetUp loads the library the way the builder does; if an ASSERT here fails, gtest skips the
    // test body but still runs TearDown.
    module_ = LoadLibraryW(LibPath(L"hx1.lmx").c_str());
    ASSERT_NE(module_, nullptr) << "cannot load, error " << GetLastError();
    // The cast goes through void* so that FARPROC is not converted straight to an unrelated
    // function-pointer type.
    compress_ = reinterpret_cast<CompressFn>(reinterpret_cast<void*>(GetProcAddress(module_, kCompressExportName)));
    ASSERT_NE(compress_, nullptr);
  }
  void TearDown() override {
    // The null check is needed because TearDown also runs after SetUp failed to load the module.
    if (module_) FreeLibrary(module_);
  }

  // The two calls of the builder: ask for the capacity, then pack into a buffer of it.
  std::vector<uint8_t> Pack(const std::vector<uint8_t>& data) {
    // Size query: a null destination with capacity 0 asks for the buffer size needed. Even empty
    // input must need more than the header, since every image carries one.
    const int32_t capacity = compress_(nullptr, 0, data.data(), int32_t(data.size()));
    EXPECT_GT(capacity, int32_t(hx1::kCompressedImageHeaderSize));
    // A failed query returns -1, and a negative int would become a huge size_t in the vector
    // constructor.
    if (capacity <= 0) return {};
    std::vector<uint8_t> out(capacity);
    const int32_t written = compress_(out.data(), capacity, data.data(), int32_t(data.size()));
    EXPECT_GT(written, 0);
    EXPECT_LE(written, capacity);
    // Only the written bytes form the image; clamping keeps a -1 from turning into a huge resize
    // and leaves an empty vector instead.
    out.resize(written > 0 ? written : 0);
    return out;
  }

  HMODULE module_ = nullptr;
  CompressFn compress_ = nullptr;
};

std::vector<uint8_t> RandomBytes(size_t n) {
  // The fixed seed makes the bytes the same on every run, and random data barely compresses.
  std::mt19937 engine(42);
  std::vector<uint8_t> bytes(n);
  for (uint8_t& b : bytes) b = uint8_t(engine());
  return bytes;
}

TEST_F(Hx1Dll, ExportHasItsPlainNameOnly) {
  // Decorated stdcall names (16 bytes of arguments) must be absent, so only the plain name reaches
  // the builder.
  EXPECT_EQ(GetProcAddress(module_, "_Compress@16"), nullptr);
  EXPECT_EQ(GetProcAddress(module_, "Compress@16"), nullptr);
  // No support library: nothing for the library manager to take it for one.
  EXPECT_EQ(GetProcAddress(module_, "GetLibInf"), nullptr);
}

TEST_F(Hx1Dll, PacksWhatTheSizeQueryMadeRoomForIntoCompressedImages) {
  std::vector<uint8_t> repetitive(300000);
  // Indexing with i % 8 cycles through the eight bytes of the literal, embedded zeros included,
  // because nothing reads it up to a terminator.
  for (size_t i = 0; i < repetitive.size(); ++i) repetitive[i] = uint8_t("MZ\x90\0\3\0\0\0"[i % 8]);
  const struct {
    const char* name;
    std::vector<uint8_t> data;
  } samples[] = {
      {"empty", {}},
      {"small", {'h', 'x', '1', 0, 0xFF}},
      {"random", RandomBytes(200000)},
      {"repetitive", repetitive},
  };
  for (const auto& s : samples) {
    SCOPED_TRACE(s.name);
    // Each sample must come back byte for byte from InflateImage, the empty one too.
    const std::vector<uint8_t> image = Pack(s.data);
    const auto back = hx1::InflateImage(image.data(), image.size());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, s.data);
  }
  // The 300000 repetitive bytes must pack into fewer than 3000 bytes.
  EXPECT_LT(Pack(repetitive).size(), repetitive.size() / 100);
}

TEST_F(Hx1Dll, EmptyInputMayComeWithoutASource) {
  // With length 0 the source is never needed, so null is accepted in both calls.
  const int32_t capacity = compress_(nullptr, 0, nullptr, 0);
  ASSERT_GT(capacity, 0);
  std::vector<uint8_t> out(capacity);
  const int32_t written = compress_(out.data(), capacity, nullptr, 0);
  ASSERT_GT(written, 0);
  const auto back = hx1::InflateImage(out.data(), size_t(written));
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(back->empty());
}

TEST_F(Hx1Dll, TooSmallCapacityGivesMinusOne) {
  const std::vector<uint8_t> data = RandomBytes(4000);
  const std::vector<uint8_t> image = Pack(data);
  ASSERT_FALSE(image.empty());
  const int32_t length = int32_t(data.size());
  std::vector<uint8_t> out(image.size());
  // Exactly the image's size is enough; anything less is not.
  EXPECT_EQ(compress_(out.data(), int32_t(image.size()), data.data(), length), int32_t(image.size()));
  // Each capacity from one byte short down to 0, the bare header size among them, must be refused
  // with -1.
  for (int32_t capacity : {int32_t(image.size()) - 1, int32_t(hx1::kCompressedImageHeaderSize), 1, 0}) {
    SCOPED_TRACE(capacity);
    EXPECT_EQ(compress_(out.data(), capacity, data.data(), length), -1);
  }
}

TEST_F(Hx1Dll, BadArgumentsGiveMinusOne) {
  uint8_t source[16] = {1, 2, 3};
  uint8_t out[256];
  // Each case breaks one argument rule, in both size-query and packing forms where that applies,
  // and every one expects -1.
  const struct {
    const char* name;
    uint8_t* destination;
    int32_t capacity;
    const uint8_t* source;
    int32_t length;
  } cases[] = {
      {"negative length, size query", nullptr, 0, source, -1},
      {"negative length", out, int32_t(sizeof out), source, -5},
      {"null source with a length, size query", nullptr, 0, nullptr, 3},
      {"null source with a length", out, int32_t(sizeof out), nullptr, 3},
      {"negative capacity", out, -1, source, 3},
      {"null destination with a capacity", nullptr, 100, source, 3},
      {"length beyond the capacity range", nullptr, 0, source, INT32_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(compress_(c.destination, c.capacity, c.source, c.length), -1);
  }
}

}  // namespace
}  // namespace lumo
