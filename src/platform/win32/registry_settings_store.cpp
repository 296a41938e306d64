/*
 * Keeps settings as values under HKEY_CURRENT_USER\<root>\<section>. Each call opens a key and
 * closes it on return through Key. Reads go through QueryValue, which fetches the type and bytes,
 * and each reader then checks the type. Writes go through SetValue, which creates the section key
 * when it is missing.
 */
#include <windows.h>

#include "platform/win32/code_page_text.h"
#include "platform/win32/registry_settings_store.h"

namespace lumo {

namespace {

std::wstring Wide(std::string_view gbk) { return WideFromGbkText(gbk); }
std::string Narrow(std::wstring_view w) { return GbkTextFromWide(w); }

// An empty section means the root key itself; root "A\B" with section "S" gives "A\B\S".
std::wstring KeyPath(const std::string& root, std::string_view section) {
  std::wstring path = Wide(root);
  if (!section.empty()) {
    if (!path.empty()) path += L'\\';
    path += Wide(section);
  }
  return path;
}

// An open registry key, closed when the holder goes.
class Key {
 public:
  Key() = default;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() {
    if (h_) RegCloseKey(h_);
  }
  bool Open(const std::string& root, std::string_view section) {
    // Read access only, so reading never creates a section.
    return RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath(root, section).c_str(), 0, KEY_READ, &h_) ==
           ERROR_SUCCESS;
  }
  bool OpenForWrite(const std::string& root, std::string_view section) {
    return RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath(root, section).c_str(), 0, KEY_SET_VALUE,
                         &h_) == ERROR_SUCCESS;
  }
  bool Create(const std::string& root, std::string_view section) {
    // Creates the key and any missing parent keys, or opens the key when it already exists.
    return RegCreateKeyExW(HKEY_CURRENT_USER, KeyPath(root, section).c_str(), 0, nullptr,
                           REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &h_,
                           nullptr) == ERROR_SUCCESS;
  }
  HKEY get() const { return h_; }

 private:
  HKEY h_ = nullptr;
};

// Reads a value's type and bytes; the value may grow between the size query and the read, so
// the read is repeated with the size the registry reports.
bool QueryValue(const std::string& root, std::string_view section, std::string_view value,
                DWORD& type, std::vector<uint8_t>& out) {
  out.clear();
  Key key;
  if (!key.Open(root, section)) return false;
  std::wstring name = Wide(value);
  DWORD size = 0;
  if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return false;
  // At most four tries; a value that keeps growing makes the read fail rather than loop.
  for (int attempt = 0; attempt < 4; ++attempt) {
    out.resize(size);
    DWORD got = size;
    LONG r = RegQueryValueExW(key.get(), name.c_str(), nullptr, &type,
                              out.empty() ? nullptr : out.data(), &got);
    if (r == ERROR_SUCCESS) {
      out.resize(got);
      return true;
    }
    if (r != ERROR_MORE_DATA) break;
    size = got;
  }
  out.clear();
  return false;
}

bool SetValue(const std::string& root, std::string_view section, std::string_view value,
              DWORD type, const void* data, size_t size) {
  // Sizes above 0x7FFFFFFF are refused before the size is narrowed to a DWORD.
  if (size > 0x7FFFFFFF) return false;
  Key key;
  if (!key.Create(root, section)) return false;
  return RegSetValueExW(key.get(), Wide(value).c_str(), 0, type,
                        static_cast<const BYTE*>(data), DWORD(size)) == ERROR_SUCCESS;
}

}  // namespace

bool RegistrySettingsStore::ReadBinary(std::string_view section, std::string_view value,
                                       std::vector<uint8_t>& out) {
  DWORD type = 0;
  if (!QueryValue(root_, section, value, type, out)) return false;
  if (type != REG_BINARY) {
    out.clear();
    return false;
  }
  return true;
}

bool RegistrySettingsStore::WriteBinary(std::string_view section, std::string_view value,
                                        const uint8_t* data, size_t size) {
  static const uint8_t kNothing = 0;
  // An empty value still passes a non-null pointer, and a zero-length REG_BINARY is written.
  return SetValue(root_, section, value, REG_BINARY, size ? data : &kNothing, size);
}

bool RegistrySettingsStore::ReadInt(std::string_view section, std::string_view value,
                                    int32_t& out) {
  out = 0;
  DWORD type = 0;
  std::vector<uint8_t> bytes;
  if (!QueryValue(root_, section, value, type, bytes)) return false;
  // A REG_DWORD is four little-endian bytes; 01 02 00 00 reads as 513.
  if (type != REG_DWORD || bytes.size() != 4) return false;
  out = int32_t(uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
                (uint32_t(bytes[3]) << 24));
  return true;
}

bool RegistrySettingsStore::WriteInt(std::string_view section, std::string_view value,
                                     int32_t v) {
  DWORD d = DWORD(uint32_t(v));
  return SetValue(root_, section, value, REG_DWORD, &d, sizeof d);
}

bool RegistrySettingsStore::ReadText(std::string_view section, std::string_view value,
                                     std::string& out) {
  out.clear();
  DWORD type = 0;
  std::vector<uint8_t> bytes;
  if (!QueryValue(root_, section, value, type, bytes)) return false;
  // REG_EXPAND_SZ is accepted as text too, without expanding its environment references.
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  // Wide characters; the stored text may or may not carry its terminator, and an odd last byte
  // of a damaged value is ignored.
  std::wstring w;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // Bytes 0x34 0x12 make the character U+1234.
    wchar_t c = wchar_t(bytes[i] | (bytes[i + 1] << 8));
    if (c == 0) break;
    w.push_back(c);
  }
  out = Narrow(w);
  return true;
}

bool RegistrySettingsStore::WriteText(std::string_view section, std::string_view value,
                                      std::string_view text) {
  // The text is cut at its first zero byte, since a REG_SZ ends at its first zero character; the
  // stored size counts the terminator.
  std::wstring w = Wide(text.substr(0, text.find('\0')));
  return SetValue(root_, section, value, REG_SZ, w.c_str(), (w.size() + 1) * sizeof(wchar_t));
}

bool RegistrySettingsStore::DeleteValue(std::string_view section, std::string_view value) {
  Key key;
  // Opening for writing can fail for a missing section or for lack of access; the value counts as
  // gone only when the section cannot be opened for reading either.
  if (!key.OpenForWrite(root_, section)) {
    // No section: the value does not exist either.
    Key probe;
    return !probe.Open(root_, section);
  }
  LONG r = RegDeleteValueW(key.get(), Wide(value).c_str());
  // A missing value is success, since it is gone either way.
  return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
}

}  // namespace lumo
