#pragma once
// The installation path the loader stub of a non-standalone program reads: the value "Path" of
// HKEY_CURRENT_USER\Software\Tervala\Lumo\Install. The environment writes it at every start, so
// a prefix may hold one; a test takes it over with an InstallPathOverride, which saves and
// removes the value and puts it back when it goes.
#include <windows.h>

#include <string>

namespace lumo::test {

inline constexpr wchar_t kInstallKey[] = L"Software\\Tervala\\Lumo\\Install";

class InstallPathOverride {
 public:
  InstallPathOverride() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kInstallKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
      wchar_t value[MAX_PATH] = {};
      DWORD size = sizeof value - sizeof(wchar_t);
      if (RegQueryValueExW(key, L"Path", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) ==
          ERROR_SUCCESS) {
        saved_ = value;
        hadValue_ = true;
      }
      RegCloseKey(key);
    }
    Clear();
  }
  ~InstallPathOverride() {
    if (hadValue_)
      Set(saved_);
    else
      Clear();
  }
  InstallPathOverride(const InstallPathOverride&) = delete;
  InstallPathOverride& operator=(const InstallPathOverride&) = delete;

  // The installation's lib directory as the environment writes it (with a trailing backslash).
  static bool Set(const std::wstring& path) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kInstallKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
      return false;
    const LONG set = RegSetValueExW(key, L"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                                    DWORD((path.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return set == ERROR_SUCCESS;
  }
  // No installation path: the stub finds no core library through the registry.
  static void Clear() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kInstallKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
      RegDeleteValueW(key, L"Path");
      RegCloseKey(key);
    }
  }

 private:
  std::wstring saved_;
  bool hadValue_ = false;
};

}  // namespace lumo::test
