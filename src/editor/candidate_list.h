#pragma once
// The texts of the candidate list ("请选择：") that name input shows when several names match an
// input word: the entry lines with their labels (1 to 9, then A to Z), the line above the list,
// the tip in the prompt area, and the labels typed to choose an entry.
#include <cstdint>
#include <string>
#include <string_view>

#include "language/name_input.h"

namespace lumo {

inline constexpr const char kCandidateListTitle[] = "请选择：";
inline constexpr const char kCandidateChooseButton[] = "选 择 (&O)";
inline constexpr const char kCandidateDraftButton[] = "存为草稿后退出编辑(&D)";
inline constexpr int32_t kCandidateDraftButtonId = 1038;
// The most entries the labels can name.
inline constexpr int32_t kCandidateLabelCount = 35;
// Shown in the prompt area while the list is open.
inline constexpr const char kCandidateListTip[] =
    "提示： 1、可以直接键入列表项首的数字或字母标号进行选择。\r\n"
    "2、在输入字后加上“'”及列表项的标号可以不经本列表直接选择，如：xc'1（首拼）、xiangcheng'1（全拼）、"
    "xdig'1（双拼）。";

// The line above the list, with the input word.
std::string CandidateListHeading(std::string_view word);
// Entry `index` (from 0): its label, "、", the name and, with an owner, " （" owner "）".
std::string CandidateListLine(int32_t index, const NameCandidate& candidate);
// The entry a typed label character chooses (either case for letters), or -1.
int32_t CandidateIndexOfLabel(char c);

}  // namespace lumo
