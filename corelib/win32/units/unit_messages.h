#pragma once
// The numbers the live windows and units exchange: the window messages of the window designer's
// protocol, the core library's own private messages, the menu command numbers, and the event
// numbers of the window and of the basic units (a unit type's own events are numbered from 0 in
// the order of its event records; the common unit events are -1 ... -11).
#include <windows.h>

#include <cstdint>

#include "libraries/spec_menu_calls.h"

namespace lumo::units::win32 {

// ---- the window designer's protocol
enum DesignerMessage : UINT {
  kMsgDesignRelayout = 0x8004,    // designer -> window: lay the units out again
  kMsgDesignInit = 0x806F,        // designer -> each created control: design-mode initialisation
  kMsgDesignMenuHeight = 0x8385,  // designer -> window: height of the menu bar in the client area
  kMsgDesignSetMenu = 0x8386,     // designer -> window: wParam the menu bar (HMENU), 0 removes it
  kMsgDesignRefresh = 0x8387,     // designer -> window: repaint after a z-order or geometry change
  kMsgDesignPainted = 0x83E8,     // window -> designer: wParam the painted RECT*, lParam the DC
};

// ---- private messages of the core library's windows (above the designer's range)
enum PrivateMessage : UINT {
  // Asks a window or container for the brush its children show through (an HBRUSH; the
  // window's background colour). Sent by units whose background is the parent's.
  kMsgBackgroundBrush = 0x8600,
  // The tray icon's callback message (lParam: the mouse message).
  kMsgTrayNotify = 0x8601,
};

// Command numbers of menu items: the base plus the item's position among the window's menu
// items, in menu order.
inline constexpr int32_t kMenuCommandBase = lumo::kMenuItemCommandBase;

// Bits of the 功能键状态 argument of mouse and key events.
enum ModifierBits : int32_t { kModCtrl = 1, kModShift = 2, kModAlt = 4 };

// ---- events
enum CommonEvent : int32_t {
  kEvLeftDown = -1,     // 鼠标左键被按下 (横向位置, 纵向位置, 功能键状态) -> logic
  kEvLeftUp = -2,       // 鼠标左键被放开
  kEvDoubleClick = -3,  // 被双击
  kEvRightDown = -4,    // 鼠标右键被按下
  kEvRightUp = -5,      // 鼠标右键被放开
  kEvMouseMove = -6,    // 鼠标位置被移动
  kEvGotFocus = -7,     // 获得焦点
  kEvLostFocus = -8,    // 失去焦点
  kEvKeyDown = -9,      // 按下某键 (键代码, 功能键状态) -> logic
  kEvKeyUp = -10,       // 放开某键
  kEvChar = -11,        // 字符输入 (字符代码) -> the character code to use
};

enum WindowEvent : int32_t {
  kEvWindowCreated = 0,   // 创建完毕
  kEvWindowQueryClose,    // 可否被关闭 -> logic; 假 keeps the window open
  kEvWindowDestroying,    // 将被销毁
  kEvWindowMoved,         // 位置被改变
  kEvWindowSized,         // 尺寸被改变
  kEvWindowActivated,     // 被激活
  kEvWindowDeactivated,   // 被取消激活
  kEvWindowIdle,          // 空闲 (hidden; never sent)
  kEvWindowFirstActivated,  // 首次激活
  kEvWindowTray,          // 托盘事件 (操作类型: 1 left click, 2 left double click, 3 right click)
  kEvWindowShown,         // 被显示
  kEvWindowHidden,        // 被隐藏
};

enum MenuEvent : int32_t { kEvMenuChosen = 0 };  // 菜单: 被选择
enum ClickEvent : int32_t { kEvClicked = 0 };    // 按钮, 选择框, 单选框: 被单击
enum EditEvent : int32_t { kEvEditChanged = 0 };  // 编辑框: 内容被改变
enum ComboEvent : int32_t { kEvComboSelected = 0, kEvComboEdited, kEvComboDropDown };
enum ListEvent : int32_t { kEvListSelected = 0, kEvListDoubleClicked };
enum CheckListEvent : int32_t { kEvCheckListSelected = 0, kEvCheckListChecked };
enum TimerEvent : int32_t { kEvTimer = 0 };  // 时钟: 周期事件

}  // namespace lumo::units::win32
