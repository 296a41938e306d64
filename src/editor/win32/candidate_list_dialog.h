#pragma once
// The candidate list of name input as a modal dialog: "请选择：" with the line naming the input
// word, the list of candidates (the first selected; typing an entry's label chooses it), the
// choose button and, when offered, 存为草稿后退出编辑. While it is open the prompt area shows how
// to choose; the prompt it showed before comes back afterwards.
#include <windows.h>

#include <functional>
#include <string>

#include "language/name_input.h"

namespace lumo {

class CandidateListDialog : public CandidateChooser {
 public:
  // `owner` gives the window the dialog is modal to (asked at each Choose); the prompt
  // functions read and set the prompt area (either may be empty).
  CandidateListDialog(std::function<HWND()> owner, std::function<std::string()> prompt,
                      std::function<void(const std::string&)> setPrompt)
      : owner_(std::move(owner)), prompt_(std::move(prompt)), setPrompt_(std::move(setPrompt)) {}

  CandidateChoice Choose(std::string_view word, std::span<const NameCandidate> candidates,
                         bool offerDraft) override;

 private:
  std::function<HWND()> owner_;
  std::function<std::string()> prompt_;
  std::function<void(const std::string&)> setPrompt_;
};

}  // namespace lumo
