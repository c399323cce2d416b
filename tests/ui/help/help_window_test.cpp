// The help window on the built help: pages, history, search, size, and its use while dialogs run.
#include "ui/help/window/help_browser.h"
#include "ui/help/help_service.h"
#include "ui/help/help_window_calls.h"
#include "ui/help/window/help_window.h"

#include "support/ui_test_support.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QHelpContentWidget>
#include <QHelpIndexWidget>
#include <QLibrary>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace {

// Built collections for each language, under the build directory.
const QString kEnglish = QStringLiteral(ZAB_BIN_DIR "/help/english.qhc");
const QString kJapanese = QStringLiteral(ZAB_BIN_DIR "/help/japanese.qhc");

// Page paths as plain strings, which failure messages print readably.
std::string pageOf(const ui::HelpWindow* window) {
    // A null window gives an empty string, so a failed open shows as a mismatch rather than a
    // crash.
    return window ? window->currentPage().path().toStdString() : std::string();
}

class HelpWindowTest : public ::testing::Test {
protected:
    // The single window is discarded after each test, so the next open builds a fresh one.
    void TearDown() override { ui::HelpWindow::discard(); }

    // Each call loads a catalogue in the given language and asks for the topic through a service
    // over it. It returns null when the help cannot be shown, and otherwise returns the one shared
    // window.
    ui::HelpWindow* open(const QString& collection, const wchar_t* topic, bool japanese = false) {
        lang_ = uitest::shippedLang(japanese);
        ui::HelpWindowService service(lang_.get());
        if (!ui::showHelpTopic(service, collection, topic)) return nullptr;
        return ui::HelpWindow::instance();
    }

    // The pages the search tab lists for words.
    static std::vector<std::string> searchFor(ui::HelpWindow* window, const QString& words) {
        // Reads each result's URL from its UserRole data. The paths carry the "/doc" prefix, like
        // the pages shown.
        window->search(words);
        std::vector<std::string> pages;
        for (int i = 0; i < window->searchResults()->count(); ++i)
            pages.push_back(window->searchResults()->item(i)->data(Qt::UserRole).toUrl().path().toStdString());
        return pages;
    }

    std::unique_ptr<Lang> lang_;
};

