// The core library's data types. Position 0 is the window itself; 2 is the menu item type of
// the windows' menu records; 3 is the font that property kind 1013 is read as. Positions 4 to
// 44 are the visible window units in the order whose default sizes the window designer knows
// (80 x 20 for the label at 4, 120 x 100 for the edit box at 5, ...); 45 and 46 are the two
// units that need the ODBC run time in a standalone program.
#include <cstddef>
#include <iterator>
#include <utility>

#include "core_library.h"

namespace lumo::corelib {

namespace {

using namespace lumo::libtype;

// Read afresh by every query function, so a provider installed after kTypes has been built still
// takes effect for every type. Null until SetUnitInterfaceProvider is called, and while it is null
// every query returns null.
UnitInterfaceProvider g_provider = nullptr;

// One instantiation exists per type position, because the query signature passes only the number
// and not the type. The index is baked into the template so the provider still learns which type
// asked. The provider is copied into a local first so that the null test and the call use the same
// value.
template <int32_t TypeIndex>
UnitInterfaceFn LUMO_STDCALL QueryUnit(int32_t number) {
  UnitInterfaceProvider p = g_provider;
  return p ? p(TypeIndex, number) : nullptr;
}

template <int32_t... I>
constexpr auto MakeQueryTable(std::integer_sequence<int32_t, I...>) {
  struct Table {
    UnitInterfaceQueryFn fns[sizeof...(I)];
  };
  return Table{{&QueryUnit<I>...}};
}
// Built at compile time, so the constexpr kTypes table below can take its function pointers as
// constant initializers. Its length is kTypeCount, matching kTypes position for position.
constexpr auto kQueries = MakeQueryTable(std::make_integer_sequence<int32_t, kTypeCount>());

// Flags default to 0 and the pick list to null. A pick list is a run of items, each ended by \0,
// and the entries pair it with kPropChoiceIndex, kPropChoiceText, kPropTextSuggest or
// kPropFileName.
constexpr PropertyInfo P(const char* name, const char* en, const char* desc, int16_t kind,
                         uint16_t flags = 0, const char* pick = nullptr) {
  return PropertyInfo{name, en, desc, kind, flags, pick};
}
// An event without arguments: the argument count is 0 and the argument pointer is null.
constexpr EventInfo E0(const char* name, const char* desc, int32_t flags = 0) {
  return EventInfo{name, desc, flags, 0, nullptr};
}
// The argument count is deduced from the array's length, so E with kExpandArgs records 2 and
// cannot disagree with the array it points to.
template <size_t N>
constexpr EventInfo E(const char* name, const char* desc, int32_t flags, const EventArgInfo (&args)[N]) {
  return EventInfo{name, desc, flags, int32_t(N), args};
}

// Short aliases that keep the property rows on one line; kRO and kRun are combined for values that
// exist only at run time and cannot be set, such as 窗口句柄.
constexpr uint16_t kRO = kPropFlagReadOnly;
constexpr uint16_t kRun = kPropFlagRuntimeOnly;
// kInd goes on a property listed under the one before it, and kEnd is or-ed onto the last indented
// row of such a run. In kWindowProps, 最大化按钮 is kInd alone and 最小化按钮 below it is kInd | kEnd.
constexpr uint16_t kInd = kPropFlagIndented;
constexpr uint16_t kEnd = kPropFlagGroupEnd;

// The eight entries every window unit type's property array starts with.
#define LUMO_BASIC_UNIT_PROPERTIES                                                    \
  P("左边", "left", "", kPropInteger), P("顶边", "top", "", kPropInteger),                \
      P("宽度", "width", "", kPropInteger), P("高度", "height", "", kPropInteger),       \
      P("标记", "tag", "", kPropText), P("可视", "visible", "", kPropLogical),           \
      P("禁止", "disable", "", kPropLogical), P("鼠标指针", "MousePointer", "", kPropCursor)

// ---- pick lists ------------------------------------------------------------------------------
constexpr const char kBorders[] = "无边框\0凹入式\0凸出式\0浅凹入式\0镜框式\0单线边框式\0";
// Each item ends with its own \0 and the literal adds one more, so the list finishes with an empty
// item that marks its end. Items are listed in order, 无边框 first.
constexpr const char kWindowBorders[] =
    "无边框\0普通可调边框\0普通固定边框\0窄标题可调边框\0窄标题固定边框\0镜框式可调边框\0镜框式固定边框\0";
constexpr const char kPictureModes[] = "图片居左上\0图片平铺\0图片居中\0缩放图片\0";
constexpr const char kPlayTimes[] = "循环播放\0仅播放一次\0不播放\0";
constexpr const char kWindowPositions[] = "通常\0居中\0最小化\0最大化\0";
constexpr const char kHAlign[] = "左对齐\0居中\0右对齐\0";
constexpr const char kVAlign[] = "上对齐\0居中\0下对齐\0";
constexpr const char kScrollBars[] = "无\0横向滚动条\0纵向滚动条\0横向及纵向滚动条\0";
// Twelve input modes; with kPropChoiceIndex the property stores an item's position in this list.
constexpr const char kInputModes[] = "通常方式\0只读方式\0密码输入\0整数文本输入\0小数文本输入\0输入字节\0输入短整数\0输入整数\0输入长整数\0输入小数\0输入双精度小数\0输入日期时间\0";
constexpr const char kCaseModes[] = "无\0大写到小写\0小写到大写\0";
constexpr const char kShapes[] = "矩形\0正方形\0椭圆\0圆\0圆角矩形\0圆角正方形\0横向线\0纵向线\0";
constexpr const char kLineStyles[] = "直线\0划线\0点\0点划线\0双点划线\0";
constexpr const char kPenStyles[] = "直线\0划线\0点\0点划线\0双点划线\0无\0";
constexpr const char kDrawModes[] = "复制\0反色\0异或\0与\0或\0";
constexpr const char kButtonKinds[] = "通常\0默认\0";
constexpr const char kComboKinds[] = "可编辑列表式\0可编辑下拉式\0不可编辑下拉式\0";
constexpr const char kDirections[] = "横向\0纵向\0";
constexpr const char kTickKinds[] = "无刻度\0单边刻度\0双边刻度\0";
constexpr const char kTabSides[] = "上\0下\0左\0右\0";
// Three \0-ended parts: a prompt text, a filter in "description|pattern" form and a bare
// extension, read by the kPropFileName property of the animate box. kHelpFile below uses the same
// layout.
constexpr const char kVideoFile[] = "请选择视频文件\0视频文件(*.avi)|*.avi\0avi\0";
constexpr const char kHelpFile[] = "请选择帮助文件\0帮助文件(*.chm;*.hlp)|*.chm;*.hlp\0chm\0";
constexpr const char kDateFormats[] = "短日期格式\0长日期格式\0时间格式\0";
// Used with kPropTextSuggest, so these patterns are suggestions next to a free text property
// rather than a closed choice.
constexpr const char kFileFilters[] = "*.*\0*.txt\0*.exe\0*.lumo\0";
constexpr const char kUpDownSides[] = "纵向\0横向\0";
constexpr const char kDialogKinds[] = "打开文件\0保存文件\0颜色\0字体\0";
constexpr const char kToolBarStyles[] = "通常\0平面\0";
// Split into separate literals because "\0" directly followed by digits would merge into one octal
// escape ("\012" is a single character), which would corrupt every rate after the first. Adjacent
// literals are joined only after escapes are read.
constexpr const char kBaudRates[] = "1200\0" "2400\0" "4800\0" "9600\0" "19200\0" "38400\0" "57600\0" "115200\0";
constexpr const char kParities[] = "无校验\0奇校验\0偶校验\0";
constexpr const char kListViewKinds[] = "大图标\0小图标\0列表\0报表列表\0";
constexpr const char kImageButtonKinds[] = "通常\0复选\0";

// ---- event arguments ---------------------------------------------------------------------------
constexpr EventArgInfo kTrayArgs[] = {{"操作类型", "1 左键单击，2 左键双击，3 右键单击", 0}};
// The index arguments here and below count from 0 and are plain integers (flag 0).
constexpr EventArgInfo kIndexArgs[] = {{"项目索引", "从 0 开始", 0}};
constexpr EventArgInfo kButtonArgs[] = {{"按钮索引", "从 0 开始", 0}};
constexpr EventArgInfo kColumnArgs[] = {{"列索引", "从 0 开始", 0}};
constexpr EventArgInfo kUpDownArgs[] = {{"按钮值", "1 向上或向右，-1 向下或向左", 0}};
// Two arguments; the second carries kEventArgFlagBool, so it arrives as a logic value rather than
// an integer.
constexpr EventArgInfo kExpandArgs[] = {{"项目索引", "", 0}, {"是否展开", "为真时将展开，否则将收缩", kEventArgFlagBool}};
constexpr EventArgInfo kClientArgs[] = {{"客户地址", "客户在连接表中的序号", 0}};

// ---- 0 窗口 ------------------------------------------------------------------------------------
constexpr PropertyInfo kWindowProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("边框", "border", "", kPropChoiceIndex, 0, kWindowBorders),
    P("底色", "BackColor", "", kPropColourOrDefault),
    P("底图", "picture", "", kPropPicture),
    P("底图方式", "PicMode", "", kPropChoiceIndex, kInd, kPictureModes),
    P("背景音乐", "music", "", kPropSound),
    P("播放次数", "PlayTimes", "", kPropChoiceIndex, kInd | kEnd, kPlayTimes),
    P("控制按钮", "ControlBox", "", kPropLogical),
    P("最大化按钮", "MaxButton", "", kPropLogical, kInd),
    P("最小化按钮", "MinButton", "", kPropLogical, kInd | kEnd),
    P("位置", "StartPosition", "窗口首次显示的位置", kPropChoiceIndex, 0, kWindowPositions),
    P("可否移动", "movable", "", kPropLogical),
    P("图标", "icon", "", kPropIcon),
    P("回车下移焦点", "EnterMoveFocus", "", kPropLogical),
    P("Esc键关闭", "EscClose", "", kPropLogical),
    P("F1键打开帮助", "F1Help", "", kPropLogical),
    P("帮助文件名", "HelpFileName", "", kPropFileName, kInd, kHelpFile),
    P("在任务条中显示", "ShowInTaskBar", "", kPropLogical),
    P("随意移动", "FreeMove", "在窗口的任意位置按下鼠标左键都可以移动窗口", kPropLogical),
    P("总在最前", "TopMost", "", kPropLogical),
    P("标题", "caption", "", kPropText),
    P("窗口句柄", "hWnd", "", kPropInteger, kRO | kRun),
};
// Events are addressed by position, like commands. 可否被关闭 returns a logic value that can stop the
// close, and 空闲 stays in its slot but is hidden so that later events keep their positions.
constexpr EventInfo kWindowEvents[] = {
    E0("创建完毕", "窗口及其全部窗口单元创建完毕后发送本事件"),
    E0("可否被关闭", "返回假将阻止窗口被关闭", kEventFlagReturnsBool),
    E0("将被销毁", ""),
    E0("位置被改变", ""),
    E0("尺寸被改变", ""),
    E0("被激活", ""),
    E0("被取消激活", ""),
    E0("空闲", "已由时钟单元取代，保留以供旧程序使用", kEventFlagHidden),
    E0("首次激活", ""),
    E("托盘事件", "用户操作了托盘区中本窗口的图标", 0, kTrayArgs),
    E0("被显示", ""),
    E0("被隐藏", ""),
};
// Compared with kUnitMembers it lacks kMcZOrder and adds the tray-icon and popup-menu commands.
// Every value is a MemberCommand position, at or above kFirstMemberCommand (184).
constexpr int32_t kWindowMembers[] = {kMcDestroy, kMcSetFocus, kMcHasFocus, kMcMove, kMcRefresh,
                                      kMcLockUpdate, kMcUnlockUpdate, kMcGetHandle, kMcSetTrayIcon,
                                      kMcPopupMenu};
// Methods of every visible window unit.
constexpr int32_t kUnitMembers[] = {kMcDestroy, kMcSetFocus, kMcHasFocus, kMcZOrder, kMcMove,
                                    kMcRefresh, kMcLockUpdate, kMcUnlockUpdate, kMcGetHandle};
// The same nine commands as kUnitMembers in the same order, followed by kMcAddText. The list and
// canvas arrays below extend that common prefix the same way.
constexpr int32_t kEditMembers[] = {kMcDestroy, kMcSetFocus, kMcHasFocus, kMcZOrder, kMcMove,
                                    kMcRefresh, kMcLockUpdate, kMcUnlockUpdate, kMcGetHandle, kMcAddText};
// Shared by the combo box and the list box. The item commands follow the nine common ones.
constexpr int32_t kListMembers[] = {kMcDestroy, kMcSetFocus, kMcHasFocus, kMcZOrder, kMcMove,
                                    kMcRefresh, kMcLockUpdate, kMcUnlockUpdate, kMcGetHandle,
                                    kMcAddItem, kMcInsertItem, kMcDeleteItem, kMcClearItems,
                                    kMcItemCount, kMcGetItemText, kMcSetItemText};
// The list commands plus kMcGetChecked and kMcSetChecked, which were appended to MemberCommand
// after kCmdStdIn. They sit at the end of the enum but only at the end of this array.
constexpr int32_t kCheckListMembers[] = {kMcDestroy, kMcSetFocus, kMcHasFocus, kMcZOrder, kMcMove,
                                         kMcRefresh, kMcLockUpdate, kMcUnlockUpdate, kMcGetHandle,
                                         kMcAddItem, kMcInsertItem, kMcDeleteItem, kMcClearItems,
                                         kMcItemCount, kMcGetItemText, kMcSetItemText, kMcGetChecked,
                                         kMcSetChecked};
// The three drawing commands appended to the common nine; the canvas is the only type that uses
// them.
constexpr int32_t kCanvasMembers[] = {kMcDestroy, kMcSetFocus, kMcHasFocus, kMcZOrder, kMcMove,
                                      kMcRefresh, kMcLockUpdate, kMcUnlockUpdate, kMcGetHandle,
                                      kMcCanvasClear, kMcCanvasLine, kMcCanvasPrint};

// ---- 1 矩形 (structure) -------------------------------------------------------------------------
constexpr MemberInfo kRectMembers[] = {
    {kInt, nullptr, "左边", "left", "", 0, {0}},
    {kInt, nullptr, "顶边", "top", "", 0, {0}},
    {kInt, nullptr, "宽度", "width", "", kMemberFlagHasDefault, {100}},
    {kInt, nullptr, "高度", "height", "", kMemberFlagHasDefault, {100}},
};

// ---- 2 菜单 --------------------------------------------------------------------------------------
constexpr PropertyInfo kMenuProps[] = {
    P("标题", "caption", "", kPropText),
    P("选中", "checked", "", kPropLogical),
    P("禁止", "disable", "", kPropLogical),
    P("可视", "visible", "", kPropLogical),
};
// The menu type is built directly in kTypes with no member commands and no unit query.
constexpr EventInfo kMenuEvents[] = {E0("被选择", "用户选择了本菜单项")};

// ---- 3 字体 (structure) -------------------------------------------------------------------------
constexpr MemberInfo kFontMembers[] = {
    {kText, nullptr, "字体名称", "name", "", kMemberFlagHasDefault, {.text = "宋体"}},
    {kInt, nullptr, "字体大小", "size", "单位为点", kMemberFlagHasDefault, {9}},
    {kBool, nullptr, "加粗", "bold", "", 0, {0}},
    {kBool, nullptr, "倾斜", "italic", "", 0, {0}},
    {kBool, nullptr, "下划线", "underline", "", 0, {0}},
    {kBool, nullptr, "删除线", "strikeout", "", 0, {0}},
    {kInt, nullptr, "角度", "angle", "文本的旋转角度，单位为 0.1 度", 0, {0}},
};

// ---- visible units -------------------------------------------------------------------------------
constexpr PropertyInfo kLabelProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("标题", "caption", "", kPropText),
    P("效果", "effect", "", kPropChoiceIndex, 0, kBorders),
    P("文本颜色", "ForeColor", "", kPropColour),
    P("背景颜色", "BackColor", "", kPropColourOrTransparent),
    P("底图", "picture", "", kPropPicture),
    P("字体", "font", "", kPropFont),
    P("横向对齐方式", "HAlign", "", kPropChoiceIndex, 0, kHAlign),
    P("纵向对齐方式", "VAlign", "", kPropChoiceIndex, 0, kVAlign),
    P("是否自动折行", "WordWrap", "", kPropLogical),
};
// Begins with the eight shared entries, so its own properties start at position 8. 密码遮盖字符 is
// indented under 输入方式, and the last three exist only at run time.
constexpr PropertyInfo kEditProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("内容", "content", "", kPropText),
    P("边框", "border", "", kPropChoiceIndex, 0, kBorders),
    P("文本颜色", "ForeColor", "", kPropColour),
    P("背景颜色", "BackColor", "", kPropColour),
    P("字体", "font", "", kPropFont),
    P("隐藏选择", "HideSelection", "", kPropLogical),
    P("最大允许长度", "MaxLength", "0 为不限制", kPropInteger),
    P("是否允许多行", "MultiLine", "", kPropLogical),
    P("滚动条", "ScrollBars", "", kPropChoiceIndex, 0, kScrollBars),
    P("对齐方式", "align", "", kPropChoiceIndex, 0, kHAlign),
    P("输入方式", "InputMode", "", kPropChoiceIndex, 0, kInputModes),
    P("密码遮盖字符", "PasswordChar", "", kPropText, kInd),
    P("转换方式", "ConvertMode", "", kPropChoiceIndex, 0, kCaseModes),
    P("起始选择位置", "SelStart", "", kPropInteger, kRun),
    P("被选择字符数", "SelLength", "", kPropInteger, kRun),
    P("被选择文本", "SelText", "", kPropText, kRun),
};
// Also used by the rich edit box, which shares kEditMembers as well.
constexpr EventInfo kEditEvents[] = {E0("内容被改变", "")};
constexpr PropertyInfo kPictureBoxProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("边框", "border", "", kPropChoiceIndex, 0, kBorders),
    P("背景颜色", "BackColor", "", kPropColourOrDefault),
    P("图片", "picture", "", kPropPicture),
    P("显示方式", "PicMode", "", kPropChoiceIndex, 0, kPictureModes),
    P("播放动画", "animate", "图片为动画时是否播放", kPropLogical),
};
constexpr PropertyInfo kShapeProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("外形", "shape", "", kPropChoiceIndex, 0, kShapes),
    P("线型", "LineStyle", "", kPropChoiceIndex, 0, kLineStyles),
    P("线宽", "LineWidth", "", kPropInteger),
    P("线条颜色", "LineColor", "", kPropColour),
    P("填充颜色", "FillColor", "", kPropColourOrTransparent),
};
constexpr PropertyInfo kCanvasProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("边框", "border", "", kPropChoiceIndex, 0, kBorders),
    P("背景颜色", "BackColor", "", kPropColour),
    P("底图", "picture", "", kPropPicture),
    P("自动重画", "AutoRedraw", "", kPropLogical),
    P("画笔类型", "PenStyle", "", kPropChoiceIndex, 0, kPenStyles),
    P("画出方式", "DrawMode", "", kPropChoiceIndex, 0, kDrawModes),
    P("文本颜色", "ForeColor", "", kPropColour),
    P("字体", "font", "", kPropFont),
};
// The description ties this event to 自动重画 being false.
constexpr EventInfo kCanvasEvents[] = {E0("绘画", "画板需要重画时发送，仅在“自动重画”为假时")};
// Shared by the check box and the radio button, which differ only in their type records.
constexpr PropertyInfo kCheckProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("标题", "caption", "", kPropText),
    P("选中", "checked", "", kPropLogical),
    P("平面", "flat", "", kPropLogical),
    P("文本颜色", "ForeColor", "", kPropColour),
    P("背景颜色", "BackColor", "", kPropColourOrDefault),
    P("字体", "font", "", kPropFont),
};
// Shared by the check box, button, radio button, hyperlink and image button.
constexpr EventInfo kClickEvents[] = {E0("被单击", "")};
constexpr PropertyInfo kButtonProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("图片", "picture", "", kPropPicture),
    P("类型", "type", "默认按钮在用户按下回车键时被单击", kPropChoiceIndex, 0, kButtonKinds),
    P("标题", "caption", "", kPropText),
    P("横向对齐方式", "HAlign", "", kPropChoiceIndex, 0, kHAlign),
    P("纵向对齐方式", "VAlign", "", kPropChoiceIndex, 0, kVAlign),
    P("字体", "font", "", kPropFont),
};
// Both hotkey properties are run-time only, so the designer shows just the eight shared entries.
constexpr PropertyInfo kHotkeyProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("热键键代码", "HotKey", "", kPropInteger, kRun),
    P("热键功能键状态", "HotKeyModifiers", "", kPropInteger, kRun),
};
constexpr EventInfo kHotkeyEvents[] = {E0("热键被改变", "")};
constexpr PropertyInfo kComboProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("类型", "type", "", kPropChoiceIndex, 0, kComboKinds),
    P("内容", "content", "", kPropText),
    P("最大允许长度", "MaxLength", "", kPropInteger),
    P("现行选中项", "ListIndex", "-1 为没有选中项", kPropInteger),
    P("列表项目", "items", "在单元自带的对话框中编辑", kPropLibraryDialog),
    P("字体", "font", "", kPropFont),
};
// Three events, addressed by position: 0 is 列表项被选择, 1 is 编辑内容被改变 and 2 is 将弹出列表.
constexpr EventInfo kComboEvents[] = {
    E0("列表项被选择", ""), E0("编辑内容被改变", ""), E0("将弹出列表", "")};
