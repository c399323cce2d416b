// Two real editors contending for the single-instance lock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "app/single_instance.h"
#include "platform/named_lock.h"
#include "qt_app.h"

namespace {

class EditorProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        ensureQtApplication();
        ASSERT_TRUE(locks_.isValid());
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert("QT_QPA_PLATFORM", "offscreen");
        environment_.insert("ZAB_LOCK_DIR", locks_.path());
        const std::wstring name = app::instanceName(L"AddressBookEditor", app::currentUserName());
        // ZAB_LOCK_DIR moves the user's own locks to its subfolder user-UID.
        socketPath_ = locks_.path() + "/user-" + QString::number(::geteuid()) + "/" +
                      QString::fromStdString(platform::lockFileName(name)) + ".socket";
    }
    void TearDown() override {
        for (QProcess* editor : {&first_, &later_}) {
            if (editor->state() != QProcess::NotRunning) {
                editor->kill();
                editor->waitForFinished(5000);
            }
        }
    }

    void start(QProcess& editor,
               const QString& program = QStringLiteral(ZAB_BIN_DIR "/AddressBookEditor")) {
        editor.setProcessEnvironment(environment_);
        editor.setProgram(program);
        editor.start();
        ASSERT_TRUE(editor.waitForStarted(5000));
    }

    // The first copy listens once it holds the lock and its dialog exists.
    bool waitUntilListening(QProcess& editor, int timeoutMs = 30000) {
        QDeadlineTimer deadline(timeoutMs);
        while (!QFile::exists(socketPath_) && !deadline.hasExpired()) {
            if (editor.state() == QProcess::NotRunning) return false;
            QThread::msleep(50);
        }
        return QFile::exists(socketPath_);
    }

    QTemporaryDir locks_;
    QProcessEnvironment environment_;
    QString socketPath_;
    QProcess first_;
    QProcess later_;
};

TEST_F(EditorProcesses, SecondCopyEndsAndTheFirstKeepsRunning) {
    start(first_);
    ASSERT_TRUE(waitUntilListening(first_)) << first_.readAllStandardError().toStdString();

    start(later_);
    ASSERT_TRUE(later_.waitForFinished(30000)) << "the second copy did not end";
    EXPECT_EQ(later_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later_.exitCode(), 0);
    EXPECT_EQ(later_.readAllStandardOutput(), QByteArray());  // silent
    EXPECT_EQ(first_.state(), QProcess::Running);
}

TEST_F(EditorProcesses, LockOfAKilledCopyIsFreeAgain) {
    start(first_);
    ASSERT_TRUE(waitUntilListening(first_));
    first_.kill();
    ASSERT_TRUE(first_.waitForFinished(5000));

    // Its socket file stays behind, refusing connections; the next copy must still become the
    // first one and listen again.
    ASSERT_TRUE(QFile::exists(socketPath_));
    ASSERT_FALSE(app::notifyRunningCopy(socketPath_, QStringLiteral("probe"), 500));
    start(later_);
    QDeadlineTimer deadline(30000);
    bool answered = false;
    while (!answered && !deadline.hasExpired() && later_.state() == QProcess::Running) {
        answered = app::notifyRunningCopy(socketPath_, QStringLiteral("probe"), 500);
        if (!answered) QThread::msleep(50);
    }
    EXPECT_TRUE(answered);
    EXPECT_EQ(later_.state(), QProcess::Running) << "the new copy took itself for a second copy";
}

TEST_F(EditorProcesses, WithoutItsCompanionFilesTheEditorEndsWithoutAWindow) {
    // No catalogue and no resource set beside this copy: no layout for the main dialog.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.path() + "/AddressBookEditor";
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZAB_BIN_DIR "/AddressBookEditor"), program));
    start(first_, program);
    ASSERT_TRUE(first_.waitForFinished(30000));
    EXPECT_EQ(first_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first_.exitCode(), 0) << first_.readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(socketPath_));  // a copy that ends cleanly leaves no socket
}

}  // namespace
