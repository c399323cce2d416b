// A save that meets another program's lock on the book: the window says that it waits, for which
// file, and Cancel gives up with the edits kept and the file untouched.
#include "document_test_support.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "addressbook/file/book_location.h"
#include "addressbook/file/named_mutex.h"
#include "ui/document/lock_wait_notice.h"

namespace {

using doctest::bytesOf;
using doctest::holds;
using doctest::namesIn;
using uitest::EditorFixture;

// Holds the book's lock on a thread of its own, as another program would, until released.
class LockHolder {
public:
    explicit LockHolder(const std::wstring& path) {
        thread_ = std::thread([this, path] {
            auto guard = addressbook::file::lockBook(addressbook::file::bookLockName(path), path);
            held_ = guard && guard->acquired();
            taken_ = true;
            while (!release_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
        while (!taken_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~LockHolder() {
        release_ = true;
        thread_.join();
    }
    bool held() const { return held_; }

private:
    std::atomic<bool> taken_{false}, held_{false}, release_{false};
    std::thread thread_;
};

QProgressDialog* shownWait(QWidget& window) {
    for (QProgressDialog* dialog : window.findChildren<QProgressDialog*>()) {
        if (dialog->isVisible()) return dialog;
    }
    return nullptr;
}

TEST(LockWait, ASaveWaitingForAnotherProgramSaysSoAndCancelKeepsTheEdits) {
    EditorFixture f{false};
    const std::wstring path = f.writeBook(QStringLiteral("busy.zab"), {{.name = L"Taro"}});
    ui::EditorServices services = f.services();
    services.showImportErrors = [](QWidget*, const ImportErrors&) {};
    auto d = std::make_unique<CAddressBookEditorDlg>(true, const_cast<Lang*>(f.lang()), false, path, nullptr, services);
    ASSERT_TRUE(d->initialise());
    d->show();
    doctest::addInWindow(*d, QStringLiteral("Mine"), QStringLiteral("0111"));
    const std::string stored = bytesOf(path);

    LockHolder other(path);
    ASSERT_TRUE(other.held());
    QString label;
    bool seen = false;
    QTimer::singleShot(1000, d.get(), [&] {
        QProgressDialog* wait = shownWait(*d);
        seen = wait != nullptr;
        if (!wait) return;
        label = wait->labelText();
        wait->cancel();
    });
    const auto start = std::chrono::steady_clock::now();
    d->saveBook();
    // Without the notice the save would wait here for as long as the other program holds on.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(label.contains(QString::fromStdWString(f.text(L"lock_waiting"))));
    EXPECT_TRUE(label.contains(QString::fromStdWString(path)));
    EXPECT_EQ(bytesOf(path), stored);
    EXPECT_TRUE(holds(namesIn(*d->book()), L"Mine"));
    EXPECT_TRUE(d->isWindowModified());
}

TEST(LockWait, AShortWaitShowsNothingAndTheNoticeGoesOnceTheWaitEnds) {
    QWidget owner;
    owner.show();
    ui::LockWaitNotice notice(nullptr, &owner);
    EXPECT_TRUE(notice.keepWaiting(L"/books/a.zab", std::chrono::milliseconds(100)));
    EXPECT_FALSE(notice.isShown());
    EXPECT_TRUE(notice.keepWaiting(L"/books/a.zab", ui::LockWaitNotice::kQuietWait));
    EXPECT_TRUE(notice.isShown());
    // The lock was taken: nobody asks any more.
    QTest::qWait(600);
    EXPECT_FALSE(notice.isShown());
}

TEST(LockWait, OffTheWindowsThreadTheWaitGoesOnQuietly) {
    QWidget owner;
    ui::LockWaitNotice notice(nullptr, &owner);
    bool keep = false;
    std::thread([&] { keep = notice.keepWaiting(L"/books/a.zab", std::chrono::seconds(5)); }).join();
    EXPECT_TRUE(keep);
    EXPECT_FALSE(notice.isShown());
}

}  // namespace
