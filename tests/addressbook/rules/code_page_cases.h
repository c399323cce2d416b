#pragma once
// Expectations that differ between the double-byte Japanese and the Western code page. The suite is
// registered once per code page; under any other code page these cases are skipped.
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"

namespace rules_test {

enum class CodePage { Japanese, Western, Other };

inline CodePage currentCodePage() {
    std::string name = platform::ansiCodePage();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "CP932") return CodePage::Japanese;
    if (name == "CP1252") return CodePage::Western;
    return CodePage::Other;
}

#define SKIP_UNLESS_KNOWN_CODE_PAGE()                                                             \
    if (::rules_test::currentCodePage() == ::rules_test::CodePage::Other)                         \
    GTEST_SKIP() << "cases written for CP932 and CP1252, running under " << platform::ansiCodePage()

}  // namespace rules_test
