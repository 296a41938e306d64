// The message boxes of a running program (信息框, the run time's error boxes): a box whose title
// is left out carries the program's name, never an empty caption.
#include <gtest/gtest.h>
#include <windows.h>
// The host interface has a method of this name; the API is called by its explicit name.
#undef MessageBox

#include <string>

#include "shell/win32/wide_text.h"
#include "ui_support.h"
#include "win32/win32_host.h"

namespace lumo {
namespace {

using uitest::ClickButton;
using uitest::DialogScript;

TEST(ProgramMessageBox, ATitleLeftOutIsTheProgramsName) {
  rt::Win32Host win32Host("我的程序");
  rt::Host& host = win32Host;
  struct Case {
    std::string title;     // as the program gives it (GBK)
    std::wstring caption;  // as the box shows it
  } cases[] = {
      {"", L"我的程序"},
      {"提示", L"提示"},
  };
  for (const Case& c : cases) {
    std::wstring text;
    DialogScript script;
    script.Then(c.caption, [&](HWND box) {
      text = uitest::MessageBoxText(box);
      if (c.title.empty()) uitest::SaveScreenshot(L"program_message_box_untitled");
      ClickButton(box, IDNO);
    });
    EXPECT_EQ(host.MessageBox("保存吗？", c.title, MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(script.pending(), 0u) << GbkFromWide(c.caption);
    EXPECT_EQ(text, L"保存吗？");
  }

  // The run time's own error box has no title of its own either.
  DialogScript script;
  script.Then(L"我的程序", [](HWND box) { ClickButton(box, IDOK); });
  host.ReportError("出错了\n");
  EXPECT_EQ(script.pending(), 0u);
}

}  // namespace
}  // namespace lumo
