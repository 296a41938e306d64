#pragma once
// What the environment knows of the system core support library before loading it.
namespace lumo {

inline constexpr const char* kCoreLibraryBaseName = "tamrin";
// Programs written by older systems name the core library by this base name.
inline constexpr const char* kLegacyCoreLibraryBaseName = "tamri";
inline constexpr const char* kCoreLibrarySignature = "70A140DBBDB707F522344EEE0E783221";
inline constexpr int kCoreLibraryMajor = 2;
inline constexpr int kCoreLibraryMinor = 0;
inline constexpr const char* kCoreLibraryDescription = "系统核心支持库";

// The auxiliary library that packs files for the executable builder lies in the library
// directory too; it is no support library, so the scans pass it by (it is not reported as an
// invalid one).
inline constexpr const char* kAuxiliaryLibraryBaseName = "hx1";

// Version of this editing system, checked against a library's required editing version.
inline constexpr int kEditingSystemMajor = 2;
inline constexpr int kEditingSystemMinor = 5;

}  // namespace lumo
