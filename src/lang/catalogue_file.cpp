/*
 * Reads a catalogue file whole into memory. readCatalogueFile first checks that the path exists,
 * then takes the named lock, and only while holding it passes the UTF-8 form of the path to
 * readWhole, which opens, checks and reads the file through one descriptor; each failure there
 * becomes an inspect_error naming the path.
 */
#include "lang/catalogue_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_descriptor.h"
#include "platform/named_lock.h"
#include "platform/utf16.h"

namespace lang {
namespace {

std::string readWhole(const std::string& path) {
    platform::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) throw inspect_error("cannot open " + path);
    struct stat st {};
    // The type and size come from the opened descriptor, not from the path, so they describe the
    // same file that is then read.
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) throw inspect_error("not a file: " + path);
    if (static_cast<unsigned long long>(st.st_size) > kMaxCatalogueFileBytes) throw inspect_error("too large: " + path);

    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw inspect_error("short read: " + path);
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

}  // namespace

std::string readCatalogueFile(const std::wstring& path) {
    const std::string bytesPath = platform::toUtf8(path);
    struct stat st {};
    if (::stat(bytesPath.c_str(), &st) != 0) throw inspect_error("not found: " + bytesPath);

    platform::ScopedNamedLock lock(platform::lockName(path, true));
    if (!lock.acquired()) return {};
    return readWhole(bytesPath);
}

}  // namespace lang
