/*
 * Holds the frame's two menus as constant tables of MenuRow and answers lookups over the main one.
 * Small constexpr builders fix each row's level, command and feature, so the table reads the way
 * the menu looks. Popups and separators always take Feature::kFrame, and submenu headers and
 * separators carry command 0. PopupPosition counts level-0 rows to find where a popup sits on the
 * menu bar. FindMenuRow scans only the main table for a command; the bar menu is handed out only
 * as a whole.
 */
#include "shell/menu_table.h"

#include <string_view>

#include "shell/frame_commands.h"

namespace lumo {

namespace {

using F = Feature;

// A popup is a level-0 row with command 0. Every row after it, up to the next popup, belongs to
// it.
constexpr MenuRow Popup(const char* caption) { return MenuRow{0, 0, caption, F::kFrame}; }
constexpr MenuRow Item(uint32_t command, const char* caption, F feature) {
  // A plain item is a level-1 row with a non-zero command, placed in the popup above it.
  return MenuRow{1, command, caption, feature};
}
// A submenu header is a level-1 row with command 0. The level-2 rows after it fill the submenu
// until the next level-1 row, which goes back to the popup.
constexpr MenuRow Sub(const char* caption, F feature) { return MenuRow{1, 0, caption, feature}; }
constexpr MenuRow SubItem(uint32_t command, const char* caption, F feature) {
  return MenuRow{2, command, caption, feature};
}
// A null caption makes a separator. Separator() puts it into the current popup, and SubSeparator()
// puts it into the current submenu.
constexpr MenuRow Separator() { return MenuRow{1, 0, nullptr, F::kFrame}; }
constexpr MenuRow SubSeparator() { return MenuRow{2, 0, nullptr, F::kFrame}; }

// The table holds ten popups, in bar order from 文件 at position 0 to 帮助 at 9. 最近文件 holds only the
// placeholder row that the frame fills at run time. The two statement submenus list the same seven
// statements in the same order, numbered kWrapFirst + 0..6 and kConvertFirst + 0..6, with a
// SubSeparator after the third. Items that use bare numbers share the same command space as the
// cmd constants.
constexpr MenuRow kMainMenu[] = {
    Popup("文件(&F)"),
    Item(cmd::kNew, "&N.新建", F::kDocuments),
    Item(cmd::kOpen, "&O.打开...\tCtrl+O", F::kDocuments),
    Item(cmd::kClose, "&C.关闭", F::kDocuments),
    Separator(),
    Item(cmd::kSave, "&S.保存\tCtrl+S", F::kDocuments),
    Item(cmd::kSaveAs, "&A.另存为...", F::kDocuments),
    Separator(),
    Sub("&R.最近文件", F::kDocuments),
    SubItem(kRecentFilesPlaceholder, "(无)", F::kDocuments),
    Separator(),
    Item(cmd::kExit, "&X.退出", F::kFrame),

    Popup("编辑(&E)"),
    Item(cmd::kUndo, "&U.撤消\tCtrl+Z", F::kEditor),
    Item(cmd::kRedo, "&R.重复\tCtrl+Y", F::kEditor),
    Separator(),
    Item(cmd::kCut, "&T.剪切\tCtrl+X", F::kEditor),
    Item(cmd::kCopy, "&C.复制\tCtrl+C", F::kEditor),
    Item(cmd::kCopyProgramText, "&W.复制程序文本", F::kEditor),
    Item(cmd::kAppend, "&J.加入\tCtrl+D", F::kEditor),
    Item(cmd::kPaste, "&P.粘贴\tCtrl+V", F::kEditor),
    Item(cmd::kPasteAfter, "&B.向后粘贴\tCtrl+B", F::kEditor),
    Item(cmd::kOverwriteRows, "&O.单行覆盖\tCtrl+R", F::kEditor),
    Item(cmd::kDelete, "&L.删除\tDel", F::kEditor),
    Separator(),
    Item(cmd::kEditRemark, "&M.修改备注\tAlt+Enter", F::kEditor),
    Item(cmd::kMakeDraft, "&G.置为草稿\tCtrl+Enter", F::kEditor),
    Item(cmd::kReprocess, "&H.重新处理\tShift+Enter", F::kEditor),
    Item(cmd::kResumeLastEdit, "&E.进行上次编辑\tTab", F::kEditor),
    Separator(),
    Sub("&K.加到当前块首尾", F::kEditor),
    SubItem(cmd::kWrapFirst + 0, "如果", F::kEditor),
    SubItem(cmd::kWrapFirst + 1, "如果真", F::kEditor),
    SubItem(cmd::kWrapFirst + 2, "判断", F::kEditor),
    SubSeparator(),
    SubItem(cmd::kWrapFirst + 3, "判断循环首", F::kEditor),
    SubItem(cmd::kWrapFirst + 4, "循环判断首", F::kEditor),
    SubItem(cmd::kWrapFirst + 5, "计次循环首", F::kEditor),
    SubItem(cmd::kWrapFirst + 6, "容器循环首", F::kEditor),
    Sub("&Z.转换为 ->", F::kEditor),
    SubItem(cmd::kConvertFirst + 0, "如果", F::kEditor),
    SubItem(cmd::kConvertFirst + 1, "如果真", F::kEditor),
    SubItem(cmd::kConvertFirst + 2, "判断", F::kEditor),
    SubSeparator(),
    SubItem(cmd::kConvertFirst + 3, "判断循环首", F::kEditor),
    SubItem(cmd::kConvertFirst + 4, "循环判断首", F::kEditor),
    SubItem(cmd::kConvertFirst + 5, "计次循环首", F::kEditor),
    SubItem(cmd::kConvertFirst + 6, "容器循环首", F::kEditor),
    Item(cmd::kInsertBranch, "&I.插入判断分支", F::kEditor),
    Item(cmd::kGoToDefinition, "&S.跳转到定义处", F::kEditor),
    Separator(),
    Item(cmd::kFindStart, "&F.开始寻找\tCtrl+F", F::kSearch),
    Item(cmd::kFindNext, "&N.寻找下一个\tF3", F::kSearch),
    Item(cmd::kFindPrevious, "&V.寻找上一个\tShift+F3", F::kSearch),
    Separator(),
    Sub("&D.窗口设计", F::kDesigner),
    SubItem(cmd::kMenuEditor, "菜单编辑器\tCtrl+E", F::kDesigner),
    SubItem(cmd::kPreview, "预览\tCtrl+Enter", F::kDesigner),
    SubSeparator(),
    SubItem(cmd::kAlignLeft, "左对齐", F::kDesigner),
    SubItem(cmd::kAlignRight, "右对齐", F::kDesigner),
    SubItem(cmd::kAlignTop, "顶对齐", F::kDesigner),
    SubItem(cmd::kAlignBottom, "底对齐", F::kDesigner),
    SubItem(cmd::kCentreEachHorizontally, "水平居中", F::kDesigner),
    SubItem(cmd::kCentreEachVertically, "垂直居中", F::kDesigner),
    SubItem(cmd::kDistributeHorizontally, "水平平均分布", F::kDesigner),
    SubItem(cmd::kDistributeVertically, "垂直平均分布", F::kDesigner),
    SubItem(cmd::kSameWidth, "等宽", F::kDesigner),
    SubItem(cmd::kSameHeight, "等高", F::kDesigner),
    SubItem(cmd::kSameSize, "等高宽", F::kDesigner),
    SubSeparator(),
    SubItem(cmd::kCentreGroupHorizontally, "横向居中", F::kDesigner),
    SubItem(cmd::kCentreGroupVertically, "纵向居中", F::kDesigner),
    SubItem(cmd::kToTop, "到最顶层\tCtrl+T", F::kDesigner),
    SubItem(cmd::kToBottom, "到最底层", F::kDesigner),
    SubSeparator(),
    SubItem(cmd::kNudgeUp, "向上微调位置", F::kDesigner),
    SubItem(cmd::kNudgeDown, "向下微调位置", F::kDesigner),
    SubItem(cmd::kNudgeLeft, "向左微调位置", F::kDesigner),
    SubItem(cmd::kNudgeRight, "向右微调位置", F::kDesigner),
    SubItem(cmd::kShrinkHeight, "微调减少高度", F::kDesigner),
    SubItem(cmd::kGrowHeight, "微调增加高度", F::kDesigner),
    SubItem(cmd::kShrinkWidth, "微调减少宽度", F::kDesigner),
    SubItem(cmd::kGrowWidth, "微调增加宽度", F::kDesigner),

    Popup("查看(&V)"),
    Item(cmd::kStandardToolbar, "&S.标准工具条", F::kFrame),
    Item(cmd::kAlignToolbar, "&A.对齐工具条", F::kFrame),
    Item(cmd::kStatusBar, "&B.状态条", F::kFrame),
    Separator(),
    Item(cmd::kWorkPane, "&W.工作夹\tAlt+1", F::kFrame),
    Item(cmd::kStatusPane, "&T.状态夹\tAlt+2", F::kFrame),
    Item(cmd::kCombinedPane, "&C.工作与状态组合夹\tAlt+3", F::kFrame),
    Item(cmd::kUnitBox, "&U.窗口单元箱\tAlt+4", F::kFrame),
    Separator(),
    Item(32817, "&1.自定义数据类型表", F::kWorkPanel),
    Item(32818, "&2.全局容器表", F::kWorkPanel),
    Item(32819, "&3.Dll命令定义表", F::kWorkPanel),
    Item(32825, "&4.常量数据表", F::kWorkPanel),
    Item(32826, "&5.图片资源表", F::kWorkPanel),
    Item(32827, "&6.声音资源表", F::kWorkPanel),

    Popup("插入(&I)"),
    Item(32831, "&P.新程序集", F::kEditor),
    Item(32778, "&S.新子程序", F::kEditor),
    Item(32779, "&T.新数据类型", F::kEditor),
    Item(32780, "&G.新全局容器\tCtrl+G", F::kEditor),
    Item(32782, "&D.新Dll命令", F::kEditor),
    Item(32828, "&C.新常量", F::kEditor),
    Item(32829, "&I.新图片或图片组资源", F::kEditor),
    Item(32830, "&V.新声音资源", F::kEditor),
    Separator(),
    Item(cmd::kNewLocal, "&L.新局部容器\tCtrl+L", F::kEditor),
    Item(cmd::kNewParameter, "&A.新参数", F::kEditor),
    Item(cmd::kNewRowAfter, "&E.向后插入新行\tEnter", F::kEditor),
    Item(cmd::kNewRow, "&N.插入新行\tIns", F::kEditor),

    Popup("数据库(&D)"),
    Item(32891, "&S.数据库结构管理器", F::kFrame),
    Item(32892, "&R.数据库记录管理器", F::kFrame),
    Item(32897, "&C.数据库转换", F::kFrame),
    Separator(),
    Item(32893, "&A.加入数据库常量", F::kDatabase),

    Popup("程序(&P)"),
    Item(32862, "&R.置为只读状态", F::kDocuments),
    Item(32875, "&S.程序配置", F::kProgramSettings),
    Item(32874, "&I.导入...", F::kEditor),
    Separator(),
    Item(32902, "&M.Lumo模块管理", F::kModules),
    Item(32900, "&C.编译为Lumo模块", F::kModules),
    Separator(),
    Item(cmd::kLibrarySettings, "&L.支持库配置", F::kLibrarySettings),

    Popup("运行(&R)"),
    Item(cmd::kRun, "&R.运行\tF5", F::kDebug),
    Item(cmd::kStop, "&T.终止\tCtrl+F5", F::kDebug),
    Item(32866, "&A.重新运行\tShift+F5", F::kDebug),
    Separator(),
    Item(32852, "&I.单步跟踪进入\tF8", F::kDebug),
    Item(32853, "&S.单步跟踪\tShift+F8", F::kDebug),
    Item(32867, "&O.跟踪返回\tCtrl+Shift+F8", F::kDebug),
    Item(cmd::kRunToCursor, "&U.执行到光标处\tCtrl+F8", F::kDebug),
    Separator(),
    Item(cmd::kToggleBreakpoint, "&P.设置或清除断点\tF9", F::kDebug),
    Item(32858, "&L.清除所有断点\tCtrl+Shift+F9", F::kDebug),
    Item(32870, "&G.到现行执行位置\tCtrl+.", F::kDebug),
    Item(32868, "&V.查改容器内容\tShift+F9", F::kDebug),
    Separator(),
    Item(32851, "&B.编译独立发布版本\tF7", F::kBuild),
    Item(32899, "&D.编译非独立发布版本\tCtrl+F7", F::kBuild),

    Popup("工具(&T)"),
    Item(32876, "&Y.系统配置", F::kConfigDialog),
    Item(32904, "&W.Lumo向导管理", F::kWizards),
    Separator(),
    Item(32898, "&R.报表编辑器", F::kFrame),
    Item(32908, "&I.安装新的支持库", F::kFrame),

    Popup("窗口(&W)"),
    Item(cmd::kWindowCascade, "&C.层叠", F::kFrame),
    Item(cmd::kWindowTile, "&T.平铺", F::kFrame),
    Item(cmd::kWindowArrange, "&A.排列图标", F::kFrame),

    Popup("帮助(&H)"),
    Item(32884, "&C.Lumo语言知识库", F::kKnowledgeBase),
    Item(cmd::kShowPrompt, "&T.即时帮助\tF1", F::kFrame),
    Separator(),
    Item(cmd::kAbout, "&A.关于...", F::kAbout),
};

// A single level with no popups or separators. It carries the same commands as the seven items at
// the top of 查看, without mnemonics or shortcut keys, so a toggle from either menu sends the same
// command.
constexpr MenuRow kBarMenu[] = {
    Item(cmd::kStandardToolbar, "标准工具条", F::kFrame),
    Item(cmd::kAlignToolbar, "对齐工具条", F::kFrame),
    Item(cmd::kStatusBar, "状态条", F::kFrame),
    Item(cmd::kWorkPane, "工作夹", F::kFrame),
    Item(cmd::kStatusPane, "状态夹", F::kFrame),
    Item(cmd::kCombinedPane, "工作与状态组合夹", F::kFrame),
    Item(cmd::kUnitBox, "窗口单元箱", F::kFrame),
};

// Position of the popup with this caption among the menu bar's popups, or -1.
int PopupPosition(std::string_view caption) {
  // Only level-0 rows advance the count, so the result is the popup's zero-based place on the bar.
  int position = 0;
  for (const MenuRow& row : kMainMenu) {
    // Rows below level 0 are skipped before the comparison. This also keeps the null captions of
    // separators away from string_view, which needs a non-null pointer.
    if (row.level != 0) continue;
    // The GBK bytes are compared exactly, "(&T)" included. A caption renamed in the table must
    // also be renamed in the callers below, or they get -1.
    if (caption == row.caption) return position;
    ++position;
  }
  return -1;
}

}  // namespace

std::span<const MenuRow> MainMenuRows() { return kMainMenu; }
std::span<const MenuRow> BarMenuRows() { return kBarMenu; }

// With the table as it stands, 工具 gives 7 and 窗口 gives 8. Inserting a popup before either one
// moves both results.
int ToolMenuPosition() { return PopupPosition("工具(&T)"); }
int WindowMenuPosition() { return PopupPosition("窗口(&W)"); }

const MenuRow* FindMenuRow(uint32_t command) {
  // Command 0 is refused because popups, submenu headers and separators all carry it. Without this
  // check, 0 would return the 文件 popup.
  if (command == 0) return nullptr;
  // Only menu 127 is searched, and the first row with the command wins.
  for (const MenuRow& row : kMainMenu) {
    if (row.command == command) return &row;
  }
  return nullptr;
}

}  // namespace lumo
