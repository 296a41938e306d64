// The settings record: defaults at their stored offsets, every named field at its offset,
// exact byte round trip, text field limits and the repair of damaged values.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "base/le.h"
#include "shell/system_config.h"

namespace lumo {
namespace {

using namespace std::string_literals;

// Reads the little-endian word at a byte offset as signed, so that defaults like -1 at offset 76
// compare directly.
int32_t WordAt(const std::vector<uint8_t>& b, size_t at) { return int32_t(LoadLE32(b.data() + at)); }

// Every 32-bit field with a fixed default, by stored offset (colours and texts are checked apart).
struct WordDefault {
  size_t offset;
  int32_t value;
};
// The offsets advance in steps of 4. The gaps are the 48-byte placement text at 28, 29 colours at
// 92 to 207, the texts at 356 to 443 and the zero tail from 512.
const WordDefault kWordDefaults[] = {
    {0, 0},     {4, 0},     {8, 0x50002}, {12, 0},    {16, 0},   {20, 0},    {24, 0},
    {76, -1},   {80, 0},    {84, 1},      {88, 1},    {208, 22}, {212, 8},   {216, 8},
    {220, 4},   {224, 0},   {228, 1},     {232, 0},   {236, 0},  {240, 1},   {244, 1},
    {248, 0},   {252, 0},   {256, 1},     {260, 1},   {264, 1},  {268, 0},   {272, 1},
    {276, 8},   {280, 0},   {284, 0},     {288, 1},   {292, 1},  {296, 1},   {300, 1},
    {304, 1},   {308, 0x100000}, {312, 1}, {316, 10}, {320, 1},  {324, 1},   {328, 1},
    {332, ';'}, {336, 1},   {340, 0},     {344, 1},   {348, 0},  {352, 0},   {444, 380},
    {448, 250}, {452, 10},  {456, 1},     {460, 8},   {464, 8},  {468, 1},   {472, 1},
    {476, 0},   {480, 0},   {484, 0},     {488, 0},   {492, 0},  {496, 0},   {500, 0},
    {504, 0},   {508, 0},
};

TEST(SystemConfigDefaults, StoredBytesCarryEveryDefaultAtItsOffset) {
  const std::vector<uint8_t> b = SystemConfig::Defaults(32).Serialize();
  // The stored record is always 696 bytes.
  ASSERT_EQ(b.size(), 696u);
  for (const WordDefault& d : kWordDefaults)
    EXPECT_EQ(WordAt(b, d.offset), d.value) << "offset " << d.offset;

  // Window placement: empty text, 48 zero bytes.
  for (size_t i = 28; i < 76; ++i) EXPECT_EQ(b[i], 0) << i;
  // Blank-statement text "◇" (GBK A1 F3) then zeros up to 387.
  EXPECT_EQ(b[356], 0xA1);
  EXPECT_EQ(b[357], 0xF3);
  // The blank-statement field is 31 bytes, from 356 to 386.
  for (size_t i = 358; i < 387; ++i) EXPECT_EQ(b[i], 0) << i;
  // Fourteen symbols of 4 bytes each: “ ” [ ] [ ] ( ) , . { } # &
  const char* symbols[] = {"\xA1\xB0", "\xA1\xB1", "[", "]", "[", "]", "(", ")",
                           ",",        ".",        "{", "}", "#", "&"};
  for (size_t i = 0; i < 14; ++i) {
    // Symbol i takes the 4 bytes at 387 + 4i, so the fourteen symbols fill 387 to 442, just before
    // the single reserved byte at 443.
    std::string field(reinterpret_cast<const char*>(b.data() + 387 + 4 * i), 4);
    // Each symbol is padded with NUL bytes to its full 4 bytes.
    EXPECT_EQ(field, std::string(symbols[i]) + std::string(4 - strlen(symbols[i]), '\0')) << i;
  }
  EXPECT_EQ(b[443], 0);
  // The 184-byte tail at 512 to 695 is reservedTail, whose last index 183 is checked at 729.
  for (size_t i = 512; i < 696; ++i) EXPECT_EQ(b[i], 0) << i;
}

TEST(SystemConfigDefaults, ColoursFollowTheDisplayDepth) {
  const auto& schemes = BuiltInColourSchemes();
  struct Case {
    int depth;
    int scheme;
  } cases[] = {{1, 1}, {4, 1}, {8, 1}, {9, 2}, {16, 2}, {24, 2}, {32, 2}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> b = SystemConfig::Defaults(c.depth).Serialize();
    // The 29 colour words start at offset 92.
    for (size_t i = 0; i < 29; ++i)
      EXPECT_EQ(LoadLE32(b.data() + 92 + 4 * i), schemes[size_t(c.scheme)].colours[i])
          << "depth " << c.depth << " item " << i;
  }
  // A default-built record (the application object's, before any screen is asked) is the
  // true-colour one.
  EXPECT_EQ(SystemConfig().colours, schemes[2].colours);
  EXPECT_EQ(SystemConfig().BlankStatementText(), "◇");
  EXPECT_EQ(SystemConfig().Symbol(kSymbolTextBegin), "“");
  EXPECT_EQ(SystemConfig().Symbol(kSymbolPointerPrefix), "&");
  EXPECT_EQ(SystemConfig().InputMethodLead(), ';');
}

// Named fields against their offsets: a marker written into the stored bytes at the offset
// must arrive in the named field, and the other way round.
struct NamedWord {
  size_t offset;
  // A pointer to member lets one loop check every named int32 field against its offset.
  int32_t SystemConfig::*field;
};
const NamedWord kNamedWords[] = {
    {4, &SystemConfig::storedConfig},
    {16, &SystemConfig::reserved16},
    {20, &SystemConfig::workPaneTab},
    {24, &SystemConfig::statusPaneTab},
    {76, &SystemConfig::libraryTreePosition},
    {80, &SystemConfig::libraryTreeNodeKind},
    {84, &SystemConfig::startupMode},
    {88, &SystemConfig::verifySectionData},
    {208, &SystemConfig::rowUnit},
    {212, &SystemConfig::lineSpacing},
    {216, &SystemConfig::boxInsetX},
    {220, &SystemConfig::boxInsetY},
    {224, &SystemConfig::font},
    {228, &SystemConfig::dottedBranchLines},
    {232, &SystemConfig::dottedTableLines},
    {236, &SystemConfig::dottedBoxes},
    {240, &SystemConfig::branchFlowLines},
    {244, &SystemConfig::parameterOwnershipLines},
    {248, &SystemConfig::sequentialFlowLines},
    {252, &SystemConfig::statementBoxes},
    {256, &SystemConfig::tableLines},
    {260, &SystemConfig::guidePictures},
    {264, &SystemConfig::parameterNames},
    {268, &SystemConfig::argumentExpandIndicator},
    {272, &SystemConfig::reserved272},
    {276, &SystemConfig::wrappedLinesPerRow},
    {280, &SystemConfig::markLostNames},
    {284, &SystemConfig::qualifiedNames},
    {288, &SystemConfig::reserved288},
    {292, &SystemConfig::animatedCursor},
    {296, &SystemConfig::animatedGuidePictures},
    {300, &SystemConfig::dataTypeList},
    {304, &SystemConfig::cellPrompts},
    {308, &SystemConfig::undoMemory},
    {312, &SystemConfig::keepBak},
    {316, &SystemConfig::autoSaveInterval},
    {320, &SystemConfig::renameHandlers},
    {324, &SystemConfig::listUnavailableProperties},
    {328, &SystemConfig::southernAccent},
    {332, &SystemConfig::inputMethod},
    {336, &SystemConfig::askAfterErroneousStatement},
    {340, &SystemConfig::searchMatchCase},
    {344, &SystemConfig::showNewProgramDialog},
    {348, &SystemConfig::programColourListPosition},
    {352, &SystemConfig::propertyColourListPosition},
    {444, &SystemConfig::newWindowWidth},
    {448, &SystemConfig::newWindowHeight},
    {452, &SystemConfig::designerMargin},
    {456, &SystemConfig::showGridDots},
    {460, &SystemConfig::gridStepWidth},
    {464, &SystemConfig::gridStepHeight},
    {468, &SystemConfig::snapToGrid},
    {472, &SystemConfig::authorInfoInRelease},
    {504, &SystemConfig::scratchWord},
    {508, &SystemConfig::dialogTab},
};

TEST(SystemConfigLayout, NamedFieldsSitAtTheirOffsets) {
  for (const NamedWord& n : kNamedWords) {
    // The marker differs for each field and from every default; for example offset 208 gives
    // 0x7E0000D0.
    const int32_t marker = int32_t(0x7E000000 + n.offset);
    SystemConfig c;
    c.*n.field = marker;
    std::vector<uint8_t> b = c.Serialize();
    EXPECT_EQ(WordAt(b, n.offset), marker) << n.offset;

    // Only the one word is overwritten in otherwise default bytes, so the parsed field can only
    // have come from that offset.
    std::vector<uint8_t> d = SystemConfig().Serialize();
    StoreLE32(d.data() + n.offset, uint32_t(marker));
    SystemConfig parsed;
    ASSERT_TRUE(SystemConfig::Parse(d.data(), d.size(), parsed));
    EXPECT_EQ(parsed.*n.field, marker) << n.offset;
  }
  // The fields below are not named int32 words: unsigned words, colour and answer arrays, single
  // bytes and texts, each checked by hand.
  SystemConfig c;
  c.firstWord = 0xA1A2A3A4;
  c.version = 0xB1B2B3B4;
  c.key = 0xC1C2C3C4;
  c.colours[0] = 0x00010203;
  c.colours[28] = 0x00040506;
  c.questionAnswers[0] = 11;
  c.questionAnswers[6] = 17;
  c.reservedByte443 = 0x5A;
  c.reservedTail[0] = 0x61;
  c.reservedTail[183] = 0x62;
  ASSERT_TRUE(c.SetWindowPlacementText("1\r2\r3\r4\r5"));
  ASSERT_TRUE(c.SetSymbol(kSymbolPointerPrefix, "@@@"));
  std::vector<uint8_t> b = c.Serialize();
  EXPECT_EQ(LoadLE32(b.data() + 0), 0xA1A2A3A4u);
  EXPECT_EQ(LoadLE32(b.data() + 8), 0xB1B2B3B4u);
  EXPECT_EQ(LoadLE32(b.data() + 12), 0xC1C2C3C4u);
  EXPECT_EQ(LoadLE32(b.data() + 92), 0x00010203u);
  // colours[28] sits at 92 + 4 × 28 = 204.
  EXPECT_EQ(LoadLE32(b.data() + 204), 0x00040506u);
  EXPECT_EQ(WordAt(b, 476), 11);
  // questionAnswers[6] sits at 476 + 4 × 6 = 500.
  EXPECT_EQ(WordAt(b, 500), 17);
  EXPECT_EQ(b[443], 0x5A);
  EXPECT_EQ(b[512], 0x61);
  EXPECT_EQ(b[695], 0x62);
  // The nine characters of the text are followed by a terminating NUL.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 28), 10),
            std::string("1\r2\r3\r4\r5\0", 10));
  // The pointer prefix is symbol 13, at 387 + 4 × 13 = 439.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 439), 4), "@@@\0"s);
}

TEST(SystemConfigLayout, AnyBytesParseAndSerializeBackExactly) {
  // The fixed seed makes a failing round repeat.
  std::mt19937 rng(696);
  for (int round = 0; round < 50; ++round) {
    std::vector<uint8_t> b(696);
    for (uint8_t& x : b) x = uint8_t(rng());
    SystemConfig c;
    // Parse accepts any 696 bytes without checking them; repairing values is left to Normalise.
    ASSERT_TRUE(SystemConfig::Parse(b.data(), b.size(), c));
    EXPECT_EQ(c.Serialize(), b) << round;
  }
}

TEST(SystemConfigLayout, ParseTakesExactly696Bytes) {
  std::vector<uint8_t> b = SystemConfig::Defaults(8).Serialize();
  SystemConfig before;
  before.lineSpacing = 31;
  for (size_t size : {size_t(0), size_t(4), size_t(695), size_t(697), size_t(1392)}) {
    std::vector<uint8_t> d = b;
    d.resize(size, 0);
    SystemConfig c = before;
    EXPECT_FALSE(SystemConfig::Parse(d.data(), d.size(), c)) << size;
    // A refused parse leaves the output record unchanged, including the lineSpacing of 31 set
    // beforehand.
    EXPECT_EQ(c, before) << size;
  }
  // Null data is refused even when the size is right.
  EXPECT_FALSE(SystemConfig::Parse(nullptr, 696, before));
  SystemConfig c;
  ASSERT_TRUE(SystemConfig::Parse(b.data(), b.size(), c));
  EXPECT_EQ(c, SystemConfig::Defaults(8));
}

TEST(SystemConfigText, FieldLimits) {
  SystemConfig c;
  const std::string thirty(30, 'x');
  // 30 bytes is the most the 31-byte field holds, because one byte is kept for the terminator.
  EXPECT_TRUE(c.SetBlankStatementText(thirty));
  EXPECT_EQ(c.BlankStatementText(), thirty);
  EXPECT_FALSE(c.SetBlankStatementText(thirty + "y"));  // 31 bytes: refused, old text stays
  EXPECT_EQ(c.BlankStatementText(), thirty);
  EXPECT_TRUE(c.SetBlankStatementText("空"));
  EXPECT_EQ(c.BlankStatementText(), "空");
  // The shorter text clears the rest of the field.
  std::vector<uint8_t> b = c.Serialize();
  for (size_t i = 358; i < 387; ++i) EXPECT_EQ(b[i], 0) << i;

  EXPECT_TRUE(c.SetSymbol(kSymbolConstantPrefix, "＃"));
  EXPECT_EQ(c.Symbol(kSymbolConstantPrefix), "＃");
  EXPECT_TRUE(c.SetSymbol(kSymbolArgumentSeparator, "abc"));
  // A symbol holds at most 3 bytes, so 4 are refused and the old value stays.
  EXPECT_FALSE(c.SetSymbol(kSymbolArgumentSeparator, "abcd"));
  EXPECT_EQ(c.Symbol(kSymbolArgumentSeparator), "abc");
  EXPECT_FALSE(c.SetSymbol(-1, "a"));
  EXPECT_FALSE(c.SetSymbol(14, "a"));
  // Valid symbol indexes run from 0 to 13; an index outside that range reads as empty.
  EXPECT_EQ(c.Symbol(14), "");

  // Five maximal values need 1 + 4 × 11 = 45 bytes, which fits.
  EXPECT_TRUE(c.SetWindowPlacementText("1\r4294967295\r4294967295\r4294967295\r4294967295"));
  // 48 bytes leave no room for the terminator, so the text is refused.
  EXPECT_FALSE(c.SetWindowPlacementText(std::string(48, '1')));
  // An embedded NUL would cut the stored text, so such a text is refused.
  EXPECT_FALSE(c.SetBlankStatementText(std::string("a\0b", 3)));

  // A field without terminator (damaged record) is read only within the field.
  c.blankStatementText.fill('z');
  // All 31 bytes are returned when no terminator is found.
  EXPECT_EQ(c.BlankStatementText(), std::string(31, 'z'));
}

TEST(SystemConfigText, WindowPlacementText) {
  struct Case {
    WindowPlacementValues values;
    const char* text;
  } cases[] = {
      {{false, 10, 20, 810, 620}, "0\r10\r20\r810\r620"},
      {{true, 0, 0, 0, 0}, "1\r0\r0\r0\r0"},
      {{false, -1280, -8, -2, 1032}, "0\r4294966016\r4294967288\r4294967294\r1032"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatWindowPlacement(c.values), c.text);
    WindowPlacementValues back;
    ASSERT_TRUE(ParseWindowPlacement(c.text, back)) << c.text;
    EXPECT_EQ(back, c.values);
    SystemConfig config;
    ASSERT_TRUE(config.SetWindowPlacementText(c.text));
    EXPECT_EQ(config.WindowPlacementText(), c.text);
  }
  // The longest placement text fits the 48-byte field.
  WindowPlacementValues widest{true, -1, -1, -1, -1};
  SystemConfig config;
  EXPECT_TRUE(config.SetWindowPlacementText(FormatWindowPlacement(widest)));

  // These are refused in order for: empty text, four fields, six fields, a flag of 2, a value
  // above 32 bits, a minus sign, line feeds as separators, an empty field, a trailing space, and a
  // number that overflows.
  const char* refused[] = {"",
                           "0\r1\r2\r3",
                           "0\r1\r2\r3\r4\r5",
                           "2\r1\r2\r3\r4",
                           "0\r1\r2\r3\r4294967296",
                           "0\r1\r2\r3\r-4",
                           "0\n1\n2\n3\n4",
                           "0\r1\r\r3\r4",
                           "0\r1\r2\r3\r4 ",
                           "0\r1\r2\r3\r99999999999999999999999"};
  for (const char* text : refused) {
    WindowPlacementValues v{true, 1, 2, 3, 4};
    EXPECT_FALSE(ParseWindowPlacement(text, v)) << text;
    // A refused parse leaves the output values unchanged.
    EXPECT_EQ(v, (WindowPlacementValues{true, 1, 2, 3, 4}));
  }
}

TEST(SystemConfigText, UndoMemoryInKilobytes) {
  struct Case {
    int32_t kilobytes;
    int32_t bytes;
  } cases[] = {{1024, 0x100000}, {0, 0}, {1, 1024}, {2097151, 2097151 * 1024},
               {2097152, 0},     {-1, 0}, {4194305, 1024}};
  for (const Case& k : cases) {
    SystemConfig c;
    c.SetUndoMemoryKilobytes(k.kilobytes);
    EXPECT_EQ(c.undoMemory, k.bytes) << k.kilobytes;
  }
  SystemConfig c;
  // The default of 0x100000 bytes reads back as 1024 kilobytes.
  EXPECT_EQ(c.UndoMemoryKilobytes(), 1024);
}

TEST(SystemConfigNormalise, DefaultsAreLeftAlone) {
  for (int depth : {8, 32}) {
    SystemConfig c = SystemConfig::Defaults(depth);
    c.Normalise();
    EXPECT_EQ(c, SystemConfig::Defaults(depth));
  }
}

// The cases show both ways of repair: some bad values go back to their default (rowUnit 0 to 22,
// font 2 to 0), and others are clamped to the nearest limit (lineSpacing 100 to 32,
// newWindowHeight 5000 to 2000, gridStepWidth 1 to 3).
TEST(SystemConfigNormalise, DamagedValuesComeBackIntoRange) {
  struct Case {
    int32_t SystemConfig::*field;
    int32_t damaged;
    int32_t repaired;
  } cases[] = {
      {&SystemConfig::workPaneTab, 3, 0},
      {&SystemConfig::workPaneTab, 2, 2},
      {&SystemConfig::statusPaneTab, -1, 0},
      {&SystemConfig::libraryTreePosition, -7, -1},
      {&SystemConfig::libraryTreePosition, 12, 12},
      {&SystemConfig::libraryTreeNodeKind, 9, 0},
      {&SystemConfig::startupMode, 0, 1},
      {&SystemConfig::startupMode, 2, 2},
      {&SystemConfig::rowUnit, 0, 22},
      {&SystemConfig::lineSpacing, 3, 8},
      {&SystemConfig::lineSpacing, 100, 32},
      {&SystemConfig::lineSpacing, 11, 11},
      {&SystemConfig::boxInsetX, -4, 8},
      {&SystemConfig::font, 2, 0},
      {&SystemConfig::font, 1, 1},
      {&SystemConfig::wrappedLinesPerRow, 0, 8},
      {&SystemConfig::undoMemory, -5, 0},
      {&SystemConfig::autoSaveInterval, -1, 0},
      {&SystemConfig::inputMethod, 'x', ';'},
      {&SystemConfig::inputMethod, ':', ':'},
      {&SystemConfig::inputMethod, '\'', '\''},
      {&SystemConfig::programColourListPosition, 29, 28},
      {&SystemConfig::programColourListPosition, -3, 0},
      {&SystemConfig::propertyColourListPosition, 9, 8},
      {&SystemConfig::newWindowWidth, 10, 30},
      {&SystemConfig::newWindowHeight, 5000, 2000},
      {&SystemConfig::designerMargin, -1, 10},
      {&SystemConfig::gridStepWidth, 1, 3},
      {&SystemConfig::gridStepHeight, 99, 50},
      {&SystemConfig::dialogTab, 4, 0},
  };
  for (const Case& k : cases) {
    SystemConfig c;
    c.*k.field = k.damaged;
    c.Normalise();
    EXPECT_EQ(c.*k.field, k.repaired) << "damaged " << k.damaged;
  }
  SystemConfig c;
  c.windowPlacement.fill('9');
  c.blankStatementText.fill('z');
  c.displaySymbols[3].fill('q');
  c.displaySymbols[5].fill('\0');
  c.colours[4] = 0xFF123456;
  c.Normalise();
  // Text fields without a terminator are cut so that one fits: the 48-byte placement to 47 bytes,
  // the 31-byte blank text to 30 and a 4-byte symbol to 3.
  EXPECT_EQ(c.WindowPlacementText(), std::string(47, '9'));
  EXPECT_EQ(c.BlankStatementText(), std::string(30, 'z'));
  EXPECT_EQ(c.Symbol(3), "qqq");
  // A symbol left empty gets its default back; index 5 is the "]" of the defaults.
  EXPECT_EQ(c.Symbol(5), "]");
  // Normalise clears the top byte of the colour, so 0xFF123456 becomes 0x00123456.
  EXPECT_EQ(c.colours[4], 0x00123456u);
}

}  // namespace
}  // namespace lumo
