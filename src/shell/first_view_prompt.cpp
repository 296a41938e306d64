/*
 * Builds the prompt text from the model: new or opened, then the first window when there is one,
 * then the first program set or, without program sets, a general hint.
 */
#include "shell/first_view_prompt.h"

#include "model/program_model.h"

namespace lumo {

std::string FirstViewPrompt(const ProgramModel& model) {
  std::string text = model.filePath.empty() ? std::string("已新建程序（尚未存盘）。")
                                            : "已打开程序“" + model.filePath + "”。";
  if (model.windows().Count() > 0) {
    text += "窗口设计器尚未提供，程序的窗口“" + std::string(model.windows().NameAt(0)) +
            "”暂时不能打开设计；";
  }
  text += "请在工作夹的“程序”页中双击";
  if (model.programSets().Count() > 0) {
    text += "程序集“" + std::string(model.programSets().NameAt(0)) + "”或其它页，打开其代码页。";
  } else {
    text += "要编辑的页（如“全局容器”），打开该页。";
  }
  return text;
}

}  // namespace lumo
