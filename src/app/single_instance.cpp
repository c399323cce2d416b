#include "app/single_instance.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QSocketNotifier>
#include <cerrno>

#include "platform/local_socket.h"
#include "platform/utf16.h"

namespace app {

namespace {

// A longer greeting is not ours: the message is bounded so a stray client cannot grow it.
constexpr std::size_t maxTitleBytes = 4096;

// sockaddr_un holds 108 bytes including the terminating zero.
constexpr int maxSocketPathBytes = 107;

// A bare socket name lives in the temporary folder.
std::string socketPath(const QString& socketName) {
    if (socketName.startsWith(QLatin1Char('/'))) return socketName.toStdString();
    return (QDir::tempPath() + QLatin1Char('/') + socketName).toStdString();
}

// A notifier may not be deleted while it is telling of its socket.
void discard(std::unique_ptr<QSocketNotifier>& notifier) {
    if (!notifier) return;
    notifier->setEnabled(false);
    notifier.release()->deleteLater();
}

}  // namespace

std::wstring currentUserName() {
    const uid_t uid = getuid();
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name &&
        *found->pw_name) {
        return platform::fromUtf8(found->pw_name);
    }
    return std::to_wstring(uid);
}

std::wstring instanceName(const std::wstring& executableBaseName, const std::wstring& userName) {
    return executableBaseName + L"-" + userName;
}

QString instanceSocketName(const std::wstring& instanceName) {
    // In the user's own folder: in a shared one another user could take the name first.
    platform::prepareLockDirectory(platform::LockScope::User);
    const std::string path = platform::userLockDirectory() + "/" + platform::lockFileName(instanceName) + ".socket";
    if (path.size() <= static_cast<std::size_t>(maxSocketPathBytes)) {
        return QString::fromStdString(path);
    }
    return QString::fromStdString(platform::lockFileName(instanceName));
}

bool InstanceLock::acquire(const std::wstring& instanceName) {
    // The user's own folder: no other user can hold or remove this lock.
    const bool opened = lock_.open(instanceName, platform::LockScope::User);
    problem_ = opened ? std::string() : lock_.problem();
    held_ = opened && lock_.tryLock();
    if (!held_) lock_.close();
    return held_;
}

InstanceServer::InstanceServer(QString greeting, Action bringToFront)
    : greeting_(std::move(greeting)), bringToFront_(std::move(bringToFront)) {}

InstanceServer::~InstanceServer() { close(); }

void InstanceServer::close() {
    while (!callers_.empty()) hangUp(callers_.begin()->first);
    if (listening_ < 0) return;
    discard(notifier_);
    ::close(listening_);
    listening_ = -1;
    // A copy that ends cleanly leaves no socket behind.
    ::unlink(path_.c_str());
}

bool InstanceServer::listen(const QString& socketName) {
    close();
    path_ = socketPath(socketName);
    listening_ = platform::listenLocal(path_);
    if (listening_ < 0) return false;
    notifier_ = std::make_unique<QSocketNotifier>(listening_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { onNewConnection(); });
    return true;
}

void InstanceServer::onNewConnection() {
    for (int fd = platform::acceptLocal(listening_); fd >= 0; fd = platform::acceptLocal(listening_)) {
        Caller& caller = callers_[fd];
        caller.notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(caller.notifier.get(), &QSocketNotifier::activated, [this, fd] { onReadable(fd); });
    }
}

void InstanceServer::onReadable(int fd) {
    const auto found = callers_.find(fd);
    if (found == callers_.end()) return;
    std::string& received = found->second.received;
    // The sender writes its greeting and closes; it is judged once everything has arrived.
    char buffer[1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            received.append(buffer, static_cast<std::size_t>(n));
            if (received.size() > maxTitleBytes) break;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // more may follow
        if (n == 0 && QString::fromUtf8(received.data(), static_cast<qsizetype>(received.size())) == greeting_) {
            hangUp(fd);
            bringToFront_();
            return;
        }
        break;
    }
    hangUp(fd);
}

void InstanceServer::hangUp(int fd) {
    const auto found = callers_.find(fd);
    if (found == callers_.end()) return;
    discard(found->second.notifier);
    ::close(fd);
    callers_.erase(found);
}

bool notifyRunningCopy(const QString& socketName, const QString& greeting, int timeoutMs) {
    // An empty greeting is a message too: the connection alone carries it.
    return platform::sendLocal(socketPath(socketName), greeting.toUtf8().toStdString(), timeoutMs);
}

}  // namespace app
