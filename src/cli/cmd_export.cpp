#include <iostream>

#include "cli/commands.h"

namespace cli {

int runExport(const Options&, const std::vector<std::string>&) {
    std::cerr << "zabtool: export is not available yet\n";
    return kUsageError;
}

}  // namespace cli
