// The property table's model: the rows for one object and for several units (the core library's
// real unit types, small fixture types for the type flags it does not use), the markers, the
// merged values, the values shown and edited per kind, and a new value applied as one designer
// action: basic properties through the unit records, library properties through the unit type's
// property data (encoded here by the core library's own codec), each change one undo step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "designer/designer_actions.h"
#include "designer/designer_state.h"
#include "designer/model_designer_edits.h"
#include "designer/unit_defaults.h"
#include "units/new_unit_data.h"
#include "designer/property_rows.h"
#include "libraries/library_descriptions.h"
#include "designer/window_edits.h"
#include "libraries/library_records.h"
#include "libraries/library_walk.h"
#include "model/program_model.h"
#include "model/unit_fields.h"
#include "model/unit_record.h"
#include "model/window_def.h"
#include "records/core_library.h"
#include "units/unit_values.h"

namespace lumo::designer {
namespace {

// The descriptor of one of the core library's data types, by its index.
const DataTypeDesc* Core(int32_t type) { return DataTypeAt(corelib::Library(), type); }

std::vector<std::string> Names(const std::vector<PropertyRow>& rows) {
  std::vector<std::string> out;
  for (const PropertyRow& r : rows) out.push_back(r.name);
  return out;
}

// The first row with that exact name, or null; indented rows must be looked up with their two
// leading spaces.
const PropertyRow* RowNamed(const std::vector<PropertyRow>& rows, const std::string& name) {
  for (const PropertyRow& r : rows)
    if (r.name == name) return &r;
  return nullptr;
}

// Fixture types: the basic entries, then properties with the flags under test.
#define BASIC8                                                                                     \
  PropertyInfo{"左边", "", "", kPropInteger, 0, nullptr}, PropertyInfo{"顶边", "", "", kPropInteger, 0, nullptr}, \
      PropertyInfo{"宽度", "", "", kPropInteger, 0, nullptr}, PropertyInfo{"高度", "", "", kPropInteger, 0, nullptr}, \
      PropertyInfo{"标记", "", "", kPropText, 0, nullptr}, PropertyInfo{"可视", "", "", kPropLogical, 0, nullptr},   \
      PropertyInfo{"禁止", "", "", kPropLogical, 0, nullptr}, PropertyInfo{"鼠标指针", "", "", kPropCursor, 0, nullptr}
// The eight basic entries come first, as in real unit types, so the type's own properties start at
// index 8; the five after them each carry one flag or kind under test.
const PropertyInfo kFixtureProps[] = {
    BASIC8,
    PropertyInfo{"甲", "", "说明甲", kPropText, 0, nullptr},
    PropertyInfo{"只读", "", "", kPropInteger, kPropFlagReadOnly, nullptr},
    PropertyInfo{"运行时", "", "", kPropInteger, kPropFlagRuntimeOnly, nullptr},
    PropertyInfo{"缩进", "", "", kPropLogical, kPropFlagIndented | kPropFlagGroupEnd, nullptr},
    PropertyInfo{"对话框", "", "", kPropLibraryDialog, 0, nullptr},
};
// The second event carries flag 1, the one that hides it unless Shift is held.
const EventInfo kFixtureEvents[] = {{"甲事件", "", 0, 0, nullptr}, {"乙事件", "", 1, 0, nullptr}};

// Every fixture type is a window unit; the flags passed in are added to that.
DataTypeDesc FixtureType(uint32_t flags) {
  DataTypeDesc t{};
  t.name = "试件";
  t.flags = kTypeFlagWindowUnit | flags;
  t.propertyCount = int32_t(std::size(kFixtureProps));
  t.properties = kFixtureProps;
  t.eventCount = int32_t(std::size(kFixtureEvents));
  t.events = kFixtureEvents;
  return t;
}

TEST(PropertyRows, OneButtonListsEveryBasicRowThenItsOwnProperties) {
  // One button, neither a window nor read-only; the true passed to BuildPropertyRows lists
  // read-only and run-time-only rows as well.
  const PropertyObject button{ItemId(1), Core(corelib::kTypeButton), false};
  const std::vector<PropertyRow> rows = BuildPropertyRows({&button, 1}, true);
  const std::vector<std::string> expected = {"名称", "备注", "左边", "顶边", "宽度", "高度", "标记", "可视",
                                             "禁止", "鼠标指针", "可停留焦点", "  停留顺序", "图片", "类型",
                                             "标题", "横向对齐方式", "纵向对齐方式", "字体"};
  // Two rows of the record itself, then ten basic rows, then the button's own properties; the
  // fixture's eight basic entries are not listed again as library rows.
  EXPECT_EQ(Names(rows), expected);
  const PropertyRow* caption = RowNamed(rows, "标题");
  ASSERT_TRUE(caption);
  // A library row's numbers hold the property's index in each object's type, here index 2 in the
  // button's list.
  EXPECT_EQ(caption->numbers, std::vector<int32_t>{2});
  EXPECT_EQ(caption->kind, kPropText);
  EXPECT_EQ(rows[0].numbers, std::vector<int32_t>{kUnitPropName});
  // Group ends: after 备注 and after the last basic row.
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].groupEnd, i == 1 || i == 11) << rows[i].name;
  // The basic rows' prompts are the library descriptions' texts, which tell a unit's position
  // (in its container) from the window's (on the screen).
  EXPECT_EQ(rows[2].description, std::string(BasicPropertyDescription(kUnitPropLeft, false)));
  // The third field marks the object as a window, which changes the description of its position
  // rows.
  const PropertyObject window{ItemId(2), Core(corelib::kTypeWindow), true};
  const std::vector<PropertyRow> windowRows = BuildPropertyRows({&window, 1}, true);
  EXPECT_EQ(windowRows[2].description, std::string(BasicPropertyDescription(kUnitPropLeft, true)));
  EXPECT_NE(windowRows[2].description, rows[2].description);
}

