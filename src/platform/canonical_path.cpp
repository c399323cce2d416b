/*
 * Resolves a path to a canonical folder plus final name. It repeatedly splits the path, lets
 * realpath resolve the folder part, and follows the last component itself with lstat and readlink
 * when that component is a symbolic link. The name is handled separately because realpath fails on
 * a name that does not exist yet, while a link to a missing file must still give its target's
 * spelling.
 */
#include "platform/canonical_path.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {

bool resolveFolder(const std::string& folder, std::string& resolved) {
    // realpath with a null buffer allocates the result, so it is freed once copied.
    char* real = ::realpath(folder.c_str(), nullptr);
    if (!real) return false;
    resolved = real;
    std::free(real);
    return true;
}

void split(const std::string& path, std::string& folder, std::string& name) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    const auto slash = trimmed.rfind('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = trimmed;
    } else {
        // A slash at index 0, as in "/etc", gives folder "/" rather than an empty folder.
        folder = slash == 0 ? "/" : trimmed.substr(0, slash);
        name = trimmed.substr(slash + 1);
    }
}

}  // namespace

bool canonicalPath(const std::string& path, CanonicalPath& result) {
    result = CanonicalPath{};
    if (path.empty()) return false;
    std::string current = path;
    // The kernel's own bound on links followed in one lookup.
    for (int hops = 0; hops < 40; ++hops) {
        std::string folder;
        std::string name;
        split(current, folder, name);
        if (!resolveFolder(folder, result.folder)) return false;
        if (name.empty() || name == "." || name == "..") {
            // The path names a folder; let the caller find that it is no regular file.
            std::string whole;
            if (!resolveFolder(current, whole)) return false;
            // Splitting the fully resolved folder gives its parent and last component; for "/"
            // itself the name comes out empty and becomes ".".
            split(whole, result.folder, result.name);
            if (result.name.empty()) result.name = ".";
            return true;
        }
        result.name = name;
        const std::string here = result.full();
        struct stat st {};
        if (::lstat(here.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        char target[PATH_MAX];
        const ssize_t size = ::readlink(here.c_str(), target, sizeof target - 1);
        if (size < 0) return false;
        target[size] = '\0';
        // A relative link target is relative to the link's own folder, not the working directory,
        // so it is joined to the resolved folder before the next round.
        current = target[0] == '/' ? std::string(target) : result.folder + "/" + target;
    }
    return false;
}

}  // namespace platform
