/*
 * Checks QtRecentFilesStore, which keeps recent book paths in the user's native settings under the
 * AddressBook2 group as a count "num" and numbered entries file1, file2 and so on. SetUp points
 * user-scope native settings at a fresh temporary directory, so each test starts empty. raw()
 * opens the same organisation and application as the store, to read or plant values directly.
 */
#include "ui/services/settings_store.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // This has to run before any QSettings is opened, because it only redirects where later
        // ones look.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    }
    QSettings raw() const { return QSettings(QStringLiteral("ORVANE"), QStringLiteral("PC FAX")); }
    QTemporaryDir dir_;
};

TEST_F(SettingsStoreTest, StoresCountAndNumberedEntriesInTheEditorsSection) {
    ui::QtRecentFilesStore store;
    store.store({L"/home/u/a.zab", L"/home/u/\u3042.zab", L"/c.zab"});
    // The second store sets num to 1 and rewrites only file1.
    store.store({L"/b.zab"});
    QSettings settings = raw();
    EXPECT_EQ(settings.value(QStringLiteral("AddressBook2/num")).toInt(), 1);
    EXPECT_EQ(settings.value(QStringLiteral("AddressBook2/file1")).toString(), QStringLiteral("/b.zab"));
    // Entries beyond the count are left as they were.
    EXPECT_EQ(settings.value(QStringLiteral("AddressBook2/file3")).toString(), QStringLiteral("/c.zab"));
    EXPECT_EQ(store.load(), (std::vector<std::wstring>{L"/b.zab"}));
}

TEST_F(SettingsStoreTest, LoadsWhatIsStoredWithoutTrimmingAndToleratesGapsAndBadCounts) {
    {
        QSettings settings = raw();
        settings.setValue(QStringLiteral("AddressBook2/num"), 5);
        for (int i : {1, 2, 3, 5}) settings.setValue(QStringLiteral("AddressBook2/file%1").arg(i), QStringLiteral("/same"));
    }
    ui::QtRecentFilesStore store;
    // With num at 5 and file4 missing, the gap loads as an empty path, and repeated paths are all
    // kept.
    EXPECT_EQ(store.load(), (std::vector<std::wstring>{L"/same", L"/same", L"/same", L"", L"/same"}));
    // A negative count or one that is not a number loads nothing.
    for (const QVariant& bad : {QVariant(-3), QVariant(QStringLiteral("many"))}) {
        raw().setValue(QStringLiteral("AddressBook2/num"), bad);
        EXPECT_TRUE(store.load().empty());
    }
    raw().remove(QStringLiteral("AddressBook2"));
    EXPECT_TRUE(store.load().empty());
}

}  // namespace