constexpr PropertyInfo kListProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("边框", "border", "", kPropChoiceIndex, 0, kBorders),
    P("文本颜色", "ForeColor", "", kPropColour),
    P("背景颜色", "BackColor", "", kPropColour),
    P("字体", "font", "", kPropFont),
    P("现行选中项", "ListIndex", "", kPropInteger),
    P("列表项目", "items", "在单元自带的对话框中编辑", kPropLibraryDialog),
    P("允许多项选择", "MultiSelect", "", kPropLogical),
    P("自动排序", "sorted", "", kPropLogical),
};
constexpr EventInfo kListEvents[] = {E0("列表项被选择", ""), E0("双击选择", "")};
constexpr PropertyInfo kCheckListProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("边框", "border", "", kPropChoiceIndex, 0, kBorders),
    P("字体", "font", "", kPropFont),
    P("现行选中项", "ListIndex", "", kPropInteger),
    P("列表项目", "items", "在单元自带的对话框中编辑", kPropLibraryDialog),
    P("选中项目数", "CheckedCount", "", kPropInteger, kRO),
};
// The second event carries the 0-based index of the item whose check state changed.
constexpr EventInfo kCheckListEvents[] = {E0("列表项被选择", ""), E("选中状态被改变", "", 0, kIndexArgs)};
// Shared by the horizontal and vertical scroll bars; both also use kPositionEvents.
constexpr PropertyInfo kScrollProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("最小位置", "min", "", kPropInteger),
    P("最大位置", "max", "", kPropInteger),
    P("页改变值", "PageChange", "", kPropInteger),
    P("行改变值", "LineChange", "", kPropInteger),
    P("位置", "value", "", kPropInteger),
    P("允许拖动跟踪", "track", "", kPropLogical),
};
// Shared by both scroll bars and the slider.
constexpr EventInfo kPositionEvents[] = {E0("位置被改变", "")};
constexpr PropertyInfo kProgressProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("边框", "border", "", kPropChoiceIndex, 0, kBorders),
    P("最小位置", "min", "", kPropInteger),
    P("最大位置", "max", "", kPropInteger),
    P("位置", "value", "", kPropInteger),
    P("显示方向", "orientation", "", kPropChoiceIndex, 0, kDirections),
    P("是否平滑", "smooth", "", kPropLogical),
};
constexpr PropertyInfo kSliderProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("最小位置", "min", "", kPropInteger),
    P("最大位置", "max", "", kPropInteger),
    P("位置", "value", "", kPropInteger),
    P("页改变值", "PageChange", "", kPropInteger),
    P("刻度类型", "TickStyle", "", kPropChoiceIndex, 0, kTickKinds),
    P("单位刻度值", "TickFrequency", "", kPropInteger),
};
constexpr PropertyInfo kTabProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("表头方向", "TabSide", "", kPropChoiceIndex, 0, kTabSides),
    P("子夹管理", "tabs", "在单元自带的对话框中增删子夹", kPropLibraryDialog),
    P("现行子夹", "CurrentTab", "", kPropInteger),
    P("多行表头", "MultiRow", "", kPropLogical),
    P("字体", "font", "", kPropFont),
};
constexpr EventInfo kTabEvents[] = {E0("子夹被改变", "")};
// 播放速率 is the only kPropDecimal property among the unit types; 1.0 is normal speed.
constexpr PropertyInfo kAnimateProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("视频文件", "FileName", "", kPropFileName, 0, kVideoFile),
    P("自动播放", "AutoPlay", "", kPropLogical),
    P("居中", "center", "", kPropLogical),
    P("透明背景", "transparent", "", kPropLogical),
    P("播放速率", "rate", "1.0 为正常速率", kPropDecimal),
};
constexpr EventInfo kAnimateEvents[] = {E0("开始播放", ""), E0("播放完毕", "")};
constexpr PropertyInfo kDateProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("今天", "today", "", kPropDateTime),
    P("最小日期", "MinDate", "", kPropDateTime),
    P("最大日期", "MaxDate", "", kPropDateTime),
    P("显示方式", "format", "", kPropChoiceIndex, 0, kDateFormats),
};
// Shared by the date picker and the month calendar.
constexpr EventInfo kDateEvents[] = {E0("日期被改变", "")};
constexpr PropertyInfo kCalendarProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("今天", "today", "", kPropDateTime),
    P("显示周数", "WeekNumbers", "", kPropLogical),
    P("背景颜色", "BackColor", "", kPropColour),
};
constexpr PropertyInfo kDriveProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("当前驱动器", "drive", "", kPropText, kRun),
    P("字体", "font", "", kPropFont),
};
constexpr EventInfo kDriveEvents[] = {E0("驱动器被改变", "")};
constexpr PropertyInfo kDirProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("当前目录", "path", "", kPropText, kRun),
    P("边框", "border", "", kPropChoiceIndex, 0, kBorders),
    P("字体", "font", "", kPropFont),
};
constexpr EventInfo kDirEvents[] = {E0("目录被改变", "")};
// The filter is a free text with kFileFilters offered as suggestions.
constexpr PropertyInfo kFileBoxProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("当前目录", "path", "", kPropText, kRun),
    P("文件类型过滤器", "pattern", "", kPropTextSuggest, 0, kFileFilters),
    P("显示隐藏文件", "ShowHidden", "", kPropLogical),
};
constexpr EventInfo kFileBoxEvents[] = {E0("选择被改变", "")};
constexpr PropertyInfo kColourPickerProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("颜色", "color", "", kPropColour),
    P("显示其它颜色项", "ShowMore", "", kPropLogical),
};
constexpr EventInfo kColourEvents[] = {E0("颜色被改变", "")};
constexpr PropertyInfo kLinkProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("标题", "caption", "", kPropText),
    P("链接地址", "url", "被单击时打开的网址或文件", kPropText),
    P("文本颜色", "ForeColor", "", kPropColour),
    P("字体", "font", "", kPropFont),
};
// kPropUnitRef18 names another unit whose type carries kTypeFlagReferable18. In kTypes only the
// edit box and the rich edit box set that flag.
constexpr PropertyInfo kUpDownProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("最小值", "min", "", kPropInteger),
    P("最大值", "max", "", kPropInteger),
    P("位置", "value", "", kPropInteger),
    P("伙伴单元", "buddy", "随本单元调节数值的编辑框", kPropUnitRef18),
    P("显示方向", "orientation", "", kPropChoiceIndex, 0, kUpDownSides),
};
// Declared with kEventFlagReturnsInt, and the description says the handler's return value is added
// to 位置. The one argument is 1 or -1 depending on the button pressed.
constexpr EventInfo kUpDownEvents[] = {E("调节钮被按下", "返回值被加到位置上", kEventFlagReturnsInt, kUpDownArgs)};

