#pragma once
// Dialogs built in memory instead of from resources: the dialog, then each of its controls, all
// DWORD aligned as DialogBoxIndirectParamW reads them. The title is set at WM_INITDIALOG; the
// font is the shell's dialog font at 9 points.
//   DialogTemplate t(DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION, 240, 80, 2);
//   t.Control(IDOK, 0x0080, BS_DEFPUSHBUTTON | WS_TABSTOP, 126, 59, 50, 14, L"OK");  // 0x0080 button
//   DialogBoxIndirectParamW(instance, t.get(), owner, proc, param);
#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <vector>

namespace lumo {

class DialogTemplate {
 public:
  DialogTemplate(DWORD style, short cx, short cy, int controls) {
    Align();
    DLGTEMPLATE t{};
    t.style = style;
    t.cdit = WORD(controls);
    t.cx = cx;
    t.cy = cy;
    Add(&t, sizeof t);
    Word(0);  // no menu
    Word(0);  // the standard class
    Word(0);  // the title is set at WM_INITDIALOG
    Word(9);  // point size of DS_SETFONT
    Text(L"MS Shell Dlg");
  }
  void Control(WORD id, WORD cls, DWORD style, short x, short y, short cx, short cy,
               const wchar_t* text) {
    Align();
    DLGITEMTEMPLATE item{};
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = id;
    Add(&item, sizeof item);
    Word(0xFFFF);
    Word(cls);
    Text(text);
    Word(0);  // no creation data
  }
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

 private:
  void Add(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
  }
  void Word(WORD w) { Add(&w, sizeof w); }
  void Text(const wchar_t* s) { Add(s, (wcslen(s) + 1) * sizeof(wchar_t)); }
  void Align() {
    while (bytes_.size() % 4) bytes_.push_back(0);
  }
  std::vector<uint8_t> bytes_;
};

}  // namespace lumo
