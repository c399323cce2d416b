/*
 * Tests lookups of the environment: a language id from a locale name or from the ZAB_UI_LANGID
 * override, the program's own folder, the documents folder, and the data folder chosen for a
 * program folder. Tests set the variables they need and unset most of them afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/environment.h"

namespace {

// The language part alone ("ja") is enough. "C" and an unknown locale both give 0x0409.
TEST(Environment, LanguageIds) {
    EXPECT_EQ(platform::languageIdForLocale("ja_JP.UTF-8"), 0x0411);
    EXPECT_EQ(platform::languageIdForLocale("en_US.UTF-8"), 0x0409);
    EXPECT_EQ(platform::languageIdForLocale("es_ES"), 0x0c0a);
    EXPECT_EQ(platform::languageIdForLocale("zh_CN.GB18030"), 0x0804);
    EXPECT_EQ(platform::languageIdForLocale("ja"), 0x0411);
    EXPECT_EQ(platform::languageIdForLocale("C"), 0x0409);
    EXPECT_EQ(platform::languageIdForLocale("xx_YY"), 0x0409);

    setenv("ZAB_UI_LANGID", "0x0411", 1);
    EXPECT_EQ(platform::userUiLanguage(), 0x0411);
    // An empty ZAB_UI_LANGID counts as absent, so LC_ALL decides, and de_DE gives 0x0407.
    setenv("ZAB_UI_LANGID", "", 1);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(platform::userUiLanguage(), 0x0407);
    unsetenv("LC_ALL");
    unsetenv("ZAB_UI_LANGID");
}

TEST(Environment, Folders) {
    const std::string dir = platform::executableDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir.back(), '/');
    // The expected folder is ZAB_BIN_DIR with its last component replaced by "tests".
    EXPECT_EQ(dir, std::string(ZAB_BIN_DIR).substr(0, std::string(ZAB_BIN_DIR).rfind('/')) + "/tests");

    setenv("XDG_DOCUMENTS_DIR", "/srv/docs", 1);
    EXPECT_EQ(platform::documentsDir(), "/srv/docs");
    unsetenv("XDG_DOCUMENTS_DIR");
    // With XDG_DOCUMENTS_DIR unset, the documents folder becomes HOME followed by "/Documents".
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(platform::documentsDir(), "/home/u/Documents");
}

// Companion files: beside the program in a build tree, in share/ relative to it when installed.
TEST(Environment, DataFolderOfBuildAndInstalledTrees) {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/zab-data-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    // build has a wording folder beside the program. usr has one only under share. both has one
    // beside the program and a share folder without wording. bare has neither. Only usr is sent to
    // share; the others keep the program's folder.
    for (const char* dir : {"build/bin/wording", "usr/bin", "usr/share/addressbookeditor/wording",
                            "both/bin/wording", "both/share/addressbookeditor", "bare/bin"}) {
        fs::create_directories(root + "/" + dir);
    }
    EXPECT_EQ(platform::dataDirFor(root + "/build/bin"), root + "/build/bin");
    EXPECT_EQ(platform::dataDirFor(root + "/usr/bin"), root + "/usr/share/addressbookeditor");
    EXPECT_EQ(platform::dataDirFor(root + "/both/bin"), root + "/both/bin");
    EXPECT_EQ(platform::dataDirFor(root + "/bare/bin"), root + "/bare/bin");
    // A file where the folder should be is not a data folder.
    fs::create_directories(root + "/file/bin");
    fs::create_directories(root + "/file/share");
    { std::FILE* f = std::fopen((root + "/file/share/addressbookeditor").c_str(), "w"); std::fclose(f); }
    // A regular file in place of the share folder is not taken for it, so the program's folder is
    // used.
    EXPECT_EQ(platform::dataDirFor(root + "/file/bin"), root + "/file/bin");
    fs::remove_all(root);
}

}  // namespace
