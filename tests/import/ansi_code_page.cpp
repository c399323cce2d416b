// The model judges phonetic readings by the ANSI code page, chosen once per process; the Japanese
// one lets these tests run in both modes whatever the machine's locale.
#include <cstdlib>

namespace {
const bool kJapaneseCodePage = [] { return ::setenv("ZAB_ANSI_CODEPAGE", "CP932", 1) == 0; }();
}
