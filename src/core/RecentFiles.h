// The five recent files under the File menu: entry 1 is the most recent. An entry is
// shown once its caption has been non-empty; the separator once entry 1 has been.
#pragma once

#include <QObject>
#include <QString>

#include <array>

namespace tavo {

class RecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int Count = 5;
    using QObject::QObject;

    // Entries are numbered 1 to 5.
    QString caption(int entry) const { return m_captions.at(entry - 1); }
    bool isShown(int entry) const { return m_shown.at(entry - 1); }
    bool separatorShown() const { return m_separatorShown; }

    void AddRecentFile(const QString& path);
    // Fills the entries from stored captions (missing = "").
    void LoadRecentFiles(const std::array<QString, Count>& stored);

signals:
    // After every change; the owner stores all five captions.
    void changed();

private:
    std::array<QString, Count> m_captions;
    std::array<bool, Count> m_shown{};
    bool m_separatorShown = false;
};

} // namespace tavo
