// 通用对话框: the open-file, save-file, colour and font dialogs, set up from the unit's
// properties and shown by its member command 打开; what the user chose goes back into the
// properties (文件名 and 初始过滤器, 颜色, 字体).
#include <algorithm>

#include "platform/win32/code_page_text.h"
#include "records/core_library.h"
#include "win32/units/functional_units.h"
#include "win32/units/unit_support.h"

namespace lumo::units::win32 {

namespace {

// Null when `property` lies outside the unit's values; IntOf then gives 0 and WideOf an empty
// text.
const Value* ValueAt(const UnitValues& values, int32_t property) {
  return property >= 0 && size_t(property) < values.values.size() ? &values.values[size_t(property)] : nullptr;
}
int32_t IntOf(const UnitValues& values, int32_t property) {
  const Value* v = ValueAt(values, property);
  return v ? v->i : 0;
}
std::wstring WideOf(const UnitValues& values, int32_t property) {
  const Value* v = ValueAt(values, property);
  return v ? WideFromGbkText(v->bytes) : std::wstring();
}
// The same bounds check for writing. The Take functions leave a property alone when it is out of
// range.
Value* MutableAt(UnitValues* values, int32_t property) {
  return property >= 0 && size_t(property) < values->values.size() ? &values->values[size_t(property)] : nullptr;
}

// "说明|模式|说明|模式" as the dialog's list of zero-ended pairs. A description without a
// pattern filters by itself; an empty pattern shows every file. Split after the conversion
// to UTF-16: in GBK the bar's byte can be the second byte of a character.
std::wstring FilterPairs(const std::wstring& text, int32_t* pairs) {
  // `from <= text.size()` lets a trailing bar add one empty part. For example, "Text|" splits into
  // "Text" and "", and an empty text gives one empty part.
  std::vector<std::wstring> parts;
  size_t from = 0;
  while (from <= text.size()) {
    const size_t bar = text.find(L'|', from);
    parts.push_back(text.substr(from, bar == std::wstring::npos ? std::wstring::npos : bar - from));
    if (bar == std::wstring::npos) break;
    from = bar + 1;
  }
  std::wstring out;
  *pairs = 0;
  for (size_t i = 0; i < parts.size(); i += 2) {
    const std::wstring& description = parts[i];
    // An odd last part has no pattern, so the description serves as its own pattern.
    // "Text|*.txt|All" gives "Text\0*.txt\0All\0All\0\0" with `pairs` 2.
    std::wstring pattern = i + 1 < parts.size() ? parts[i + 1] : description;
    // Pairs where both halves are empty (for example, from "|") are dropped and not counted.
    if (description.empty() && pattern.empty()) continue;
    if (pattern.empty()) pattern = L"*.*";
    out += (description.empty() ? pattern : description) + L'\0' + pattern + L'\0';
    ++*pairs;
  }
  // The second zero ends the list. An empty result stays empty, so lpstrFilter becomes null and
  // the dialog shows no filter box.
  if (!out.empty()) out += L'\0';
  return out;
}

// Puts a 标题 on a colour or font dialog as it opens.
UINT_PTR CALLBACK TitleHook(HWND dialog, UINT message, WPARAM, LPARAM lParam, bool font) {
  // On WM_INITDIALOG, lParam is the CHOOSEFONTW or CHOOSECOLORW passed to the dialog. Its
  // lCustData holds the title pointer set by the Prepare function, which the setup keeps alive
  // while the dialog runs. Returning 0 leaves the message to the dialog's own handling.
  if (message == WM_INITDIALOG && lParam) {
    const LPARAM data = font ? reinterpret_cast<const CHOOSEFONTW*>(lParam)->lCustData
                             : reinterpret_cast<const CHOOSECOLORW*>(lParam)->lCustData;
    if (data) SetWindowTextW(dialog, reinterpret_cast<const wchar_t*>(data));
  }
  return 0;
}
// These two wrappers exist because the hook signature cannot say which structure lParam points to.
UINT_PTR CALLBACK ColourTitleHook(HWND d, UINT m, WPARAM w, LPARAM l) { return TitleHook(d, m, w, l, false); }
UINT_PTR CALLBACK FontTitleHook(HWND d, UINT m, WPARAM w, LPARAM l) { return TitleHook(d, m, w, l, true); }

// State that lasts across openings; the dialogs themselves are built fresh on each 打开.
struct DialogState {
  HWND owner = nullptr;  // the program's window the dialogs belong to
  COLORREF custom[16]{};  // the colour dialog's custom colours, kept between openings
};

DialogState* StateOf(LiveUnit& unit) { return static_cast<DialogState*>(unit.extra); }

HWND Create(LiveUnit& unit, HWND parent, int32_t, const RECT&) {
  auto* state = new DialogState;
  // The top-level window that holds `parent` becomes the owner, so the dialog is modal to the
  // whole program window.
  state->owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
  // The custom colour slots start out white.
  for (COLORREF& c : state->custom) c = RGB(255, 255, 255);
  unit.extra = state;
  unit.hwnd = CreateHiddenWindow(unit);
  // If the hidden window fails, the state is freed again, so StateOf returns null and ShowDialog
  // runs without an owner or kept custom colours.
  if (!unit.hwnd) {
    delete state;
    unit.extra = nullptr;
  }
  return unit.hwnd;
}

// Property changes need no action because the values are read only when a dialog is shown.
bool Apply(LiveUnit&, int32_t, std::string*) { return true; }

bool Notify(LiveUnit&, UINT, WPARAM, LPARAM, LRESULT*) { return false; }

bool ShowDialog(LiveUnit& unit, std::string* error, bool* confirmed) {
  DialogState* state = StateOf(unit);
  HWND owner = state ? state->owner : nullptr;
  // The owner may have been destroyed since Create ran; the dialog then opens without one.
  if (owner && !IsWindow(owner)) owner = nullptr;
  switch (IntValue(unit, kDlgKind)) {
    case kDlgOpenFile:
    case kDlgSaveFile: {
      FileDialogSetup setup;
      PrepareFileDialog(unit.values, owner, &setup);
      *confirmed = IntValue(unit, kDlgKind) == kDlgSaveFile ? GetSaveFileNameW(&setup.ofn) : GetOpenFileNameW(&setup.ofn);
      if (*confirmed) TakeFileDialogResult(setup, &unit.values);
      return true;
    }
    case kDlgChooseColour: {
      ColourDialogSetup setup;
      PrepareColourDialog(unit.values, owner, &setup);
      // The custom colours are copied in before the dialog opens and back out even after a cancel,
      // so colours the user defined last until the next opening.
      if (state) std::copy(std::begin(state->custom), std::end(state->custom), setup.custom);
      *confirmed = ChooseColorW(&setup.cc);
      if (state) std::copy(std::begin(setup.custom), std::end(setup.custom), state->custom);
      if (*confirmed) TakeColourDialogResult(setup, &unit.values);
      return true;
    }
    case kDlgChooseFont: {
      FontDialogSetup setup;
      PrepareFontDialog(unit.values, owner, &setup);
      *confirmed = ChooseFontW(&setup.cf);
      if (*confirmed) TakeFontDialogResult(setup, &unit.values);
      return true;
    }
    default:
      if (error) *error = "通用对话框的“类型”不是打开文件、保存文件、颜色或字体。";
      return false;
  }
}

// A cancelled dialog still succeeds, with a result of false. The command fails only for an unknown
// 类型 or a command this unit does not have.
bool Method(LiveUnit& unit, int32_t command, const std::vector<Value>&, Value* result, std::string* error) {
  if (command != corelib::kMcDialogOpen) return NotThisUnitsCommand(error);
  bool confirmed = false;
  if (!ShowDialog(unit, error, &confirmed)) return false;
  if (result) *result = Value::Bool(confirmed);
  return true;
}

void Destroy(LiveUnit& unit) {
  delete StateOf(unit);
  unit.extra = nullptr;
}

}  // namespace

void PrepareFileDialog(const UnitValues& values, HWND owner, FileDialogSetup* setup) {
  const bool save = IntOf(values, kDlgKind) == kDlgSaveFile;
  int32_t pairs = 0;
  setup->filter = FilterPairs(WideOf(values, kDlgFilter), &pairs);
  setup->title = WideOf(values, kDlgTitle);
  setup->defaultExt = WideOf(values, kDlgDefaultExt);
  // Leading dots are dropped: ".txt" becomes "txt". For "...", find_first_not_of returns npos, so
  // everything is erased.
  setup->defaultExt.erase(0, setup->defaultExt.find_first_not_of(L'.'));  // all dots: nothing left
  setup->initialDir = WideOf(values, kDlgInitialDir);
  const std::wstring name = WideOf(values, kDlgFileName);
  // The zero-filled buffer keeps the copied name zero-ended. Names longer than 4095 characters are
  // cut.
  setup->file.assign(kFileNameBuffer, L'\0');
  std::copy_n(name.begin(), std::min(name.size(), kFileNameBuffer - 1), setup->file.begin());

  OPENFILENAMEW& ofn = setup->ofn;
  ofn = OPENFILENAMEW{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = setup->filter.empty() ? nullptr : setup->filter.c_str();
  const int32_t index = IntOf(values, kDlgFilterIndex);
  // The dialog counts filters from 1 and the property from 0. With 2 pairs, index 1 becomes 2,
  // while an out-of-range index such as 5 or -1 becomes 1. With no filter list the value is 0.
  ofn.nFilterIndex = pairs == 0 ? 0 : DWORD(index >= 0 && index < pairs ? index + 1 : 1);
  ofn.lpstrFile = setup->file.data();
  ofn.nMaxFile = DWORD(setup->file.size());
  ofn.lpstrInitialDir = setup->initialDir.empty() ? nullptr : setup->initialDir.c_str();
  ofn.lpstrTitle = setup->title.empty() ? nullptr : setup->title.c_str();
  ofn.lpstrDefExt = setup->defaultExt.empty() ? nullptr : setup->defaultExt.c_str();
  // The program's current directory stays where it was whatever the user browses to.
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  // Saving always asks before overwriting and needs an existing folder. Opening checks that the
  // file exists only when 文件必须存在 is set.
  if (save)
    ofn.Flags |= OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
  else if (IntOf(values, kDlgMustExist))
    ofn.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
}

void TakeFileDialogResult(const FileDialogSetup& setup, UnitValues* values) {
  // Without a multiple-selection flag the buffer holds one path, so the text up to the first zero
  // is the whole result.
  const auto end = std::find(setup.file.begin(), setup.file.end(), L'\0');
  if (Value* v = MutableAt(values, kDlgFileName)) v->bytes = GbkTextFromWide(std::wstring(setup.file.begin(), end));
  // The dialog writes the chosen filter into nFilterIndex. It is stored back from 0 only when
  // there was a filter list.
  if (setup.ofn.lpstrFilter && setup.ofn.nFilterIndex > 0)
    if (Value* v = MutableAt(values, kDlgFilterIndex)) v->i = int32_t(setup.ofn.nFilterIndex) - 1;
}

void PrepareColourDialog(const UnitValues& values, HWND owner, ColourDialogSetup* setup) {
  setup->title = WideOf(values, kDlgTitle);
  CHOOSECOLORW& cc = setup->cc;
  cc = CHOOSECOLORW{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = owner;
  cc.rgbResult = ColourOf(IntOf(values, kDlgColour), RGB(0, 0, 0));
  // This points into the setup. ShowDialog overwrites these slots with the kept colours after this
  // function runs.
  cc.lpCustColors = setup->custom;
  cc.Flags = CC_RGBINIT | CC_ANYCOLOR;
  if (!setup->title.empty()) {
    cc.Flags |= CC_ENABLEHOOK;
    cc.lpfnHook = ColourTitleHook;
    cc.lCustData = reinterpret_cast<LPARAM>(setup->title.c_str());
  }
}

void TakeColourDialogResult(const ColourDialogSetup& setup, UnitValues* values) {
  // The mask keeps only the red, green and blue bytes.
  if (Value* v = MutableAt(values, kDlgColour)) v->i = int32_t(setup.cc.rgbResult & 0xFFFFFF);
}

void PrepareFontDialog(const UnitValues& values, HWND owner, FontDialogSetup* setup) {
  setup->title = WideOf(values, kDlgTitle);
  const Value* v = ValueAt(values, kDlgFont);
  const FontValue font = v ? v->font : FontValue{};
  LOGFONTW& lf = setup->font;
  lf = LogFontOf(font);
  // Sizes outside 1 to 1638 points fall back to 9.
  const int size = font.size > 0 && font.size <= 1638 ? font.size : 9;

  CHOOSEFONTW& cf = setup->cf;
  cf = CHOOSEFONTW{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = owner;
  cf.lpLogFont = &lf;
  // iPointSize is in tenths of a point, so 12 becomes 120.
  cf.iPointSize = size * 10;
  cf.rgbColors = ColourOf(IntOf(values, kDlgColour), RGB(0, 0, 0));
  cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
  if (!setup->title.empty()) {
    cf.Flags |= CF_ENABLEHOOK;
    cf.lpfnHook = FontTitleHook;
    cf.lCustData = reinterpret_cast<LPARAM>(setup->title.c_str());
  }
}

void TakeFontDialogResult(const FontDialogSetup& setup, UnitValues* values) {
  const LOGFONTW& lf = setup.font;
  if (Value* v = MutableAt(values, kDlgFont)) {
    FontValue font;
    font.name = GbkTextFromWide(std::wstring(lf.lfFaceName, wcsnlen(lf.lfFaceName, LF_FACESIZE)));
    // Tenths are rounded to the nearest point: 105 gives (105 + 5) / 10 = 11. A size of 0 or less
    // falls back to 9.
    font.size = setup.cf.iPointSize > 0 ? (setup.cf.iPointSize + 5) / 10 : 9;
    // Weights from FW_SEMIBOLD (600) upward count as bold.
    font.bold = lf.lfWeight >= FW_SEMIBOLD;
    font.italic = lf.lfItalic != 0;
    font.underline = lf.lfUnderline != 0;
    font.strikeout = lf.lfStrikeOut != 0;
    font.angle = lf.lfEscapement;
    v->font = std::move(font);
  }
  // CF_EFFECTS makes the dialog offer a colour, which is written back to 颜色 as well.
  if (Value* v = MutableAt(values, kDlgColour)) v->i = int32_t(setup.cf.rgbColors & 0xFFFFFF);
}

// The two null slots mark operations this unit does not provide.
const UnitClass kCommonDialogClass = {corelib::kTypeCommonDialog, Create, Apply, nullptr, Notify, Method,
                                      nullptr, Destroy};

}  // namespace lumo::units::win32