// The basic rows counted with 名称 and 备注: 12 in full, 7 for a functional type, 10 without focus or
// for a window; the no-focus-row flag keeps all 12 even with those.
TEST(PropertyRows, BasicRowCountFollowsTheReferenceTypeFlags) {
  struct Case {
    uint32_t flags;
    bool window;
    int32_t rows;
  } cases[] = {
      {0, false, 12},
      {kTypeFlagFunctional, false, 7},
      {kTypeFlagFunctional | kTypeFlagNoFocus, false, 7},
      {kTypeFlagNoFocus, false, 10},
      {0, true, 10},
      {kTypeFlagNoFocusRow | kTypeFlagNoFocus, false, 12},
      {kTypeFlagNoFocusRow, true, 12},
  };
  for (const Case& c : cases) {
    const DataTypeDesc type = FixtureType(c.flags);
    const PropertyObject object{ItemId(1), &type, c.window};
    EXPECT_EQ(BasicRowCount(object), c.rows) << std::hex << c.flags << " window " << c.window;
    const std::vector<PropertyRow> rows = BuildPropertyRows({&object, 1}, false);
    ASSERT_GE(rows.size(), size_t(c.rows));
    // The last basic row closes its group, and the next row is the type's first own property, 甲.
    EXPECT_EQ(rows[size_t(c.rows) - 1].groupEnd, true);
    EXPECT_EQ(rows[size_t(c.rows)].name, "甲");
  }
  // The real records: a label takes no focus (10 rows), a timer has no window (7 rows).
  EXPECT_EQ(BasicRowCount(PropertyObject{ItemId(1), Core(corelib::kTypeLabel), false}), 10);
  EXPECT_EQ(BasicRowCount(PropertyObject{ItemId(1), Core(corelib::kTypeTimer), false}), 7);
  EXPECT_EQ(BasicRowCount(PropertyObject{ItemId(1), Core(corelib::kTypeWindow), true}), 10);
}

// Without the focus row flag's effect on the marker, 可停留焦点 would be an ordinary row; with it, it
// is shown but marked as having no effect.
TEST(PropertyRows, ReadOnlyAndRunTimeOnlyPropertiesFollowTheSettingAndShowMarkers) {
  const DataTypeDesc type = FixtureType(kTypeFlagNoFocusRow);
  const PropertyObject object{ItemId(1), &type, false};
  // With false, the read-only and run-time-only properties are left out of the rows altogether.
  const std::vector<PropertyRow> hidden = BuildPropertyRows({&object, 1}, false);
  EXPECT_FALSE(RowNamed(hidden, "只读"));
  EXPECT_FALSE(RowNamed(hidden, "运行时"));
  const std::vector<PropertyRow> rows = BuildPropertyRows({&object, 1}, true);
  struct Case {
    const char* row;
    const char* marker;  // null: editable
  } cases[] = {
      {"只读", "** 只读属性 **"}, {"运行时", "** 设计时不可用 **"}, {"可停留焦点", "** 无效 **"},
      {"甲", nullptr},           {"  缩进", nullptr},               {"名称", nullptr},
  };
  for (const Case& c : cases) {
    const PropertyRow* row = RowNamed(rows, c.row);
    ASSERT_TRUE(row) << c.row;
    // A marker replaces the value for rows that cannot be edited; a row is editable exactly when
    // it has no marker and the program is not read-only.
    const char* marker = RowMarker(*row, object);
    EXPECT_EQ(marker ? std::string(marker) : "", c.marker ? std::string(c.marker) : "") << c.row;
    EXPECT_EQ(RowEditable(*row, object, true), c.marker == nullptr) << c.row;
    EXPECT_FALSE(RowEditable(*row, object, false)) << "a read-only program edits nothing";
  }
  // The indented row shows with two leading spaces and also ends a group.
  EXPECT_TRUE(RowNamed(rows, "  缩进")->groupEnd);
  // Without flag 0x2000 可停留焦点 is an ordinary row.
  const DataTypeDesc focusable = FixtureType(0);
  const PropertyObject other{ItemId(1), &focusable, false};
  EXPECT_EQ(RowMarker(*RowNamed(BuildPropertyRows({&other, 1}, true), "可停留焦点"), other), nullptr);
}

