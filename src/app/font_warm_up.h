#pragma once
// Reading the system's font configuration (dozens of small files) is the largest single cost of
// the first text any window measures. The editor starts it on a worker thread before anything
// else and waits for it just before its window is built, so it overlaps the application's own
// start-up.
#include <thread>

namespace app {

class FontWarmUp {
public:
    FontWarmUp();
    // Waits for the worker.
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Returns once the configuration is loaded; at once on later calls.
    void wait();

private:
    std::thread worker_;
};

}  // namespace app
