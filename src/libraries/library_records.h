#pragma once
// Support library records: the read-only description a support library hands over from its
// exported GetLibInf. These structs are the binary interface between the environment and
// independently built 32-bit DLLs, so they are the one place where C structs are read
// directly instead of through little-endian field access. On the 32-bit Windows target every
// offset and size is pinned by the static_asserts at the end of this file; natively (64-bit)
// the same structs hold native pointers and are only ever filled by code in the same binary.
//
// Texts are zero-terminated GBK; a null pointer and an empty text both mean "no text".
// Counts and pointers come from another module and are never trusted blindly: walk the
// records through library_walk.h, which treats negative counts and null arrays as empty.
#include <cstddef>
#include <cstdint>

#include "language/command_codes.h"

// Every function pointer that crosses between the environment, a support library and the
// loader stub uses __stdcall on the 32-bit target (the callee removes its arguments).
#if defined(__i386__) || defined(_M_IX86)
#define LUMO_STDCALL __attribute__((stdcall))
#else
#define LUMO_STDCALL
#endif

#if (defined(__i386__) || defined(_M_IX86)) && defined(_WIN32)
#define LUMO_RECORDS_32BIT 1
#else
#define LUMO_RECORDS_32BIT 0
#endif

namespace lumo {

// ---------------------------------------------------------------------------------------------
// Numbers of the interface.

inline constexpr int32_t kLibraryFormatMark = 20000101;

// Pointer-sized argument of the notify function and the environment callback. On the 32-bit
// target it is exactly the int32 of the interface; natively it can carry a pointer in tests.
using LibArg = intptr_t;

// int32 notify(int32 code, int32 p1, int32 p2): LibraryInfo 0x6C.
using LibraryNotifyFn = LibArg(LUMO_STDCALL*)(int32_t code, LibArg p1, LibArg p2);
// int32 callback(int32 code, int32 p1, int32 p2): handed to the library with notify code 1.
using EnvironmentCallbackFn = LibArg(LUMO_STDCALL*)(int32_t code, LibArg p1, LibArg p2);
// void tool(int32 item): runs the library's tool menu item `item` (from 0).
using LibraryToolFn = void(LUMO_STDCALL*)(int32_t item);
// GetLibInf(): exported by every support library.
struct LibraryInfo;
using GetLibInfFn = const LibraryInfo*(LUMO_STDCALL*)();
// GetLibSock(int32 what): exported by the core library; 1000 gives the run entry.
using GetLibSockFn = void*(LUMO_STDCALL*)(int32_t what);

// Notify codes (environment -> library).
enum LibraryNotifyCode : int32_t {
  kNotifyEnvironmentCallback = 1,  // p1: the environment callback; the library keeps it
  kNotifyPreviewMessage = 3,       // p1: preview window, p2: pending message; 1 = consumed
};

// Environment callback codes (library -> environment).
enum EnvironmentCallbackCode : int32_t {
  kCallbackMainFrame = 1,
  kCallbackProgramModel = 2,
  kCallbackReserved24 = 24,
  kCallbackProgramIcons = 50,
  kCallbackEnvironmentAction = 51,
  kCallbackEnableMainFrame = 1000,
  kCallbackEndPreview = 1001,
};

// LibraryInfo flags.
inline constexpr uint32_t kLibFlagBasicLibrary = 0x1;
inline constexpr uint32_t kLibFlagRuntimeOnly = 0x8;

// Languages.
inline constexpr int32_t kLibLanguageChinese = 1;
inline constexpr int32_t kLibLanguageEnglish = 2;

// CommandInfo flags.
inline constexpr uint16_t kCmdFlagCompanion1 = 0x0001;  // used together with other commands
inline constexpr uint16_t kCmdFlagCompanion2 = 0x0002;
inline constexpr uint16_t kCmdFlagHidden = 0x0004;
inline constexpr uint16_t kCmdFlagUnsupported = 0x0008;
inline constexpr uint16_t kCmdFlagDebugOnly = 0x0010;
inline constexpr uint16_t kCmdFlagRepeatLastArg = 0x0020;
inline constexpr uint16_t kCmdFlagReturnsArray = 0x0040;
inline constexpr uint16_t kCmdFlagReturnsAnyArray = 0x0100;
inline constexpr uint16_t kCmdFlagRecordFilter = 0x0200;

// CommandInfo category of a member command (a method of a data type).
inline constexpr int16_t kMemberCommandCategory = -1;

// Levels (commands, data types).
inline constexpr int16_t kLevelBasic = 1;
inline constexpr int16_t kLevelIntermediate = 2;
inline constexpr int16_t kLevelAdvanced = 3;

// ArgInfo flags.
inline constexpr int32_t kArgFlagHasDefault = 0x01;
inline constexpr int32_t kArgFlagOptional = 0x02;
inline constexpr int32_t kArgFlagVariableOnly = 0x04;
inline constexpr int32_t kArgFlagVariableArrayOnly = 0x08;
inline constexpr int32_t kArgFlagVariableOrArray = 0x10;
inline constexpr int32_t kArgFlagArrayDataOnly = 0x20;
inline constexpr int32_t kArgFlagArrayOrNot = 0x40;

// Type codes written inside records: the system types and the extra argument types. A library
// type is (library number + 1) << 16 | (type index + 1); inside a library's own records a
// high word of 0 means "this library".
namespace libtype {
inline constexpr uint32_t kNone = 0;
inline constexpr uint32_t kByte = 0x80000101;
inline constexpr uint32_t kShort = 0x80000201;
inline constexpr uint32_t kInt = 0x80000301;
inline constexpr uint32_t kInt64 = 0x80000401;
inline constexpr uint32_t kFloat = 0x80000501;
inline constexpr uint32_t kDouble = 0x80000601;
inline constexpr uint32_t kBool = 0x80000002;
inline constexpr uint32_t kDateTime = 0x80000003;
inline constexpr uint32_t kText = 0x80000004;
inline constexpr uint32_t kBin = 0x80000005;
inline constexpr uint32_t kSubPtr = 0x80000006;
// Extra argument types (only in argument and return types of library records).
inline constexpr uint32_t kAll = 0x80000000;        // 通用型
inline constexpr uint32_t kNumeric = 0x80000001;    // 数值型
inline constexpr uint32_t kVarRef = 0x80000007;     // 容器参考型
inline constexpr uint32_t kCondition = 0x80000008;  // 条件语句型
}  // namespace libtype

// DataTypeDesc flags.
inline constexpr uint32_t kTypeFlagHidden = 0x1;
inline constexpr uint32_t kTypeFlagUnsupported = 0x2;
inline constexpr uint32_t kTypeFlagWindowItself = 0x10;
inline constexpr uint32_t kTypeFlagReportUnit = 0x20;
inline constexpr uint32_t kTypeFlagWindowUnit = 0x40;
inline constexpr uint32_t kTypeFlagContainer = 0x80;
// Read as "takes the focus with TAB" by the description texts and as "tab-page container" by
// the designer; libraries set it only on a tab-page container, where both readings hold.
inline constexpr uint32_t kTypeFlagTabPages = 0x100;
inline constexpr uint32_t kTypeFlagNoFocusRow = 0x2000;
inline constexpr uint32_t kTypeFlagFunctional = 0x8000;  // no visible window at run time
inline constexpr uint32_t kTypeFlagNoFocus = 0x10000;
inline constexpr uint32_t kTypeFlagVisibleOnly = 0x20000;  // new unit's flags word starts at 1
inline constexpr uint32_t kTypeFlagReferable19 = 0x40000;  // listed for property kind 1019
inline constexpr uint32_t kTypeFlagReferable18 = 0x80000;  // listed for property kind 1018
inline constexpr uint32_t kTypeFlagFrameBar = 0x100000;    // never in a container; relayout

// PropertyInfo flags and kinds.
inline constexpr uint16_t kPropFlagIndented = 0x1;
inline constexpr uint16_t kPropFlagGroupEnd = 0x2;
inline constexpr uint16_t kPropFlagReadOnly = 0x4;
inline constexpr uint16_t kPropFlagRuntimeOnly = 0x8;

enum PropertyKind : int16_t {
  kPropInteger = 1001,
  kPropDecimal = 1002,
  kPropLogical = 1003,
  kPropDateTime = 1004,
  kPropText = 1005,
  kPropChoiceIndex = 1006,
  kPropChoiceText = 1007,
  kPropTextSuggest = 1008,
  kPropPicture = 1009,
  kPropIcon = 1010,
  kPropCursor = 1011,
  kPropSound = 1012,
  kPropFont = 1013,
  kPropColour = 1014,
  kPropColourOrTransparent = 1015,
  kPropFileName = 1016,
  kPropColourOrDefault = 1017,
  kPropUnitRef18 = 1018,
  kPropUnitRef19 = 1019,
  kPropControlItem = 1020,
  kPropControlText = 1021,
  kPropControlListItem = 1022,
  kPropPictureGroup = 1023,
  kPropLibraryDialog = 1024,
};
inline constexpr int16_t kFirstPropertyKind = 1001;
inline constexpr int16_t kLastPropertyKind = 1024;
// The data type of the core library that a font property (kind 1013) is read and written as.
inline constexpr uint32_t kCoreFontTypeCode = 0x00010004;

// Entries of a window unit type's property array before its own properties: the basic
// properties shared by all units. Library property number n is entry n + 8.
inline constexpr int32_t kBasicPropertyEntries = 8;

// EventInfo flags.
inline constexpr int32_t kEventFlagHidden = 0x4;
inline constexpr int32_t kEventFlagReturnsInt = 0x8;
inline constexpr int32_t kEventFlagReturnsBool = 0x10;
// EventArgInfo flags.
inline constexpr int32_t kEventArgFlagBool = 0x1;

// ConstantInfo kinds.
inline constexpr int16_t kConstNumeric = 1;
inline constexpr int16_t kConstLogic = 2;
inline constexpr int16_t kConstText = 3;

// MemberInfo flags.
inline constexpr int32_t kMemberFlagHasDefault = 0x1;

// ---------------------------------------------------------------------------------------------
// Unit interface query (DataTypeDesc 0x40): given an interface number, returns the unit
// type's function for it, or null. The returned pointer is cast to the signature below.

using UnitInterfaceFn = void(LUMO_STDCALL*)();
using UnitInterfaceQueryFn = UnitInterfaceFn(LUMO_STDCALL*)(int32_t number);

enum UnitInterfaceNumber : int32_t {
  kUnitCreate = 1,        // UnitCreateFn
  kUnitPropertyState = 2, // UnitPropertyStateFn
  kUnitEditDialog = 3,    // UnitEditDialogFn (properties of kind 1024)
  kUnitSetProperty = 4,   // UnitSetPropertyFn
  kUnitStoredData = 5,    // UnitStoredDataFn
  kUnitGetProperty = 6,   // UnitGetPropertyFn
  kUnitIconData = 7,      // UnitIconDataFn
};

// The 8-byte property value cell: an int32, a double, or data with a byte count.
union PropertyValue {
  int32_t integer;
  double number;
  struct {
    const uint8_t* data;  // texts: zero-terminated GBK; blocks: `size` bytes
    int32_t size;
  } block;
};

// 1: creates the live window of a unit from its stored record; null on failure. Positions are
// in the parent's client coordinates; designMode is 1 in the window designer.
using UnitCreateFn = void*(LUMO_STDCALL*)(const uint8_t* record, int32_t length, void* parent,
                                          int32_t controlId, int32_t left, int32_t top,
                                          int32_t width, int32_t height, uint32_t windowId,
                                          uint32_t unitId, int32_t designMode);
// 2: non-zero when the library property `property` can be edited on this live unit now.
using UnitPropertyStateFn = int32_t(LUMO_STDCALL*)(void* unit, int32_t property);
// 3: edits a kind-1024 property in the unit type's own dialog; non-zero when it changed.
using UnitEditDialogFn = int32_t(LUMO_STDCALL*)(void* unit, int32_t property, void* owner);
// 4: sets a property of a live unit; on failure returns 0 and may set *errorText.
using UnitSetPropertyFn = int32_t(LUMO_STDCALL*)(void* unit, int32_t property,
                                                 const PropertyValue* value,
                                                 const char** errorText);
// 5: the unit's stored record as it now is (owned by the unit, valid until the next call).
using UnitStoredDataFn = const uint8_t*(LUMO_STDCALL*)(void* unit, int32_t* length);
// 6: reads a property of a live unit; non-zero on success.
using UnitGetPropertyFn = int32_t(LUMO_STDCALL*)(void* unit, int32_t property,
                                                 PropertyValue* value);
// 7: the icon file a window unit gives a built program, from the unit's property data and its
// length: a global memory block (HGLOBAL) the caller frees, or null.
using UnitIconDataFn = void*(LUMO_STDCALL*)(const uint8_t* properties, int32_t length);

// ---------------------------------------------------------------------------------------------
// The records.

// 4-byte default value of an argument or member; which member is meant follows the data type.
union RecordDefault {
  int32_t number;    // byte, short, int, ..., all, num: the value; logic: non-zero = 真
  const char* text;  // 文本型
};

struct ArgInfo {
  const char* name;         // 0x00
  const char* description;  // 0x04
  int32_t guidePictures;    // 0x08 low 16: first picture (from 1), high 16: count
  uint32_t type;            // 0x0C
  RecordDefault defaultValue;  // 0x10
  int32_t flags;            // 0x14
};

struct CommandInfo {
  const char* name;         // 0x00
  const char* englishName;  // 0x04
  const char* description;  // 0x08
  int16_t category;         // 0x0C 1-based; -1 member command
  uint16_t flags;           // 0x0E
  uint32_t returnType;      // 0x10 0 = no return value
  int16_t code;             // 0x14 command code
  int16_t level;            // 0x16
  int32_t guidePictures;    // 0x18
  int32_t argCount;         // 0x1C
  const ArgInfo* args;      // 0x20
};

struct EventArgInfo {
  const char* name;         // 0x00
  const char* description;  // 0x04
  int32_t flags;            // 0x08
};

struct EventInfo {
  const char* name;          // 0x00
  const char* description;   // 0x04
  int32_t flags;             // 0x08
  int32_t argCount;          // 0x0C
  const EventArgInfo* args;  // 0x10
};

struct PropertyInfo {
  const char* name;         // 0x00
  const char* englishName;  // 0x04
  const char* description;  // 0x08
  int16_t kind;             // 0x0C
  uint16_t flags;           // 0x0E
  const char* pickList;     // 0x10 texts one after another, ended by an empty text
};

struct MemberInfo {
  uint32_t type;               // 0x00
  const uint8_t* arrayBounds;  // 0x04 array-bounds field, or null for a plain member
  const char* name;            // 0x08
  const char* englishName;     // 0x0C
  const char* description;     // 0x10
  int32_t flags;               // 0x14
  RecordDefault defaultValue;  // 0x18
};

struct DataTypeDesc {
  const char* name;              // 0x00
  const char* englishName;       // 0x04
  const char* description;       // 0x08
  int16_t reserved0C;            // 0x0C
  int16_t level;                 // 0x0E
  int32_t reserved10[3];         // 0x10
  int32_t memberCommandCount;    // 0x1C
  const int32_t* memberCommands; // 0x20 command indexes into this library
  uint32_t flags;                // 0x24
  int32_t reserved28[2];         // 0x28
  int32_t eventCount;            // 0x30
  const EventInfo* events;       // 0x34
  int32_t propertyCount;         // 0x38
  const PropertyInfo* properties;  // 0x3C
  UnitInterfaceQueryFn unitInterface;  // 0x40
  int32_t memberCount;           // 0x44
  const MemberInfo* members;     // 0x48
};

struct ConstantInfo {
  const char* name;         // 0x00
  const char* englishName;  // 0x04
  const char* description;  // 0x08
  int16_t reserved0C;       // 0x0C
  int16_t kind;             // 0x0E
  const char* text;         // 0x10 kind 3
  int32_t reserved14;       // 0x14
  double number;            // 0x18 kinds 1 and 2 (non-zero = 真)
};

struct LibraryInfo {
  int32_t formatMark;             // 0x00 20000101
  const char* signature;          // 0x04
  int32_t major;                  // 0x08
  int32_t minor;                  // 0x0C
  int32_t build;                  // 0x10
  int32_t needEditMajor;          // 0x14
  int32_t needEditMinor;          // 0x18
  int32_t needCoreMajor;          // 0x1C
  int32_t needCoreMinor;          // 0x20
  const char* name;               // 0x24
  int32_t language;               // 0x28
  const char* description;        // 0x2C
  uint32_t flags;                 // 0x30
  const char* author[8];          // 0x34 name, postcode, address, phone, fax, e-mail, home page, other
  int32_t typeCount;              // 0x54
  const DataTypeDesc* types;      // 0x58
  int32_t categoryCount;          // 0x5C
  const char* categories;         // 0x60 texts one after another: "NNNN" + name
  int32_t commandCount;           // 0x64
  const CommandInfo* commands;    // 0x68
  LibraryNotifyFn notify;         // 0x6C
  int32_t reserved70;             // 0x70
  LibraryToolFn tool;             // 0x74
  const char* toolMenu;           // 0x78 caption/prompt pairs, ended by an empty text
  int32_t reserved7C[2];          // 0x7C
  int32_t constantCount;          // 0x84
  const ConstantInfo* constants;  // 0x88
};

// Author field positions in LibraryInfo::author.
enum AuthorField : int {
  kAuthorName = 0,
  kAuthorPostcode,
  kAuthorAddress,
  kAuthorPhone,
  kAuthorFax,
  kAuthorEmail,
  kAuthorHomePage,
  kAuthorOther,
  kAuthorFieldCount
};

// ---------------------------------------------------------------------------------------------
// Events every window unit has, defined by the environment (numbers -1, -2, ... in this order),
// and the extra argument types with their names.

inline constexpr int32_t kCommonUnitEventCount = 11;
extern const EventInfo kCommonUnitEvents[kCommonUnitEventCount];
// The common event with number -1 ... -11, or null.
const EventInfo* CommonUnitEvent(int32_t number);

struct ExtraArgType {
  uint32_t code;
  const char* name;
  const char* englishName;
  const char* description;
};
inline constexpr int32_t kExtraArgTypeCount = 4;
extern const ExtraArgType kExtraArgTypes[kExtraArgTypeCount];
const ExtraArgType* FindExtraArgType(uint32_t code);

// ---------------------------------------------------------------------------------------------
// The binary layout on the 32-bit target.

#if LUMO_RECORDS_32BIT
static_assert(sizeof(void*) == 4);
static_assert(sizeof(LibArg) == 4);
static_assert(sizeof(PropertyValue) == 8);
static_assert(sizeof(RecordDefault) == 4);

static_assert(offsetof(LibraryInfo, formatMark) == 0x00);
static_assert(offsetof(LibraryInfo, signature) == 0x04);
static_assert(offsetof(LibraryInfo, major) == 0x08);
static_assert(offsetof(LibraryInfo, minor) == 0x0C);
static_assert(offsetof(LibraryInfo, build) == 0x10);
static_assert(offsetof(LibraryInfo, needEditMajor) == 0x14);
static_assert(offsetof(LibraryInfo, needEditMinor) == 0x18);
static_assert(offsetof(LibraryInfo, needCoreMajor) == 0x1C);
static_assert(offsetof(LibraryInfo, needCoreMinor) == 0x20);
static_assert(offsetof(LibraryInfo, name) == 0x24);
static_assert(offsetof(LibraryInfo, language) == 0x28);
static_assert(offsetof(LibraryInfo, description) == 0x2C);
static_assert(offsetof(LibraryInfo, flags) == 0x30);
static_assert(offsetof(LibraryInfo, author) == 0x34);
static_assert(offsetof(LibraryInfo, typeCount) == 0x54);
static_assert(offsetof(LibraryInfo, types) == 0x58);
static_assert(offsetof(LibraryInfo, categoryCount) == 0x5C);
static_assert(offsetof(LibraryInfo, categories) == 0x60);
static_assert(offsetof(LibraryInfo, commandCount) == 0x64);
static_assert(offsetof(LibraryInfo, commands) == 0x68);
static_assert(offsetof(LibraryInfo, notify) == 0x6C);
static_assert(offsetof(LibraryInfo, reserved70) == 0x70);
static_assert(offsetof(LibraryInfo, tool) == 0x74);
static_assert(offsetof(LibraryInfo, toolMenu) == 0x78);
static_assert(offsetof(LibraryInfo, reserved7C) == 0x7C);
static_assert(offsetof(LibraryInfo, constantCount) == 0x84);
static_assert(offsetof(LibraryInfo, constants) == 0x88);
static_assert(sizeof(LibraryInfo) == 0x8C);

static_assert(offsetof(CommandInfo, name) == 0x00);
static_assert(offsetof(CommandInfo, englishName) == 0x04);
static_assert(offsetof(CommandInfo, description) == 0x08);
static_assert(offsetof(CommandInfo, category) == 0x0C);
static_assert(offsetof(CommandInfo, flags) == 0x0E);
static_assert(offsetof(CommandInfo, returnType) == 0x10);
static_assert(offsetof(CommandInfo, code) == 0x14);
static_assert(offsetof(CommandInfo, level) == 0x16);
static_assert(offsetof(CommandInfo, guidePictures) == 0x18);
static_assert(offsetof(CommandInfo, argCount) == 0x1C);
static_assert(offsetof(CommandInfo, args) == 0x20);
static_assert(sizeof(CommandInfo) == 36);

static_assert(offsetof(ArgInfo, name) == 0x00);
static_assert(offsetof(ArgInfo, description) == 0x04);
static_assert(offsetof(ArgInfo, guidePictures) == 0x08);
static_assert(offsetof(ArgInfo, type) == 0x0C);
static_assert(offsetof(ArgInfo, defaultValue) == 0x10);
static_assert(offsetof(ArgInfo, flags) == 0x14);
static_assert(sizeof(ArgInfo) == 24);

static_assert(offsetof(DataTypeDesc, name) == 0x00);
static_assert(offsetof(DataTypeDesc, englishName) == 0x04);
static_assert(offsetof(DataTypeDesc, description) == 0x08);
static_assert(offsetof(DataTypeDesc, reserved0C) == 0x0C);
static_assert(offsetof(DataTypeDesc, level) == 0x0E);
static_assert(offsetof(DataTypeDesc, reserved10) == 0x10);
static_assert(offsetof(DataTypeDesc, memberCommandCount) == 0x1C);
static_assert(offsetof(DataTypeDesc, memberCommands) == 0x20);
static_assert(offsetof(DataTypeDesc, flags) == 0x24);
static_assert(offsetof(DataTypeDesc, reserved28) == 0x28);
static_assert(offsetof(DataTypeDesc, eventCount) == 0x30);
static_assert(offsetof(DataTypeDesc, events) == 0x34);
static_assert(offsetof(DataTypeDesc, propertyCount) == 0x38);
static_assert(offsetof(DataTypeDesc, properties) == 0x3C);
static_assert(offsetof(DataTypeDesc, unitInterface) == 0x40);
static_assert(offsetof(DataTypeDesc, memberCount) == 0x44);
static_assert(offsetof(DataTypeDesc, members) == 0x48);
static_assert(sizeof(DataTypeDesc) == 76);

static_assert(offsetof(MemberInfo, type) == 0x00);
static_assert(offsetof(MemberInfo, arrayBounds) == 0x04);
static_assert(offsetof(MemberInfo, name) == 0x08);
static_assert(offsetof(MemberInfo, englishName) == 0x0C);
static_assert(offsetof(MemberInfo, description) == 0x10);
static_assert(offsetof(MemberInfo, flags) == 0x14);
static_assert(offsetof(MemberInfo, defaultValue) == 0x18);
static_assert(sizeof(MemberInfo) == 28);

static_assert(offsetof(PropertyInfo, name) == 0x00);
static_assert(offsetof(PropertyInfo, englishName) == 0x04);
static_assert(offsetof(PropertyInfo, description) == 0x08);
static_assert(offsetof(PropertyInfo, kind) == 0x0C);
static_assert(offsetof(PropertyInfo, flags) == 0x0E);
static_assert(offsetof(PropertyInfo, pickList) == 0x10);
static_assert(sizeof(PropertyInfo) == 20);

static_assert(offsetof(EventInfo, name) == 0x00);
static_assert(offsetof(EventInfo, description) == 0x04);
static_assert(offsetof(EventInfo, flags) == 0x08);
static_assert(offsetof(EventInfo, argCount) == 0x0C);
static_assert(offsetof(EventInfo, args) == 0x10);
static_assert(sizeof(EventInfo) == 20);

static_assert(offsetof(EventArgInfo, name) == 0x00);
static_assert(offsetof(EventArgInfo, description) == 0x04);
static_assert(offsetof(EventArgInfo, flags) == 0x08);
static_assert(sizeof(EventArgInfo) == 12);

static_assert(offsetof(ConstantInfo, name) == 0x00);
static_assert(offsetof(ConstantInfo, englishName) == 0x04);
static_assert(offsetof(ConstantInfo, description) == 0x08);
static_assert(offsetof(ConstantInfo, reserved0C) == 0x0C);
static_assert(offsetof(ConstantInfo, kind) == 0x0E);
static_assert(offsetof(ConstantInfo, text) == 0x10);
static_assert(offsetof(ConstantInfo, reserved14) == 0x14);
static_assert(offsetof(ConstantInfo, number) == 0x18);
static_assert(sizeof(ConstantInfo) == 32);

static_assert(offsetof(PropertyValue, block.data) == 0 && offsetof(PropertyValue, block.size) == 4);
#endif

}  // namespace lumo
