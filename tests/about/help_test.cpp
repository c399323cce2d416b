/*
 * Tests the path from a dialog to a help page. helpTopicForStack maps the stack of open dialogs to
 * a topic path, and showHelp passes the file and topic to a HelpService only when the help file
 * exists. applicationHelpFile reads the file path from an application property, and
 * viewerArguments builds a viewer's command line. ViewerHelpService starts the first viewer it
 * finds in its search folders. ScriptedHelp records requests in place of a real service, and small
 * shell scripts named like the viewers write their arguments to a file that the test polls. The
 * last test inspects the compiled help files, but only when the build produced them.
 */
#include "ui/help/help_service.h"
#include "ui/help/help_topics.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <string>
#include <vector>

namespace {

// One recorded showTopic call: the help file path and the topic it was asked for.
struct Request {
    QString file;
    QString topic;
};

// A HelpService that opens nothing: it appends each request in call order and always reports
// success, so a false result from showHelp can only come from showHelp itself.
class ScriptedHelp : public ui::HelpService {
public:
    bool showTopic(const QString& helpFile, const QString& topic) override {
        requests.push_back({helpFile, topic});
        return true;
    }
    // The tests compare its size before and after a call to show that no further request reached
    // the service.
    std::vector<Request> requests;
};

// Writes content to a file called name inside dir and returns the full path; the QFile closes when
// it leaves scope, so the bytes are on disk before the caller uses the path.
QString makeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

// In these cases the last stack element picks the page: 1, 2 and 3 have pages of their own, while
// an empty stack, 0, 4 and -1 all give the address book page, as does returning to 0 at the top of
// {0, 1, 3, 0}.
TEST(HelpTopics, TheTopOfTheStackChoosesThePage) {
    const struct {
        std::vector<int> stack;
        const wchar_t* topic;
    } cases[] = {
        {{}, L"/Orvadres/IDH_ADDRBOOK_DLG.htm"},
        {{0}, L"/Orvadres/IDH_ADDRBOOK_DLG.htm"},
        {{0, 1}, L"/Orvadres/IDH_GROUPEDIT_DLG.htm"},
        {{0, 1, 2}, L"/Orvadres/IDH_NEWGROUP_DLG.htm"},
        {{0, 1, 3}, L"/Orvadres/IDH_CHANGEGROUP_DLG.htm"},
        {{0, 1, 3, 0}, L"/Orvadres/IDH_ADDRBOOK_DLG.htm"},
        {{0, 4}, L"/Orvadres/IDH_ADDRBOOK_DLG.htm"},
        {{0, -1}, L"/Orvadres/IDH_ADDRBOOK_DLG.htm"},
    };
    // The stack size identifies the failing row, because the vector itself is not printed.
    for (const auto& c : cases) EXPECT_EQ(ui::helpTopicForStack(c.stack), c.topic) << c.stack.size();
}

TEST(HelpCommand, AsksTheServiceOnlyWhenTheHelpFileExists) {
    QTemporaryDir dir;
    // Only the file's existence matters here; the content repeats the first four bytes that the
    // last test expects in real help files.
    const QString helpFile = makeFile(dir, QStringLiteral("english.chm"), "ITSF");
    ScriptedHelp help;

    EXPECT_TRUE(ui::showHelp(help, helpFile, {0, 1}));
    ASSERT_EQ(help.requests.size(), 1u);
    EXPECT_EQ(help.requests[0].file, helpFile);
    EXPECT_EQ(help.requests[0].topic, QStringLiteral("/Orvadres/IDH_GROUPEDIT_DLG.htm"));

    // Three paths that are not an existing file: an empty string, a name that was never created,
    // and the folder itself.
    for (const QString& missing : {QString(), dir.filePath(QStringLiteral("japanese.chm")), dir.path()})
        EXPECT_FALSE(ui::showHelp(help, missing, {0})) << missing.toStdString();
    // The count is still one, so none of the three failed calls reached the service.
    EXPECT_EQ(help.requests.size(), 1u);
}

TEST(HelpCommand, TheHelpFileComesFromTheApplication) {
    // The property is cleared at the end so that later tests sharing the one QApplication see no
    // help file.
    qApp->setProperty("helpFilePath", QStringLiteral("/opt/editor/help/english.chm"));
    EXPECT_EQ(ui::applicationHelpFile(), QStringLiteral("/opt/editor/help/english.chm"));
    qApp->setProperty("helpFilePath", QVariant());
    EXPECT_EQ(ui::applicationHelpFile(), QString());
}

// The first viewer gets a single URL argument, "file:" plus the path, "#", the viewer name, ":"
// and the topic; the second gets -showPage, the topic and then the file as three separate
// arguments.
TEST(HelpViewer, ArgumentsPutTheFileAtThePage) {
    EXPECT_EQ(ui::viewerArguments(QStringLiteral("xchm"), QStringLiteral("/h/english.chm"),
                                  QStringLiteral("/Orvadres/IDH_NEWGROUP_DLG.htm")),
              QStringList{QStringLiteral("file:/h/english.chm#xchm:/Orvadres/IDH_NEWGROUP_DLG.htm")});
    EXPECT_EQ(ui::viewerArguments(QStringLiteral("kchmviewer"), QStringLiteral("/h/english.chm"),
                                  QStringLiteral("/Orvadres/IDH_NEWGROUP_DLG.htm")),
              (QStringList{QStringLiteral("-showPage"), QStringLiteral("/Orvadres/IDH_NEWGROUP_DLG.htm"),
                           QStringLiteral("/h/english.chm")}));
}

// Reads what a stand-in viewer recorded, waiting for the detached process.
QByteArray recordedArguments(const QString& path) {
    // The viewer runs detached, so there is no process to wait on: the loop polls every 20 ms for
    // up to 10 s and accepts only content ending in the END line. An empty result means the
    // timeout was reached.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray content = file.readAll();
            if (content.endsWith("END\n")) return content;
        }
        QThread::msleep(20);
    }
    return {};
}

