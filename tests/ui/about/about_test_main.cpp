/*
 * Runs the about tests through the shared window runner, with no code page.
 */
#include "support/window_tests_main.h"

int main(int argc, char** argv) { return runWindowTests(argc, argv, nullptr); }