// A button and a label share neither 名称 nor 备注 and only the library properties whose name and kind
// match in both types.
TEST(PropertyRows, SeveralUnitsShareOnlyPropertiesWithTheSameNameAndKind) {
  const PropertyObject objects[] = {{ItemId(1), Core(corelib::kTypeButton), false},
                                    {ItemId(2), Core(corelib::kTypeLabel), false}};
  const std::vector<PropertyRow> rows = BuildPropertyRows(objects, true);
  const std::vector<std::string> expected = {"左边", "顶边", "宽度", "高度", "标记", "可视", "禁止", "鼠标指针",
                                             "可停留焦点", "  停留顺序", "标题", "横向对齐方式", "纵向对齐方式",
                                             "字体"};
  EXPECT_EQ(Names(rows), expected);
  // The shared caption is index 2 in the button's list and index 0 in the label's; numbers keep
  // one index per object in selection order.
  EXPECT_EQ(RowNamed(rows, "标题")->numbers, (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(RowNamed(rows, "纵向对齐方式")->numbers, (std::vector<int32_t>{4, 7}));
  EXPECT_EQ(RowNamed(rows, "左边")->numbers, (std::vector<int32_t>{kUnitPropLeft, kUnitPropLeft}));
  // Kind 1024 is never offered for several units.
  const DataTypeDesc type = FixtureType(0);
  const PropertyObject two[] = {{ItemId(1), &type, false}, {ItemId(2), &type, false}};
  EXPECT_FALSE(RowNamed(BuildPropertyRows(two, true), "对话框"));
  // Passing a span of only the first object offers the dialog row again.
  EXPECT_TRUE(RowNamed(BuildPropertyRows({two, 1}, true), "对话框"));
}

// One value when all cells are equal; an empty result when any two differ or when there are no
// cells.
TEST(PropertyValues, MergedCellsAreEmptyWhenAnyTwoDiffer) {
  const std::vector<PropertyCell> same = {PropertyCell::Integer(5), PropertyCell::Integer(5)};
  const std::vector<PropertyCell> differ = {PropertyCell::Integer(5), PropertyCell::Integer(6)};
  const std::vector<PropertyCell> texts = {PropertyCell::Text("甲"), PropertyCell::Text("乙")};
  EXPECT_EQ(MergeCells(same), PropertyCell::Integer(5));
  EXPECT_FALSE(MergeCells(differ));
  EXPECT_FALSE(MergeCells(texts));
  EXPECT_FALSE(MergeCells({}));
}

TEST(PropertyValues, ColourNamesAndCursorNames) {
  struct Case {
    uint32_t value;
    int16_t kind;
    const char* name;
  } cases[] = {
      {0xFF000000, kPropColourOrTransparent, "透明色"}, {0xFF000000, kPropColourOrDefault, "默认底色"},
      {0xFF000000, kPropColour, "默认底色"},             {0xFFFFFFFF, kPropColour, "未设定"},
      {0x000000, kPropColour, "黑色"},                   {0x0000FF, kPropColour, "红色"},
      {0xE03058, kPropColour, "藏蓝"},                   {0x606060, kPropColourOrDefault, "深灰"},
      {0x123456, kPropColour, "其它颜色"},
  };
  // The same stored value can read differently by kind, as the first three cases show; a value
  // that is not one of the named colours shows as 其它颜色.
  for (const Case& c : cases) EXPECT_EQ(ColourName(c.value, c.kind), c.name) << std::hex << c.value;
  // The named colour list has 32 entries ending with 深灰; only the two colour kinds with an extra
  // choice offer an extra entry.
  ASSERT_EQ(NamedColours().size(), 32u);
  EXPECT_STREQ(NamedColours()[31].name, "深灰");
  EXPECT_STREQ(ColourExtraEntry(kPropColourOrTransparent), "透明色");
  EXPECT_STREQ(ColourExtraEntry(kPropColourOrDefault), "默认底色");
  EXPECT_EQ(ColourExtraEntry(kPropColour), nullptr);

  // 15 standard cursors; a cursor value's code is its first four bytes read little-endian, so
  // {0x00, 0x7F, 0, 0} is 0x7F00 = 32512, four 0xFF bytes are -1 for a custom cursor, and no bytes
  // give 0.
  ASSERT_EQ(Cursors().size(), 15u);
  EXPECT_EQ(CursorName(0), "默认型");
  EXPECT_EQ(CursorName(32644), "西<->东箭头型");
  EXPECT_EQ(CursorName(-1), "自定义型");
  EXPECT_EQ(CursorCodeOf(PropertyCell::Bytes({0xFF, 0xFF, 0xFF, 0xFF, 1, 2})), -1);
  EXPECT_EQ(CursorCodeOf(PropertyCell::Bytes({0x00, 0x7F, 0, 0})), 32512);
  EXPECT_EQ(CursorCodeOf(PropertyCell::Bytes({})), 0);
}

TEST(PropertyValues, ShownTextPerKind) {
  // The options are a list of strings each ended by a zero byte; the choice kind shows the entry
  // at the stored index, and nothing when the index is past the end.
  const char* options = "通常\0默认\0";
  FontFacts font;
  font.face = "宋体";
  font.points = 12;
  struct Case {
    int16_t kind;
    PropertyCell value;
    const char* shown;
  } cases[] = {
      {kPropInteger, PropertyCell::Integer(-5), "-5"},
      {kPropDecimal, PropertyCell::Number(2.5), "2.5"},
      {kPropLogical, PropertyCell::Integer(1), "真"},
      {kPropLogical, PropertyCell::Integer(0), "假"},
      {kPropDateTime, PropertyCell::Number(45293.5), "2024年1月2日12时0分0秒"},
      {kPropDateTime, PropertyCell::Number(45293), "2024年1月2日"},
      {kPropText, PropertyCell::Text("标题甲"), "标题甲"},
      {kPropChoiceIndex, PropertyCell::Integer(1), "默认"},
      {kPropChoiceIndex, PropertyCell::Integer(7), ""},
      {kPropPicture, PropertyCell::Bytes({1}), "有数据"},
      {kPropPicture, PropertyCell::Bytes({}), ""},
      {kPropCursor, PropertyCell::Bytes({0x03, 0x7F, 0, 0}), "十字型"},
      {kPropFont, PropertyCell::Bytes(EncodeFontBlock(font)), "宋体，12"},
      {kPropColourOrTransparent, PropertyCell::Integer(int32_t(0xFF000000)), "透明色"},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayText(c.kind, c.value, options), c.shown) << c.kind;
  // Each option is listed with its index and a dot in front.
  EXPECT_EQ(IndexedChoiceEntries(options), (std::vector<std::string>{"0.通常", "1.默认"}));
}

TEST(PropertyValues, EditFiltersComparisonsAndConversions) {
  // The characters each kind lets the edit box accept: integers take digits and a minus sign,
  // decimals add the point and exponent letters, text takes anything.
  struct Filter {
    int16_t kind;
    const char* accepted;
    const char* refused;
  } filters[] = {
      {kPropInteger, "-0123456789", "a.Ee +"},
      {kPropDecimal, "-0123456789.Ee", "ax +"},
      {kPropText, "-1aZ .", ""},
  };
  for (const Filter& f : filters) {
    for (const char* c = f.accepted; *c; ++c) EXPECT_TRUE(AcceptsCharacter(f.kind, uint8_t(*c))) << f.kind << *c;
    for (const char* c = f.refused; *c; ++c) EXPECT_FALSE(AcceptsCharacter(f.kind, uint8_t(*c))) << f.kind << *c;
  }
  struct Change {
    int16_t kind;
    const char* before;
    const char* after;
    bool changed;
  } changes[] = {
      {kPropInteger, "10", "010", false},       {kPropInteger, "10", "11", true},
      {kPropInteger, "0", "-", false},          {kPropDecimal, "2.5", "2.50", false},
      {kPropDecimal, "2.5", "25e-1", false},    {kPropDecimal, "2.5", "2.6", true},
      {kPropDateTime, "2024年1月2日", "2024-1-2", false},
      {kPropDateTime, "2024年1月2日", "2024-1-3", true},
      {kPropFileName, "C:\\A.WAV", "c:\\a.wav", false},
      {kPropFileName, "C:\\A.WAV", "C:\\B.WAV", true},
      {kPropText, "Abc", "abc", true},          {kPropText, "甲", "甲", false},
  };
  for (const Change& c : changes)
    EXPECT_EQ(EditTextChanged(c.kind, c.before, c.after), c.changed) << c.kind << " " << c.before << " " << c.after;

  EXPECT_EQ(ValueOfEditText(kPropInteger, "-5"), PropertyCell::Integer(-5));
  // An integer beyond the 32-bit range is held at INT32_MAX.
  EXPECT_EQ(ValueOfEditText(kPropInteger, "99999999999"), PropertyCell::Integer(INT32_MAX));
  EXPECT_EQ(ValueOfEditText(kPropDecimal, "1.5E2"), PropertyCell::Number(150));
  EXPECT_EQ(ValueOfEditText(kPropText, "甲乙"), PropertyCell::Text("甲乙"));
  EXPECT_EQ(ValueOfEditText(kPropDateTime, "2024年1月2日12时0分0秒"), PropertyCell::Number(45293.5));
  // Impossible dates, words and hours past 23 give no value.
  for (const char* bad : {"2024年13月1日", "2023-2-29", "明天", "2024-1-2 25:00"})
    EXPECT_FALSE(ValueOfEditText(kPropDateTime, bad)) << bad;
}

// How each kind's row is edited: in place in the cell, in place with a button beside it, or
// through a chooser or dialog; the last flag tells whether any activation of the row opens the
// chooser.
TEST(PropertyValues, HowEachKindIsEdited) {
  struct Case {
    int16_t kind;
    bool inPlace, besideButton, anyActivation;
    RowButton button;
  } cases[] = {
      {kPropInteger, true, false, false, RowButton::kNone},
      {kPropDecimal, true, false, false, RowButton::kNone},
      {kPropLogical, false, false, false, RowButton::kArrow},
      {kPropDateTime, true, false, false, RowButton::kNone},
      {kPropText, true, false, false, RowButton::kNone},
      {kPropChoiceIndex, false, false, true, RowButton::kArrow},
      {kPropChoiceText, false, false, true, RowButton::kArrow},
      {kPropTextSuggest, true, true, false, RowButton::kArrow},
      {kPropPicture, false, false, false, RowButton::kEllipsis},
      {kPropCursor, false, false, true, RowButton::kArrow},
      {kPropFont, false, false, true, RowButton::kEllipsis},
      {kPropColourOrTransparent, false, false, true, RowButton::kArrow},
      {kPropFileName, true, true, false, RowButton::kEllipsis},
      {kPropUnitRef19, true, true, false, RowButton::kArrow},
      {kPropControlText, true, true, false, RowButton::kEllipsis},
      {kPropPictureGroup, false, false, false, RowButton::kEllipsis},
      {kPropLibraryDialog, false, false, false, RowButton::kEllipsis},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditsInPlace(c.kind), c.inPlace) << c.kind;
    EXPECT_EQ(EditBesideButton(c.kind), c.besideButton) << c.kind;
    EXPECT_EQ(OpensOnAnyActivation(c.kind), c.anyActivation) << c.kind;
    EXPECT_EQ(ButtonOfKind(c.kind), c.button) << c.kind;
  }
}

// Each data file kind is recognised only by its first bytes: BMP by 'BM', icons and cursors by
// their header type of 1 and 2, sounds as RIFF WAVE or MIDI.
TEST(PropertyValues, DataFilesAreCheckedByTheirFirstBytes) {
  using B = std::vector<uint8_t>;
  const B bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const B ico = {0, 0, 1, 0, 1, 0};
  const B cur = {0, 0, 2, 0, 1, 0};
  const B wav = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
  const B mid = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96};
  const B text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!'};
  struct Case {
    DataFileKind kind;
    const B* bytes;
    bool accepted;
  } cases[] = {
      {DataFileKind::kPicture, &bmp, true},  {DataFileKind::kPicture, &ico, true},
      {DataFileKind::kPicture, &text, false}, {DataFileKind::kIcon, &ico, true},
      {DataFileKind::kIcon, &bmp, false},    {DataFileKind::kCursor, &cur, true},
      {DataFileKind::kCursor, &ico, false},  {DataFileKind::kSound, &wav, true},
      {DataFileKind::kSound, &mid, true},    {DataFileKind::kSound, &bmp, false},
  };
  for (const Case& c : cases) EXPECT_EQ(DataFileAccepted(c.kind, *c.bytes), c.accepted) << int(c.kind);
  // Eleven bytes of the WAVE file stop before the full WAVE marker, so it is refused.
  EXPECT_FALSE(DataFileAccepted(DataFileKind::kSound, B(wav.begin(), wav.begin() + 11))) << "cut short";
  EXPECT_STREQ(DataFileDialogOf(DataFileKind::kIcon).notAccepted, "指定文件不是图标文件。");
  EXPECT_STREQ(DataFileDialogOf(DataFileKind::kCursor).readFailure, "读入鼠标指针文件失败。");
  // A custom cursor value is four 0xFF bytes followed by the cursor file's bytes, which is why its
  // code reads as -1.
  EXPECT_EQ(CustomCursorValue(cur), (B{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 2, 0, 1, 0}));
  EXPECT_EQ(CursorCodeOf(PropertyCell::Bytes(CustomCursorValue(cur))), -1);
}

