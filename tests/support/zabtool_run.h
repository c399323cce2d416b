#pragma once
// zabtool as the import tests run it: the command-line tests' runner, with global options.
#include <sstream>
#include <string>
#include <vector>

#include "support/zabtool_runner.h"
#include "support/temp_folder.h"

using ToolRun = clitest::Run;

// options go before the command, as written ("--codepage CP932").
inline ToolRun runZabtool(const TempFolder& folder, const std::string& options, const std::vector<std::string>& args) {
    std::vector<std::string> all;
    std::istringstream words(options);
    for (std::string word; words >> word;) all.push_back(word);
    all.insert(all.end(), args.begin(), args.end());
    return clitest::zabtoolIn(folder.path(""), all);
}
