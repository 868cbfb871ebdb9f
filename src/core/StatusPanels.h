// The three status-bar panels: 1 changed mark, 2 caret "line:column", 3 current path.
#pragma once

#include <QObject>
#include <QString>

#include <array>

namespace tavo {

class StatusPanels : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QString text(int panel) const { return m_texts.at(panel - 1); }
    void setText(int panel, const QString& text) {
        if (m_texts.at(panel - 1) == text) return;
        m_texts[panel - 1] = text;
        emit textChanged(panel, text);
    }

    // A passing message for the status bar (a background task that failed), shown over the
    // panels for a while.
    void showNotice(const QString& text) {
        m_notice = text;
        emit notice(text);
    }
    QString lastNotice() const { return m_notice; }

signals:
    void textChanged(int panel, const QString& text);
    void notice(const QString& text);

private:
    std::array<QString, 3> m_texts{QString(), QString(), QStringLiteral("<none>")};
    QString m_notice;
};

} // namespace tavo