TEST(PropertyValues, PromptOfDataBlockKindsNamesTheDelKey) {
  // Data block kinds get the Del key hint appended after a full stop, even to an empty
  // description; other kinds keep the description unchanged.
  EXPECT_EQ(PropertyPromptText(kPropPicture, "显示的图片。"), "显示的图片。按下 Del 键即可删除现行内容");
  EXPECT_EQ(PropertyPromptText(kPropFont, "字体"), "字体。按下 Del 键即可删除现行内容");
  EXPECT_EQ(PropertyPromptText(kPropLibraryDialog, ""), "。按下 Del 键即可删除现行内容");
  EXPECT_EQ(PropertyPromptText(kPropText, "标题"), "标题");
  EXPECT_TRUE(IsDataBlockKind(kPropPictureGroup));
  EXPECT_FALSE(IsDataBlockKind(kPropText));
}

// Common events come first with data -1 to -11 in order, then the type's own events with data
// equal to their index from 0.
TEST(PropertyChoosers, EventEntriesFollowTheTypeFlagsAndShift) {
  // A button: the 11 common events, then 被单击.
  std::vector<ChooserEntry> button = EventChooserEntries(*Core(corelib::kTypeButton), false);
  ASSERT_EQ(button.size(), 12u);
  EXPECT_EQ(button[0].text, "鼠标左键被按下");
  EXPECT_EQ(button[0].data, -1);
  EXPECT_EQ(button[10].text, "字符输入");
  EXPECT_EQ(button[10].data, -11);
  EXPECT_EQ(button[11].text, "被单击");
  EXPECT_EQ(button[11].data, 0);
  // A timer (flag 0x8000) has only its own events.
  for (const ChooserEntry& e : EventChooserEntries(*Core(corelib::kTypeTimer), false)) EXPECT_GE(e.data, 0);
  // Without the focus the focus and key events are gone; flag 1 needs Shift and shows "*".
  const DataTypeDesc type = FixtureType(kTypeFlagNoFocus);
  std::vector<std::string> texts;
  for (const ChooserEntry& e : EventChooserEntries(type, false)) texts.push_back(e.text);
  // Six common events remain without focus, then 甲事件; 乙事件 is left out unless Shift is held.
  EXPECT_EQ(texts, (std::vector<std::string>{"鼠标左键被按下", "鼠标左键被放开", "被双击", "鼠标右键被按下",
                                             "鼠标右键被放开", "鼠标位置被移动", "甲事件"}));
  std::vector<ChooserEntry> shifted = EventChooserEntries(type, true);
  // With Shift the flagged event is listed with a leading * and keeps its own index as data.
  EXPECT_EQ(shifted.back().text, "*乙事件");
  EXPECT_EQ(shifted.back().data, 1);
  ASSERT_EQ(CommonEvents().size(), 11u);
  // The ninth common event takes the key code and the function key state as its arguments.
  const std::vector<std::string> keyArguments(CommonEvents()[8].arguments.begin(), CommonEvents()[8].arguments.end());
  EXPECT_EQ(keyArguments, (std::vector<std::string>{"键代码", "功能键状态"}));
}

