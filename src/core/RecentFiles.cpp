#include "core/RecentFiles.h"

namespace tavo {

void RecentFiles::AddRecentFile(const QString& path) {
    int found = -1;
    for (int i = 0; i < Count; ++i)
        if (m_captions[i] == path) {
            found = i;
            break;
        }
    // Shift the entries above the old place (or all of them) one down; the last drops out.
    const int from = found >= 0 ? found : Count - 1;
    for (int k = from; k >= 1; --k) {
        m_captions[k] = m_captions[k - 1];
        if (!m_captions[k].isEmpty()) m_shown[k] = true;
    }
    m_captions[0] = path;
    m_shown[0] = true;
    m_separatorShown = true;
    emit changed();
}

void RecentFiles::LoadRecentFiles(const std::array<QString, Count>& stored) {
    m_captions = stored;
    for (int i = 0; i < Count; ++i)
        m_shown[i] = !m_captions[i].isEmpty();
    m_separatorShown = !m_captions[0].isEmpty();
}

} // namespace tavo
