#include "ui/services/marker_file.h"

#include "platform/environment.h"

#include <fstream>

namespace ui {
namespace {

// Only the first line matters; a marker file is a word or two, and a huge one must not be read
// whole.
constexpr std::size_t kMaxLineBytes = 64 * 1024;

}  // namespace

bool internationalLinesFromMarker(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;
    std::string line;
    char ch = 0;
    while (line.size() < kMaxLineBytes && in.get(ch) && ch != '\n') line += ch;
    return line.find("DOM") == std::string::npos;
}

std::string markerFilePath() { return platform::dataDir() + "/destination"; }

}  // namespace ui
