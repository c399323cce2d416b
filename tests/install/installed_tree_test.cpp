// The build installed into a temporary prefix: the installed programs run from there, find their
// companion files in the data folder, and take a book given as a plain path.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>
#include <memory>

#include "lang/lang.h"
#include "platform/named_lock.h"

namespace {

// The MIME type name that the installed package file must declare; the file-type test looks it up
// through QMimeDatabase.
const QString kBookType = QStringLiteral("application/x-zab-address-book");
const QString kAppId = QStringLiteral(ZAB_APP_ID);
// The install layout, relative to the prefix.
const QString kBin = QStringLiteral(ZAB_BINDIR);
// These layout paths are relative to the prefix; installed() joins them to root_.
const QString kShare = QStringLiteral(ZAB_DATADIR);
const QString kData = QStringLiteral(ZAB_INSTALL_DATADIR);
const QString kMan = QStringLiteral(ZAB_MANDIR);
const QString kModules = QStringLiteral(ZAB_INSTALL_MODULEDIR);

// status stays -1 when the process timed out or did not exit normally, and out and err stay empty
// after a timeout.
struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The build is installed once per suite, and every test in the suite works on that same prefix.
class InstalledTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new QTemporaryDir;
        // The canonical form resolves links in the temporary path, so the prefix given to cmake
        // and the paths built from root_ name the real location.
        root_ = QFileInfo(scratch_->path()).canonicalFilePath() + "/prefix";
        // A failed install cannot fail a test from here, so its result and log are kept and each
        // test's SetUp reports them.
        const Outcome install = run(ZAB_CMAKE_COMMAND, {"--install", ZAB_BUILD_ROOT, "--prefix", root_});
        // The log is kept on the heap, like scratch_, and both are freed in TearDownTestSuite.
        installLog_ = new QByteArray(install.out + install.err);
        installed_ = install.status == 0;
        // The file types of this prefix only; read once, at the first QMimeDatabase.
        ::setenv("XDG_DATA_DIRS", (root_ + "/" + kShare).toUtf8().constData(), 1);
        // The editor's locks and settings stay inside the scratch folder.
        ::setenv("ZAB_LOCK_DIR", (scratch_->path() + "/locks").toUtf8().constData(), 1);
        ::setenv("XDG_CONFIG_HOME", (scratch_->path() + "/config").toUtf8().constData(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // Deleting the QTemporaryDir removes the whole scratch tree, which also holds the prefix, the
    // locks and the settings.
    static void TearDownTestSuite() {
        delete installLog_;
        delete scratch_;
    }
    // Each test stops at once if the install failed and prints the cmake output.
    void SetUp() override { ASSERT_TRUE(installed_) << installLog_->toStdString(); }

    // Waits up to 120 s. On timeout it kills the process and waits for it, so no child outlives
    // the call, and it returns the default Outcome.
    static Outcome run(const QString& program, const QStringList& arguments, const QString& folder = {}) {
        QProcess process;
        if (!folder.isEmpty()) process.setWorkingDirectory(folder);
        process.start(program, arguments);
        Outcome result;
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        // A crash counts as -1, so it is never mistaken for a real exit code.
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

    // Takes a path relative to the prefix, e.g. installed(kBin + "/zabtool") gives
    // root_/bin-part/zabtool.
    static QString installed(const QString& relative) { return root_ + "/" + relative; }
    static Outcome zabtool(const QStringList& arguments, const QString& folder) {
        return run(installed(kBin + "/zabtool"), arguments, folder);
    }

    static QTemporaryDir* scratch_;
    static QString root_;
    static QByteArray* installLog_;
    static bool installed_;
};

QTemporaryDir* InstalledTree::scratch_ = nullptr;
QString InstalledTree::root_;
QByteArray* InstalledTree::installLog_ = nullptr;
bool InstalledTree::installed_ = false;

// Checks the installed layout file by file.
TEST_F(InstalledTree, HoldsEveryFileInItsPlace) {
    QStringList expected = {
        kData + "/wording/wording.json",
        kData + "/wording/english.json",
        kData + "/wording/japanese.json",
        kData + "/resource_jp.rcc",
        kData + "/resource_other.rcc",
        kShare + "/applications/" + kAppId + ".desktop",
        kShare + "/metainfo/" + kAppId + ".metainfo.xml",
        kShare + "/mime/packages/" + kAppId + ".xml",
        kShare + "/icons/hicolor/scalable/apps/" + kAppId + ".svg",
        kMan + "/man1/zabtool.1.gz",
        kMan + "/man1/AddressBookEditor.1.gz",
        kShare + "/bash-completion/completions/zabtool",
        kModules + "/libzabhelpwindow.so",
    };
    // One PNG icon per hicolor size, e.g. 48 gives kShare/icons/hicolor/48x48/apps/<app id>.png.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        expected << QStringLiteral("%1/icons/hicolor/%2x%2/apps/%3.png").arg(kShare).arg(size).arg(kAppId);
    }
    // The help folder is expected only when the build produced one.
    if (QFileInfo(ZAB_BIN_DIR "/help").isDir()) expected << kData + "/help";
    for (const QString& path : expected) EXPECT_TRUE(QFileInfo::exists(installed(path))) << path.toStdString();
    // Nothing but the programs in bin: they must find everything else through share.
    EXPECT_EQ(QDir(installed(kBin)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"AddressBookEditor", "zabtool"}));
    EXPECT_TRUE(QFileInfo(installed(kBin + "/zabtool")).isExecutable());
    // The editor looks for its help window's module this way from its own folder.
    EXPECT_TRUE(QFileInfo::exists(installed(kBin + "/" ZAB_MODULES_FROM_BIN "/libzabhelpwindow.so")));
}

TEST_F(InstalledTree, ZabtoolFindsItsCatalogueAndTakesARelativeBookPath) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    ASSERT_EQ(zabtool({"new", "book.zab"}, work.path()).status, 0);
    // Property 0 holds the name and property 100 a number; the dump below shows them under
    // "properties" keyed by number.
    const Outcome added = zabtool({"add", "book.zab", "0=Anna Becker", "100=0312345678"}, work.path());
    ASSERT_EQ(added.status, 0) << added.out.toStdString() << added.err.toStdString();