// ---- reading and applying in a program model

struct ShownPages : EditingSession::PageWindows {
  bool ShowEditState(const std::vector<uint8_t>&) override { return true; }
  bool RunOnPage(PageKind, ItemId, uint32_t) override { return false; }
};

// Library properties through the core library's codec of the stored property data.
struct CodecUnits : PropertyReader, UnitPropertyWriter {
  ProgramModel& model;
  ItemId window;
  explicit CodecUnits(ProgramModel& m, ItemId w) : model(m), window(w) {}

  // A window object reads the window's own record, the first in its unit table; a unit reads its
  // own record.
  units::UnitValues Values(const PropertyObject& object) {
    const WindowDef* def = model.windows().Find(window);
    std::vector<uint8_t> data;
    const ItemId record = object.isWindow ? def->units.IdAt(0) : object.id;
    ReadUnitBlock(def->units, record, kUnitDataBlock, &data);
    units::UnitValues values;
    std::string message;
    units::DecodeValues(TypeIndexOf(object), data.data(), data.size(), &values, &message);
    return values;
  }
  // The core type index whose descriptor matches the object's, found by scanning the core
  // library's types; -1 when none matches.
  static int32_t TypeIndexOf(const PropertyObject& object) {
    for (int32_t i = 0; i < corelib::kTypeCount; ++i)
      if (Core(i) == object.type) return i;
    return -1;
  }
  // Text and byte values come back as text cells, everything else as an integer.
  bool Read(const PropertyObject& object, int32_t property, int16_t, PropertyCell* cell) override {
    const units::UnitValues values = Values(object);
    const units::Value& v = values.values.at(size_t(property));
    if (v.kind == units::ValueKind::kText || v.kind == units::ValueKind::kBytes) *cell = PropertyCell::Text(v.bytes);
    else *cell = PropertyCell::Integer(v.i);
    return true;
  }
  // Returns the re-encoded data with one value replaced, without storing it; an index past the
  // decoded values is refused with an error.
  bool Write(const PropertyObject& object, int32_t property, const PropertyCell& value, std::vector<uint8_t>* data,
             std::string* error) override {
    units::UnitValues values = Values(object);
    if (size_t(property) >= values.values.size()) {
      *error = "no such property";
      return false;
    }
    units::Value& v = values.values[size_t(property)];
    if (v.kind == units::ValueKind::kText) v.bytes = value.text();
    else v.i = value.integer;
    *data = units::EncodeValues(values);
    return true;
  }
};

