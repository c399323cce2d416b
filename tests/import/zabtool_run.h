#pragma once
// Runs the built zabtool through the shell, output collected in the test's folder.
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "temp_folder.h"

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string shellQuoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// options go before the command, as written ("--codepage CP932").
inline ToolRun runZabtool(const TempFolder& folder, const std::string& options, const std::vector<std::string>& args) {
    std::string command = shellQuoted(ZAB_BIN_DIR "/zabtool") + " " + options;
    for (const auto& arg : args) command += " " + shellQuoted(arg);
    command += " >" + shellQuoted(folder.path("stdout")) + " 2>" + shellQuoted(folder.path("stderr"));
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, folder.read("stdout"), folder.read("stderr")};
}