    // Without a name, a new book takes the catalogue's default name: only a found catalogue has it.
    const Lang catalogue(QString(installed(kData + "/wording/")).toStdWString());
    const QString defaultName = QString::fromStdWString(catalogue.text(L"default_address_name"));
    // An empty default would make the comparison below prove nothing about whether the catalogue
    // was found.
    ASSERT_FALSE(defaultName.isEmpty());
    // Runs the given program's dump in the work folder, checks the stored person, and returns the
    // book's name.
    auto dumpedName = [&](const QString& program) {
        const Outcome dumped = run(program, {"dump", "book.zab"}, work.path());
        EXPECT_EQ(dumped.status, 0) << dumped.err.toStdString();
        const QJsonObject book = QJsonDocument::fromJson(dumped.out).object();
        EXPECT_EQ(book["persons"].toArray().at(0).toObject()["properties"].toObject()["0"].toString(),
                  "Anna Becker");
        return book["name"].toString();
    };
    EXPECT_EQ(dumpedName(installed(kBin + "/zabtool")), defaultName);

    // The data folder is found relative to the program, so the tree may move as a whole.
    const QString moved = root_ + "-moved";
    // The whole prefix is renamed, so any path fixed at install time would no longer lead to the
    // data folder.
    ASSERT_TRUE(QDir().rename(root_, moved));
    const QString movedName = dumpedName(moved + "/" + kBin + "/zabtool");
    // The tree is renamed back before the check, so later tests in the suite find root_ even when
    // this check fails.
    ASSERT_TRUE(QDir().rename(moved, root_));
    EXPECT_EQ(movedName, defaultName);
}

// True while the process holds a descriptor on file.
bool hasOpen(qint64 pid, const QString& file) {
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(fds + "/" + fd) == file) return true;
    }
    return false;
}

// Polls every 50 ms until the condition holds, and returns false once the deadline has passed with
// the condition still false.
template <typename Condition>
bool waitFor(Condition condition, int timeoutMs = 60000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
    return true;
}