// A window with a button at (16, 24) and a label at (120, 40), both 80 by 20, added outside any
// undo step.
struct PropertyApplyTest : ::testing::Test {
  ProgramModel model;
  ShownPages pages;
  EditingSession session{model, 0, pages};
  SystemConfig config;
  LibraryUnitDefaults defaults{corelib::kSignature, &units::NewUnitData};
  ModelDesignerEdits edits{model, session, config, defaults};
  ItemId windowId, button, label;

  void SetUp() override {
    model.libraries.push_back("tamrin");
    model.libraryStates.emplace_back();
    model.libraryStates[0].info = corelib::Library();
    model.libraryStates[0].dataTypeCount = corelib::kTypeCount;
    windowId = model.windows().Add(std::make_unique<WindowDef>(&model, 400, 300));
    model.windows().Find(windowId)->name = "窗口1";
    UndoRecorder untracked;
    WindowEdits setup(model, untracked);
    button = setup.AddUnit(windowId, Spec(corelib::kTypeButton, 16, 24));
    label = setup.AddUnit(windowId, Spec(corelib::kTypeLabel, 120, 40));
  }
  static NewUnitSpec Spec(int32_t type, int32_t left, int32_t top) {
    NewUnitSpec s;
    s.type = LibraryTypeCode(0, uint32_t(type));
    s.left = left, s.top = top, s.width = 80, s.height = 20;
    return s;
  }
  // Only the table's bytes, without the count appended in the edits test.
  std::vector<uint8_t> Table() {
    const RecordTable& units = model.windows().Find(windowId)->units;
    return std::vector<uint8_t>(units.buffer().data(), units.buffer().data() + units.buffer().size());
  }
  // Applies a value to a row of the selection as the table does; false when refused.
  bool Apply(const std::vector<uint32_t>& selection, const std::string& rowName, const PropertyCell& value) {
    const std::vector<PropertyObject> objects = SelectedObjects(model, windowId, selection);
    const std::vector<PropertyRow> rows = BuildPropertyRows(objects, true);
    const PropertyRow* row = RowNamed(rows, rowName);
    if (!row) return false;
    CodecUnits codec(model, windowId);
    DesignerRequest request;
    std::string error;
    if (!MakeSetPropertiesRequest(objects, *row, value, codec, &request, &error)) return false;
    request.window = windowId;
    request.viewState = EncodeDesignerState(windowId, request.units);
    return edits.Apply(request, nullptr);
  }
  // The merged value of a row for the selection, empty when the selected objects disagree.
  std::optional<PropertyCell> Value(const std::vector<uint32_t>& selection, const std::string& rowName) {
    const std::vector<PropertyObject> objects = SelectedObjects(model, windowId, selection);
    const std::vector<PropertyRow> rows = BuildPropertyRows(objects, true);
    CodecUnits codec(model, windowId);
    return ReadRowValue(model, windowId, objects, *RowNamed(rows, rowName), codec);
  }
};

