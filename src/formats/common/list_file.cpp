#include "formats/common/list_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/utf16.h"

bool readListFile(const std::wstring& path, std::string& bytes) {
    bytes.clear();
    const std::string native = platform::toUtf8(path);
    struct stat info {};
    // A folder opens on Linux but holds no line, and a pipe could block: neither can be opened.
    if (::stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    // A file too large for memory throws from reserve or append: the descriptor goes all the same.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok && info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ok = false;
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    if (!ok) bytes.clear();
    return ok;
}