// ---- functional units (no window at run time) ---------------------------------------------------
constexpr PropertyInfo kTimerProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("时钟周期", "interval", "单位为毫秒，0 为停止", kPropInteger),
};
constexpr EventInfo kTimerEvents[] = {E0("周期事件", "每经过一个时钟周期发送一次")};
// The common dialog's type record is written out directly in kTypes, since none of the builders
// takes member commands without an events array.
constexpr PropertyInfo kDialogProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("类型", "type", "", kPropChoiceIndex, 0, kDialogKinds),
    P("标题", "caption", "", kPropText),
    P("过滤器", "filter", "例如“文本文件(*.txt)|*.txt”", kPropText),
    P("初始过滤器", "FilterIndex", "", kPropInteger),
    P("默认文件后缀", "DefaultExt", "", kPropText),
    P("文件名", "FileName", "", kPropText),
    P("文件必须存在", "FileMustExist", "", kPropLogical),
    P("初始目录", "InitDir", "", kPropText),
    P("颜色", "color", "颜色对话框的初始颜色和用户选择的颜色，字体对话框的文本颜色", kPropColour),
    P("字体", "font", "字体对话框的初始字体和用户选择的字体", kPropFont),
};
// A single member command, the one that opens the dialog.
constexpr int32_t kDialogMembers[] = {kMcDialogOpen};
constexpr PropertyInfo kToolBarProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("按钮", "buttons", "在单元自带的对话框中编辑", kPropLibraryDialog),
    P("图片组", "ImageList", "", kPropPictureGroup),
    P("显示方式", "style", "", kPropChoiceIndex, 0, kToolBarStyles),
};
// Reports the 0-based index of the clicked button, unlike kClickEvents, which has no argument.
constexpr EventInfo kToolBarEvents[] = {E("被单击", "", 0, kButtonArgs)};
constexpr PropertyInfo kStatusBarProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("状态条项目", "panels", "在单元自带的对话框中编辑", kPropLibraryDialog),
    P("显示尺寸调节器", "SizeGrip", "", kPropLogical),
    P("简单方式", "simple", "", kPropLogical),
    P("字体", "font", "", kPropFont),
};
constexpr EventInfo kStatusBarEvents[] = {E("被单击", "", 0, kIndexArgs)};
constexpr PropertyInfo kTreeProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("边框", "border", "", kPropChoiceIndex, 0, kBorders),
    P("图片组", "ImageList", "", kPropPictureGroup),
    P("显示连线", "ShowLines", "", kPropLogical),
    P("显示加减框", "ShowButtons", "", kPropLogical),
    P("允许编辑", "editable", "", kPropLogical),
    P("现行选中项", "selected", "", kPropInteger, kRun),
    P("字体", "font", "", kPropFont),
};
// The second event returns a logic value that can prevent the expansion. It passes the item and
// whether it opens or closes.
constexpr EventInfo kTreeEvents[] = {
    E0("选择被改变", ""), E("将被展开", "返回假将阻止展开或收缩", kEventFlagReturnsBool, kExpandArgs)};
