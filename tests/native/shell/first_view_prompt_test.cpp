// The prompt line's text when a program's first window would open in the window designer.
#include <gtest/gtest.h>

#include "native/libraries/core_library_loader.h"
#include "model/program_model.h"
#include "programfile/new_program.h"
#include "shell/first_view_prompt.h"

namespace lumo {
namespace {

TEST(FirstViewPrompt, NamesTheWindowThatCannotBeDesignedAndTheProgramSetToOpen) {
  test::CoreLibraryLoader libs;
  struct Case {
    int32_t startMode;  // 1 through a start window, 2 through _启动子程序
    std::string path;
    std::string prompt;
  } cases[] = {
      // Started through its window: no program set yet.
      {1, "", "已新建程序（尚未存盘）。窗口设计器尚未提供，程序的窗口“_启动窗口”暂时不能打开设计；"
              "请在工作夹的“程序”页中双击要编辑的页（如“全局容器”），打开该页。"},
      {2, "D:\\程序\\甲.lumo",
       "已打开程序“D:\\程序\\甲.lumo”。请在工作夹的“程序”页中双击程序集“程序集1”或其它页，"
       "打开其代码页。"},
  };
  for (const Case& c : cases) {
    ProgramModel model;
    std::string error;
    ASSERT_TRUE(NewProgram(model, libs.manager, false, c.startMode, NewWindowSize{380, 250}, error))
        << error;
    model.filePath = c.path;
    EXPECT_EQ(FirstViewPrompt(model), c.prompt) << c.startMode;
  }
  ProgramModel empty;
  EXPECT_EQ(FirstViewPrompt(empty),
            "已新建程序（尚未存盘）。请在工作夹的“程序”页中双击要编辑的页（如“全局容器”），打开该页。");
}

}  // namespace
}  // namespace lumo
