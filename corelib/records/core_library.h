#pragma once
// The core support library's records: the language's standard library as GetLibInf describes
// it. Portable data, compiled into the DLL and into the native tests. docs/corelib.md is the
// catalogue of these records.
#include <cstdint>

#include "libraries/core_library_identity.h"
#include "libraries/library_records.h"

namespace lumo::corelib {

// The identifying text by which programs name the core library (32 hexadecimal characters).
inline constexpr const char* kSignature = kCoreLibrarySignature;
inline constexpr const char* kBaseName = kCoreLibraryBaseName;
inline constexpr int32_t kMajor = kCoreLibraryMajor;
inline constexpr int32_t kMinor = kCoreLibraryMinor;
inline constexpr int32_t kBuild = 1;

// The library record (always the same object).
const LibraryInfo* Library();

// The notify function of the library, and the environment callback it received with notify
// code 1 (null until then).
LibArg LUMO_STDCALL Notify(int32_t code, LibArg p1, LibArg p2);
EnvironmentCallbackFn EnvironmentCallback();

// The window-unit functions are supplied by the host layer of the DLL; until one is installed
// every unit interface query answers null. typeIndex is the 0-based position of the type.
using UnitInterfaceProvider = UnitInterfaceFn (*)(int32_t typeIndex, int32_t number);
void SetUnitInterfaceProvider(UnitInterfaceProvider provider);

// Positions of the data types (code = 0x00010000 | (position + 1) in programs).
enum TypeIndex : int32_t {
  kTypeWindow = 0,
  kTypeRect = 1,
  kTypeMenu = 2,
  kTypeFont = 3,
  kTypeLabel = 4,
  kTypeEditBox = 5,
  kTypePictureBox = 6,
  kTypeShapeBox = 7,
  kTypeCanvas = 8,
  kTypeCheckBox = 9,
  kTypeButton = 10,
  kTypeRadioButton = 11,
  kTypeHotkeyBox = 12,
  kTypeComboBox = 13,
  kTypeListBox = 14,
  kTypeCheckListBox = 15,
  kTypeHScrollBar = 16,
  kTypeVScrollBar = 17,
  kTypeProgressBar = 18,
  kTypeSlider = 19,
  kTypeTabControl = 20,
  kTypeAnimateBox = 21,
  kTypeDatePicker = 22,
  kTypeMonthCalendar = 23,
  kTypeDriveBox = 24,
  kTypeDirBox = 25,
  kTypeFileBox = 26,
  kTypeColourPicker = 27,
  kTypeHyperlink = 28,
  kTypeUpDown = 29,
  kTypeTimer = 30,
  kTypeCommonDialog = 31,
  kTypeToolBar = 32,
  kTypeStatusBar = 33,
  kTypeTreeView = 34,
  kTypeDatagram = 35,
  kTypeClient = 36,
  kTypeServer = 37,
  kTypeSerialPort = 38,
  kTypeTrayIcon = 39,
  kTypeListView = 40,
  kTypeGroupBox = 41,
  kTypeRichEdit = 42,
  kTypeIpAddressBox = 43,
  kTypeImageButton = 44,
  kTypeExternalDatabase = 45,
  kTypeExternalRecordset = 46,
  kTypeCount = 47,
};

// Command categories (1-based, as CommandInfo::category).
enum Category : int16_t {
  kCatFlow = 1,
  kCatArithmetic,
  kCatLogic,
  kCatBits,
  kCatVariables,
  kCatArrays,
  kCatEnvironment,
  kCatText,
  kCatConversion,
  kCatTime,
  kCatBytes,
  kCatDisk,
  kCatFiles,
  kCatSystem,
  kCatMedia,
  kCatDebug,
  kCategoryCount = kCatDebug,
};

// Member commands (category -1) follow the ordinary commands; data types list them by index.
inline constexpr int32_t kFirstMemberCommand = 184;
enum MemberCommand : int32_t {
  kMcDestroy = kFirstMemberCommand,
  kMcSetFocus,
  kMcHasFocus,
  kMcZOrder,
  kMcMove,
  kMcRefresh,
  kMcLockUpdate,
  kMcUnlockUpdate,
  kMcGetHandle,
  kMcSetTrayIcon,
  kMcPopupMenu,
  kMcAddText,
  kMcAddItem,
  kMcInsertItem,
  kMcDeleteItem,
  kMcClearItems,
  kMcItemCount,
  kMcGetItemText,
  kMcSetItemText,
  kMcCanvasClear,
  kMcCanvasLine,
  kMcCanvasPrint,
  kMcDialogOpen,
  kMcSendDatagram,
  kMcConnect,
  kMcDisconnect,
  kMcSendData,
  kMcDbOpen,
  kMcDbClose,
  kMcDbExecute,
  kMcDbQuery,
  kMcRsFirst,
  kMcRsNext,
  kMcRsAtEnd,
  kMcRsFieldValue,
  kMcRsCount,
  // Commands added after the member commands (programs address commands by position, so new
  // ones only ever come at the end).
  kFirstCommandAfterMembers,
  kCmdStdOut = kFirstCommandAfterMembers,
  kCmdStdIn,
  // Member commands of the network and serial-port units (data received with 数据到达, the
  // other side's address, the server's clients, opening the serial port).
  kMcGetData,
  kMcPeerAddress,
  kMcPeerPort,
  kMcSendToClient,
  kMcDisconnectClient,
  kMcOpenPort,
  kMcClosePort,
  // The check state of one item of a 选择列表框.
  kMcGetChecked,
  kMcSetChecked,
  kCommandCount,
};

// Arrays defined by the record files (one translation unit each) and assembled by Library().
extern const CommandInfo kCommands[kCommandCount];
extern const DataTypeDesc kTypes[kTypeCount];
extern const char kCategoryTexts[];
extern const int32_t kConstantCount;
extern const ConstantInfo kConstants[];

// The unit interface query of each type position (null for plain types).
UnitInterfaceQueryFn UnitInterfaceQueryFor(int32_t typeIndex);

}  // namespace lumo::corelib
