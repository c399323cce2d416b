#pragma once
#include <string>
#include <vector>

namespace cli {

// Runs zabtool for the arguments after the program name; answers the exit status.
int runZabtool(const std::vector<std::string>& args);

}  // namespace cli
