// How far a long operation has come and whether the user asked to stop it, shared between
// the thread doing the work and the window showing it.
#pragma once

#include <QtGlobal>

#include <atomic>
#include <mutex>

namespace tavo {

class Progress {
public:
    // A window shows the progress of work that has not ended after this long.
    static constexpr int ShowAfterMs = 500;

    // The work's own count, within the current part.
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};

    bool cancelled() const { return m_cancelRequested.load(std::memory_order_relaxed); }
    void cancel() { m_cancelRequested.store(true, std::memory_order_relaxed); }

    // Work made of parts (reading, then decoding): the next part counts from 0 to partTotal
    // and fills the figure from where it stands up to upToPercent.
    void beginPart(int upToPercent, qint64 partTotal);
    // The work goes back to `from` within the current part (a decoder that failed midway and
    // starts over with another): the figure stays where it is and shares out what remains.
    void redoFrom(qint64 from);

    // One figure for the whole work that never goes back, 0 to 100.
    int percent() const;

private:
    std::atomic<bool> m_cancelRequested{false};
    mutable std::mutex m_mutex;
    int m_floor = 0; // where the figure stood when the current part (or its redo) began
    int m_ceiling = 100;
    qint64 m_base = 0; // the count that m_floor stands for
    mutable int m_shown = 0;
};

} // namespace tavo
