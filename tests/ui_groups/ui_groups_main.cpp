#include "../ui/window_tests_main.h"

int main(int argc, char** argv) {
    // Readings in Japanese mode are hiragana.
    return runWindowTests(argc, argv, "CP932");
}
