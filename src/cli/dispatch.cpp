/*
 * Runs one zabtool invocation: it parses the command line, answers --help and --version, looks the
 * command up in a fixed table, applies the code page and the lock wait, then runs the command.
 * Every exception ends here as an exit status: a usage error gives 64 with the hint, and any other
 * std::exception gives 70.
 */
#include "cli/dispatch.h"

#include <exception>
#include <iostream>
#include <map>
#include <new>

#include "cli/command_line.h"
#include "cli/startup.h"
#include "cli/usage.h"

namespace cli {

namespace {
using Command = int (*)(const Options&, const std::vector<std::string>&);

const std::map<std::string, Command>& commands() {
    // Built once, on the first call, and kept for the rest of the process.
    static const std::map<std::string, Command> table = {
        {"new", runNew}, {"dump", runDump}, {"add", runAdd}, {"import", runImport}, {"export", runExport},
        {"set", runSet}, {"remove", runRemove}, {"duplicates", runDuplicates}, {"merge", runMerge}, {"sync", runSync},
    };
    return table;
}
}  // namespace

int runZabtool(const std::vector<std::string>& args) {
    try {
        const CommandLine line = parseCommandLine(args);
        if (line.command == "--help") {
            std::cout << usageText();
            return 0;
        }
        if (line.command == "--version") {
            std::cout << versionText();
            return 0;
        }
        const auto command = commands().find(line.command);
        if (command == commands().end()) throw UsageError("unknown command " + line.command);
        // The code page is applied only once the command is known, so an unknown command is
        // reported without checking ZAB_ANSI_CODEPAGE.
        applyCodePage(line.options);
        applyLockWait(line.options);
        return command->second(line.options, line.args);
    } catch (const UsageError& e) {
        return reportUsageError(e.what());
    } catch (const std::bad_alloc&) {
        // Past the reading (which says so itself): a merge or a save that ran out of memory.
        std::cerr << "zabtool: not enough memory\n";
        return 70;
    } catch (const std::exception& e) {
        std::cerr << "zabtool: " << e.what() << '\n';
        return 70;
    }
}

}  // namespace cli
