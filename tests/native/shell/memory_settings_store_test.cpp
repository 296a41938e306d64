// The in-memory settings store keeps the shared store contract.
#include <gtest/gtest.h>

#include "platform/memory_settings_store.h"
#include "native/shell/settings_store_contract.h"

namespace lumo {
namespace {

TEST(MemorySettingsStore, KeepsTheStoreContract) {
  MemorySettingsStore store;
  CheckSettingsStoreContract(store, "LumoInf");
  // GBK trail bytes are never case-folded: these two names differ only in a trail byte that
  // is an ASCII letter in one of them.
  store.Clear();
  EXPECT_TRUE(store.WriteInt("S", "\x81\x61", 1));
  EXPECT_TRUE(store.WriteInt("S", "\x81\x41", 2));
  EXPECT_EQ(store.size(), 2u);
  // A text ends at its first zero, as a registry text does.
  EXPECT_TRUE(store.WriteText("S", "T", std::string("ab\0cd", 5)));
  std::string text;
  EXPECT_TRUE(store.ReadText("S", "T", text));
  EXPECT_EQ(text, "ab");
}

}  // namespace
}  // namespace lumo
