// The editor's document under a Western code page: books made under the Japanese one hold entries
// this one cannot read.
#include "support/window_tests_main.h"

int main(int argc, char** argv) { return runWindowTests(argc, argv, "CP1252"); }
