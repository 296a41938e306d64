// The stored settings of the environment, read back from the settings store at start-up: the
// system configuration record and the remembered lists. Both are stored scrambled; the input
// is taken as the clear bytes and scrambled as the writer does, so that mutations reach the
// field readers. The record's input is laid over a valid record (it is read only at its one
// size); the lists are the input itself behind a valid header.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/le.h"
#include "shell/config_store.h"
#include "shell/system_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lumo;
  static const std::vector<uint8_t> valid = SystemConfig::Defaults().Serialize();
  std::vector<uint8_t> record = valid;
  for (size_t i = 0; i < size && i < record.size(); ++i) record[i] ^= data[i];
  const uint32_t key = 0x12345678u + uint32_t(size);
  std::vector<uint8_t> stored = record;
  ScrambleBytes(stored.data(), stored.size(), key);
  StoreLE32(stored.data() + config_offset::kVersion, kSystemConfigVersion);
  StoreLE32(stored.data() + config_offset::kKey, key);
  SystemConfig config;
  if (DecodeStoredConfig(stored.data(), stored.size(), config)) (void)config.Serialize();

  std::vector<uint8_t> lists(12);
  StoreLE32(&lists[0], kSystemConfigVersion);
  StoreLE32(&lists[8], uint32_t(kRememberedListCount));
  lists.insert(lists.end(), data, data + size);
  StoreLE32(&lists[4], uint32_t(lists.size()));
  ScrambleBytes(lists.data() + 12, lists.size() - 12, ListsScrambleKey(uint32_t(lists.size())));
  RememberedLists remembered;
  if (DecodeRememberedLists(lists.data(), lists.size(), remembered)) {
    RememberedLists again;
    const std::vector<uint8_t> encoded = EncodeRememberedLists(remembered);
    if (!DecodeRememberedLists(encoded.data(), encoded.size(), again) || !(again == remembered))
      __builtin_trap();
  }
  return 0;
}
