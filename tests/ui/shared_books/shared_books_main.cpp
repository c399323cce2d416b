// The main window on books written elsewhere, under a Western code page: books made under the
// Japanese one hold texts this one cannot carry.
#include "support/window_tests_main.h"

int main(int argc, char** argv) {
    // Set in main, after every static initialiser (the byte builder of the file tests picks the
    // Japanese code page in one).
    return runWindowTests(argc, argv, "CP1252");
}
