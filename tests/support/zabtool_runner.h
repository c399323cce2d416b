#pragma once
// Runs the built zabtool through the shell and collects its exit status and output.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace clitest {

struct Run {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs zabtool with args in the folder at path (its working directory), its output collected
// there. prefix goes before the program in the shell command: variable settings, or a program that
// runs zabtool as another user.
inline Run zabtoolIn(const std::string& path, const std::vector<std::string>& args, const std::string& prefix = "") {
    std::string command = "cd " + shellQuoted(path) + " && " + prefix + shellQuoted(ZAB_BIN_DIR "/zabtool");
    for (const auto& arg : args) command += " " + shellQuoted(arg);
    const std::string out = path + "/.zabtool-out";
    const std::string err = path + "/.zabtool-err";
    command += " >" + shellQuoted(out) + " 2>" + shellQuoted(err);
    const int raw = std::system(command.c_str());
    Run run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = filetest::readFile(out);
    run.err = filetest::readFile(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    return run;
}

inline Run zabtool(const std::vector<std::string>& args, const filetest::TempFolder& folder,
                   const std::string& prefix = "") {
    return zabtoolIn(folder.root().string(), args, prefix);
}

}  // namespace clitest
