/*
 * These tests check how a help page is chosen and that the built help holds each one. The top of
 * the dialog context stack picks a page, and dialogs without a context are mapped from their
 * template id. The collection path comes from the application's helpFilePath property. Each built
 * collection, English and Japanese, registers one namespace for its language and serves every
 * chosen page with a title and a heading.
 */
#include "ui/help/help_url.h"
#include "ui/help/help_service.h"
#include "ui/help/help_topics.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHelpEngineCore>

#include <string>
#include <vector>

namespace {

// Folder holding the built english.qhc and japanese.qhc.
const QString kBuiltHelp = QStringLiteral(ZAB_BIN_DIR "/help");

// Only the top entry counts: {0, 1, 3, 0} ends at 0 and gives the address book page again. An
// empty stack and the unknown tops 4 and -1 also fall back to that page.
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
    // The stack size is streamed so a failure says which case it was.
    for (const auto& c : cases) EXPECT_EQ(ui::helpTopicForStack(c.stack), c.topic) << c.stack.size();
}

TEST(HelpTopics, DialogsWithoutAContextFindTheirPageByTemplate) {
    // Two templates share each page: 132 and 133 give the information page, 134 and 135 the import
    // error page, and 136 the address book page.
    EXPECT_EQ(ui::helpTopicForTemplate(132), L"/Orvadres/IDH_INFO_DLG.htm");
    EXPECT_EQ(ui::helpTopicForTemplate(133), L"/Orvadres/IDH_INFO_DLG.htm");
    EXPECT_EQ(ui::helpTopicForTemplate(134), L"/Orvadres/IDH_IMPORTERROR_DLG.htm");
    EXPECT_EQ(ui::helpTopicForTemplate(135), L"/Orvadres/IDH_IMPORTERROR_DLG.htm");
    EXPECT_EQ(ui::helpTopicForTemplate(136), L"/Orvadres/IDH_ADDRBOOK_DLG.htm");
}

TEST(HelpCommand, TheCollectionComesFromTheApplication) {
    qApp->setProperty("helpFilePath", QStringLiteral("/opt/editor/help/english.qhc"));
    EXPECT_EQ(ui::applicationHelpFile(), QStringLiteral("/opt/editor/help/english.qhc"));
    qApp->setProperty("helpFilePath", QVariant());
    // Once the property is cleared, the path is an empty QString.
    EXPECT_EQ(ui::applicationHelpFile(), QString());
}

// Every page a dialog opens, in both languages, is in the built help with a title of its own;
// each language keeps its pages in its own namespace.
TEST(HelpFiles, BothLanguagesHoldThePageOfEveryDialog) {
    std::vector<std::wstring> topics;
    // Contexts 0 to 3 and templates 132 to 135 make up the pages collected here.
    for (int context = 0; context <= 3; ++context) topics.push_back(ui::helpTopic(context));
    for (int templateId : {132, 133, 134, 135}) topics.push_back(ui::helpTopicForTemplate(templateId));
    for (const char* language : {"english", "japanese"}) {
        SCOPED_TRACE(language);
        QHelpEngineCore engine(kBuiltHelp + QStringLiteral("/%1.qhc").arg(QLatin1String(language)));
        // Read-only, so opening the built collection does not write to it.
        engine.setReadOnly(true);
        ASSERT_TRUE(engine.setupData()) << engine.error().toStdString();
        const QStringList namespaces = engine.registeredDocumentations();
        // Exactly one namespace, named after the language.
        ASSERT_EQ(namespaces, QStringList{QStringLiteral("orvane.addressbook.") + QLatin1String(language)});
        for (const std::wstring& topic : topics) {
            // A page missing from the collection yields no data, which fails the check below.
            const QByteArray page = engine.fileData(ui::topicUrl(namespaces.first(), QString::fromStdWString(topic)));
            EXPECT_TRUE(page.contains("<title>") && page.contains("<h1>")) << QString::fromStdWString(topic).toStdString();
        }
    }
}

}  // namespace