constexpr PropertyInfo kDatagramProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("绑定端口", "port", "", kPropInteger),
};
// Shared by the datagram and the serial port.
constexpr EventInfo kDataEvents[] = {E0("数据到达", "")};
// kMcGetData, kMcPeerAddress and kMcPeerPort come after kCmdStdIn in MemberCommand; the datagram,
// client and server share them.
constexpr int32_t kDatagramMembers[] = {kMcSendDatagram, kMcGetData, kMcPeerAddress, kMcPeerPort};
// Only the eight shared entries, so this array holds exactly eight properties.
constexpr PropertyInfo kClientProps[] = {LUMO_BASIC_UNIT_PROPERTIES};
constexpr EventInfo kClientEvents[] = {E0("数据到达", ""), E0("连接被断开", "")};
constexpr int32_t kClientMembers[] = {kMcConnect, kMcDisconnect, kMcSendData, kMcGetData,
                                      kMcPeerAddress, kMcPeerPort};
constexpr PropertyInfo kServerProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("端口", "port", "", kPropInteger),
};
// Every server event passes the client's number in the connection table, so a handler knows which
// client it concerns.
constexpr EventInfo kServerEvents[] = {
    E("客户进入", "", 0, kClientArgs), E("数据到达", "", 0, kClientArgs), E("客户离开", "", 0, kClientArgs)};
