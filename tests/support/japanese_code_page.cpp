// The model is tested with the fax driver's double-byte Japanese code page, so that phonetic
// readings and honorifics are texts the code page can hold. Set before any test asks for it.
#include <cstdlib>

namespace {

const bool codePageChosen = [] {
    ::setenv("ZAB_ANSI_CODEPAGE", "CP932", 1);
    return true;
}();

}  // namespace
