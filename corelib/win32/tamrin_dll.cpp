// Entry points of the core library DLL. The exports carry their plain names (the link uses
// --kill-at) and the __stdcall convention of the library interface.
#include <windows.h>

#include <type_traits>
#include <vector>

#include "libraries/pinyin_calls.h"
#include "libraries/preview_calls.h"
#include "libraries/quick_key_calls.h"
#include "libraries/spec_menu_calls.h"
#include "pinyin/pinyin_exports.h"
#include "records/core_library.h"
#include "run_entry.h"
#include "window_preview.h"
#include "units/menu_items.h"
#include "units/menu_shortcuts.h"
#include "win32/units/basic_window.h"
#include "win32/units/unit_interface.h"

extern "C" {

__declspec(dllexport) const lumo::LibraryInfo* LUMO_STDCALL GetLibInf() {
  return lumo::corelib::Library();
}

// The run entry of built programs (what = 1000); null for anything else.
__declspec(dllexport) void* LUMO_STDCALL GetLibSock(int32_t what) {
  if (what == 1000) return reinterpret_cast<void*>(&lumo::rt::RunEntry);
  return nullptr;
}

// Pinyin matching of typed input words against names (signatures in libraries/pinyin_calls.h).
__declspec(dllexport) int32_t LUMO_STDCALL PrepareComparePYQuickStr(const char* word, int32_t lead,
                                                                    int32_t southern,
                                                                    lumo::PinyinPreparedList* list) {
  return lumo::pinyin::PrepareIntoList(word, lead, southern, list);
}

__declspec(dllexport) int32_t LUMO_STDCALL ComparePYQuickStr(const char* name,
                                                             const lumo::PinyinPreparedList* list,
                                                             int32_t southern) {
  return lumo::pinyin::CompareWithList(name, list, southern);
}

__declspec(dllexport) int32_t LUMO_STDCALL PYToBool(const char* word, int32_t lead, int32_t southern,
                                                    int32_t* value) {
  return lumo::pinyin::LogicLiteralOf(word, lead, southern, value);
}

// The texts of the menu shortcut keys in the order of their stored positions (position 0: no
// key), ended by a null entry; the menu editor lists them.
__declspec(dllexport) const char* const* LUMO_STDCALL GetAllQuickKeyStr() {
  return lumo::units::MenuShortcutTexts();
}

// The window designer's preview: window `window` of `program` (a ProgramModel) shown running,
// owned by `owner`; 1 when it shows. Its end is reported through the environment callback
// (codes 1000 and 1001).
__declspec(dllexport) int32_t LUMO_STDCALL CreateWin(const void* program, uint32_t window, void* owner) {
  if (!program) return 0;
  return lumo::rt::ShowWindowPreview(*static_cast<const lumo::ProgramModel*>(program), window,
                                     static_cast<HWND>(owner))
             ? 1
             : 0;
}

// The menu bar (or pop-up menu) of menu item records, as a running window shows it: the same
// titles, shortcut texts, states and command numbers (arguments in libraries/spec_menu_calls.h).
__declspec(dllexport) void* LUMO_STDCALL CreateSpecMenu(const uint8_t* firstRecord, int32_t count, int32_t commandBase,
                                                        int32_t menuBar, int32_t reserved) {
  if (!firstRecord || count <= 0 || commandBase != -1 || reserved != 0) return nullptr;
  const std::vector<lumo::units::MenuItemDef> items = lumo::units::ReadMenuItemRun(firstRecord, count);
  if (items.empty()) return nullptr;
  return lumo::units::win32::BuildMenu(items, 0, items.size(), menuBar == 0);
}

// The environment calls these through the pointer types it declares.
static_assert(std::is_same_v<decltype(&PrepareComparePYQuickStr), lumo::PrepareComparePYQuickStrFn>);
static_assert(std::is_same_v<decltype(&ComparePYQuickStr), lumo::ComparePYQuickStrFn>);
static_assert(std::is_same_v<decltype(&PYToBool), lumo::PYToBoolFn>);
static_assert(std::is_same_v<decltype(&GetAllQuickKeyStr), lumo::GetAllQuickKeyStrFn>);
static_assert(std::is_same_v<decltype(&CreateWin), lumo::CreateWinFn>);
static_assert(std::is_same_v<decltype(&CreateSpecMenu), lumo::CreateSpecMenuFn>);

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    lumo::rt::SetCoreModule(instance);
    lumo::units::win32::InstallUnitInterface();
  }
  return TRUE;
}

}  // extern "C"
