// The lines and labels of the candidate list.
#include "editor/candidate_list.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(CandidateList, LinesCarryTheirLabelAndOwner) {
  EXPECT_EQ(CandidateListLine(0, {"相乘", "系统核心支持库"}), "1、相乘 （系统核心支持库）");
  EXPECT_EQ(CandidateListLine(8, {"子程序9", "程序集1"}), "9、子程序9 （程序集1）");
  EXPECT_EQ(CandidateListLine(9, {"甲", ""}), "A、甲");
  EXPECT_EQ(CandidateListLine(34, {"乙", "全局容器"}), "Z、乙 （全局容器）");
  EXPECT_EQ(CandidateListHeading("xc"), "现有多个名称与指定拼音输入字“xc”相对应，请选择其一：");
}

TEST(CandidateList, TypedLabelsChooseTheirEntry) {
  const struct {
    char c;
    int32_t index;
  } cases[] = {{'1', 0}, {'9', 8}, {'A', 9}, {'a', 9}, {'z', 34}, {'Z', 34}, {'0', -1}, {'_', -1}};
  for (const auto& c : cases) EXPECT_EQ(CandidateIndexOfLabel(c.c), c.index) << c.c;
  // Every label a line is given chooses that line again.
  for (int32_t i = 0; i < kCandidateLabelCount; ++i)
    EXPECT_EQ(CandidateIndexOfLabel(CandidateListLine(i, {"名", ""})[0]), i);
}

}  // namespace
}  // namespace lumo