// The button's left is 16 and the label's 120, so the merged cell is empty until both take 10.
TEST_F(PropertyApplyTest, TwoUnitsWithDifferentLeftShowNothingAndTakeTenInOneStep) {
  const std::vector<uint32_t> both = {button.value, label.value};
  EXPECT_FALSE(Value(both, "左边"));
  const std::vector<uint8_t> before = Table();
  ASSERT_TRUE(Apply(both, "左边", PropertyCell::Integer(10)));
  EXPECT_EQ(Value(both, "左边"), PropertyCell::Integer(10));
  EXPECT_EQ(Value({button.value}, "顶边"), PropertyCell::Integer(24));
  ASSERT_TRUE(edits.Step(false));
  EXPECT_EQ(Table(), before);
  EXPECT_FALSE(edits.CanStep(false)) << "both units changed in one step";
  // The same value again changes nothing and leaves no step.
  ASSERT_TRUE(edits.Step(true));
  EXPECT_FALSE(Apply(both, "左边", PropertyCell::Integer(10)));
  ASSERT_TRUE(edits.Step(false));
  EXPECT_EQ(Table(), before);
}

TEST_F(PropertyApplyTest, BasicPropertiesOfEveryKindAndTheirUndo) {
  struct Case {
    const char* row;
    PropertyCell value;
  } cases[] = {
      {"名称", PropertyCell::Text("确定按钮")},   {"备注", PropertyCell::Text("说明")},
      {"标记", PropertyCell::Text("甲")},         {"宽度", PropertyCell::Integer(120)},
      {"可视", PropertyCell::Integer(0)},         {"禁止", PropertyCell::Integer(1)},
      {"可停留焦点", PropertyCell::Integer(0)},   {"  停留顺序", PropertyCell::Integer(3)},
  };
  // Each basic property is set, read back through the model, and undone before the next case.
  for (const Case& c : cases) {
    const std::vector<uint8_t> before = Table();
    ASSERT_TRUE(Apply({button.value}, c.row, c.value)) << c.row;
    EXPECT_EQ(Value({button.value}, c.row), c.value) << c.row;
    ASSERT_TRUE(edits.Step(false)) << c.row;
    EXPECT_EQ(Table(), before) << c.row;
  }
  // The mouse pointer: a standard code is stored as its 4 bytes.
  ASSERT_TRUE(Apply({button.value}, "鼠标指针", PropertyCell::Integer(32515)));
  EXPECT_EQ(DisplayText(kPropCursor, *Value({button.value}, "鼠标指针"), nullptr), "十字型");
  // A name another unit bears, or no valid name, is refused with nothing changed.
  const std::vector<uint8_t> before = Table();
  // 标签1 is the label's name; 1x starts with a digit.
  EXPECT_FALSE(Apply({button.value}, "名称", PropertyCell::Text("标签1")));
  EXPECT_FALSE(Apply({button.value}, "名称", PropertyCell::Text("1x")));
  EXPECT_EQ(Table(), before);
  // The window: its size through its own record.
  ASSERT_TRUE(Apply({}, "宽度", PropertyCell::Integer(500)));
  EXPECT_EQ(Value({}, "宽度"), PropertyCell::Integer(500));
  EXPECT_EQ(Value({}, "名称"), PropertyCell::Text("窗口1"));
}

