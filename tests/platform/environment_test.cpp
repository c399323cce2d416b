#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/environment.h"

namespace {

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
    EXPECT_EQ(dir, std::string(ZAB_BIN_DIR).substr(0, std::string(ZAB_BIN_DIR).rfind('/')) + "/tests");

    setenv("XDG_DOCUMENTS_DIR", "/srv/docs", 1);
    EXPECT_EQ(platform::documentsDir(), "/srv/docs");
    unsetenv("XDG_DOCUMENTS_DIR");
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(platform::documentsDir(), "/home/u/Documents");
}

}  // namespace
