/*
 * Exercises the array-bounds field, which stores a count byte followed by a 32-bit size for each
 * dimension; 200 dimensions therefore take 1 + 200 × 4 = 801 bytes. ParseArrayBounds turns
 * comma-separated half- or full-width digits into that field, dropping zero dimensions unless the
 * only dimension is a lone zero. FormatArrayBounds turns the field back into text, and
 * ArrayBoundsFieldLength checks that a raw field holds as many bytes as its count claims.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/array_bounds.h"

namespace lumo {
namespace {

TEST(ArrayBounds, ParseTexts) {
  struct Case {
    std::string text;
    bool ok;
    std::vector<int32_t> dims;
    bool array;  // count byte non-zero
  } cases[] = {
      {"10 , 0 , 3", true, {10, 3}, true},
      {"0", true, {0}, true},
      {"\xA3\xB0", true, {0}, true},                  // full-width zero alone
      {" 0 ", true, {0}, true},
      {"", true, {}, false},
      {"0,0", true, {}, false},                       // zero dimensions dropped
      {"5,", true, {5}, true},
      {"\xA3\xB1\xA3\xB2\xA3\xAC\xA1\xA1\xA3\xB3", true, {12, 3}, true},  // "１２，　３"
      {"1a", false, {}, false},
      {"-1", false, {}, false},
      {"1;2", false, {}, false},
      {"\xA3\xC1", false, {}, false},                 // full-width letter
      {"\xA3", false, {}, false},                     // lone lead byte
      {"2147483647", true, {2147483647}, true},
      {"2147483648", false, {}, false},               // beyond 32 bits
  };
  for (const Case& c : cases) {
    // The field starts with a stray byte so the test shows that parsing replaces the whole field.
    std::vector<uint8_t> field = {99};
    bool ok = ParseArrayBounds(c.text, field);
    EXPECT_EQ(ok, c.ok) << c.text;
    // Only successful parses are checked further.
    if (!ok || !c.ok) continue;
    EXPECT_EQ(field[0] != 0, c.array) << c.text;
    EXPECT_EQ(ArrayDimensions(field.data(), int32_t(field.size())), c.dims) << c.text;
    // The field length reported from the bytes must equal the whole field, so nothing is left over
    // past the sizes.
    EXPECT_EQ(ArrayBoundsFieldLength(field.data(), int32_t(field.size())), int32_t(field.size()));
  }
}

TEST(ArrayBounds, TwoHundredDimensionsFitAndTwoHundredOneFail) {
  std::string text = "1";
  for (int i = 1; i < 200; ++i) text += ",1";
  std::vector<uint8_t> field;
  ASSERT_TRUE(ParseArrayBounds(text, field));
  EXPECT_EQ(field[0], 200);
  EXPECT_EQ(field.size(), 801u);
  // A 201st dimension is over the limit and fails.
  EXPECT_FALSE(ParseArrayBounds(text + ",1", field));
  // Dropped zero dimensions do not count.
  EXPECT_TRUE(ParseArrayBounds(text + ",0", field));
}

TEST(ArrayBounds, FormatAndFieldLengths) {
  EXPECT_EQ(FormatArrayBounds(MakeArrayBounds({10, 3})), "10,3");
  EXPECT_EQ(FormatArrayBounds(MakeArrayBounds({0})), "0");
  EXPECT_EQ(FormatArrayBounds(NoArrayBounds()), "");
  // A count byte above the 200 limit formats as nothing; its field length reports 5 when 5 bytes
  // are given and -1 when only 4 are.
  std::vector<uint8_t> odd = {201, 1, 2, 3, 4};
  EXPECT_EQ(FormatArrayBounds(odd), "");
  EXPECT_EQ(ArrayBoundsFieldLength(odd.data(), 5), 5);
  EXPECT_EQ(ArrayBoundsFieldLength(odd.data(), 4), -1);
  std::vector<uint8_t> cut = {2, 1, 0, 0, 0, 2};  // claims two sizes, holds one and a bit
  EXPECT_EQ(ArrayBoundsFieldLength(cut.data(), int32_t(cut.size())), -1);
  EXPECT_EQ(FormatArrayBounds(cut), "");
  // A null field has no valid length.
  EXPECT_EQ(ArrayBoundsFieldLength(nullptr, 0), -1);
  // Building bounds from 201 dimensions gives an empty field.
  EXPECT_TRUE(MakeArrayBounds(std::vector<int32_t>(201, 1)).empty());
}

}  // namespace
}  // namespace lumo
