#pragma once
// One running editor per user. The first copy holds a named lock (tried without waiting) for its
// whole life and listens on a local socket; a later copy finds the lock taken, sends its greeting
// (the instance name) to the socket and ends. The first copy brings its main window to the front
// when the greeting is its own, whatever the window's title says.
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/named_lock.h"

class QSocketNotifier;

namespace app {

// Login name of the user running this process; the numeric id when it has no name.
std::wstring currentUserName();

// Name of the lock and of the socket: executable base name and user ("AddressBookEditor-alice").
std::wstring instanceName(const std::wstring& executableBaseName, const std::wstring& userName);

// Where the socket of an instance name lives: beside the instance lock in the user's own lock
// folder, so that copies sharing that folder also share the socket; a bare name (in the temporary
// folder) when that path is too long for a socket address.
QString instanceSocketName(const std::wstring& instanceName);

// The single-instance lock, in the user's own lock folder. A copy that cannot open the lock at all
// behaves as a second copy; problem() then says why, for the start-up to show.
class InstanceLock {
public:
    // True for the first copy; the lock is then held until release() or destruction.
    bool acquire(const std::wstring& instanceName);
    void release() { lock_.close(); }
    bool held() const { return held_; }
    // Why the lock could not even be opened (an unfit lock folder); empty when another copy holds it.
    const std::string& problem() const { return problem_; }

private:
    platform::NamedLock lock_;
    bool held_ = false;
    std::string problem_;
};

// The first copy's end of the socket.
class InstanceServer {
public:
    using Action = std::function<void()>;

    // bringToFront runs when a later copy sends exactly greeting.
    InstanceServer(QString greeting, Action bringToFront);
    ~InstanceServer();

    // Removes a socket left by a copy that died (only the lock holder may do this) and listens.
    bool listen(const QString& socketName);

private:
    // A later copy's connection and what it sent so far.
    struct Caller {
        std::unique_ptr<QSocketNotifier> notifier;
        std::string received;
    };

    void close();
    void onNewConnection();
    void onReadable(int fd);
    void hangUp(int fd);

    QString greeting_;
    Action bringToFront_;
    std::string path_;
    int listening_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<int, Caller> callers_;
};

// The later copy's end: sends greeting to a running copy. False when no copy answered.
bool notifyRunningCopy(const QString& socketName, const QString& greeting, int timeoutMs = 2000);

}  // namespace app
