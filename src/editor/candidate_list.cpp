/*
 * Builds the candidate list's heading and labelled entry lines, and maps typed labels back to
 * entry indexes.
 */
#include "editor/candidate_list.h"

namespace lumo {

std::string CandidateListHeading(std::string_view word) {
  return "现有多个名称与指定拼音输入字“" + std::string(word) + "”相对应，请选择其一：";
}

std::string CandidateListLine(int32_t index, const NameCandidate& candidate) {
  std::string line;
  // Index 9 becomes 'A' and 34 becomes 'Z'; entries from 35 on get no label.
  if (index >= 0 && index < 9) line += char('1' + index);
  else if (index >= 9 && index < kCandidateLabelCount) line += char('A' + index - 9);
  line += "、" + candidate.name;
  if (!candidate.owner.empty()) line += " （" + candidate.owner + "）";
  return line;
}

// This is the inverse of the labels, so 'b' gives 10.
int32_t CandidateIndexOfLabel(char c) {
  if (c >= '1' && c <= '9') return c - '1';
  if (c >= 'A' && c <= 'Z') return 9 + (c - 'A');
  if (c >= 'a' && c <= 'z') return 9 + (c - 'a');
  return -1;
}

}  // namespace lumo
