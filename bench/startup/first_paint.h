#pragma once
// What both start-up programs share: the launcher's clock, the phases on stderr, and the end of
// the run once the window has painted.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace startup {

inline long long nowNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

inline QElapsedTimer sinceMain;
inline bool phases = false;

inline void phase(const char* name) {
    if (phases) std::fprintf(stderr, "%-28s %8.2f ms\n", name, sinceMain.nsecsElapsed() / 1e6);
}

// Prints the time since launch once window has painted, then quits.
class FirstPaint : public QObject {
public:
    // afterPaint: probes that run with the phases, once the time is printed.
    explicit FirstPaint(QWidget* window, std::function<void()> afterPaint = {}) : afterPaint_(std::move(afterPaint)) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // The rest of the window paints in the same pass; measure once it is through.
            QTimer::singleShot(0, [afterPaint = afterPaint_] {
                phase("painted");
                const char* launched = std::getenv("ZAB_BENCH_LAUNCHED_NS");
                const double ms = launched ? (nowNs() - std::atoll(launched)) / 1e6 : sinceMain.nsecsElapsed() / 1e6;
                std::printf("%.3f\n", ms);
                std::fflush(stdout);
                if (phases && afterPaint) afterPaint();
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> afterPaint_;
    bool seen_ = false;
};

}  // namespace startup