// A search folder with no viewer in it makes showTopic return false. Each viewer name is then
// tried in a fresh folder that holds only that script, so the service must find the script and
// pass exactly the arguments viewerArguments builds for that name.
TEST(HelpViewer, StartsTheFirstViewerFoundAndNothingWithoutOne) {
    QTemporaryDir empty;
    EXPECT_FALSE(ui::ViewerHelpService({empty.path()}).showTopic(QStringLiteral("/h/english.chm"), QStringLiteral("/t.htm")));

    for (const QString& viewer : {QStringLiteral("xchm"), QStringLiteral("kchmviewer")}) {
        QTemporaryDir dir;
        const QString record = dir.filePath(QStringLiteral("args"));
        // The script writes each argument on its own line and then END into record.tmp, then moves
        // that file onto record; the reader therefore sees the whole list or nothing.
        const QString script = makeFile(dir, viewer,
                                        "#!/bin/sh\n{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo END; } > '" +
                                            record.toUtf8() + ".tmp' && mv '" + record.toUtf8() + ".tmp' '" +
                                            record.toUtf8() + "'\n");
        // Owner read, write and execute: the script has to be executable for the service to run
        // it.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        EXPECT_TRUE(ui::ViewerHelpService({dir.path()}).showTopic(QStringLiteral("/h/english.chm"),
                                                                 QStringLiteral("/Orvadres/IDH_ADDRBOOK_DLG.htm")));
        const QStringList expected =
            ui::viewerArguments(viewer, QStringLiteral("/h/english.chm"), QStringLiteral("/Orvadres/IDH_ADDRBOOK_DLG.htm"));
        EXPECT_EQ(QString::fromUtf8(recordedArguments(record)), expected.join(QLatin1Char('\n')) + "\nEND\n")
            << viewer.toStdString();
    }
}

// ZAB_HELP_BUILT and ZAB_BIN_DIR come from the build. Each language's compiled file must open,
// begin with the same four bytes that makeFile used above, and contain the path of every topic for
// contexts 0 to 3.
TEST(HelpFiles, BothLanguagesAreBuiltWithEveryPage) {
#ifndef ZAB_HELP_BUILT
    GTEST_SKIP() << "the help compiler is not installed";
#endif
    for (const char* language : {"english", "japanese"}) {
        QFile file(QStringLiteral(ZAB_BIN_DIR "/help/%1.chm").arg(QLatin1String(language)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << language;
        const QByteArray content = file.readAll();
        EXPECT_TRUE(content.startsWith("ITSF")) << language;
        // The compiled file's directory lists each page by its path inside the file.
        for (int context = 0; context <= 3; ++context) {
            // helpTopic returns a wide string, so it is converted to UTF-8 before it is searched
            // for in the raw bytes.
            const QByteArray topic = QString::fromStdWString(ui::helpTopic(context)).toUtf8();
            EXPECT_TRUE(content.contains(topic)) << language << " " << topic.toStdString();
        }
    }
}

}  // namespace