TEST_F(InstalledTree, EditorOpensABookGivenAsAPlainPath) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // The folder is taken in resolved form because the lock name below is built from the book's
    // full path, while the editor is given only "book.zab".
    const QString folder = QFileInfo(work.path()).canonicalFilePath();
    ASSERT_EQ(zabtool({"new", "book.zab", "Plain"}, folder).status, 0);

    // Holding the book's lock stops the editor inside its load, where it shows which file it opens.
    const std::wstring lockName = platform::lockName((folder + "/book.zab").toStdWString(), true);
    const QString lockFile = QString::fromStdString(platform::lockDirectory() + "/" + platform::lockFileName(lockName));
    // While this lock is held, the editor cannot finish loading, so the test can see it waiting on
    // the lock file.
    platform::NamedLock held;
    ASSERT_TRUE(held.open(lockName));
    ASSERT_TRUE(held.lock());

    QProcess editor;
    editor.setWorkingDirectory(folder);
    editor.start(installed(kBin + "/AddressBookEditor"), {"book.zab"});
    ASSERT_TRUE(editor.waitForStarted(10000));
    const qint64 pid = editor.processId();
    // Waiting also stops if the editor exits, so an early exit fails the assertion below instead
    // of using up the whole timeout.
    const bool waiting = waitFor([&] { return editor.state() != QProcess::Running || hasOpen(pid, lockFile); });
    ASSERT_TRUE(waiting && editor.state() == QProcess::Running)
        << "the editor did not go for the book: " << editor.readAllStandardError().toStdString();

    // Releasing the lock lets the editor go on with its load.
    held.unlock();
    // It finishes reading and lets the lock go, and keeps its window open on the book.
    EXPECT_TRUE(waitFor([&] { return !hasOpen(pid, lockFile); }, 30000));
    // A short grace period, so an exit right after loading shows up as a process that is no longer
    // running.
    QThread::msleep(300);
    EXPECT_EQ(editor.state(), QProcess::Running) << editor.readAllStandardError().toStdString();
    // The editor does not quit by itself, so it is killed.
    editor.kill();
    editor.waitForFinished(10000);
}

TEST_F(InstalledTree, LauncherMetadataAndFileTypeAreValid) {
    // desktop-file-validate must exit with 0 and print nothing at all, so warnings fail the test
    // too.
    const Outcome desktop = run("desktop-file-validate", {installed(kShare + "/applications/" + kAppId + ".desktop")});
    EXPECT_EQ(desktop.status, 0);
    EXPECT_EQ(desktop.out + desktop.err, QByteArray());
    const Outcome metainfo =
        run("appstreamcli", {"validate", "--no-net", installed(kShare + "/metainfo/" + kAppId + ".metainfo.xml")});
    EXPECT_EQ(metainfo.status, 0) << metainfo.out.toStdString();
    // Builds the MIME cache under the prefix's mime folder, which QMimeDatabase reads through the
    // XDG_DATA_DIRS set for the suite.
    const Outcome mime = run("update-mime-database", {installed(kShare + "/mime")});
    ASSERT_EQ(mime.status, 0) << mime.err.toStdString();

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    ASSERT_EQ(zabtool({"new", "book.zab", "Magic"}, work.path()).status, 0);
    QFile file(work.filePath("book.zab"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray book = file.readAll();

    const QMimeDatabase types;
    // Matching by extension alone, so the path need not exist.
    EXPECT_EQ(types.mimeTypeForFile("/nowhere/Customers.zab", QMimeDatabase::MatchExtension).name(), kBookType);
    // A book without its extension is known by its signature.
    EXPECT_EQ(types.mimeTypeForFileNameAndData("book.bin", book).name(), kBookType);
    EXPECT_EQ(types.mimeTypeForData(book).name(), kBookType);
    // Changing one byte of the signature must be enough to stop the match by content.
    book[20] = 'X';  // inside the signature
    EXPECT_NE(types.mimeTypeForData(book).name(), kBookType);
    // A comma-separated text line must not be taken for a book.
    EXPECT_NE(types.mimeTypeForData(QByteArray("0,Anna,0312345678\n")).name(), kBookType);
}

}  // namespace
