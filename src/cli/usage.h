#pragma once
#include <string>

namespace cli {

// The text of --help.
std::string usageText();
// The text of --version.
std::string versionText();

}  // namespace cli
