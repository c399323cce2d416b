/*
 * Wraps Unix-domain stream sockets on plain system calls. listenLocal makes a non-blocking
 * listener that one copy of the editor polls with acceptLocal. sendLocal is a one-shot blocking
 * sender that another copy uses to connect, deliver bytes and close. Addresses are file-system
 * paths copied into sockaddr_un.
 */
#include "platform/local_socket.h"

#include <fcntl.h>
#include <sys/time.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

bool addressOf(const std::string& path, sockaddr_un& address) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating NUL, so a path of sizeof sun_path bytes or
    // more is refused rather than truncated.
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

int listenLocal(const std::string& path) {
    sockaddr_un address;
    if (!addressOf(path, address)) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    ::unlink(path.c_str());
    // Until the chmod the umask bars others from writing, which connecting needs.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int acceptLocal(int listening) {
    for (;;) {
        const int fd = ::accept4(listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        // EINTR is retried. EAGAIN on the non-blocking listener comes back as -1, meaning no
        // connection is waiting.
        if (fd < 0 && errno == EINTR) continue;
        return fd;
    }
}

bool sendLocal(const std::string& path, const std::string& bytes, int timeoutMs) {
    sockaddr_un address;
    if (!addressOf(path, address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A blocking connect and send wait for room in the listener's backlog and buffer, bounded
    // by the send timeout.
    timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    bool ok = ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0 &&
              ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    std::size_t sent = 0;
    while (ok && sent < bytes.size()) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE to the
        // process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else {
            // A zero return or any error but EINTR, including a send timeout, ends the loop with
            // failure; EINTR retries.
            ok = n < 0 && errno == EINTR;
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace platform
