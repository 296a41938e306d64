#pragma once
// The phrase editor ("名称词组编辑对话框"): the text of the phrase file in a multi-line box,
// 自动整理 (tidy: the valid phrases once each, one per line), 确认 (write the file) and 取消.
// While it is open the prompt area tells how phrases are written; the prompt shown before
// comes back when it closes. A file that cannot be written is reported in an error box.
#include <windows.h>

#include <functional>
#include <string>

namespace lumo {

inline constexpr const char kPhraseEditorTitle[] = "名称词组编辑对话框";
inline constexpr const char kPhraseEditorPrompt[] =
    "1、词组之间可以用换行、全半角空格、制表符分隔开。\r\n2、词组内容必须为全中文，且不能包括 GBK 汉字。";
inline constexpr int kPhraseTidyButtonId = 1101;
inline constexpr int kPhraseTextId = 1100;

// True when the file was written (the caller reads the phrases again).
bool EditNamePhrases(HWND owner, const std::string& phraseFilePath, const std::function<std::string()>& prompt,
                     const std::function<void(const std::string&)>& setPrompt);

}  // namespace lumo
