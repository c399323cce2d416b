/*
 * Keeps the list most recent first; a path already listed moves to the front instead of being
 * added twice.
 */
#include "ui/main_window/recent_files.h"

#include <algorithm>

namespace ui {

void RecentFiles::remember(const std::wstring& path) {
    auto found = std::find(files_.begin(), files_.end(), path);
    if (found != files_.end()) {
        files_.erase(found);
    } else if (files_.size() == kKept) {
        files_.pop_back();
    }
    files_.insert(files_.begin(), path);
}

}  // namespace ui
