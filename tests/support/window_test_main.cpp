#include "support/window_tests_main.h"

int main(int argc, char** argv) {
    // The Japanese-mode tests need phonetic readings in hiragana. Tests of the western code page
    // pass it explicitly.
    return runWindowTests(argc, argv, "CP932");
}
