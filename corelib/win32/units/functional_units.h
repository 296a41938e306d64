#pragma once
// The functional units of the core library: units without a window of their own at run time
// (通用对话框, 托盘图标, 数据报, 客户, 服务器, 端口). Each live unit owns a hidden message-only
// window (unit.hwnd), so sockets (WSAAsyncSelect), the tray icon and the serial port's reader
// deliver their events on the thread that created the unit, through the unit class's notify.
// In design mode the hidden window is made all the same, but nothing listens, connects, opens
// a port or shows an icon.
//
// What the classes share and what the tests check apart from showing anything: the own
// property and event numbers, the private messages of the hidden window, the common dialog's
// setup from the unit's properties and the reading back of its result.
#include <windows.h>
#include <commdlg.h>

#include <memory>
#include <string>
#include <vector>

#include "win32/units/unit_class.h"

namespace lumo::units::win32 {

// Private messages of a functional unit's hidden window.
inline constexpr UINT kMsgSocket = WM_APP + 0x140;  // WSAAsyncSelect: wParam socket, lParam event/error
inline constexpr UINT kMsgTray = WM_APP + 0x141;    // tray icon callback: lParam the mouse message
inline constexpr UINT kMsgSerial = WM_APP + 0x142;  // the serial port's reader queued data or failed

// Own property numbers (entry n + 8 of the type's property array) and event numbers.
enum DialogProperty : int32_t {
  kDlgKind = 0,  // 0 打开文件, 1 保存文件, 2 颜色, 3 字体
  kDlgTitle,
  kDlgFilter,
  kDlgFilterIndex,
  kDlgDefaultExt,
  kDlgFileName,
  kDlgMustExist,
  kDlgInitialDir,
  kDlgColour,
  kDlgFont,
};
enum DialogKind : int32_t { kDlgOpenFile = 0, kDlgSaveFile = 1, kDlgChooseColour = 2, kDlgChooseFont = 3 };
enum TrayProperty : int32_t { kTrayIcon = 0, kTrayTip = 1 };
enum DatagramProperty : int32_t { kUdpPort = 0 };
enum ServerProperty : int32_t { kServerPort = 0 };
enum SerialProperty : int32_t { kSerialPortNumber = 0, kSerialBaudRate = 1, kSerialParity = 2 };

enum TrayEvent : int32_t { kTrayEventAction = 0 };  // 托盘事件 (操作类型)
enum TrayAction : int32_t { kTrayLeftClick = 1, kTrayLeftDoubleClick = 2, kTrayRightClick = 3 };
enum DataEvent : int32_t { kDataArrived = 0 };  // 数据报, 端口
enum ClientEvent : int32_t { kClientDataArrived = 0, kClientDisconnected = 1 };
enum ServerEvent : int32_t { kServerClientIn = 0, kServerDataArrived = 1, kServerClientOut = 2 };

// Bounds of what the units hold: one receive at a time, data queued for sending on one
// connection, the server's connections.
inline constexpr size_t kReceiveChunk = 65536;
inline constexpr size_t kSendQueueLimit = 4u << 20;
inline constexpr size_t kMaxServerClients = 256;
// How long 连接 waits for the server to answer.
inline constexpr DWORD kConnectTimeoutMs = 5000;

// ---- shared by the classes (functional_units.cpp) ------------------------------------------

// Creates the unit's hidden message-only window, which hands its messages from WM_APP on to
// unit.cls->notify. The LiveUnit must stay where it is while the window lives.
HWND CreateHiddenWindow(LiveUnit& unit);

// Whether a unit's state is still alive after an event handler ran (a handler may close the
// window and with it the unit). States keep one token; firing code copies it first.
using AliveToken = std::shared_ptr<bool>;
inline AliveToken NewAliveToken() { return std::make_shared<bool>(true); }

// Fires own event `event` with `args`; false when nobody handles it.
bool FireUnitEvent(LiveUnit& unit, int32_t event, const std::vector<int32_t>& args);

// Arguments of a member command: integers (an omitted optional argument: `fallback`) and texts
// or byte sets.
int32_t IntArg(const std::vector<Value>& args, size_t index, int32_t fallback);
std::string BytesArg(const std::vector<Value>& args, size_t index);
// The message of a member command the unit type does not have.
bool NotThisUnitsCommand(std::string* error);
// An integer property value (0 when the values are short).
int32_t IntValue(const LiveUnit& unit, int32_t property);
const std::string& TextValue(const LiveUnit& unit, int32_t property);

// ---- the common dialog (functional_units_dialog.cpp) ---------------------------------------

// The file dialog of the unit's values: owns every buffer the OPENFILENAMEW points into, so it
// is filled in place and never copied.
struct FileDialogSetup {
  FileDialogSetup() = default;
  FileDialogSetup(const FileDialogSetup&) = delete;
  FileDialogSetup& operator=(const FileDialogSetup&) = delete;
  std::wstring filter;  // description and pattern pairs, each ending in a zero, then a zero
  std::wstring title, defaultExt, initialDir;
  std::vector<wchar_t> file;  // the file name buffer
  OPENFILENAMEW ofn{};
};
inline constexpr size_t kFileNameBuffer = 4096;

// Fills `setup` from the values of a 通用对话框 (类型 打开文件 or 保存文件): 标题, 过滤器
// ("说明|模式|说明|模式"), 初始过滤器 (from 0), 默认文件后缀, 文件名, 文件必须存在, 初始目录.
void PrepareFileDialog(const UnitValues& values, HWND owner, FileDialogSetup* setup);
// After the user confirmed: 文件名 and 初始过滤器 take what was chosen.
void TakeFileDialogResult(const FileDialogSetup& setup, UnitValues* values);

struct ColourDialogSetup {
  ColourDialogSetup() = default;
  ColourDialogSetup(const ColourDialogSetup&) = delete;
  ColourDialogSetup& operator=(const ColourDialogSetup&) = delete;
  std::wstring title;
  COLORREF custom[16]{};
  CHOOSECOLORW cc{};
};
// 颜色 is the initial colour; a 标题 replaces the dialog's caption.
void PrepareColourDialog(const UnitValues& values, HWND owner, ColourDialogSetup* setup);
void TakeColourDialogResult(const ColourDialogSetup& setup, UnitValues* values);

struct FontDialogSetup {
  FontDialogSetup() = default;
  FontDialogSetup(const FontDialogSetup&) = delete;
  FontDialogSetup& operator=(const FontDialogSetup&) = delete;
  std::wstring title;
  LOGFONTW font{};
  CHOOSEFONTW cf{};
};
// 字体 is the initial font and 颜色 its colour; a 标题 replaces the dialog's caption.
void PrepareFontDialog(const UnitValues& values, HWND owner, FontDialogSetup* setup);
void TakeFontDialogResult(const FontDialogSetup& setup, UnitValues* values);

// ---- the tray icon (functional_units_tray.cpp) ---------------------------------------------

// An icon made from the bytes of an icon file (the image closest to `size` pixels), after
// checking that the image lies inside the data and its bitmap header fits the image's bytes.
// Null for empty or damaged data.
HICON IconFromIconFile(const std::string& bytes, int size);

// ---- the classes ---------------------------------------------------------------------------
extern const UnitClass kCommonDialogClass;
extern const UnitClass kTrayIconClass;
extern const UnitClass kDatagramClass;
extern const UnitClass kClientClass;
extern const UnitClass kServerClass;
extern const UnitClass kSerialPortClass;

}  // namespace lumo::units::win32
