#pragma once
// Settings in the current user's registry branch: section S lives in the key
// HKEY_CURRENT_USER\<root>\S; binary values are REG_BINARY, integers REG_DWORD, texts REG_SZ.
// GBK names and texts are converted through code page 936 and stored with the wide API.
#include "platform/settings_store.h"

namespace lumo {

// The environment's own branch under HKEY_CURRENT_USER.
inline constexpr const char* kLumoRegistryRoot = "Software\\Tervala\\Lumo";

class RegistrySettingsStore : public SettingsStore {
 public:
  explicit RegistrySettingsStore(std::string root = kLumoRegistryRoot) : root_(std::move(root)) {}

  bool ReadBinary(std::string_view section, std::string_view value,
                  std::vector<uint8_t>& out) override;
  bool WriteBinary(std::string_view section, std::string_view value, const uint8_t* data,
                   size_t size) override;
  bool ReadInt(std::string_view section, std::string_view value, int32_t& out) override;
  bool WriteInt(std::string_view section, std::string_view value, int32_t v) override;
  bool ReadText(std::string_view section, std::string_view value, std::string& out) override;
  bool WriteText(std::string_view section, std::string_view value,
                 std::string_view text) override;
  bool DeleteValue(std::string_view section, std::string_view value) override;
  using SettingsStore::WriteBinary;

  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

}  // namespace lumo
