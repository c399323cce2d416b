#include <iostream>

#include "cli/commands.h"

namespace cli {

int runImport(const Options&, const std::vector<std::string>&) {
    std::cerr << "zabtool: import is not available yet\n";
    return kUsageError;
}

}  // namespace cli