TEST_F(PropertyApplyTest, LibraryPropertiesGoThroughTheUnitTypesPropertyData) {
  const std::vector<uint8_t> before = Table();
  // Two separate applies make two undo steps: the first undo gives back the caption 确定, the second
  // the original table.
  ASSERT_TRUE(Apply({button.value}, "标题", PropertyCell::Text("确定")));
  EXPECT_EQ(Value({button.value}, "标题"), PropertyCell::Text("确定"));
  ASSERT_TRUE(Apply({button.value, label.value}, "标题", PropertyCell::Text("同")));
  EXPECT_EQ(Value({button.value, label.value}, "标题"), PropertyCell::Text("同"));
  EXPECT_EQ(Value({label.value}, "标题"), PropertyCell::Text("同"));
  ASSERT_TRUE(edits.Step(false));
  EXPECT_EQ(Value({button.value}, "标题"), PropertyCell::Text("确定"));
  ASSERT_TRUE(edits.Step(false));
  EXPECT_EQ(Table(), before);
}

// The window heads the list under its own name with its id as data; each unit follows as its name
// with its type's name in brackets.
TEST_F(PropertyApplyTest, ChoosersListTheWindowThenItsUnits) {
  const std::vector<ChooserEntry> units = UnitChooserEntries(model, windowId);
  ASSERT_EQ(units.size(), 3u);
  EXPECT_EQ(units[0].text, "窗口1");
  EXPECT_EQ(units[0].data, int32_t(windowId.value));
  // List order: a new unit goes first, right after the window's own record.
  EXPECT_EQ(units[1].text, "标签1（标签）");
  EXPECT_EQ(units[2].text, "按钮1（按钮）");
  EXPECT_EQ(units[2].data, int32_t(button.value));
  // A read-only program refuses the action.
  session.SetReadOnlyQuery([] { return true; });
  EXPECT_FALSE(Apply({button.value}, "左边", PropertyCell::Integer(1)));
}

}  // namespace
}  // namespace lumo::designer
