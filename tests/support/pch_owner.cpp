// Builds the precompiled headers that the test suites reuse; it runs no test.
int main() { return 0; }
