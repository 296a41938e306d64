#pragma once
// A settings store held in memory, with the same naming and kind rules as the registry store.
// Used by tests and wherever settings must not outlive the process.
#include <map>
#include <utility>

#include "platform/settings_store.h"

namespace lumo {

class MemorySettingsStore : public SettingsStore {
 public:
  enum class Kind { Binary, Int, Text };
  struct Entry {
    Kind kind = Kind::Binary;
    std::vector<uint8_t> bytes;  // binary data or text bytes
    int32_t number = 0;
  };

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

  // The stored entry, or null; for tests that look at or damage stored values.
  Entry* Find(std::string_view section, std::string_view value);
  size_t size() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

 private:
  using Key = std::pair<std::string, std::string>;  // names folded to ASCII upper case
  static Key MakeKey(std::string_view section, std::string_view value);
  std::map<Key, Entry> entries_;
};

}  // namespace lumo