TEST_F(HelpWindowTest, OpensAtThePageWithTheCatalogueTextsAndKeepsItsHistory) {
    ui::HelpWindow* window = open(kEnglish, L"/Orvadres/IDH_GROUPEDIT_DLG.htm");
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(pageOf(window), std::string("/doc/Orvadres/IDH_GROUPEDIT_DLG.htm"));
    EXPECT_TRUE(window->browser()->toPlainText().startsWith(QStringLiteral("Editing groups")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Address Book Editor Help"));
    EXPECT_EQ(window->tabs()->tabText(0), QStringLiteral("Contents"));
    EXPECT_EQ(window->tabs()->tabText(2), QStringLiteral("Search"));
    // Only one page has been shown so far, so there is nothing to go back to.
    EXPECT_FALSE(window->backButton()->isEnabled());

    // A second request reuses the one window; back and forward walk the pages shown.
    ASSERT_EQ(open(kEnglish, L"/Orvadres/IDH_NEWGROUP_DLG.htm"), window);
    EXPECT_EQ(pageOf(window), std::string("/doc/Orvadres/IDH_NEWGROUP_DLG.htm"));
    ASSERT_TRUE(window->backButton()->isEnabled());
    window->backButton()->click();
    EXPECT_EQ(pageOf(window), std::string("/doc/Orvadres/IDH_GROUPEDIT_DLG.htm"));
    ASSERT_TRUE(window->forwardButton()->isEnabled());
    window->forwardButton()->click();
    EXPECT_EQ(pageOf(window), std::string("/doc/Orvadres/IDH_NEWGROUP_DLG.htm"));
}

TEST_F(HelpWindowTest, FollowsTheCatalogueLanguage) {
    ui::HelpWindow* window = open(kJapanese, L"/Orvadres/IDH_ADDRBOOK_DLG.htm", true);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->browser()->toPlainText().startsWith(QStringLiteral("アドレス帳の画面")));
    // Tab 1 is the index; its title comes from the Japanese catalogue.
    EXPECT_EQ(window->tabs()->tabText(1), QStringLiteral("索引"));
    // Another collection replaces the window: still one per process.
    ui::HelpWindow* english = open(kEnglish, L"/Orvadres/IDH_ADDRBOOK_DLG.htm");
    ASSERT_TRUE(english);
    EXPECT_EQ(ui::HelpWindow::instance(), english);
    EXPECT_TRUE(english->browser()->toPlainText().startsWith(QStringLiteral("The address book window")));
}

// The contents mark the page shown, and the index opens the page of a keyword typed into it.
TEST_F(HelpWindowTest, ContentsFollowThePageAndTheIndexOpensAKeywordsPage) {
    ui::HelpWindow* window = open(kEnglish, L"/Orvadres/IDH_NEWGROUP_DLG.htm");
    ASSERT_TRUE(window);
    QHelpContentWidget* contents = window->contents();
    // Both the contents and the index are waited on for up to ten seconds, since their models may
    // fill after the window appears.
    ASSERT_TRUE(QTest::qWaitFor([&] { return contents->currentIndex().isValid(); }, 10000));
    EXPECT_EQ(contents->currentIndex().data().toString(), QStringLiteral("New group"));

    QHelpIndexWidget* index = window->index();
    ASSERT_TRUE(QTest::qWaitFor([&] { return index->model()->rowCount() > 0; }, 10000));
    // Typing "vcf" filters the index, and Return opens the page of the chosen keyword. The
    // contents then mark that page's entry.
    QTest::keyClicks(window->indexFilter(), QStringLiteral("vcf"));
    QTest::keyClick(window->indexFilter(), Qt::Key_Return);
    EXPECT_EQ(pageOf(window), "/doc/Orvadres/contacts.htm");
    EXPECT_EQ(contents->currentIndex().data().toString(), QStringLiteral("Contacts from a mail client or phone"));
}

TEST_F(HelpWindowTest, SearchFindsThePagesThatHoldEveryWord) {
    ui::HelpWindow* window = open(kEnglish, L"/Orvadres/IDH_ADDRBOOK_DLG.htm");
    ASSERT_TRUE(window);
    const std::string zabtool = "/doc/Orvadres/zabtool.htm";
    EXPECT_EQ(searchFor(window, QStringLiteral("unreadable")), std::vector<std::string>{zabtool});
    // Case and surrounding spaces do not matter, and every word must be on a page: adding
    // "xylophone" finds nothing.
    EXPECT_EQ(searchFor(window, QStringLiteral("  UnReadable ")), std::vector<std::string>{zabtool});
    EXPECT_EQ(searchFor(window, QStringLiteral("xylophone")), std::vector<std::string>());
    EXPECT_EQ(searchFor(window, QStringLiteral("unreadable xylophone")), std::vector<std::string>());
    EXPECT_EQ(searchFor(window, QStringLiteral(" ")), std::vector<std::string>());
    // The page that names the words most often comes first.
    const std::vector<std::string> groups = searchFor(window, QStringLiteral("group"));
    // More than three hits, so that the check on which page comes first means something.
    ASSERT_GT(groups.size(), 3u);
    EXPECT_EQ(groups.front(), "/doc/Orvadres/IDH_GROUPEDIT_DLG.htm");
    // A found page opens from the list.
    ASSERT_EQ(searchFor(window, QStringLiteral("unreadable")).size(), 1u);
    EXPECT_EQ(window->searchResults()->item(0)->text(), QStringLiteral("The command-line tool zabtool"));
    // Emitting the signal stands in for the user choosing the item in the list.
    emit window->searchResults()->itemActivated(window->searchResults()->item(0));
    EXPECT_EQ(pageOf(window), zabtool);
}

// Japanese runs on without spaces: a word inside a sentence is found all the same.
TEST_F(HelpWindowTest, SearchFindsWordsInsideJapaneseSentences) {
    ui::HelpWindow* window = open(kJapanese, L"/Orvadres/IDH_ADDRBOOK_DLG.htm", true);
    ASSERT_TRUE(window);
    EXPECT_EQ(searchFor(window, QStringLiteral("再インストール")), std::vector<std::string>{"/doc/Orvadres/messages.htm"});
    EXPECT_EQ(searchFor(window, QStringLiteral("SIP")), std::vector<std::string>{"/doc/Orvadres/IDH_ADDRBOOK_DLG.htm"});
}

TEST_F(HelpWindowTest, AMissingOrBrokenCollectionOpensNothing) {
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("english.qhc"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a help collection");
    file.close();
    // An empty path, a missing file, a folder, and a file that is not a collection each open
    // nothing and leave no window behind.
    for (const QString& collection : {QString(), dir.filePath(QStringLiteral("japanese.qhc")), dir.path(), broken}) {
        EXPECT_FALSE(open(collection, L"/Orvadres/IDH_ADDRBOOK_DLG.htm")) << collection.toStdString();
        EXPECT_FALSE(ui::HelpWindow::instance());
    }
}

TEST_F(HelpWindowTest, RemembersItsSize) {
    ui::HelpWindow* window = open(kEnglish, L"/Orvadres/IDH_ADDRBOOK_DLG.htm");
    ASSERT_TRUE(window);
    window->resize(640, 470);
    // Closing and discarding lets the size be saved. The next open then builds a new window, which
    // must read the size back.
    window->close();
    ui::HelpWindow::discard();
    // The test's main points the per-user settings at a temporary folder, so this reads only what
    // this run wrote.
    EXPECT_EQ(QSettings(QStringLiteral("ORVANE"), QStringLiteral("PC FAX")).value(QStringLiteral("AddressBook2/helpWindowSize")).toSize(),
              QSize(640, 470));
    window = open(kEnglish, L"/Orvadres/IDH_ADDRBOOK_DLG.htm");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->size(), QSize(640, 470));
}

// Clicks the back button the way a user would, through the window system, so that a window
// blocked by a modal dialog ignores it.
void clickBack(ui::HelpWindow* window) {
    // The click goes through the window handle at the button's centre, mapped into window
    // coordinates, so Qt's modal blocking applies as it would to a user.
    QWindow* handle = window->windowHandle();
    const QPoint at = window->backButton()->mapTo(window, window->backButton()->rect().center());
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, at);
}

