#pragma once
// The two resource sets (dialog layouts, icons, bitmaps) are Qt resource bundles beside the
// executable; the one registered serves every ":/..." path of the user interface.
#include <string>

namespace app {

// Registers the bundle that the language selects, for the life of the process. False when it is
// missing or unreadable; the user interface then finds no layouts.
bool registerResourceSet(const std::wstring& editorFolder, const std::wstring& language);

}  // namespace app
