#pragma once
// The values the property table shows and edits: the 8-byte value cell of a property as the
// table keeps it (an integer, a double or a block of bytes), how a value is shown per property
// kind, the named colours and the cursors, which characters an in-place edit accepts, when an
// edited text counts as changed and how it becomes a value, and the prompt text of a row.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumo::designer {

// One property value. Integers, logic values (0/1), choice indexes, cursor codes and colours are
// `integer`; decimals and date-times `number`; texts (GBK, no terminator), data blocks and fonts
// `bytes`. A cursor with a custom file is `bytes` (the code -1 then the file).
struct PropertyCell {
  enum class Kind : uint8_t { kNone, kInteger, kNumber, kBytes };
  Kind kind = Kind::kNone;
  int32_t integer = 0;
  double number = 0;
  std::vector<uint8_t> bytes;

  static PropertyCell Integer(int32_t v) { PropertyCell c; c.kind = Kind::kInteger; c.integer = v; return c; }
  static PropertyCell Number(double v) { PropertyCell c; c.kind = Kind::kNumber; c.number = v; return c; }
  static PropertyCell Bytes(std::vector<uint8_t> v) { PropertyCell c; c.kind = Kind::kBytes; c.bytes = std::move(v); return c; }
  static PropertyCell Text(std::string_view gbk) { return Bytes(std::vector<uint8_t>(gbk.begin(), gbk.end())); }
  std::string text() const { return std::string(bytes.begin(), bytes.end()); }
  bool operator==(const PropertyCell&) const = default;
};

// The cell kind a property kind is held in.
PropertyCell::Kind CellKindOf(int16_t propertyKind);
// Kinds whose value is a data block that Del empties (picture, icon, sound, font, picture
// group, library dialog).
bool IsDataBlockKind(int16_t kind);
// Kinds with a colour value (1014, 1015, 1017).
bool IsColourKind(int16_t kind);

// The value of several objects for one row: their common value, or nothing when any two differ.
std::optional<PropertyCell> MergeCells(std::span<const PropertyCell> cells);

// ---- colours
inline constexpr uint32_t kColourSpecial = 0xFF000000;  // transparent (1015) or default (1017)
inline constexpr uint32_t kColourUnset = 0xFFFFFFFF;    // -1: not set
struct NamedColour {
  const char* name;  // GBK
  uint32_t value;    // COLORREF 0x00BBGGRR
};
// The 32 named colours in the picker's order.
std::span<const NamedColour> NamedColours();
// The name of a colour value for a colour kind: "透明色"/"默认底色" for the special value,
// "未设定" for -1, a named colour's name, otherwise "其它颜色".
std::string ColourName(uint32_t value, int16_t kind);
// The picker's extra entry of a kind ("透明色" for 1015, "默认底色" for 1017), or null.
const char* ColourExtraEntry(int16_t kind);

// ---- cursors (kind 1011)
struct CursorEntry {
  int32_t code;      // 0 default, -1 custom, otherwise the system cursor identifier
  const char* name;  // GBK
};
std::span<const CursorEntry> Cursors();
// The name of a cursor value (its 4-byte code first), or "" for an unknown code.
std::string CursorName(int32_t code);
// The code of a cursor cell (integer, or the first 4 bytes of a block); 0 when empty.
int32_t CursorCodeOf(const PropertyCell& cell);

// ---- fonts: the core library's font block (uint32 name length, GBK name, int32 point size,
// uint8 style bits, int32 angle)
struct FontFacts {
  std::string face;
  int32_t points = 9;
  uint8_t style = 0;  // 1 bold, 2 italic, 4 underline, 8 strikeout
  int32_t angle = 0;
};
std::optional<FontFacts> DecodeFontBlock(std::span<const uint8_t> bytes);
std::vector<uint8_t> EncodeFontBlock(const FontFacts& font);

// ---- the options of kinds 1006 to 1008 and 1016: consecutive zero-terminated texts ending with
// an empty one (bounded: at most `limit` texts)
std::vector<std::string> PickListEntries(const char* pickList, size_t limit = 1000);
// The drop-down entries of a choice by index (1006): "0.name", "1.name", ...
std::vector<std::string> IndexedChoiceEntries(const char* pickList);

// ---- how a kind is edited
// Kinds edited in an in-place edit (1001, 1002, 1004, 1005, 1008, 1016, 1018 to 1022).
bool EditsInPlace(int16_t kind);
// In-place edits that leave room for the row's button (1008, 1016, 1018 to 1022).
bool EditBesideButton(int16_t kind);
// The button of the current editable row: a drop-down arrow, an ellipsis, or none.
enum class RowButton { kNone, kArrow, kEllipsis };
RowButton ButtonOfKind(int16_t kind);
// Kinds whose list, dialog or picker opens on any activation (the others only by the button or
// Space): 1006, 1007, 1011, 1013 and the colours.
bool OpensOnAnyActivation(int16_t kind);

// ---- data read from files: pictures (1009), icons (1010), sounds (1012) and custom cursors
struct DataFileDialog {
  const char* title;        // the dialog's question
  const char* filter;       // "text|pattern|..." (GBK)
  const char* notAccepted;  // the file is not of the kind
  const char* readFailure;  // the file cannot be read
};
enum class DataFileKind { kPicture, kIcon, kSound, kCursor };
const DataFileDialog& DataFileDialogOf(DataFileKind kind);
// The picture format of file bytes by their signature: 0 not a picture, 3 an icon, 4 a cursor,
// 1 bitmap, 2 GIF, 5 JPEG, 6 PNG.
int32_t PictureFileType(std::span<const uint8_t> bytes);
// Whether file bytes are of the kind (a sound: a WAVE header in the first 12 bytes, or MIDI).
bool DataFileAccepted(DataFileKind kind, std::span<const uint8_t> bytes);
// A custom cursor value: the code -1 then the file's bytes.
std::vector<uint8_t> CustomCursorValue(std::span<const uint8_t> file);

// ---- showing and editing
// The text a value is shown as (the colour's swatch is drawn besides); `pickList` names the
// options of kind 1006.
std::string DisplayText(int16_t kind, const PropertyCell& value, const char* pickList);
// The text an in-place edit starts with (the same as the shown text for the edited kinds).
std::string EditText(int16_t kind, const PropertyCell& value);
// Date-time text: "2024年1月2日", with "12时30分5秒" when the time is not midnight.
std::string DateTimeText(double value);
std::optional<double> ParseDateTimeText(std::string_view text);

// Whether a typed character is taken by the in-place edit of a kind: integers only "-" and
// digits, decimals also ".", "E" and "e"; other kinds everything.
bool AcceptsCharacter(int16_t kind, uint32_t character);
// Whether the edit's text differs from the text it started with: numerically for integers,
// decimals and date-times, ignoring ASCII case for file names, exactly for the others.
bool EditTextChanged(int16_t kind, std::string_view before, std::string_view after);
// The value an edited text stands for: integer, double, date-time (nothing when the text is no
// valid date-time: the old value is kept), the text for the other kinds.
std::optional<PropertyCell> ValueOfEditText(int16_t kind, std::string_view text);

// The prompt line of a row: the description, and for the data-block kinds "。" where it does not
// end so and "按下 Del 键即可删除现行内容".
std::string PropertyPromptText(int16_t kind, std::string_view description);

}  // namespace lumo::designer
