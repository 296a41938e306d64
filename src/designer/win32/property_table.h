#pragma once
// The property table of the work pane's 属性 tab: the unit chooser and the event chooser above
// the table control (ID 118), which shows and edits the properties of what the active window
// designer has selected. Values are edited in place (edit 119, with the typed-character filters
// of the kind), chosen from a drop-down list, the colour picker or the font dialog, or edited by
// the unit type's own dialog (kind 1024); each new value is the designer's action 0x2020039, one
// undo step shown on the live controls at once. The table follows the designer through
// DesignerWatcher (every selection change, focus change of a designer view, undo and redo).
//
//   PropertyTable table(app, app.frame().workDialog().Page(CWorkDialog::kPropertyTab));
//   WindowDesigner designer(model, window, settings, edits, DesignerServices{box, preview, handlers, table}, failed);
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "designer/property_rows.h"
#include "designer/win32/designer_watcher.h"
#include "shell/win32/lumo_app.h"

namespace lumo::designer {

// The table's own messages.
namespace table_message {
inline constexpr UINT kListChosen = 0x8001;     // wParam: the chosen entry's index
inline constexpr UINT kEditCommitted = 0x8002;  // the in-place edit's text changed and was committed
inline constexpr UINT kColourChosen = 0x83EC;   // wParam: the COLORREF
}  // namespace table_message

// What the table asks a unit's live control for kinds 1020 to 1022 (the control's library
// answers).
namespace control_message {
inline constexpr UINT kItemListWindow = 0x8070;  // returns the window holding the item list (0: none)
inline constexpr UINT kItemCount = 0x8071;       // to that window: the item count
inline constexpr UINT kItemText = 0x8072;        // to that window: wParam index, lParam 1000-byte buffer
inline constexpr UINT kNewText = 0x8073;         // wParam 1000-byte buffer: the new text (kind 1021)
inline constexpr UINT kListTexts = 0x8074;       // wParam 1000-byte buffer: texts, each zero-ended (1022)
inline constexpr size_t kBufferBytes = 1000;
}  // namespace control_message

inline constexpr int kPropertyTableId = 118;
inline constexpr int kPropertyEditId = 119;
inline constexpr int kUnitChooserId = 120;
inline constexpr int kEventChooserId = 121;

class PropertyTable : public DesignerWatcher {
 public:
  static constexpr const wchar_t* kPaneClass = L"LumoPropertyPane";
  static constexpr const wchar_t* kTableClass = L"LumoPropertyTable";

  // Builds the choosers and the table inside `page` (the 属性 tab's page) and keeps them sized to it.
  PropertyTable(CLumoApp& app, HWND page);
  ~PropertyTable() override;
  PropertyTable(const PropertyTable&) = delete;
  PropertyTable& operator=(const PropertyTable&) = delete;

  // DesignerWatcher
  void DesignerChanged(WindowDesigner& designer) override;
  void DesignerClosing(WindowDesigner& designer) override;
  void FocusTable(WindowDesigner& designer) override;

  HWND table() const { return table_; }
  HWND edit() const { return edit_; }
  HWND unitChooser() const { return unitChooser_; }
  HWND eventChooser() const { return eventChooser_; }
  HWND dropList() const { return dropList_; }  // the open drop-down list, or null
  WindowDesigner* designer() const { return designer_; }
  const std::vector<PropertyRow>& rows() const { return rows_; }
  int currentRow() const { return current_; }
  int firstShownRow() const { return top_; }
  // The client rectangle of a row's name and value (table coordinates); empty when not shown.
  RECT RowRect(int row) const;
  int nameWidth() const { return nameWidth_; }
  // The text a row's value shows (empty when the objects' values differ).
  std::string ShownValue(int row);

 private:
  struct DropEntry {
    std::wstring text;
    int32_t code = 0;
    bool swatch = false;  // a colour entry: `code` is its COLORREF
    bool more = false;    // "其它颜色...": the system colour dialog
  };

  static LRESULT CALLBACK PaneProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK TableProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK DropProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK DropListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnTable(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnEdit(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnPane(UINT msg, WPARAM wParam, LPARAM lParam);

  void Layout();
  // Rows, values and choosers again from the designer (the current row kept by name).
  void Rebuild();
  void Paint(HDC dc);
  void PaintRow(HDC dc, int row, const RECT& client);
  std::optional<PropertyCell> Value(int row);
  bool Editable(int row) const;
  bool HasButton(int row) const;
  RECT ButtonRect(int row) const;
  RECT ValueRect(int row) const;
  int RowAt(int y) const;
  void SelectRow(int row);
  void EnsureVisible(int row);
  void UpdateScrollBar();
  int VisibleRows() const;
  void ShowPrompt();

  // ---- editing
  void PlaceEdit();
  void CommitEdit();
  void Activate(bool byButton);
  void Apply(const PropertyCell& value);
  void DeleteContent();
  // The right button's menu: 删除内容 and 写到文件 of the row's data.
  void ContextMenu(POINT screen);
  void WriteToFile();
  // Kinds 1020 to 1022: what the unit's live control offers.
  std::vector<std::string> ControlItems(int16_t kind);
  void ControlText();
  void OpenList(std::vector<DropEntry> entries);
  void OpenColourPicker();
  void ListChosen(size_t index);
  void PickFont();
  void ChooseMoreColours();
  // Picture, icon, sound and custom cursor values: a file chosen, checked and read whole.
  void ReadDataFile(DataFileKind kind);
  void CloseDrop();

  // ---- choosers
  void FillUnitChooser();
  void FillEventChooser(bool open);
  void UnitChosen();
  void EventChosen();

  CLumoApp& app_;
  HWND page_ = nullptr;
  WNDPROC pageProc_ = nullptr;
  HWND pane_ = nullptr, table_ = nullptr, edit_ = nullptr, unitChooser_ = nullptr, eventChooser_ = nullptr;
  WNDPROC editProc_ = nullptr;
  HWND drop_ = nullptr, dropList_ = nullptr;
  WNDPROC dropListProc_ = nullptr;
  HWND focusBeforeDrop_ = nullptr;
  HFONT font_ = nullptr;
  WindowDesigner* designer_ = nullptr;
  std::vector<PropertyObject> objects_;
  std::vector<PropertyRow> rows_;
  std::vector<DropEntry> drop_entries_;
  std::vector<ChooserEntry> events_;
  int current_ = -1;
  int top_ = 0;  // the first row shown
  int rowHeight_ = 18;
  int nameWidth_ = 60;
  std::string editStart_;
  int editRow_ = -1;
  bool committing_ = false;
  bool rebuilding_ = false;
};

}  // namespace lumo::designer
