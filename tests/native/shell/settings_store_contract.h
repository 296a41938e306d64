#pragma once
// The behaviour every settings store shares, checked against the memory store natively and
// against the registry store under Windows. `section` names a section the check may fill;
// the caller removes it afterwards where that matters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/settings_store.h"

namespace lumo {

inline void CheckSettingsStoreContract(SettingsStore& store, const std::string& section) {
  std::vector<uint8_t> bytes{9};
  int32_t number = 77;
  std::string text = "old";

  // Missing values: reads fail and clear their output.
  EXPECT_FALSE(store.ReadBinary(section, "Missing", bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(store.ReadInt(section, "Missing", number));
  EXPECT_EQ(number, 0);
  EXPECT_FALSE(store.ReadText(section, "Missing", text));
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(store.ReadBinary(section + "Other", "Missing", bytes));

  // Each kind round-trips, including empty values and every byte value.
  std::vector<uint8_t> all(256);
  for (size_t i = 0; i < all.size(); ++i) all[i] = uint8_t(i);
  EXPECT_TRUE(store.WriteBinary(section, "Bin", all));
  EXPECT_TRUE(store.ReadBinary(section, "Bin", bytes));
  EXPECT_EQ(bytes, all);
  EXPECT_TRUE(store.WriteBinary(section, "Empty", nullptr, 0));
  bytes = {1};
  EXPECT_TRUE(store.ReadBinary(section, "Empty", bytes));
  EXPECT_TRUE(bytes.empty());

  for (int32_t v : {0, 1, -1, 0x50002, int32_t(0x80000000), 0x7FFFFFFF}) {
    EXPECT_TRUE(store.WriteInt(section, "Ver", v));
    EXPECT_TRUE(store.ReadInt(section, "Ver", number));
    EXPECT_EQ(number, v);
  }

  const std::string gbk = "C:\\程序\\lib\\";
  EXPECT_TRUE(store.WriteText(section, "Path", gbk));
  EXPECT_TRUE(store.ReadText(section, "Path", text));
  EXPECT_EQ(text, gbk);
  EXPECT_TRUE(store.WriteText(section, "Blank", ""));
  text = "x";
  EXPECT_TRUE(store.ReadText(section, "Blank", text));
  EXPECT_EQ(text, "");

  // Chinese value names are kept apart from each other.
  EXPECT_TRUE(store.WriteInt(section, "设置甲", 1));
  EXPECT_TRUE(store.WriteInt(section, "设置乙", 2));
  EXPECT_TRUE(store.ReadInt(section, "设置甲", number));
  EXPECT_EQ(number, 1);
  EXPECT_TRUE(store.ReadInt(section, "设置乙", number));
  EXPECT_EQ(number, 2);

  // Names compare without regard to ASCII case.
  EXPECT_TRUE(store.ReadInt(section, "VER", number));
  EXPECT_TRUE(store.ReadBinary(section, "bin", bytes));
  EXPECT_EQ(bytes, all);

  // A value read as another kind fails; writing replaces the kind.
  EXPECT_FALSE(store.ReadInt(section, "Bin", number));
  EXPECT_FALSE(store.ReadText(section, "Bin", text));
  EXPECT_FALSE(store.ReadBinary(section, "Ver", bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(store.ReadBinary(section, "Path", bytes));
  EXPECT_TRUE(store.WriteInt(section, "Bin", 5));
  EXPECT_TRUE(store.ReadInt(section, "Bin", number));
  EXPECT_EQ(number, 5);
  EXPECT_FALSE(store.ReadBinary(section, "Bin", bytes));

  // Sections are separate.
  EXPECT_TRUE(store.WriteInt(section + "\\Sub", "Ver", 3));
  EXPECT_TRUE(store.ReadInt(section, "Ver", number));
  EXPECT_EQ(number, 0x7FFFFFFF);

  // Deleting: gone afterwards, and deleting what is not there succeeds.
  EXPECT_TRUE(store.DeleteValue(section, "Path"));
  EXPECT_FALSE(store.ReadText(section, "Path", text));
  EXPECT_TRUE(store.DeleteValue(section, "Path"));
  EXPECT_TRUE(store.DeleteValue(section + "Nowhere", "Path"));
}

}  // namespace lumo
