#pragma once
// A line of the legacy list the import benchmarks read: destination i, in two fax groups and one
// mail group out of groups.
#include <string>

inline std::string legacyLine(int i, int groups) {
    const std::string n = std::to_string(i);
    const std::string g1 = "Group" + std::to_string(i % groups);
    const std::string g2 = "Group" + std::to_string((i * 7 + 3) % groups);
    return "Name " + n + ",,\"Company, Ltd " + n + "\",,Sales,03-1234-" + std::to_string(1000 + i % 9000) + "," +
           g1 + "|" + g2 + ",|,,G3,user" + n + "@example.com," + g1 + ",0,,,,,0\n";
}
