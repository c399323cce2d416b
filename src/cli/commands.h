#pragma once
// zabtool's commands. Each takes the options given before the command and the arguments after it,
// and answers the process exit status.
#include <optional>
#include <string>
#include <vector>

namespace cli {

// Options given before the command; unset ones take the editor's start-up defaults (startup.h).
struct Options {
    std::optional<std::wstring> language;       // --language NAME
    std::optional<bool> internationalLines;     // --lines domestic|international
    std::optional<std::string> codePage;        // --codepage NAME (an iconv name)
    bool dropUnreadable = false;                // --drop-unreadable
    std::optional<double> lockWaitSeconds;      // --lock-wait SECONDS
};

// How long zabtool waits for a book's lock when --lock-wait is not given.
inline constexpr double kDefaultLockWaitSeconds = 10;

inline constexpr int kUsageError = 64;

int runNew(const Options& options, const std::vector<std::string>& args);
int runDump(const Options& options, const std::vector<std::string>& args);
int runAdd(const Options& options, const std::vector<std::string>& args);
int runImport(const Options& options, const std::vector<std::string>& args);
int runExport(const Options& options, const std::vector<std::string>& args);
int runSet(const Options& options, const std::vector<std::string>& args);
int runRemove(const Options& options, const std::vector<std::string>& args);
int runDuplicates(const Options& options, const std::vector<std::string>& args);
int runMerge(const Options& options, const std::vector<std::string>& args);
int runSync(const Options& options, const std::vector<std::string>& args);

}  // namespace cli
