/*
 * Tests the single-instance guard: InstanceLock takes a lock per instance name, the lock folder
 * comes from ZAB_LOCK_DIR, InstanceServer listens on a local socket and raises the window on its
 * exact greeting, and notifyRunningCopy is the client side. SetUp points ZAB_LOCK_DIR at a fresh
 * temporary folder and TearDown restores the earlier value, so each test gets its own locks and
 * sockets. The server tests need the QApplication and call pumpUntil, because the raise callback
 * runs only while queued events are processed.
 */
#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QProcess>
#include <QThread>
#include <memory>
#include <unistd.h>
#include <vector>
#include <cstdlib>

#include "platform/named_lock.h"
#include "qt_app.h"

namespace {

// Keeps the lock folder of the tests separate from the one other tests use.
class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override {
        ensureQtApplication();
        // If the temporary folder failed, the variable would point at an empty path, so the test
        // stops before setting it.
        ASSERT_TRUE(locks_.isValid());
        const char* old = std::getenv("ZAB_LOCK_DIR");
        // An unset variable is recorded as empty, and TearDown then unsets it instead of restoring
        // it.
        oldLockDir_ = old ? old : "";
        setenv("ZAB_LOCK_DIR", locks_.path().toUtf8().constData(), 1);
    }
    void TearDown() override {
        if (oldLockDir_.empty()) {
            unsetenv("ZAB_LOCK_DIR");
        } else {
            setenv("ZAB_LOCK_DIR", oldLockDir_.c_str(), 1);
        }
    }

    // Runs the event loop until done() or the deadline.
    template <typename Done>
    static bool pumpUntil(Done done, int timeoutMs = 5000) {
        QDeadlineTimer deadline(timeoutMs);
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        // The condition is checked once more after the loop, so a condition met during the last
        // processEvents call still counts.
        return done();
    }

    QTemporaryDir locks_;
    std::string oldLockDir_;
    // The name is built from the current user, so it is the same name the code under test uses for
    // this process.
    const std::wstring name_ = app::instanceName(L"AddressBookEditor", app::currentUserName());
};

TEST_F(SingleInstance, NameCarriesExecutableAndUser) {
    EXPECT_EQ(app::instanceName(L"AddressBookEditor", L"alice"), L"AddressBookEditor-alice");
    EXPECT_FALSE(app::currentUserName().empty());
    // The socket lies inside the folder set in SetUp, which shows that instanceSocketName follows
    // ZAB_LOCK_DIR.
    EXPECT_TRUE(app::instanceSocketName(name_).startsWith(locks_.path() + "/"));
}

TEST_F(SingleInstance, OnlyOneHolderUntilReleased) {
    app::InstanceLock first;
    app::InstanceLock second;
    ASSERT_TRUE(first.acquire(name_));
    EXPECT_FALSE(second.acquire(name_));
    // A failed acquire leaves the second lock not held, so releasing it later cannot drop the
    // first one's lock.
    EXPECT_FALSE(second.held());
    // Another user's instance is another lock.
    app::InstanceLock otherUser;
    EXPECT_TRUE(otherUser.acquire(app::instanceName(L"AddressBookEditor", L"someone-else")));
    first.release();
    // Once the first lock is released, the same name is free again for another InstanceLock in
    // this process.
    EXPECT_TRUE(second.acquire(name_));
}

TEST_F(SingleInstance, UnusableLockFolderCountsAsSecondCopy) {
    // Nothing can be created under /proc, so the lock folder cannot be made and acquire reports
    // failure instead of holding a lock.
    setenv("ZAB_LOCK_DIR", "/proc/no-such-folder/locks", 1);
    app::InstanceLock lock;
    EXPECT_FALSE(lock.acquire(name_));
}

