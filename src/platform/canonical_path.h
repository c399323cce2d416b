#pragma once
// The one spelling of a file: every symbolic link resolved, the folder's and then the name's, so
// that any two spellings of one file (through a link to it, a linked folder, "..") compare equal.
#include <string>

namespace platform {

struct CanonicalPath {
    std::string folder;  // the folder, every link resolved
    std::string name;    // the last component: a name that is no link, or not there
    std::string full() const { return folder == "/" ? "/" + name : folder + "/" + name; }
};

// False when the folder cannot be resolved (it is missing or cannot be searched). A name that is a
// link is followed, also when it points at a file that does not exist yet. ".." is resolved after
// the links before it, as the kernel does, never by cutting the text.
bool canonicalPath(const std::string& path, CanonicalPath& result);

}  // namespace platform
