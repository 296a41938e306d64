#pragma once
// The menu shortcut keys that the core library exports for the menu editor: the environment
// looks GetAllQuickKeyStr up by name in library 0 and calls it through this pointer type. It
// returns the keys' GBK texts in the order of the positions a menu item record stores (position
// 0: no key), ended by a null entry; the texts belong to the library and stay valid while it is
// loaded.
#include "libraries/library_records.h"

namespace lumo {

using GetAllQuickKeyStrFn = const char* const*(LUMO_STDCALL*)();

}  // namespace lumo
