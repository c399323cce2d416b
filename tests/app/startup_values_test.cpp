/*
 * Tests the startup helpers that derive the editor folder, the executable's base name and the
 * companion file paths from the executable path, pick the resource set file by language and decide
 * whether the western layout applies. The path and choice cases are pure functions and need no Qt.
 * The ResourceSetRegistration fixture creates the QApplication and registers real .rcc files from
 * ZAB_BIN_DIR, and each test unregisters its set again. ScopedEnv sets ZAB_UI_LANGID for one scope
 * so that Lang picks a known language when no catalogue decides it.
 */
#include "app/startup_values.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QResource>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/resource_set.h"
#include "lang/lang.h"
#include "qt_app.h"

namespace {

struct PathCase {
    std::wstring input;
    std::wstring expected;
};

TEST(StartupPaths, FolderAndBaseNameOfTheExecutable) {
    const std::vector<PathCase> folders = {
        {L"/opt/fax/AddressBookEditor", L"/opt/fax"},
        {L"/AddressBookEditor", L"/"},
        {L"AddressBookEditor", L"AddressBookEditor"},  // no folder part: used whole
    };
    // "/AddressBookEditor" keeps the root as "/" rather than giving an empty folder.
    for (const auto& c : folders) EXPECT_EQ(app::folderOfExecutable(c.input), c.expected);

    const std::vector<PathCase> baseNames = {
        {L"/opt/fax/AddressBookEditor", L"AddressBookEditor"},
        {L"C:/P/AddressBookEditor.exe", L"AddressBookEditor"},
        {L"/opt/fax.d/editor", L"editor"},  // a dot in the folder is no extension
        {L"/opt/.hidden", L".hidden"},
    };
    // Only the part after the last slash loses its extension, so ".exe" goes while "fax.d" in the
    // folder and the leading dot of ".hidden" stay.
    for (const auto& c : baseNames) EXPECT_EQ(app::executableBaseName(c.input), c.expected);
}

TEST(StartupPaths, CompanionFilesLieBesideTheExecutable) {
    EXPECT_EQ(app::wordingFolder(L"/opt/P"), L"/opt/P/wording/");
    EXPECT_EQ(app::helpFilePath(L"/opt/P", L"english"), L"/opt/P/help/english.qhc");
    // The file name carries "jp" for japanese. The path is built whether or not the file exists.
    EXPECT_EQ(app::resourceSetPath(L"/opt/P", L"japanese"), L"/opt/P/resource_jp.rcc");
    // The root folder keeps its single slash.
    EXPECT_EQ(app::wordingFolder(L"/"), L"/wording/");
    EXPECT_EQ(app::helpFilePath(L"/", L"japanese"), L"/help/japanese.qhc");

    // The running test binary's own folder, as the editor finds its own.
    const std::wstring folder = app::editorFolder();
    ASSERT_FALSE(folder.empty());
    // editorFolder has no trailing slash, so the helpers above add "/" themselves.
    EXPECT_NE(folder.back(), L'/');
    EXPECT_TRUE(QFile::exists(QString::fromStdWString(folder)));
}

TEST(ResourceSetChoice, OnlyExactJapaneseSelectsTheJapaneseSet) {
    struct Case {
        std::wstring language;
        std::wstring file;
        bool westernWhenRegistered;
    };
    const std::vector<Case> cases = {
        {L"japanese", L"resource_jp.rcc", false},
        {L"Japanese", L"resource_other.rcc", true},
        {L"japanese ", L"resource_other.rcc", true},
        {L"english", L"resource_other.rcc", true},
        {L"", L"resource_other.rcc", true},
    };
    for (const auto& c : cases) {
        // Only the exact lowercase "japanese" maps to resource_jp.rcc; a different case or a
        // trailing space falls to resource_other.rcc.
        EXPECT_EQ(app::resourceSetFileName(c.language), c.file);
        // westernLayout is false only when the set registered and the language is exactly
        // "japanese".
        EXPECT_EQ(app::westernLayout(c.language, true), c.westernWhenRegistered);
        EXPECT_TRUE(app::westernLayout(c.language, false));  // a failed load never hides fields
    }
}

// Environment variable set for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The comma operator saves the old value and marks it present in one statement.
        if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (hadOld_) {
            // Puts back the saved value, or removes the variable if it was not set before the
            // scope began.
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the caller's pointer is kept, so the name must outlive the ScopedEnv; the string
    // literals used here do.
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

class ResourceSetRegistration : public ::testing::Test {
protected:
    void SetUp() override { ensureQtApplication(); }
    // ZAB_BIN_DIR names the build folder that holds the wording catalogues and the .rcc sets these
    // tests load.
    const std::wstring binFolder = QString::fromUtf8(ZAB_BIN_DIR).toStdWString();
};

TEST_F(ResourceSetRegistration, JapaneseCatalogueWithTheJapaneseSet) {
    // With this id, Lang loads the Japanese catalogue, as the next asserts check.
    ScopedEnv ui("ZAB_UI_LANGID", "0x0411");
    const Lang lang(app::wordingFolder(binFolder));
    ASSERT_TRUE(lang.hasCatalogue());
    ASSERT_EQ(lang.language(), L"japanese");
    ASSERT_TRUE(app::registerResourceSet(binFolder, lang.language()));
    EXPECT_FALSE(app::westernLayout(lang.language(), true));
    // These resource paths exist only after a resource set has been registered.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/dialogs/102.ui")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/icons/6000.png")));
    // Unregistering removes :/dialogs/102.ui again; otherwise it would stay visible and break the
    // test that expects it to be missing.
    QResource::unregisterResource(
        QString::fromStdWString(app::resourceSetPath(binFolder, lang.language())));
}

TEST_F(ResourceSetRegistration, JapaneseWithTheSetMissingKeepsWesternLayout) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::wstring editor = folder.path().toStdWString();
    const bool registered = app::registerResourceSet(editor, L"japanese");
    EXPECT_FALSE(registered);
    EXPECT_TRUE(app::westernLayout(L"japanese", registered));
    // With nothing registered the dialog is absent, which holds only because the other tests
    // unregister their sets.
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/dialogs/102.ui")));
}

TEST_F(ResourceSetRegistration, OtherLanguagesUseTheOtherSet) {
    ScopedEnv ui("ZAB_UI_LANGID", "0x0409");
    const Lang lang(app::wordingFolder(binFolder));
    ASSERT_EQ(lang.language(), L"english");
    ASSERT_TRUE(app::registerResourceSet(binFolder, lang.language()));
    EXPECT_TRUE(app::westernLayout(lang.language(), true));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/dialogs/102.ui")));
    QResource::unregisterResource(
        QString::fromStdWString(app::resourceSetPath(binFolder, lang.language())));
}

// A language without help of its own shows the English help; with neither, the language's own
// path stays, so that the message about missing help names it.
TEST(StartupPaths, HelpFallsBackToEnglish) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::wstring editor = folder.path().toStdWString();
    // With no help folder at all, the requested language's own path comes back even though the
    // file is missing.
    EXPECT_EQ(app::helpFilePath(editor, L"german"), editor + L"/help/german.qhc");
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("help")));
    for (const char* name : {"help/english.qhc", "help/japanese.qhc"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // german has no file and english does, so the English path is chosen.
    EXPECT_EQ(app::helpFilePath(editor, L"german"), editor + L"/help/english.qhc");
    EXPECT_EQ(app::helpFilePath(editor, L"japanese"), editor + L"/help/japanese.qhc");
    EXPECT_EQ(app::helpFilePath(editor, L"english"), editor + L"/help/english.qhc");
}

TEST(StartupLanguage, NoCatalogueFallsBackToTheUserInterfaceLanguage) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::wstring editor = folder.path().toStdWString();
    struct Case {
        const char* langId;
        std::wstring language;
    };
    // An id other than these two named languages gives english, like 0x0409.
    for (const Case& c : {Case{"0x0411", L"japanese"}, Case{"0x0409", L"english"},
                          Case{"0x0804", L"english"}}) {
        ScopedEnv ui("ZAB_UI_LANGID", c.langId);
        const Lang lang(app::wordingFolder(editor));
        EXPECT_FALSE(lang.hasCatalogue());
        EXPECT_EQ(lang.language(), c.language);
        EXPECT_EQ(app::helpFilePath(editor, lang.language()),
                  editor + L"/help/" + c.language + L".qhc");
        // Without a catalogue, text() returns an empty string for any key.
        EXPECT_EQ(lang.text(L"dialog_addressbook"), L"");
    }
}

}  // namespace
