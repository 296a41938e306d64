#pragma once
// The dialogs the docking panes host. Each holds two tab controls with the same tabs, one with
// the tabs on top and one with them at the bottom; the pane that hosts the dialog chooses which
// is shown. Behind the tabs lie the tab pages (one window each).
//
// CWorkDialog (the work pane's dialog): tabs 支持库, 程序, 属性 with the library tree, the program
// tree and the property area. CStatusDialog (the status pane's): tabs 提示, 输出, 调用表 with the
// prompt text (1001), the output text (1002) and the call list (1036).
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace lumo {

class CTabbedPaneDialog {
 public:
  virtual ~CTabbedPaneDialog() = default;
  HWND hwnd() const { return hwnd_; }
  int CurrentTab() const { return current_; }
  // Shows the tab's page and calls tabChanged.
  void SelectTab(int tab);
  bool TabsAtBottom() const { return bottom_; }
  void SetTabsAtBottom(bool bottom);
  // Moves the dialog into another parent window (a pane) and shows it.
  void MoveTo(HWND parent);
  HWND Page(int tab) const { return tab >= 0 && tab < int(pages_.size()) ? pages_[size_t(tab)] : nullptr; }
  HWND VisibleTabControl() const { return bottom_ ? tabsBottom_ : tabsTop_; }
  // Called after the user (or SelectTab) changed the tab.
  std::function<void(int)> tabChanged;

 protected:
  struct TabInfo {
    const char* caption;  // GBK
    const char* tooltip;  // GBK
    int image;            // in the tab image list, -1 none
  };
  bool CreateBase(HINSTANCE instance, HWND parent, const wchar_t* className,
                  const std::vector<TabInfo>& tabs, UINT topId, UINT bottomId, HFONT font,
                  HIMAGELIST images);
  virtual bool CreatePages(HINSTANCE instance, HFONT font) = 0;
  void AddPage(HWND page) { pages_.push_back(page); }
  virtual LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void Layout();

  HWND hwnd_ = nullptr;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  HWND tabsTop_ = nullptr, tabsBottom_ = nullptr;
  std::vector<HWND> pages_;
  std::vector<std::wstring> tooltips_;
  int current_ = 0;
  bool bottom_ = false;
};

class CWorkDialog : public CTabbedPaneDialog {
 public:
  static constexpr const wchar_t* kClassName = L"LumoWorkDialog";
  enum Tab { kLibraryTab = 0, kProgramTab = 1, kPropertyTab = 2 };
  bool Create(HINSTANCE instance, HWND parent, HFONT font);
  HWND libraryTree() const { return Page(kLibraryTab); }
  HWND programTree() const { return Page(kProgramTab); }

 protected:
  bool CreatePages(HINSTANCE instance, HFONT font) override;
};

class CStatusDialog : public CTabbedPaneDialog {
 public:
  static constexpr const wchar_t* kClassName = L"LumoStatusDialog";
  enum Tab { kPromptTab = 0, kOutputTab = 1, kCallTab = 2 };
  static constexpr UINT kTopTabsId = 1000, kPromptId = 1001, kOutputId = 1002,
                        kBottomTabsId = 1003, kCallListId = 1036;
  bool Create(HINSTANCE instance, HWND parent, HFONT font, HIMAGELIST tabImages);
  HWND promptEdit() const { return Page(kPromptTab); }
  HWND outputEdit() const { return Page(kOutputTab); }
  HWND callList() const { return Page(kCallTab); }
  // A double click on a line of the call list (its index).
  std::function<void(int)> callLineChosen;
  // The colour scheme's text and background colours (colours 0 and 1) for the two texts and the
  // call list, and the program editor's font for them (the caller keeps the font alive).
  void SetColours(COLORREF text, COLORREF background);
  void SetTextFont(HFONT font);
  ~CStatusDialog() override;

 protected:
  bool CreatePages(HINSTANCE instance, HFONT font) override;
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  COLORREF text_ = GetSysColor(COLOR_WINDOWTEXT);
  COLORREF background_ = GetSysColor(COLOR_WINDOW);
  HBRUSH brush_ = nullptr;
};

}  // namespace lumo