constexpr int32_t kServerMembers[] = {kMcGetData, kMcPeerAddress, kMcPeerPort, kMcSendToClient,
                                      kMcDisconnectClient};
// 波特率 uses kPropChoiceText with the rate texts, while 校验 uses kPropChoiceIndex with kParities.
constexpr PropertyInfo kSerialProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("端口号", "PortNumber", "", kPropInteger),
    P("波特率", "BaudRate", "", kPropChoiceText, 0, kBaudRates),
    P("校验", "parity", "", kPropChoiceIndex, 0, kParities),
};
// Reuses the client's kMcSendData and kMcGetData next to its own open and close commands.
constexpr int32_t kSerialMembers[] = {kMcOpenPort, kMcClosePort, kMcSendData, kMcGetData};
constexpr PropertyInfo kTrayProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("图标", "icon", "", kPropIcon),
    P("提示文本", "tip", "", kPropText),
};
// Same one-argument layout as the window's tray event.
constexpr EventInfo kTrayEvents[] = {E("托盘事件", "", 0, kTrayArgs)};
constexpr PropertyInfo kListViewProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("类型", "type", "", kPropChoiceIndex, 0, kListViewKinds),
    P("列设置", "columns", "在单元自带的对话框中编辑", kPropLibraryDialog),
    P("图片组", "ImageList", "", kPropPictureGroup),
    P("整行选择", "FullRowSelect", "", kPropLogical),
    P("显示表格线", "GridLines", "", kPropLogical),
    P("边框", "border", "", kPropChoiceIndex, 0, kBorders),
    P("字体", "font", "", kPropFont),
};
// The second event passes the 0-based column index.
constexpr EventInfo kListViewEvents[] = {E0("当前表项被改变", ""), E("表头被单击", "", 0, kColumnArgs)};
constexpr PropertyInfo kGroupProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("标题", "caption", "", kPropText),
    P("文本颜色", "ForeColor", "", kPropColour),
    P("背景颜色", "BackColor", "", kPropColourOrTransparent),
    P("字体", "font", "", kPropFont),
};
constexpr PropertyInfo kRichEditProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("内容", "content", "", kPropText),
    P("边框", "border", "", kPropChoiceIndex, 0, kBorders),
    P("背景颜色", "BackColor", "", kPropColour),
    P("字体", "font", "", kPropFont),
    P("只读", "ReadOnly", "", kPropLogical),
    P("滚动条", "ScrollBars", "", kPropChoiceIndex, 0, kScrollBars),
};
constexpr PropertyInfo kIpProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("地址", "address", "", kPropText),
};
constexpr EventInfo kIpEvents[] = {E0("地址被改变", "")};
constexpr PropertyInfo kImageButtonProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("标题", "caption", "", kPropText),
    P("图片", "picture", "", kPropPicture),
    P("按下图片", "DownPicture", "", kPropPicture, kInd),
    P("禁止图片", "DisabledPicture", "", kPropPicture, kInd),
    P("类型", "type", "", kPropChoiceIndex, 0, kImageButtonKinds),
    P("选中", "checked", "", kPropLogical),
};
// Shown only at kLevelAdvanced. The type carries kTypeFlagReferable19, which lets the recordset's
// kPropUnitRef19 property name it.
constexpr PropertyInfo kDatabaseProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("连接文本", "ConnectString", "", kPropText),
    P("超时", "timeout", "单位为秒", kPropInteger),
};
constexpr int32_t kDatabaseMembers[] = {kMcDbOpen, kMcDbClose, kMcDbExecute, kMcDbQuery};
// 外部数据库 refers to a unit whose type has kTypeFlagReferable19; in kTypes only the external database
// sets it.
constexpr PropertyInfo kRecordsetProps[] = {
    LUMO_BASIC_UNIT_PROPERTIES,
    P("外部数据库", "database", "提供记录的外部数据库单元的名称", kPropUnitRef19),
    P("记录数", "RecordCount", "", kPropInteger, kRO | kRun),
};
constexpr int32_t kRecordsetMembers[] = {kMcRsFirst, kMcRsNext, kMcRsAtEnd, kMcRsFieldValue, kMcRsCount};

