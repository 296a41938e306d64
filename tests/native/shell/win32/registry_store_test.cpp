// The registry settings store against the real registry (of the test prefix under Wine):
// the shared store contract, the key layout under HKEY_CURRENT_USER, wide Chinese names, and
// the settings record stored and loaded through it.
#ifdef _WIN32
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "native/shell/settings_store_contract.h"
#include "platform/win32/registry_settings_store.h"
#include "shell/config_store.h"

namespace lumo {
namespace {

// A private branch per test process, removed afterwards, so that the environment's own
// settings in this prefix are never touched.
class RegistryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = "Software\\Tervala\\LumoTest" + std::to_string(GetCurrentProcessId());
    RegDeleteTreeW(HKEY_CURRENT_USER, Wide(root_).c_str());
  }
  void TearDown() override {
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, Wide(root_).c_str()), ERROR_SUCCESS);
  }
  static std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }
  std::string root_;
};

TEST_F(RegistryStoreTest, KeepsTheStoreContract) {
  RegistrySettingsStore store(root_);
  CheckSettingsStoreContract(store, "LumoInf");
}

TEST_F(RegistryStoreTest, ValuesLiveUnderTheSectionKeyWithWideNames) {
  RegistrySettingsStore store(root_);
  ASSERT_TRUE(store.WriteInt("LumoInf", "Ver", 0x50002));
  ASSERT_TRUE(store.WriteText("Install", "Path", "C:\\乐谱\\lib\\"));
  ASSERT_TRUE(store.WriteBinary("中文节", "值", std::vector<uint8_t>{1, 2, 3}));

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (Wide(root_) + L"\\LumoInf").c_str(), 0, KEY_READ,
                          &key),
            ERROR_SUCCESS);
  DWORD type = 0, value = 0, size = sizeof value;
  EXPECT_EQ(RegQueryValueExW(key, L"Ver", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD(REG_DWORD));
  EXPECT_EQ(value, 0x50002u);
  RegCloseKey(key);

  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (Wide(root_) + L"\\Install").c_str(), 0, KEY_READ,
                          &key),
            ERROR_SUCCESS);
  wchar_t text[64] = {};
  size = sizeof text;
  EXPECT_EQ(RegQueryValueExW(key, L"Path", nullptr, &type, reinterpret_cast<BYTE*>(text), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD(REG_SZ));
  EXPECT_EQ(std::wstring(text), L"C:\\\u4e50\u8c31\\lib\\");
  RegCloseKey(key);

  // The Chinese section and value names are real wide names, not code-page bytes.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (Wide(root_) + L"\\\u4e2d\u6587\u8282").c_str(), 0,
                          KEY_READ, &key),
            ERROR_SUCCESS);
  uint8_t bytes[8] = {};
  size = sizeof bytes;
  EXPECT_EQ(RegQueryValueExW(key, L"\u503c", nullptr, &type, bytes, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD(REG_BINARY));
  EXPECT_EQ(size, 3u);
  RegCloseKey(key);
}

TEST_F(RegistryStoreTest, SettingsRecordThroughTheRegistry) {
  RegistrySettingsStore store(root_);
  SystemConfig saved;
  saved.lineSpacing = 11;
  saved.colours = BuiltInColourSchemes()[0].colours;
  saved.SetBlankStatementText("（空白）");
  RememberedLists lists;
  lists.libraryTreeNodeName = "系统核心支持库";
  lists.searchHistory = {"如果", "循环"};
  ASSERT_TRUE(SaveSystemConfig(store, saved, lists, GetTickCount()));

  std::vector<uint8_t> raw;
  ASSERT_TRUE(store.ReadBinary("LumoInf", "SaveLumo", raw));
  EXPECT_EQ(raw.size(), 696u);

  SystemConfig loaded;
  RememberedLists loadedLists;
  ASSERT_TRUE(LoadSystemConfig(store, loaded, loadedLists));
  EXPECT_EQ(loaded.storedConfig, 1);
  EXPECT_EQ(loaded.lineSpacing, 11);
  EXPECT_EQ(loaded.colours, BuiltInColourSchemes()[0].colours);
  EXPECT_EQ(loaded.BlankStatementText(), "（空白）");
  EXPECT_EQ(loadedLists, lists);
}

// The default store is the environment's branch HKEY_CURRENT_USER\Software\Tervala\Lumo; the
// check uses a section of its own and removes it again.
TEST(RegistryStore, DefaultBranch) {
  RegistrySettingsStore store;
  EXPECT_EQ(store.root(), "Software\\Tervala\\Lumo");
  const std::string section = "TestSection" + std::to_string(GetCurrentProcessId());
  ASSERT_TRUE(store.WriteInt(section, "V", 7));
  const std::wstring path =
      L"Software\\Tervala\\Lumo\\" + std::wstring(section.begin(), section.end());
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str()), ERROR_SUCCESS);
  RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str());
}

}  // namespace
}  // namespace lumo
#endif  // _WIN32
