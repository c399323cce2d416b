/*
 * Turns zabtool's raw arguments into a CommandLine: the options that come before the command, the
 * command word, and the arguments after it, left untouched. Every problem is thrown as UsageError,
 * which reportUsageError turns into a message and status 64. argumentText and bookPath are the
 * shared checks that commands apply to their own arguments: the text must be valid UTF-8, and a
 * book path is made absolute.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "platform/utf16.h"

namespace cli {

namespace {

// These are the options that take a value; --drop-unreadable is a bare flag that parseCommandLine
// handles itself.
bool isGlobalOption(const std::string& name) {
    return name == "--language" || name == "--lines" || name == "--codepage" || name == "--lock-wait";
}

// name is always one that isGlobalOption accepted, so the final branch handles --codepage.
void applyOption(Options& options, const std::string& name, const std::string& value) {
    if (name == "--language") {
        if (value.empty()) throw UsageError("--language needs a language name");
        options.language = argumentText(value);
    } else if (name == "--lines") {
        if (value == "domestic") {
            options.internationalLines = false;
        } else if (value == "international") {
            options.internationalLines = true;
        } else {
            throw UsageError("--lines takes domestic or international, not '" + value + "'");
        }
    } else if (name == "--lock-wait") {
        // Plain decimal seconds: no sign, no exponent, no "inf".
        const bool plain = !value.empty() && value.find_first_not_of("0123456789.") == std::string::npos &&
                           std::count(value.begin(), value.end(), '.') <= 1 && value != ".";
        // Examples: "2.5" gives 2.5 and "007" gives 7, while "-1", "1e3", "1.2.3" and "." never
        // reach strtod and end as a usage error, as does any value above 86400.
        const double seconds = plain ? std::strtod(value.c_str(), nullptr) : -1;
        if (!plain || seconds > 86400) throw UsageError("--lock-wait takes a number of seconds (0 to 86400), not '" + value + "'");
        options.lockWaitSeconds = seconds;
    } else {
        if (value.empty()) throw UsageError("--codepage needs a code page name");
        options.codePage = value;
    }
}

}  // namespace

std::wstring argumentText(const std::string& arg) {
    bool ok = false;
    std::wstring text = platform::fromUtf8(arg, &ok);
    if (!ok) throw UsageError("argument is not valid UTF-8: " + arg);
    return text;
}

std::wstring bookPath(const std::string& arg) {
    if (arg.empty()) throw UsageError("the book path is empty");
    argumentText(arg);  // rejects invalid UTF-8 before the path is used
    std::error_code error;
    // Not normalised by its text: "dl/../b.zab" with dl a link to a folder names a file beside the
    // link's target, not beside dl. The book's lock resolves every link itself.
    std::filesystem::path path = std::filesystem::absolute(arg, error);
    if (error) throw UsageError("cannot make the path absolute: " + arg);
    // The absolute path is checked as UTF-8 again, because it now also contains the current
    // folder's name.
    return argumentText(path.string());
}

// Scans from left to right. --help or --version anywhere before the command wins at once. "--"
// ends the options and makes the next argument the command, even if it starts with '-'. Otherwise
// the first argument not starting with '-' is the command. For example, "--lines domestic dump
// b.zab" gives command "dump" with args {"b.zab"}.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "--version") {
            result.command = arg;
            return result;
        }
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg == "--drop-unreadable") {
            result.options.dropUnreadable = true;
            continue;
        }
        // An empty argument also ends the options and becomes the command, which the dispatch
        // table then rejects as unknown.
        if (arg.empty() || arg[0] != '-') break;

        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (!isGlobalOption(name)) throw UsageError("unknown option " + name);
        if (equals != std::string::npos) {
            applyOption(result.options, name, arg.substr(equals + 1));
        } else {
            if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
            applyOption(result.options, name, args[++i]);
        }
    }
    if (i >= args.size()) throw UsageError("no command given");
    result.command = args[i];
    // Everything after the command passes through as given, including "--" and arguments that look
    // like global options.
    result.args.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    return result;
}

int reportUsageError(const std::string& message) {
    std::cerr << "zabtool: " << message << "\nTry 'zabtool --help' for more information.\n";
    return kUsageError;
}

}  // namespace cli
