#pragma once
// Loading and storing the settings record and the remembered text lists.
//
// Both live in section "LumoInf" of the settings store:
// - "SaveLumo": the 696-byte record, scrambled whole with a keyed byte stream whose key is the
//   millisecond tick count of the moment it was written; then the version word and the key are
//   put in clear at offsets 8 and 12. It is accepted only when it is exactly 696 bytes long and
//   carries the version word 0x50002.
// - "SaveStr": the words 0x50002, total size and number of lists, then per list its number of
//   texts and per text a 32-bit length and its bytes; everything after the first 12 bytes is
//   scrambled with a key derived from the total size.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/system_config.h"

namespace lumo {

class SettingsStore;

inline constexpr const char* kConfigSection = "LumoInf";
inline constexpr const char* kConfigRecordValue = "SaveLumo";
inline constexpr const char* kConfigListsValue = "SaveStr";

// The three text lists kept from one run to the next beside the record.
struct RememberedLists {
  std::string libraryTreeNodeName;            // library of the node last selected in the tree
  std::vector<std::string> excludedLibraries; // base names the user excluded
  std::vector<std::string> searchHistory;     // oldest first

  friend bool operator==(const RememberedLists&, const RememberedLists&) = default;
};

constexpr int kRememberedListCount = 3;
constexpr size_t kSearchHistoryLimit = 50;

// Appends a searched text unless an entry equals it without regard to case (ASCII letters; GBK
// characters compare as units); beyond 50 entries the oldest is dropped. Empty texts are not
// remembered.
void AddSearchHistory(std::vector<std::string>& history, std::string_view text);
// The history as the search dialog offers it: newest first.
std::vector<std::string> SearchHistoryNewestFirst(const std::vector<std::string>& history);

// The keyed scrambling: XOR with a byte stream generated from `key`, where the byte at position
// i depends only on the key and i. Applying it twice restores the data, and bytes overwritten
// in clear after scrambling (version and key) leave the others intact.
void ScrambleBytes(uint8_t* data, size_t size, uint32_t key);
// Key of the lists value, derived from its total size.
uint32_t ListsScrambleKey(uint32_t totalSize);

// The stored forms.
std::vector<uint8_t> EncodeStoredConfig(const SystemConfig& config, uint32_t key);
// Accepts exactly 696 bytes with the version word 0x50002: unscrambles with the stored key and
// returns the record with its version, key and stored-config flag set and its fields normalised.
bool DecodeStoredConfig(const uint8_t* data, size_t size, SystemConfig& out);

std::vector<uint8_t> EncodeRememberedLists(const RememberedLists& lists);
// Accepts only a value whose header words, total size, list count and every length agree with
// its size; `out` changes only on success.
bool DecodeRememberedLists(const uint8_t* data, size_t size, RememberedLists& out);

// Start-up: reads the lists from "SaveStr", then the record from "SaveLumo". An accepted
// record replaces `config` (stored-config flag 1); otherwise `config` stays as it is, silently.
// Returns whether a stored record was accepted.
bool LoadSystemConfig(SettingsStore& store, SystemConfig& config, RememberedLists& lists);

// Exit: writes "SaveStr", then "SaveLumo", scrambled with `key` (the caller passes the system's
// millisecond tick count). True when both were written.
bool SaveSystemConfig(SettingsStore& store, const SystemConfig& config,
                      const RememberedLists& lists, uint32_t key);

}  // namespace lumo
