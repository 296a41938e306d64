/*
 * Stores the system configuration record and the remembered text lists as two scrambled binary
 * settings values. EncodeStoredConfig and DecodeStoredConfig scramble the whole record with a
 * stored key but keep the version and key readable. EncodeRememberedLists and
 * DecodeRememberedLists scramble everything after a 12-byte header, using a key derived from the
 * total size. LoadSystemConfig and SaveSystemConfig move both values through a SettingsStore, and
 * AddSearchHistory maintains the search history the lists carry.
 */
#include "shell/config_store.h"

#include "base/gbk.h"
#include "base/le.h"
#include "platform/settings_store.h"

namespace lumo {

namespace {

// Holds the version, total size and list count, left unscrambled so the reader can find the size
// the key comes from.
constexpr size_t kListsHeaderBytes = 12;

}  // namespace

void AddSearchHistory(std::vector<std::string>& history, std::string_view text) {
  if (text.empty()) return;
  for (const std::string& entry : history) {
    // Duplicates, as judged by GbkNamesEqual, are dropped without moving the existing entry.
    if (GbkNamesEqual(entry, text)) return;
  }
  // New entries go to the back, and once the history is over kSearchHistoryLimit the oldest
  // entries at the front are removed.
  history.emplace_back(text);
  while (history.size() > kSearchHistoryLimit) history.erase(history.begin());
}

std::vector<std::string> SearchHistoryNewestFirst(const std::vector<std::string>& history) {
  // Reversing puts the last added entry first.
  return std::vector<std::string>(history.rbegin(), history.rend());
}

void ScrambleBytes(uint8_t* data, size_t size, uint32_t key) {
  // A 32-bit linear congruential generator seeded from the key; each step yields one byte from
  // the generator's high bits. Changing this breaks every stored value written before.
  uint32_t state = key ^ 0x4C756D6Fu;
  for (size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    // XOR with the same key stream is its own inverse, so this one call both scrambles and
    // unscrambles.
    data[i] ^= uint8_t(state >> 23);
  }
}

// Any change in total size changes the key, so lists of different lengths are scrambled with
// different streams.
uint32_t ListsScrambleKey(uint32_t totalSize) { return totalSize * 0x9E3779B1u + 0x53617665u; }

std::vector<uint8_t> EncodeStoredConfig(const SystemConfig& config, uint32_t key) {
  std::vector<uint8_t> bytes = config.Serialize();
  ScrambleBytes(bytes.data(), bytes.size(), key);
  // Written after scrambling so the version and key stay readable for DecodeStoredConfig.
  StoreLE32(bytes.data() + config_offset::kVersion, kSystemConfigVersion);
  StoreLE32(bytes.data() + config_offset::kKey, key);
  return bytes;
}

bool DecodeStoredConfig(const uint8_t* data, size_t size, SystemConfig& out) {
  if (data == nullptr || size != kSystemConfigSize) return false;
  if (LoadLE32(data + config_offset::kVersion) != kSystemConfigVersion) return false;
  uint32_t key = LoadLE32(data + config_offset::kKey);
  std::vector<uint8_t> clear(data, data + size);
  ScrambleBytes(clear.data(), clear.size(), key);
  SystemConfig read;
  if (!SystemConfig::Parse(clear.data(), clear.size(), read)) return false;
  // The version and key were stored in clear; unscrambling garbled them.
  read.version = kSystemConfigVersion;
  read.key = key;
  read.storedConfig = 1;
  read.Normalise();
  out = read;
  return true;
}

std::vector<uint8_t> EncodeRememberedLists(const RememberedLists& lists) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U32(kSystemConfigVersion);
  w.U32(0);  // total size, filled below
  w.U32(kRememberedListCount);
  auto list = [&](const std::vector<std::string>& texts) {
    w.U32(uint32_t(texts.size()));
    for (const std::string& t : texts) {
      w.U32(uint32_t(t.size()));
      w.Bytes(t.data(), t.size());
    }
  };
  // The tree node name is stored as a one-entry list, and decoding keeps only that list's first
  // entry.
  list({lists.libraryTreeNodeName});
  list(lists.excludedLibraries);
  list(lists.searchHistory);
  uint32_t total = uint32_t(out.size());
  StoreLE32(out.data() + 4, total);
  ScrambleBytes(out.data() + kListsHeaderBytes, out.size() - kListsHeaderBytes,
                ListsScrambleKey(total));
  return out;
}

bool DecodeRememberedLists(const uint8_t* data, size_t size, RememberedLists& out) {
  if (data == nullptr || size < kListsHeaderBytes) return false;
  if (LoadLE32(data) != kSystemConfigVersion) return false;
  uint32_t total = LoadLE32(data + 4);
  // The stored total must equal the byte count read, because it also selects the key for
  // unscrambling.
  if (total != size) return false;
  if (LoadLE32(data + 8) != uint32_t(kRememberedListCount)) return false;
  std::vector<uint8_t> clear(data, data + size);
  ScrambleBytes(clear.data() + kListsHeaderBytes, size - kListsHeaderBytes,
                ListsScrambleKey(total));

  ByteReader r(clear);
  r.Skip(kListsHeaderBytes);
  std::vector<std::string> texts[kRememberedListCount];
  for (auto& list : texts) {
    uint32_t count = r.U32();
    // Every text takes at least its 4-byte length: a count beyond that is damaged.
    if (!r.ok() || count > r.remaining() / 4) return false;
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t length = r.U32();
      const uint8_t* p = r.Take(length);
      // A nonzero length needs bytes behind it; a null pointer for that length fails the read.
      if (!r.ok() || (length && !p)) return false;
      list.emplace_back(reinterpret_cast<const char*>(p), length);
    }
  }
  if (!r.ok() || !r.AtEnd()) return false;

  RememberedLists read;
  if (!texts[0].empty()) read.libraryTreeNodeName = texts[0].front();
  read.excludedLibraries = std::move(texts[1]);
  // Keep the newest entries within the history limit.
  std::vector<std::string>& history = texts[2];
  // Entries are appended at the back, so erasing from the front keeps the newest
  // kSearchHistoryLimit entries.
  if (history.size() > kSearchHistoryLimit)
    history.erase(history.begin(), history.end() - kSearchHistoryLimit);
  read.searchHistory = std::move(history);
  out = std::move(read);
  return true;
}

bool LoadSystemConfig(SettingsStore& store, SystemConfig& config, RememberedLists& lists) {
  std::vector<uint8_t> bytes;
  // A missing or undecodable lists value is ignored and `lists` keeps its contents; only the
  // record decides the result.
  if (store.ReadBinary(kConfigSection, kConfigListsValue, bytes))
    DecodeRememberedLists(bytes.data(), bytes.size(), lists);
  if (!store.ReadBinary(kConfigSection, kConfigRecordValue, bytes)) return false;
  return DecodeStoredConfig(bytes.data(), bytes.size(), config);
}

bool SaveSystemConfig(SettingsStore& store, const SystemConfig& config,
                      const RememberedLists& lists, uint32_t key) {
  // Both values are written even when the first write fails.
  bool listsOk = store.WriteBinary(kConfigSection, kConfigListsValue, EncodeRememberedLists(lists));
  bool recordOk =
      store.WriteBinary(kConfigSection, kConfigRecordValue, EncodeStoredConfig(config, key));
  return listsOk && recordOk;
}

}  // namespace lumo
