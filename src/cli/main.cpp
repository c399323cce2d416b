/*
 * Passes every argument after the program name to runZabtool and exits with its status.
 */
#include <string>
#include <vector>

#include "cli/dispatch.h"

int main(int argc, char** argv) {
    return cli::runZabtool(std::vector<std::string>(argv + 1, argv + argc));
}
