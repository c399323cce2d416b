#include "app/single_instance.h"

#include <pwd.h>
#include <unistd.h>

#include <QLocalSocket>
#include <QPointer>

#include "platform/utf16.h"

namespace app {

namespace {

// A longer greeting is not ours: the message is bounded so a stray client cannot grow it.
constexpr qint64 maxTitleBytes = 4096;

// sockaddr_un holds 108 bytes including the terminating zero.
constexpr int maxSocketPathBytes = 107;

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
    const std::string path = platform::lockDirectory() + "/" +
                             platform::lockFileName(instanceName) + ".socket";
    if (path.size() <= static_cast<std::size_t>(maxSocketPathBytes)) {
        return QString::fromStdString(path);
    }
    return QString::fromStdString(platform::lockFileName(instanceName));
}

bool InstanceLock::acquire(const std::wstring& instanceName) {
    held_ = lock_.open(instanceName) && lock_.tryLock();
    if (!held_) lock_.close();
    return held_;
}

InstanceServer::InstanceServer(QString greeting, Action bringToFront)
    : greeting_(std::move(greeting)), bringToFront_(std::move(bringToFront)) {
    QObject::connect(&server_, &QLocalServer::newConnection, [this] { onNewConnection(); });
}

InstanceServer::~InstanceServer() {
    server_.close();
}

bool InstanceServer::listen(const QString& socketName) {
    QLocalServer::removeServer(socketName);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    return server_.listen(socketName);
}

void InstanceServer::onNewConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The sender writes its greeting and closes; read once everything has arrived.
        QPointer<QLocalSocket> guarded(socket);
        auto handle = [this, guarded] {
            if (!guarded) return;
            if (guarded->bytesAvailable() > maxTitleBytes) {
                guarded->abort();
                return;
            }
            if (guarded->state() == QLocalSocket::ConnectedState) return;  // more may follow
            if (QString::fromUtf8(guarded->readAll()) == greeting_) bringToFront_();
        };
        QObject::connect(socket, &QLocalSocket::readyRead, socket, handle);
        QObject::connect(socket, &QLocalSocket::disconnected, socket, handle);
        if (socket->state() != QLocalSocket::ConnectedState) handle();
    }
}

bool notifyRunningCopy(const QString& socketName, const QString& greeting, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(greeting.toUtf8());
    // An empty greeting is a message too: the connection alone carries it.
    if (socket.bytesToWrite() > 0 && !socket.waitForBytesWritten(timeoutMs)) return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
    return true;
}

}  // namespace app
