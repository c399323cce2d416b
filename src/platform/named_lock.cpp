#include "platform/named_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/sha256.h"
#include "platform/utf16.h"

namespace platform {
namespace {

bool isPlain(unsigned char b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '.' || b == '_' || b == '-';
}

bool ensureLockDirectory(const std::string& dir) {
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(dir).parent_path(), ignored);
    if (mkdir(dir.c_str(), 01777) != 0 && errno != EEXIST) return false;
    chmod(dir.c_str(), 01777);  // mkdir is subject to the umask
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

LockFileOpen lockFileOpen = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); };

int openLockFile(const std::string& path) {
    // An existing lock file is opened without O_CREAT: where fs.protected_regular is set, the kernel
    // refuses an O_CREAT open of another user's file in the sticky lock folder, even an existing one.
    const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC;
    // Lock files are never deleted, so losing the race to create one settles on the next attempt.
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = lockFileOpen(path.c_str(), flags, 0);
        if (fd >= 0 || errno != ENOENT) return fd;
        fd = lockFileOpen(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
            fchmod(fd, 0666);  // the umask must not keep other users out
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

std::wstring lockName(const std::wstring& key, bool global) {
    std::wstring name = global ? L"Global\\" : L"";
    for (wchar_t ch : key) name += (ch == L'\\') ? L'/' : ch;
    return name;
}

std::string lockDirectory() {
    if (const char* dir = std::getenv("ZAB_LOCK_DIR"); dir && *dir) return dir;
    return "/tmp/zab-locks";
}

std::string lockFileName(const std::wstring& name) {
    static const char* hex = "0123456789ABCDEF";
    // Lone surrogates keep their own bytes, so that two different names never share a file.
    const std::string bytes = toUtf8(name, true);
    std::string file;
    for (unsigned char b : bytes) {
        if (isPlain(b)) {
            file += static_cast<char>(b);
        } else {
            file += '%';
            file += hex[b >> 4];
            file += hex[b & 0xF];
        }
    }
    if (file.size() > 255) file = file.substr(0, 190) + "~" + sha256Hex(bytes);
    return file;
}

NamedLock::~NamedLock() { close(); }

NamedLock::NamedLock(NamedLock&& other) noexcept : fd_(other.fd_), locked_(other.locked_) {
    other.fd_ = -1;
    other.locked_ = false;
}

NamedLock& NamedLock::operator=(NamedLock&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = other.fd_;
        locked_ = other.locked_;
        other.fd_ = -1;
        other.locked_ = false;
    }
    return *this;
}

bool NamedLock::open(const std::wstring& name) {
    close();
    const std::string dir = lockDirectory();
    if (!ensureLockDirectory(dir)) return false;
    const std::string path = dir + "/" + lockFileName(name);
    fd_ = openLockFile(path);
    return fd_ >= 0;
}

bool NamedLock::lock() {
    if (fd_ < 0) return false;
    int rc;
    do {
        rc = flock(fd_, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    locked_ = rc == 0;
    return locked_;
}

bool NamedLock::tryLock() {
    if (fd_ < 0) return false;
    locked_ = flock(fd_, LOCK_EX | LOCK_NB) == 0;
    return locked_;
}

void NamedLock::unlock() {
    if (fd_ >= 0 && locked_) flock(fd_, LOCK_UN);
    locked_ = false;
}

void NamedLock::close() {
    unlock();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

ScopedNamedLock::ScopedNamedLock(const std::wstring& name) { acquired_ = lock_.open(name) && lock_.lock(); }

LocalMutex::LocalMutex(const std::wstring& name) {
    static std::mutex registryGuard;
    static auto* registry = new std::map<std::wstring, std::mutex>();  // lives as long as the process
    std::lock_guard<std::mutex> guard(registryGuard);
    mutex_ = &(*registry)[name];
}

void LocalMutex::lock() { static_cast<std::mutex*>(mutex_)->lock(); }
void LocalMutex::unlock() { static_cast<std::mutex*>(mutex_)->unlock(); }

}  // namespace platform