#undef LUMO_BASIC_UNIT_PROPERTIES

// ---- builders ------------------------------------------------------------------------------------
template <size_t NP, size_t NE, size_t NM>
constexpr DataTypeDesc Unit(int32_t index, const char* name, const char* en, const char* desc,
                            uint32_t flags, const PropertyInfo (&props)[NP],
                            const EventInfo (&events)[NE], const int32_t (&members)[NM],
                            int16_t level = kLevelBasic) {
  // Always adds kTypeFlagWindowUnit to the given flags and takes every count from its array's
  // length. It picks the query for position index, so index must equal the entry's place in
  // kTypes: Unit(kTypeEditBox, ...) in slot 5 gets QueryUnit<5>, which passes 5 to the provider.
  return DataTypeDesc{name, en, desc, 0, level, {0, 0, 0}, int32_t(NM), members,
                      flags | kTypeFlagWindowUnit, {0, 0}, int32_t(NE), events, int32_t(NP), props,
                      kQueries.fns[index], 0, nullptr};
}
// A unit without own events.
template <size_t NP, size_t NM>
constexpr DataTypeDesc UnitNE(int32_t index, const char* name, const char* en, const char* desc,
                              uint32_t flags, const PropertyInfo (&props)[NP],
                              const int32_t (&members)[NM], int16_t level = kLevelBasic) {
  // The same layout as Unit, but with an event count of 0 and a null event pointer.
  return DataTypeDesc{name, en, desc, 0, level, {0, 0, 0}, int32_t(NM), members,
                      flags | kTypeFlagWindowUnit, {0, 0}, 0, nullptr, int32_t(NP), props,
                      kQueries.fns[index], 0, nullptr};
}
// A functional unit without member commands.
template <size_t NP, size_t NE>
constexpr DataTypeDesc UnitNM(int32_t index, const char* name, const char* en, const char* desc,
                              uint32_t flags, const PropertyInfo (&props)[NP],
                              const EventInfo (&events)[NE], int16_t level = kLevelBasic) {
  // The same layout as Unit, but with a member command count of 0 and a null command pointer.
  return DataTypeDesc{name, en, desc, 0, level, {0, 0, 0}, 0, nullptr,
                      flags | kTypeFlagWindowUnit, {0, 0}, int32_t(NE), events, int32_t(NP), props,
                      kQueries.fns[index], 0, nullptr};
}
// A structure is not a window unit: its flags are 0, it has no query, commands, events or
// properties, and only the member count and pointer at the end are filled.
template <size_t NM>
constexpr DataTypeDesc Structure(const char* name, const char* en, const char* desc,
                                 const MemberInfo (&members)[NM]) {
  return DataTypeDesc{name, en, desc, 0, kLevelBasic, {0, 0, 0}, 0, nullptr, 0, {0, 0}, 0, nullptr,
                      0, nullptr, nullptr, int32_t(NM), members};
}

