/*
 * Keeps settings values in a map keyed by the folded section and value names, so names differing
 * only in letter case reach one entry. Each write builds a fresh Entry of one kind and replaces
 * whatever was stored under that key, of any kind. Each read clears its output first and succeeds
 * only when the stored entry has the kind asked for.
 */
#include "platform/memory_settings_store.h"

#include "base/gbk.h"

namespace lumo {

MemorySettingsStore::Key MemorySettingsStore::MakeKey(std::string_view section,
                                                      std::string_view value) {
  // Find, every read and every write build their keys here, so they all agree on one key for each
  // pair of folded names.
  return {GbkFoldName(section), GbkFoldName(value)};
}

MemorySettingsStore::Entry* MemorySettingsStore::Find(std::string_view section,
                                                      std::string_view value) {
  auto it = entries_.find(MakeKey(section, value));
  return it == entries_.end() ? nullptr : &it->second;
}

bool MemorySettingsStore::ReadBinary(std::string_view section, std::string_view value,
                                     std::vector<uint8_t>& out) {
  out.clear();
  const Entry* e = Find(section, value);
  // An Int or Text entry under the same names is not returned as binary: the read fails with `out`
  // left empty.
  if (!e || e->kind != Kind::Binary) return false;
  out = e->bytes;
  return true;
}

bool MemorySettingsStore::WriteBinary(std::string_view section, std::string_view value,
                                      const uint8_t* data, size_t size) {
  Entry e;
  e.kind = Kind::Binary;
  // A zero size skips the assign, so a null `data` with size 0 stores an empty binary value.
  if (size) e.bytes.assign(data, data + size);
  entries_[MakeKey(section, value)] = std::move(e);
  return true;
}

bool MemorySettingsStore::ReadInt(std::string_view section, std::string_view value,
                                  int32_t& out) {
  // Zeroed first, so a failed read never leaves the caller's earlier value in `out`.
  out = 0;
  const Entry* e = Find(section, value);
  if (!e || e->kind != Kind::Int) return false;
  out = e->number;
  return true;
}

bool MemorySettingsStore::WriteInt(std::string_view section, std::string_view value, int32_t v) {
  Entry e;
  e.kind = Kind::Int;
  e.number = v;
  entries_[MakeKey(section, value)] = std::move(e);
  return true;
}

bool MemorySettingsStore::ReadText(std::string_view section, std::string_view value,
                                   std::string& out) {
  out.clear();
  const Entry* e = Find(section, value);
  if (!e || e->kind != Kind::Text) return false;
  out.assign(e->bytes.begin(), e->bytes.end());
  return true;
}

bool MemorySettingsStore::WriteText(std::string_view section, std::string_view value,
                                    std::string_view text) {
  Entry e;
  e.kind = Kind::Text;
  // A registry text ends at its first zero; keep the same view of such a text here.
  std::string_view kept = text.substr(0, text.find('\0'));
  // For "ab\0cd" only "ab" is stored; with no zero, find gives npos and substr keeps the whole
  // text.
  e.bytes.assign(kept.begin(), kept.end());
  entries_[MakeKey(section, value)] = std::move(e);
  return true;
}

bool MemorySettingsStore::DeleteValue(std::string_view section, std::string_view value) {
  // Erasing a missing key does nothing, so deleting a value never written still returns true.
  entries_.erase(MakeKey(section, value));
  return true;
}

}  // namespace lumo
