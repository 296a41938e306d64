#pragma once
// The environment's settings record: one fixed 696-byte record held by the application object
// for the whole run, loaded from the settings store at start-up and stored again at exit.
// Other code reads the fields directly. In memory it is a plain struct with named fields; the
// stored byte form is produced and read field by field (Serialize / Parse), little-endian.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/colour_scheme.h"

namespace lumo {

constexpr size_t kSystemConfigSize = 696;
constexpr uint32_t kSystemConfigVersion = 0x50002;

// Byte offsets of the fields in the stored record.
namespace config_offset {
constexpr size_t kFirstWord = 0;
constexpr size_t kStoredConfig = 4;
constexpr size_t kVersion = 8;
constexpr size_t kKey = 12;
constexpr size_t kReserved16 = 16;
constexpr size_t kWorkPaneTab = 20;
constexpr size_t kStatusPaneTab = 24;
constexpr size_t kWindowPlacement = 28;
constexpr size_t kLibraryTreePosition = 76;
constexpr size_t kLibraryTreeNodeKind = 80;
constexpr size_t kStartupMode = 84;
constexpr size_t kVerifySectionData = 88;
constexpr size_t kColours = 92;
constexpr size_t kRowUnit = 208;
constexpr size_t kLineSpacing = 212;
constexpr size_t kBoxInsetX = 216;
constexpr size_t kBoxInsetY = 220;
constexpr size_t kFont = 224;
constexpr size_t kDottedBranchLines = 228;
constexpr size_t kDottedTableLines = 232;
constexpr size_t kDottedBoxes = 236;
constexpr size_t kBranchFlowLines = 240;
constexpr size_t kParameterOwnershipLines = 244;
constexpr size_t kSequentialFlowLines = 248;
constexpr size_t kStatementBoxes = 252;
constexpr size_t kTableLines = 256;
constexpr size_t kGuidePictures = 260;
constexpr size_t kParameterNames = 264;
constexpr size_t kArgumentExpandIndicator = 268;
constexpr size_t kReserved272 = 272;
constexpr size_t kWrappedLinesPerRow = 276;
constexpr size_t kMarkLostNames = 280;
constexpr size_t kQualifiedNames = 284;
constexpr size_t kReserved288 = 288;
constexpr size_t kAnimatedCursor = 292;
constexpr size_t kAnimatedGuidePictures = 296;
constexpr size_t kDataTypeList = 300;
constexpr size_t kCellPrompts = 304;
constexpr size_t kUndoMemory = 308;
constexpr size_t kKeepBak = 312;
constexpr size_t kAutoSaveInterval = 316;
constexpr size_t kRenameHandlers = 320;
constexpr size_t kListUnavailableProperties = 324;
constexpr size_t kSouthernAccent = 328;
constexpr size_t kInputMethod = 332;
constexpr size_t kAskAfterErroneousStatement = 336;
constexpr size_t kSearchMatchCase = 340;
constexpr size_t kShowNewProgramDialog = 344;
constexpr size_t kProgramColourListPosition = 348;
constexpr size_t kPropertyColourListPosition = 352;
constexpr size_t kBlankStatementText = 356;
constexpr size_t kDisplaySymbols = 387;
constexpr size_t kReservedByte443 = 443;
constexpr size_t kNewWindowWidth = 444;
constexpr size_t kNewWindowHeight = 448;
constexpr size_t kDesignerMargin = 452;
constexpr size_t kShowGridDots = 456;
constexpr size_t kGridStepWidth = 460;
constexpr size_t kGridStepHeight = 464;
constexpr size_t kSnapToGrid = 468;
constexpr size_t kAuthorInfoInRelease = 472;
constexpr size_t kQuestionAnswers = 476;
constexpr size_t kScratchWord = 504;
constexpr size_t kDialogTab = 508;
constexpr size_t kReservedTail = 512;
}  // namespace config_offset

constexpr size_t kWindowPlacementBytes = 48;
constexpr size_t kBlankStatementTextBytes = 31;  // at most 30 bytes of text and a zero
constexpr size_t kMaxBlankStatementText = kBlankStatementTextBytes - 1;
constexpr int kDisplaySymbolCount = 14;
constexpr size_t kDisplaySymbolBytes = 4;  // at most 3 bytes and a zero
constexpr int kQuestionAnswerCount = 7;
constexpr size_t kReservedTailBytes = 184;

// The fourteen punctuation symbols of the text form of statements, in stored order.
enum DisplaySymbol : int {
  kSymbolTextBegin = 0,
  kSymbolTextEnd,
  kSymbolDateBegin,
  kSymbolDateEnd,
  kSymbolIndexBegin,
  kSymbolIndexEnd,
  kSymbolArgumentsBegin,
  kSymbolArgumentsEnd,
  kSymbolArgumentSeparator,
  kSymbolMemberSeparator,
  kSymbolConstantSetBegin,
  kSymbolConstantSetEnd,
  kSymbolConstantPrefix,
  kSymbolPointerPrefix,
};

// Start-up mode of built programs.
constexpr int32_t kStartThroughWindow = 1;      // the window named "_启动窗口"
constexpr int32_t kStartThroughSubprogram = 2;  // the subprogram named "_启动子程序"

// Lead characters of the default input method (low byte of the input method field).
constexpr int32_t kInputMethodPinyin = ';';     // first letters and full pinyin
constexpr int32_t kInputMethodShuangpin = ':';
constexpr int32_t kInputMethodEnglish = '\'';

// Editor font choice.
constexpr int32_t kFontSmall = 0;  // "Windows 小字体": the default GUI font
constexpr int32_t kFontLarge = 1;  // "Windows 大字体": the system fixed font

// Display depth (bits per pixel times planes) assumed where no screen is asked.
constexpr int kTrueColourDisplayDepth = 32;

struct SystemConfig {
  uint32_t firstWord = 0;        // no meaning
  int32_t storedConfig = 0;      // 1 once a stored record has been accepted in this run
  uint32_t version = kSystemConfigVersion;
  uint32_t key = 0;              // key of the stored record's scrambling
  int32_t reserved16 = 0;
  int32_t workPaneTab = 0;       // 0 支持库, 1 程序, 2 属性
  int32_t statusPaneTab = 0;     // 0 提示, 1 输出, 2 调用表
  std::array<char, kWindowPlacementBytes> windowPlacement{};  // zero-terminated text
  int32_t libraryTreePosition = -1;
  int32_t libraryTreeNodeKind = 0;
  int32_t startupMode = kStartThroughWindow;
  int32_t verifySectionData = 1;
  ColourSet colours = DefaultColours(kTrueColourDisplayDepth);
  int32_t rowUnit = 22;
  int32_t lineSpacing = 8;
  int32_t boxInsetX = 8;
  int32_t boxInsetY = 4;
  int32_t font = kFontSmall;
  int32_t dottedBranchLines = 1;
  int32_t dottedTableLines = 0;
  int32_t dottedBoxes = 0;
  int32_t branchFlowLines = 1;
  int32_t parameterOwnershipLines = 1;
  int32_t sequentialFlowLines = 0;
  int32_t statementBoxes = 0;
  int32_t tableLines = 1;
  int32_t guidePictures = 1;
  int32_t parameterNames = 1;
  int32_t argumentExpandIndicator = 0;
  int32_t reserved272 = 1;
  int32_t wrappedLinesPerRow = 8;
  int32_t markLostNames = 0;
  int32_t qualifiedNames = 0;
  int32_t reserved288 = 1;
  int32_t animatedCursor = 1;
  int32_t animatedGuidePictures = 1;
  int32_t dataTypeList = 1;
  int32_t cellPrompts = 1;
  int32_t undoMemory = 0x100000;  // bytes; 0: no limit
  int32_t keepBak = 1;
  int32_t autoSaveInterval = 10;  // minutes; 0 disables
  int32_t renameHandlers = 1;
  int32_t listUnavailableProperties = 1;
  int32_t southernAccent = 1;
  int32_t inputMethod = kInputMethodPinyin;
  int32_t askAfterErroneousStatement = 1;
  int32_t searchMatchCase = 0;
  int32_t showNewProgramDialog = 1;
  int32_t programColourListPosition = 0;
  int32_t propertyColourListPosition = 0;
  std::array<char, kBlankStatementTextBytes> blankStatementText{};  // zero-terminated text
  std::array<std::array<char, kDisplaySymbolBytes>, kDisplaySymbolCount> displaySymbols{};
  uint8_t reservedByte443 = 0;
  int32_t newWindowWidth = 380;
  int32_t newWindowHeight = 250;
  int32_t designerMargin = 10;
  int32_t showGridDots = 1;
  int32_t gridStepWidth = 8;
  int32_t gridStepHeight = 8;
  int32_t snapToGrid = 1;
  int32_t authorInfoInRelease = 1;
  std::array<int32_t, kQuestionAnswerCount> questionAnswers{};  // 0: ask
  int32_t scratchWord = 0;
  int32_t dialogTab = 0;
  std::array<uint8_t, kReservedTailBytes> reservedTail{};

