// The stored property data of windows and units: every unit type's values survive a round trip,
// a unit without data starts from its type's defaults, and damaged data of any kind gives the
// defaults and a message instead of a crash or a half-read unit.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "records/core_library.h"
#include "units/unit_values.h"

namespace lumo::units {
namespace {

using namespace corelib;

// Values different from every default: each kind gets a value a new unit never has.
UnitValues ChangedValues(int32_t typeIndex) {
  UnitValues u = DefaultValues(typeIndex);
  int32_t n = 0;
  for (Value& v : u.values) {
    ++n;
    switch (v.kind) {
      case ValueKind::kInt: v.i = 1000 + n; break;
      case ValueKind::kBool: v.i = !v.i; break;
      case ValueKind::kDouble: v.d = 0.5 + n; break;
      case ValueKind::kDateTime: v.d = 45000.25 + n; break;
      case ValueKind::kText: v.bytes = "标题" + std::to_string(n); break;
      case ValueKind::kBytes: v.bytes = std::string("\0\x01\xFF", 3) + std::to_string(n); break;
      case ValueKind::kFont: v.font = FontValue{"宋体", 12, true, false, true, false, 900}; break;
      case ValueKind::kOmitted: break;  // never a property's value
    }
  }
  return u;
}

TEST(UnitValues, EveryUnitTypeRoundTripsItsValues) {
  int32_t unitTypes = 0;
  for (int32_t type = 0; type < kTypeCount; ++type) {
    if (OwnPropertyCount(type) == 0) continue;
    ++unitTypes;
    const UnitValues changed = ChangedValues(type);
    const std::vector<uint8_t> data = EncodeValues(changed);
    UnitValues read;
    std::string message;
    EXPECT_TRUE(DecodeValues(type, data.data(), data.size(), &read, &message)) << type << message;
    ASSERT_EQ(read.values.size(), changed.values.size()) << "type " << type;
    for (size_t n = 0; n < read.values.size(); ++n)
      EXPECT_TRUE(read.values[n] == changed.values[n]) << "type " << type << " property " << n;
  }
  // The window and every unit type with properties of its own (all but 客户).
  EXPECT_EQ(unitTypes, 43);
}

TEST(UnitValues, DefaultsFollowThePropertyKinds) {
  struct Case {
    int32_t type;
    int32_t property;  // own property number
    ValueKind kind;
    int32_t integer;   // for int, bool and colours
  };
  const Case cases[] = {
      {kTypeWindow, 1, ValueKind::kInt, kColourDefault},   // 底色: the system's colour
      {kTypeWindow, 6, ValueKind::kBool, 1},               // 控制按钮
      {kTypeWindow, 19, ValueKind::kText, 0},              // 标题
      {kTypeEditBox, 3, ValueKind::kInt, 0xFFFFFF},        // 背景颜色: white
      {kTypeEditBox, 4, ValueKind::kFont, 0},              // 字体
      {kTypeListBox, 4, ValueKind::kInt, -1},              // 现行选中项: none
      {kTypeHScrollBar, 1, ValueKind::kInt, 100},          // 最大位置
      {kTypeAnimateBox, 4, ValueKind::kDouble, 0},         // 播放速率: 1, a double
      {kTypeDatePicker, 0, ValueKind::kDateTime, 0},       // 今天
      {kTypeComboBox, 4, ValueKind::kBytes, 0},            // 列表项目 (the type's own dialog)
  };
  for (const Case& c : cases) {
    const Value v = DefaultValue(c.type, c.property);
    EXPECT_EQ(v.kind, c.kind) << c.type << "/" << c.property;
    if (c.kind == ValueKind::kInt || c.kind == ValueKind::kBool) EXPECT_EQ(v.i, c.integer) << c.type << "/" << c.property;
  }
  EXPECT_EQ(DefaultValue(kTypeAnimateBox, 4).d, 1.0);
  EXPECT_EQ(DefaultValue(kTypeAnimateBox, 4).i, 0);
  // Types without own properties and positions out of range have none.
  for (int32_t type : {int32_t(kTypeRect), int32_t(kTypeFont), int32_t(kTypeMenu), -1, int32_t(kTypeCount)})
    EXPECT_EQ(OwnPropertyCount(type), 0) << type;
}

TEST(UnitValues, EmptyDataIsANewUnit) {
  UnitValues read;
  std::string message;
  EXPECT_TRUE(DecodeValues(kTypeButton, nullptr, 0, &read, &message));
  EXPECT_EQ(read, DefaultValues(kTypeButton));
  EXPECT_TRUE(message.empty());
}

TEST(UnitValues, DataOfAnotherLayoutGivesDefaultsAndAMessage) {
  const std::vector<uint8_t> good = EncodeValues(ChangedValues(kTypeEditBox));
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  };
  std::vector<Case> cases;
  cases.push_back({"foreign bytes", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}});
  std::vector<uint8_t> version = good;
  version[4] = 2;
  cases.push_back({"a later layout version", version});
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  cases.push_back({"bytes after the last value", longer});
  cases.push_back({"data of another unit type", EncodeValues(ChangedValues(kTypeButton))});
  for (const Case& c : cases) {
    UnitValues read;
    std::string message;
    EXPECT_FALSE(DecodeValues(kTypeEditBox, c.data.data(), c.data.size(), &read, &message)) << c.what;
    EXPECT_EQ(read, DefaultValues(kTypeEditBox)) << c.what;
    EXPECT_FALSE(message.empty()) << c.what;
  }
}

TEST(UnitValues, OlderDataWithFewerPropertiesKeepsItsValues) {
  UnitValues older = ChangedValues(kTypeEditBox);
  older.values.resize(3);
  const std::vector<uint8_t> data = EncodeValues(older);
  UnitValues read;
  std::string message;
  ASSERT_TRUE(DecodeValues(kTypeEditBox, data.data(), data.size(), &read, &message)) << message;
  const UnitValues defaults = DefaultValues(kTypeEditBox);
  for (size_t n = 0; n < read.values.size(); ++n)
    EXPECT_EQ(read.values[n], n < 3 ? older.values[n] : defaults.values[n]) << n;
}

// Truncated and bit-flipped data of every unit type: the reader never crashes or reads out of
// bounds (ASan watches), and whenever it refuses, the unit has exactly its defaults.
TEST(UnitValues, DamagedDataNeverCrashes) {
  std::mt19937 random(20261213);
  for (int32_t type = 0; type < kTypeCount; ++type) {
    if (OwnPropertyCount(type) == 0) continue;
    const std::vector<uint8_t> good = EncodeValues(ChangedValues(type));
    const UnitValues defaults = DefaultValues(type);
    for (int round = 0; round < 400; ++round) {
      std::vector<uint8_t> data(good);
      if (round % 2) {
        data.resize(random() % data.size());
      } else {
        for (int flips = 1 + random() % 4; flips > 0; --flips) data[random() % data.size()] ^= uint8_t(1u << (random() % 8));
      }
      // An exact-size heap copy, so that a read past the end is caught.
      std::unique_ptr<uint8_t[]> exact(new uint8_t[data.size() + 1]);
      if (!data.empty()) std::memcpy(exact.get(), data.data(), data.size());
      UnitValues read;
      std::string message;
      if (!DecodeValues(type, exact.get(), data.size(), &read, &message)) {
        EXPECT_EQ(read, defaults) << "type " << type << " round " << round;
        EXPECT_FALSE(message.empty());
      } else {
        EXPECT_EQ(read.values.size(), defaults.values.size());
      }
    }
  }
}

}  // namespace
}  // namespace lumo::units
