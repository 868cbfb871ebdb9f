// How far a long operation has come and whether the user asked to stop it, shared between
// the thread doing the work and the window showing it.
#pragma once

#include <QtGlobal>

#include <atomic>

namespace tavo {

struct Progress {
    // A window shows the progress of work that has not ended after this long.
    static constexpr int ShowAfterMs = 500;

    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> cancelRequested{false};

    bool cancelled() const { return cancelRequested.load(std::memory_order_relaxed); }
    void cancel() { cancelRequested.store(true, std::memory_order_relaxed); }
    int percent() const {
        const qint64 all = total.load(std::memory_order_relaxed);
        if (all <= 0) return 0;
        const qint64 part = done.load(std::memory_order_relaxed) * 100 / all;
        return int(qBound(qint64(0), part, qint64(100)));
    }
};

} // namespace tavo
