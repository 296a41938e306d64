#pragma once
// The common open and save dialogs as the environment shows them: the title, the filter and
// the default extension, a path in and out in GBK.
#include <windows.h>

#include <string>

namespace lumo {

// Shows the open (`save` false) or save dialog offering `path`; on OK `path` is the chosen file
// (GBK) and the result is true. `filter` holds its pairs separated by zero characters.
bool RunFileDialog(HWND owner, bool save, const wchar_t* title, const wchar_t* filter,
                   const wchar_t* defaultExtension, std::string& path);

// A filter written the way texts quote it, "name|pattern|name|pattern", in the separators the
// dialog wants.
std::wstring DialogFilter(const std::string& gbk);

}  // namespace lumo