  // A record with every default; the colours follow the display depth (bits per pixel times
  // planes): scheme 阳春白雪 up to 8, 时尚蔚蓝 above.
  static SystemConfig Defaults(int displayDepth = kTrueColourDisplayDepth);
  SystemConfig();

  // The 696 stored bytes, field by field.
  std::vector<uint8_t> Serialize() const;
  // Reads exactly 696 bytes field by field; false (record unchanged) for any other size.
  // Checks nothing else: acceptance rules belong to loading.
  static bool Parse(const uint8_t* data, size_t size, SystemConfig& out);

  // Brings every field that other code relies on into its valid range and makes every text field
  // end with a zero, so that a damaged stored record cannot hand absurd values (zero row height,
  // unterminated texts, colour list positions outside the lists) to the views.
  void Normalise();

  // Zero-terminated text fields as GBK strings (never reading past the field).
  std::string WindowPlacementText() const;
  bool SetWindowPlacementText(std::string_view text);  // false when longer than 47 bytes
  std::string BlankStatementText() const;
  bool SetBlankStatementText(std::string_view text);   // false (unchanged) above 30 bytes
  std::string Symbol(int symbol) const;                // empty outside 0..13
  bool SetSymbol(int symbol, std::string_view text);   // false above 3 bytes or outside 0..13

