#pragma once
// What the prompt line says when a program was made or opened and its first window would open
// in the window designer, which this system does not offer yet: which window that is, and how
// the program's pages are reached from the work pane's 程序 tab instead. GBK.
#include <string>

namespace lumo {

class ProgramModel;

// For a program never saved (a new one) the text starts with "已新建程序（尚未存盘）。", for
// a program read from `model.filePath` with "已打开程序“<path>”。". Then it names the first
// window that cannot be designed yet (when there is one) and the first program set, whose
// code page a double click in the 程序 tab opens (without program sets: the other pages listed
// there). Ends with "。".
std::string FirstViewPrompt(const ProgramModel& model);

}  // namespace lumo
