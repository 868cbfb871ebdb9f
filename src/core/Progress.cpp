/*
 * percent() maps done within the current part onto the range from m_floor to m_ceiling and keeps
 * the highest figure seen.
 */
#include "core/Progress.h"

namespace tavo {

void Progress::beginPart(int upToPercent, qint64 partTotal) {
    // percent() is read before locking because it takes the same mutex itself.
    const int now = percent();
    const std::lock_guard lock(m_mutex);
    m_floor = now;
    m_ceiling = qBound(now, upToPercent, 100);
    m_base = 0;
    total = partTotal;
    done = 0;
}

void Progress::redoFrom(qint64 from) {
    const int now = percent();
    const std::lock_guard lock(m_mutex);
    m_floor = now;
    m_base = from;
    done = from;
}

int Progress::percent() const {
    const std::lock_guard lock(m_mutex);
    const qint64 all = total.load(std::memory_order_relaxed) - m_base;
    if (all > 0) {
        const qint64 part = qBound(qint64(0), done.load(std::memory_order_relaxed) - m_base, all);
        // E.g. floor 40, ceiling 90, base 0, done 50 of 100: 40+50*50/100=65.
        const int figure = m_floor + int((m_ceiling - m_floor) * part / all);
        if (figure > m_shown) m_shown = qMin(figure, 100);
    }
    return m_shown;
}

} // namespace tavo
