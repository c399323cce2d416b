#pragma once
// The file "destination" among the companion files chooses the set of fax line types.
#include <string>

namespace ui {

// false (domestic lines) exactly when the file opens and its first line contains "DOM";
// true (international lines) in every other case.
bool internationalLinesFromMarker(const std::string& path);

// The marker file in the companion folder (platform::dataDir()).
std::string markerFilePath();

}  // namespace ui
