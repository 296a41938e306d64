#pragma once
// The menu bar of a designed window, built by the core library's export CreateSpecMenu from the
// window's menu item records. The environment looks it up by name in library 0 and calls it
// through this pointer type with
//   firstRecord: the first menu item record of the window's unit table (records lie one after
//                the other there, each preceded by its 32-bit length, as RecordTable keeps them)
//   count:       the number of menu item records from there on
//   commandBase: -1, the items' command numbers are those of a running window (20000 + the
//                item's position among the menu items); other values are refused
//   menuBar:     1 a menu bar, 0 a pop-up menu
//   reserved:    0
// It returns the menu (an HMENU, owned by the caller, who destroys it), or null when `count` is
// not positive or the records cannot be read.
#include <cstdint>

#include "libraries/library_records.h"

namespace lumo {

// A menu item's command number in a running window and in the designed window's bar: this base
// plus the item's position among the window's menu items, in menu order.
inline constexpr int32_t kMenuItemCommandBase = 20000;

using CreateSpecMenuFn = void*(LUMO_STDCALL*)(const uint8_t* firstRecord, int32_t count, int32_t commandBase,
                                              int32_t menuBar, int32_t reserved);

}  // namespace lumo
