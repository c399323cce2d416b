#pragma once
// The state file beside the book (BOOK.sync): which card each destination and group stands for,
// and what both sides last agreed on. It holds no credentials.
#include <optional>
#include <string>

#include "sync/sync_types.h"

namespace zsync {

// The state at path; nullopt when there is none or it cannot be read (a first sync pairs anew).
std::optional<State> loadState(const std::string& path);

// Writes the state through a temporary file that replaces path once complete; false on failure.
bool saveState(const std::string& path, const State& state);

}  // namespace zsync
