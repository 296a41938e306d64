#pragma once
// Where the environment keeps its settings between runs: named values grouped in sections.
// On Windows this is the current user's registry branch (RegistrySettingsStore); tests and
// portable code can use the in-memory store. Section and value names and text values are GBK.
//
// Contract shared by every store:
// - section and value names compare without regard to ASCII case, as registry names do;
// - a value has one kind (binary, integer or text); reading it as another kind fails;
// - a failed read leaves the output empty (binary, text) or 0 (integer);
// - writing replaces the value whatever kind it had before.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual bool ReadBinary(std::string_view section, std::string_view value,
                          std::vector<uint8_t>& out) = 0;
  virtual bool WriteBinary(std::string_view section, std::string_view value, const uint8_t* data,
                           size_t size) = 0;

  // 32-bit integers (REG_DWORD in the registry).
  virtual bool ReadInt(std::string_view section, std::string_view value, int32_t& out) = 0;
  virtual bool WriteInt(std::string_view section, std::string_view value, int32_t v) = 0;

  // Texts (REG_SZ in the registry), without terminator.
  virtual bool ReadText(std::string_view section, std::string_view value, std::string& out) = 0;
  virtual bool WriteText(std::string_view section, std::string_view value,
                         std::string_view text) = 0;

  // Removes one value; true when it is gone afterwards (also when it never existed).
  virtual bool DeleteValue(std::string_view section, std::string_view value) = 0;

  bool WriteBinary(std::string_view section, std::string_view value,
                   const std::vector<uint8_t>& data) {
    return WriteBinary(section, value, data.data(), data.size());
  }
};

}  // namespace lumo