TEST_F(SingleInstance, AnotherUserCanNeitherHoldNorReachIt) {
    // Switching to another uid with setpriv needs root, and flock keeps the files locked on behalf
    // of that user.
    if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0 || ::access("/usr/bin/flock", X_OK) != 0) {
        GTEST_SKIP() << "needs root, setpriv and flock";
    }
    // The shared folder is open to every user; another user holds every lock there that could be
    // ours, under the old plain name and under its hash.
    ::chmod(locks_.path().toUtf8().constData(), 01777);
    const QStringList asNobody = {"--reuid=65534", "--regid=65534", "--clear-groups"};
    std::vector<std::unique_ptr<QProcess>> holders;
    // Two files are held, the plain instance name and platform::lockFileName of it, each by its
    // own flock process that sleep 30 keeps alive.
    for (const QString& file : {QString::fromStdWString(name_), QString::fromStdString(platform::lockFileName(name_))}) {
        auto holder = std::make_unique<QProcess>();
        holder->start("setpriv", asNobody + QStringList{"flock", "-n", locks_.path() + "/" + file, "sleep", "30"});
        ASSERT_TRUE(holder->waitForStarted());
        holders.push_back(std::move(holder));
    }
    for (const QString& file : {QString::fromStdWString(name_), QString::fromStdString(platform::lockFileName(name_))}) {
        // The holders start asynchronously, so the test waits for each file to appear before
        // acquire runs.
        EXPECT_TRUE(pumpUntil([&] { return QFile::exists(locks_.path() + "/" + file); })) << file.toStdString();
    }
    app::InstanceLock lock;
    // acquire still succeeds, so neither held file in the shared folder is the one this lock uses.
    // problem() is printed on failure.
    EXPECT_TRUE(lock.acquire(name_)) << lock.problem();

    // Ours lives where the other user cannot even look.
    const QString own = locks_.path() + "/user-0/" + QString::fromStdString(platform::lockFileName(name_));
    ASSERT_TRUE(QFile::exists(own));
    QProcess intruder;
    intruder.start("setpriv", asNobody + QStringList{"flock", "-n", own, "true"});
    ASSERT_TRUE(intruder.waitForFinished());
    // A nonzero exit from flock -n means the other user could neither open nor lock the file.
    EXPECT_NE(intruder.exitCode(), 0);
    for (auto& holder : holders) {
        // Killing the holders frees their locks, and waitForFinished reaps them so that no process
        // outlives the test.
        holder->kill();
        holder->waitForFinished();
    }
}

TEST_F(SingleInstance, ItsOwnGreetingBringsTheRunningCopyToFront) {
    int raised = 0;
    const QString greeting = QString::fromStdWString(name_);
    app::InstanceServer server(greeting, [&raised] { ++raised; });
    const QString socket = app::instanceSocketName(name_);
    ASSERT_TRUE(server.listen(socket));

    // notifyRunningCopy returns once the greeting is delivered; the raise happens later on the
    // event loop.
    ASSERT_TRUE(app::notifyRunningCopy(socket, greeting));
    EXPECT_TRUE(pumpUntil([&] { return raised == 1; }));

    // Anything else (another program, a stray client) leaves the window alone.
    ASSERT_TRUE(app::notifyRunningCopy(socket, greeting + QLatin1Char(' ')));
    ASSERT_TRUE(app::notifyRunningCopy(socket, QString()));
    // The predicate never holds, so this only runs the event loop for 300 ms to give a wrong raise
    // the chance to show.
    pumpUntil([] { return false; }, 300);
    EXPECT_EQ(raised, 1);
}

TEST_F(SingleInstance, OnlyTheOwnerMayConnectAndAnOverlongGreetingIsNotOurs) {
    // Sent whole, this greeting would match; past the bound the window stays where it is.
    const QString greeting(5000, QLatin1Char('g'));
    int raised = 0;
    app::InstanceServer server(greeting, [&raised] { ++raised; });
    const QString socket = app::instanceSocketName(name_);
    ASSERT_TRUE(server.listen(socket));
    struct stat st {};
    ASSERT_EQ(::stat(socket.toUtf8().constData(), &st), 0);
    // After the type bits are masked, only the owner's read and write bits remain: mode 0600.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Sending still reports success; only the raise is withheld.
    ASSERT_TRUE(app::notifyRunningCopy(socket, greeting));
    pumpUntil([] { return false; }, 300);
    EXPECT_EQ(raised, 0);
}

TEST_F(SingleInstance, ListeningReplacesASocketLeftByADeadCopy) {
    const QString socket = app::instanceSocketName(name_);
    {
        app::InstanceServer dead(QStringLiteral("T"), [] {});
        // The server is destroyed at the end of this scope, and a plain file then takes the
        // socket's place to stand for a leftover from a dead copy.
        ASSERT_TRUE(dead.listen(socket));
    }
    QFile stale(socket);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));  // a plain file where the socket was
    stale.close();
    int raised = 0;
    app::InstanceServer server(QStringLiteral("T"), [&raised] { ++raised; });
    // listen must clear whatever occupies the path before it binds, or this assertion fails.
    ASSERT_TRUE(server.listen(socket));
    ASSERT_TRUE(app::notifyRunningCopy(socket, QStringLiteral("T")));
    EXPECT_TRUE(pumpUntil([&] { return raised == 1; }));
}

TEST_F(SingleInstance, NoRunningCopyToNotify) {
    QElapsedTimer timer;
    timer.start();
    // No server is listening. The 1000 ms timeout bounds the wait, and the test allows up to 2000
    // ms for false to come back.
    EXPECT_FALSE(app::notifyRunningCopy(app::instanceSocketName(name_), QStringLiteral("T"), 1000));
    EXPECT_LT(timer.elapsed(), 2000);
}

}  // namespace