TEST_F(HelpWindowTest, StaysUsableWhileModalDialogsComeAndGo) {
    QDialog outer;
    outer.setWindowTitle(QStringLiteral("outer"));
    std::string pageWhileOuter, pageWhileInner, pageAfterInner;
    // A zero-delay timer on outer fires once outer.exec has started its loop, so everything here
    // runs while outer is modal.
    QTimer::singleShot(0, &outer, [&] {
        ui::HelpWindow* window = open(kEnglish, L"/Orvadres/IDH_GROUPEDIT_DLG.htm");
        ASSERT_TRUE(window);
        // A second page gives the back button somewhere to go; after going back, the window shows
        // the group editing page.
        open(kEnglish, L"/Orvadres/IDH_NEWGROUP_DLG.htm");
        clickBack(window);
        pageWhileOuter = pageOf(window);
        // Opens the new group page again, so each later back click starts from it and lands on the
        // group editing page.
        open(kEnglish, L"/Orvadres/IDH_NEWGROUP_DLG.htm");

        QDialog inner(&outer);
        // Runs inside inner's modal loop, after a 20 ms pause for events, so the click happens
        // while inner blocks outer.
        QTimer::singleShot(0, &inner, [&] {
            QTest::qWait(20);
            clickBack(window);
            pageWhileInner = pageOf(window);
            open(kEnglish, L"/Orvadres/IDH_NEWGROUP_DLG.htm");
            inner.reject();
        });
        inner.exec();
        // Back in outer's loop after inner closes; the window must still take the click.
        QTest::qWait(20);
        clickBack(window);
        pageAfterInner = pageOf(window);
        outer.reject();
    });
    outer.exec();
    const std::string back = "/doc/Orvadres/IDH_GROUPEDIT_DLG.htm";
    EXPECT_EQ(pageWhileOuter, back);
    EXPECT_EQ(pageWhileInner, back);
    EXPECT_EQ(pageAfterInner, back);
}

// The editor does not link the window: it loads it from the module built beside it.
TEST(HelpWindowModule, OffersTheWindowsCalls) {
    // Loads the module built beside the tests and looks up its entry point by name. Calling the
    // entry gives the table of calls, whose two members must both be set.
    QLibrary module(QStringLiteral(ZAB_BIN_DIR "/libzabhelpwindow.so"));
    const auto entry = reinterpret_cast<ui::HelpWindowEntry>(module.resolve(ui::kHelpWindowEntry));
    ASSERT_TRUE(entry) << module.errorString().toStdString();
    const ui::HelpWindowCalls* calls = entry();
    ASSERT_TRUE(calls);
    EXPECT_TRUE(calls->showTopic);
    EXPECT_TRUE(calls->discard);
}

}  // namespace