  // The low byte of the input method field: ';', ':' or '\''.
  char InputMethodLead() const { return char(inputMethod & 0xFF); }

  // Undo memory as the configuration dialog shows and takes it, in kilobytes.
  int32_t UndoMemoryKilobytes() const { return undoMemory / 1024; }
  void SetUndoMemoryKilobytes(int32_t kilobytes);  // a negative result becomes 0

  friend bool operator==(const SystemConfig&, const SystemConfig&) = default;
};

// The window placement text "%u\r%u\r%u\r%u\r%u": maximised flag, left, top, right, bottom.
// Coordinates left of or above the primary screen are negative and print as large unsigned
// numbers; they read back to the same negative values.
struct WindowPlacementValues {
  bool maximised = false;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const WindowPlacementValues&, const WindowPlacementValues&) = default;
};
std::string FormatWindowPlacement(const WindowPlacementValues& v);
// False (values unchanged) unless the text is exactly five decimal numbers of at most 32 bits
// separated by CR, the first 0 or 1.
bool ParseWindowPlacement(std::string_view text, WindowPlacementValues& out);

// Default symbols of the text form: “ ” [ ] [ ] ( ) , . { } # &
extern const char* const kDefaultDisplaySymbols[kDisplaySymbolCount];
inline const char* const kDefaultBlankStatementText = "◇";

}  // namespace lumo