// Short aliases for the type flags used in the kTypes rows.
constexpr uint32_t kNoFocus = kTypeFlagNoFocus;
constexpr uint32_t kFunctional = kTypeFlagFunctional;
constexpr uint32_t kContainer = kTypeFlagContainer;

}  // namespace

// The position of each entry is its TypeIndex value: the edit box sits in slot 5, so programs name
// it by code 0x00010000 | 6. Most rows use the builders. The window (which adds
// kTypeFlagWindowItself), the menu (which has no query and no unit flag), the common dialog and
// the client are written out in full.
constexpr DataTypeDesc kTypes[kTypeCount] = {
    // 0
    DataTypeDesc{"窗口", "window", "程序中的窗口，窗口单元放置在其中", 0, kLevelBasic, {0, 0, 0},
                 int32_t(std::size(kWindowMembers)), kWindowMembers,
                 kTypeFlagWindowItself | kTypeFlagWindowUnit | kContainer, {0, 0},
                 int32_t(std::size(kWindowEvents)), kWindowEvents, int32_t(std::size(kWindowProps)),
                 kWindowProps, kQueries.fns[kTypeWindow], 0, nullptr},
    Structure("矩形", "rect", "由左边、顶边、宽度和高度描述的矩形区域", kRectMembers),
    DataTypeDesc{"菜单", "menu", "窗口菜单栏中的菜单项，由菜单编辑器建立", 0, kLevelBasic, {0, 0, 0}, 0,
                 nullptr, 0, {0, 0}, int32_t(std::size(kMenuEvents)), kMenuEvents,
                 int32_t(std::size(kMenuProps)), kMenuProps, nullptr, 0, nullptr},
    Structure("字体", "font", "文本显示所用的字体", kFontMembers),
    // 4 .. 29: visible units with the designer's known default sizes
    UnitNE(kTypeLabel, "标签", "label", "显示一段文本", kNoFocus, kLabelProps, kUnitMembers),
    Unit(kTypeEditBox, "编辑框", "EditBox", "供用户输入和编辑文本", kTypeFlagReferable18, kEditProps,
         kEditEvents, kEditMembers),
    UnitNE(kTypePictureBox, "图片框", "PicBox", "显示图片", kNoFocus, kPictureBoxProps, kUnitMembers),
    UnitNE(kTypeShapeBox, "外形框", "ShapeBox", "显示矩形、椭圆、线条等外形", kNoFocus, kShapeProps,
           kUnitMembers),
    Unit(kTypeCanvas, "画板", "DrawPanel", "供程序在其上绘画和写出文本", 0, kCanvasProps, kCanvasEvents,
         kCanvasMembers),
    Unit(kTypeCheckBox, "选择框", "CheckBox", "可以被选中或取消选中的选项", 0, kCheckProps, kClickEvents,
         kUnitMembers),
    Unit(kTypeButton, "按钮", "button", "被单击时执行操作", 0, kButtonProps, kClickEvents, kUnitMembers),
    Unit(kTypeRadioButton, "单选框", "RadioBox", "一组中只能选中一个的选项", 0, kCheckProps, kClickEvents,
         kUnitMembers),
    Unit(kTypeHotkeyBox, "热键框", "HotKeyBox", "供用户输入一个热键组合", 0, kHotkeyProps, kHotkeyEvents,
         kUnitMembers, kLevelIntermediate),
    Unit(kTypeComboBox, "组合框", "ComboBox", "编辑框与下拉列表的组合", 0, kComboProps, kComboEvents,
         kListMembers),
    Unit(kTypeListBox, "列表框", "ListBox", "显示项目列表供用户选择", 0, kListProps, kListEvents,
         kListMembers),
    Unit(kTypeCheckListBox, "选择列表框", "ChkListBox", "每个项目带有选择框的列表", 0, kCheckListProps,
         kCheckListEvents, kCheckListMembers),
    Unit(kTypeHScrollBar, "横向滚动条", "HScrollBar", "横向的滚动条", 0, kScrollProps, kPositionEvents,
         kUnitMembers),
    Unit(kTypeVScrollBar, "纵向滚动条", "VScrollBar", "纵向的滚动条", 0, kScrollProps, kPositionEvents,
         kUnitMembers),
    UnitNE(kTypeProgressBar, "进度条", "ProgressBar", "显示操作的进度", kNoFocus, kProgressProps,
           kUnitMembers),
    Unit(kTypeSlider, "滑块条", "SliderBar", "拖动滑块选择一个数值", 0, kSliderProps, kPositionEvents,
         kUnitMembers),
    Unit(kTypeTabControl, "选择夹", "Tab", "分为若干子夹的容器，每个子夹放置自己的窗口单元",
         kContainer | kTypeFlagTabPages, kTabProps, kTabEvents, kUnitMembers),
    Unit(kTypeAnimateBox, "影像框", "AnimateBox", "播放无声的视频动画", kNoFocus, kAnimateProps,
         kAnimateEvents, kUnitMembers, kLevelIntermediate),
    Unit(kTypeDatePicker, "日期框", "DatePicker", "供用户选择日期", 0, kDateProps, kDateEvents,
         kUnitMembers),
    Unit(kTypeMonthCalendar, "月历", "MonthCalendar", "显示一个月的日历供用户选择日期", 0, kCalendarProps,
         kDateEvents, kUnitMembers),
    Unit(kTypeDriveBox, "驱动器框", "DriveBox", "列出磁盘驱动器供用户选择", 0, kDriveProps, kDriveEvents,
         kUnitMembers),
    Unit(kTypeDirBox, "目录框", "DirBox", "列出目录供用户选择", 0, kDirProps, kDirEvents, kUnitMembers),
    Unit(kTypeFileBox, "文件框", "FileBox", "列出文件供用户选择", 0, kFileBoxProps, kFileBoxEvents,
         kUnitMembers),
    Unit(kTypeColourPicker, "颜色选择器", "ColorPicker", "供用户选择颜色", 0, kColourPickerProps,
         kColourEvents, kUnitMembers),
    Unit(kTypeHyperlink, "超级链接框", "HyperLinker", "被单击时打开网址或文件", kNoFocus, kLinkProps,
         kClickEvents, kUnitMembers),
    Unit(kTypeUpDown, "调节器", "UpDown", "一对上下或左右调节按钮", kNoFocus, kUpDownProps, kUpDownEvents,
         kUnitMembers),
    // 30 .. 39
    UnitNM(kTypeTimer, "时钟", "timer", "按周期发送事件", kFunctional, kTimerProps, kTimerEvents),
    DataTypeDesc{"通用对话框", "CommonDlg", "打开文件、保存文件、颜色和字体对话框", 0, kLevelBasic,
                 {0, 0, 0}, int32_t(std::size(kDialogMembers)), kDialogMembers,
                 kFunctional | kTypeFlagWindowUnit, {0, 0}, 0, nullptr,
                 int32_t(std::size(kDialogProps)), kDialogProps, kQueries.fns[kTypeCommonDialog], 0,
                 nullptr},
    Unit(kTypeToolBar, "工具条", "ToolBar", "窗口顶部的按钮条", kTypeFlagFrameBar | kNoFocus,
         kToolBarProps, kToolBarEvents, kUnitMembers),
    Unit(kTypeStatusBar, "状态条", "StatusBar", "窗口底部的状态显示条", kTypeFlagFrameBar | kNoFocus,
         kStatusBarProps, kStatusBarEvents, kUnitMembers),
    Unit(kTypeTreeView, "树型框", "TreeBox", "以树状结构显示项目", 0, kTreeProps, kTreeEvents,
         kUnitMembers, kLevelIntermediate),
    Unit(kTypeDatagram, "数据报", "UDP", "收发网络数据报", kFunctional, kDatagramProps, kDataEvents,
         kDatagramMembers, kLevelIntermediate),
    DataTypeDesc{"客户", "client", "连接到网络服务器并收发数据", 0, kLevelIntermediate, {0, 0, 0},
                 int32_t(std::size(kClientMembers)), kClientMembers, kFunctional | kTypeFlagWindowUnit,
                 {0, 0}, int32_t(std::size(kClientEvents)), kClientEvents,
                 int32_t(std::size(kClientProps)), kClientProps, kQueries.fns[kTypeClient], 0, nullptr},
    Unit(kTypeServer, "服务器", "server", "接受网络客户的连接", kFunctional, kServerProps, kServerEvents,
         kServerMembers, kLevelIntermediate),
    Unit(kTypeSerialPort, "端口", "SerialPort", "通过串行端口收发数据", kFunctional, kSerialProps,
         kDataEvents, kSerialMembers, kLevelIntermediate),
    UnitNM(kTypeTrayIcon, "托盘图标", "TrayIcon", "在任务条的托盘区显示图标", kFunctional, kTrayProps,
           kTrayEvents),
    // 40 .. 44
    Unit(kTypeListView, "超级列表框", "ListView", "以图标或报表方式显示项目", 0, kListViewProps,
         kListViewEvents, kUnitMembers, kLevelIntermediate),
    UnitNE(kTypeGroupBox, "分组框", "GroupBox", "带标题的框，用于把窗口单元分组", kContainer | kNoFocus,
           kGroupProps, kUnitMembers),
    Unit(kTypeRichEdit, "富文本框", "RichEdit", "可以显示多种格式文本的编辑框", kTypeFlagReferable18,
         kRichEditProps, kEditEvents, kEditMembers, kLevelIntermediate),
    Unit(kTypeIpAddressBox, "IP地址框", "IPAddress", "供用户输入网络地址", 0, kIpProps, kIpEvents,
         kUnitMembers, kLevelIntermediate),
    Unit(kTypeImageButton, "图形按钮", "PicButton", "以图片显示的按钮", 0, kImageButtonProps, kClickEvents,
         kUnitMembers),
    // 45, 46: need the ODBC run time
    UnitNE(kTypeExternalDatabase, "外部数据库", "ExternalDB", "通过 ODBC 连接外部数据源",
           kFunctional | kTypeFlagReferable19, kDatabaseProps, kDatabaseMembers, kLevelAdvanced),
    UnitNE(kTypeExternalRecordset, "外部记录集", "ExternalRS", "通过 ODBC 外部数据库查询得到的记录", kFunctional,
           kRecordsetProps, kRecordsetMembers, kLevelAdvanced),
};

// kTypes has exactly kTypeCount slots, so a shorter initializer list would leave the last slots
// value-initialized with null names and fail this check. A longer list is already rejected by the
// compiler.
static_assert(kTypes[kTypeCount - 1].name != nullptr, "fewer types than positions");

// Out-of-range positions, including negatives, return null without touching the table. The rect,
// menu and font entries also return null because their unitInterface is null.
UnitInterfaceQueryFn UnitInterfaceQueryFor(int32_t typeIndex) {
  if (typeIndex < 0 || typeIndex >= kTypeCount) return nullptr;
  return kTypes[typeIndex].unitInterface;
}

// Takes effect at once for every query function, since each one reads g_provider on every call.
// Passing null makes all queries answer null again.
void SetUnitInterfaceProvider(UnitInterfaceProvider provider) { g_provider = provider; }

}  // namespace lumo::corelib
