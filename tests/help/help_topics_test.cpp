/*
 * Tests help lookup and the handling of help collections. A dialog stack or a template id maps to
 * a page path, and the helpFilePath property of the application gives the collection. The built
 * English and Japanese collections are opened with QHelpEngineCore to check that every page a
 * dialog uses is present. cachedCollection copies a read-only collection and its compressed help
 * into a cache folder, and refreshes the copy and removes the search index when the source
 * changes.
 */
#include "ui/help/help_collection.h"
#include "ui/help/help_service.h"
#include "ui/help/help_topics.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHelpEngineCore>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// The built collections, one per language, named by language with the .qhc extension.
const QString kBuiltHelp = QStringLiteral(ZAB_BIN_DIR "/help");

// Only the last entry of the stack counts: 1, 2 and 3 choose their dialog's page, and an empty
// stack, 0 or any other number gives the address book page.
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
    for (const auto& c : cases) EXPECT_EQ(ui::helpTopicForStack(c.stack), c.topic) << c.stack.size();
}

// Template ids pair up, with 132 and 133 giving the info page and 134 and 135 the import error
// page; 136 falls back to the address book page.
TEST(HelpTopics, DialogsWithoutAContextFindTheirPageByTemplate) {
    EXPECT_EQ(ui::helpTopicForTemplate(132), L"/Orvadres/IDH_INFO_DLG.htm");
    EXPECT_EQ(ui::helpTopicForTemplate(133), L"/Orvadres/IDH_INFO_DLG.htm");
    EXPECT_EQ(ui::helpTopicForTemplate(134), L"/Orvadres/IDH_IMPORTERROR_DLG.htm");
    EXPECT_EQ(ui::helpTopicForTemplate(135), L"/Orvadres/IDH_IMPORTERROR_DLG.htm");
    EXPECT_EQ(ui::helpTopicForTemplate(136), L"/Orvadres/IDH_ADDRBOOK_DLG.htm");
}

TEST(HelpCommand, TheCollectionComesFromTheApplication) {
    qApp->setProperty("helpFilePath", QStringLiteral("/opt/editor/help/english.qhc"));
    EXPECT_EQ(ui::applicationHelpFile(), QStringLiteral("/opt/editor/help/english.qhc"));
    // The property is cleared afterwards so that later tests see no collection, and an unset
    // property gives an empty path.
    qApp->setProperty("helpFilePath", QVariant());
    EXPECT_EQ(ui::applicationHelpFile(), QString());
}

// Every page a dialog opens, in both languages, is in the built help with a title of its own;
// each language keeps its pages in its own namespace.
TEST(HelpFiles, BothLanguagesHoldThePageOfEveryDialog) {
    std::vector<std::wstring> topics;
    for (int context = 0; context <= 3; ++context) topics.push_back(ui::helpTopic(context));
    for (int templateId : {132, 133, 134, 135}) topics.push_back(ui::helpTopicForTemplate(templateId));
    for (const char* language : {"english", "japanese"}) {
        SCOPED_TRACE(language);
        QHelpEngineCore engine(kBuiltHelp + QStringLiteral("/%1.qhc").arg(QLatin1String(language)));
        // Read-only, so opening the built collection does not write to it.
        engine.setReadOnly(true);
        ASSERT_TRUE(engine.setupData()) << engine.error().toStdString();
        const QStringList namespaces = engine.registeredDocumentations();
        // Each file registers exactly one namespace, ending in its language.
        ASSERT_EQ(namespaces, QStringList{QStringLiteral("orvane.addressbook.") + QLatin1String(language)});
        for (const std::wstring& topic : topics) {
            // fileData is empty for a page that is not found, so a missing topic fails the title
            // and h1 check.
            const QByteArray page = engine.fileData(ui::topicUrl(namespaces.first(), QString::fromStdWString(topic)));
            EXPECT_TRUE(page.contains("<title>") && page.contains("<h1>")) << QString::fromStdWString(topic).toStdString();
        }
    }
}

TEST(HelpFiles, AReadOnlyCollectionIsUsedFromACopyThatFollowsTheOriginal) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("installed"));
    const QString cache = dir.filePath(QStringLiteral("cache"));
    QDir().mkpath(source);
    for (const char* name : {"english.qhc", "english.qch"})
        ASSERT_TRUE(QFile::copy(kBuiltHelp + QLatin1Char('/') + QLatin1String(name), source + QLatin1Char('/') + QLatin1String(name)));

    // The copy keeps its file name inside the cache folder.
    const QString copy = ui::cachedCollection(source + QStringLiteral("/english.qhc"), cache);
    ASSERT_EQ(copy, cache + QStringLiteral("/english.qhc"));
    {
        QHelpEngineCore engine(copy);
        ASSERT_TRUE(engine.setupData());
        // The collection finds its compressed help beside the copy.
        EXPECT_FALSE(engine.fileData(ui::topicUrl(QStringLiteral("orvane.addressbook.english"),
                                                  QStringLiteral("/Orvadres/IDH_ADDRBOOK_DLG.htm")))
                         .isEmpty());
    }
    // A stale search index goes when the original changes, and stays while it does not.
    QDir().mkpath(cache + QStringLiteral("/.english/fts"));
    // With the source unchanged, the same path comes back and the .english index folder survives.
    EXPECT_EQ(ui::cachedCollection(source + QStringLiteral("/english.qhc"), cache), copy);
    EXPECT_TRUE(QDir(cache + QStringLiteral("/.english")).exists());
    QFile::remove(source + QStringLiteral("/english.qch"));
    // Replacing english.qch with different bytes counts as a change of the source.
    QFile::copy(kBuiltHelp + QStringLiteral("/japanese.qch"), source + QStringLiteral("/english.qch"));
    EXPECT_EQ(ui::cachedCollection(source + QStringLiteral("/english.qhc"), cache), copy);
    EXPECT_FALSE(QDir(cache + QStringLiteral("/.english")).exists());
    QFile cached(cache + QStringLiteral("/english.qch")), fresh(source + QStringLiteral("/english.qch"));
    ASSERT_TRUE(cached.open(QIODevice::ReadOnly) && fresh.open(QIODevice::ReadOnly));
    EXPECT_EQ(cached.readAll(), fresh.readAll());

    // A missing source gives an empty path from both functions; an existing collection in a
    // writable place is used where it is.
    EXPECT_EQ(ui::cachedCollection(dir.filePath(QStringLiteral("none.qhc")), cache), QString());
    EXPECT_EQ(ui::writableCollection(dir.filePath(QStringLiteral("none.qhc"))), QString());
    EXPECT_EQ(ui::writableCollection(source + QStringLiteral("/english.qhc")), source + QStringLiteral("/english.qhc"));
}

}  // namespace
