#pragma once
// Splitting zabtool's arguments into options, command and command arguments, and the checks every
// command shares. Usage errors are reported by throwing UsageError; main turns it into status 64.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace cli {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    Options options;
    std::string command;  // a command name, "--help" or "--version"
    std::vector<std::string> args;
};

// args: everything after the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// A command-line text as the core's text; UsageError when it is not valid UTF-8.
std::wstring argumentText(const std::string& arg);

// A book path made absolute, so that it names the same file whichever folder zabtool runs in.
std::wstring bookPath(const std::string& arg);

// Prints "zabtool: message" and the usage hint on stderr; answers kUsageError.
int reportUsageError(const std::string& message);

}  // namespace cli
