#pragma once
// The window itself (data type 0) as a unit class: what the window system asks of it beyond
// the UnitClass functions (its menu bar and menu items, its first showing).
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "units/menu_items.h"
#include "win32/units/unit_class.h"

namespace lumo::units::win32 {

// The window's own properties, in the order of its property records.
enum WindowProperty : int32_t {
  kWinBorder = 0,      // 边框
  kWinBackColour,      // 底色
  kWinPicture,         // 底图
  kWinPictureMode,     // 底图方式
  kWinMusic,           // 背景音乐
  kWinPlayTimes,       // 播放次数
  kWinControlBox,      // 控制按钮
  kWinMaxButton,       // 最大化按钮
  kWinMinButton,       // 最小化按钮
  kWinPosition,        // 位置 (通常, 居中, 最小化, 最大化)
  kWinMovable,         // 可否移动
  kWinIcon,            // 图标
  kWinEnterMovesFocus,  // 回车下移焦点
  kWinEscCloses,       // Esc键关闭
  kWinF1Help,          // F1键打开帮助
  kWinHelpFile,        // 帮助文件名
  kWinShowInTaskbar,   // 在任务条中显示
  kWinFreeMove,        // 随意移动
  kWinTopMost,         // 总在最前
  kWinTitle,           // 标题
  kWinHandle,          // 窗口句柄
};

// Property numbers of a menu item (the entries of the 菜单 type's property records).
enum MenuItemProperty : int32_t { kMenuPropTitle = 0, kMenuPropChecked, kMenuPropDisabled, kMenuPropVisible };

const UnitClass* WindowUnitClass();

// Gives a running window its menu items and shows the menu bar built from them.
void SetWindowMenuItems(LiveUnit& window, std::vector<MenuItemDef> items);
// The menu item of a menu command, or 0.
uint32_t MenuItemOfCommand(LiveUnit& window, int32_t command);
// A key pressed in a running program window (or one of its units) that is the shortcut of one
// of the window's menu items: the item is chosen as by a click of its menu command. True when
// the key was used so (the message is then not dispatched).
bool TranslateMenuShortcut(MSG& msg);
// Whether `item` is one of the window's menu items; reads or sets one of its properties
// (kMenuPropTitle ... kMenuPropVisible; the basic numbers 可视 and 禁止 too) and rebuilds the bar.
bool HasMenuItem(LiveUnit& window, uint32_t item);
bool MenuItemProperty(LiveUnit& window, uint32_t item, int32_t property, Value* read,
                      const Value* set, std::string* error);

// Shows a running window the first time, where its 位置 says (`show`: the show command of a
// start window, SW_SHOWNORMAL otherwise).
void ShowWindowFirstTime(LiveUnit& window, int32_t show);

// The menu built from menu items first..end (the items of one level and their sub-items):
// a menu bar, or a pop-up menu.
HMENU BuildMenu(const std::vector<MenuItemDef>& items, size_t first, size_t end, bool popup);

// The icons of an icon file's bytes (null when the bytes are no icon file).
HICON IconFromFile(const std::string& bytes, int size);

}  // namespace lumo::units::win32
