// Text for the wide Win32 calls: the UI's GBK ↔ UTF-16 pair and the platform services'
// conversion are one conversion through code page 936, whatever the process's ANSI code page.
// Needs no window, so it runs with the Wine tests rather than the UI tests.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/code_page_text.h"
#include "shell/win32/wide_text.h"

namespace lumo {
namespace {

TEST(WideTextWine, GbkLiteralsBecomeTheirChineseCharacters) {
  struct Case {
    const char* gbk;
    const wchar_t* wide;
  };
  const Case cases[] = {
      {"", L""},
      {"Lumo", L"Lumo"},
      {"全中文全可视Lumo语言", L"全中文全可视Lumo语言"},
      {"执行“a.exe”失败!", L"执行“a.exe”失败!"},
      {"就绪。（包括正在显示对话框时）", L"就绪。（包括正在显示对话框时）"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WideFromGbk(c.gbk), c.wide) << c.gbk;
    EXPECT_EQ(GbkFromWide(c.wide), c.gbk) << c.gbk;
    // The platform services convert the same way.
    EXPECT_EQ(WideFromGbkText(c.gbk), c.wide) << c.gbk;
    EXPECT_EQ(GbkTextFromWide(c.wide), c.gbk) << c.gbk;
  }
  // The narrow literal really is GBK: "全" is C8 AB.
  EXPECT_EQ(std::string("全"), "\xC8\xAB");
  // Text with an embedded zero keeps its length (views, not C strings).
  EXPECT_EQ(WideFromGbk(std::string_view("\xC8\xAB\0A", 4)), std::wstring(L"全\0A", 3));
  EXPECT_EQ(GbkFromWide(std::wstring_view(L"全\0A", 3)), std::string("\xC8\xAB\0A", 4));
  // A character outside GBK cannot reach the model unchanged.
  EXPECT_EQ(GbkFromWide(L"a\u0E01b"), "a?b");
}

}  // namespace
}  // namespace lumo
