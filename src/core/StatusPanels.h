// The three status-bar panels: 1 changed mark, 2 caret "line:column", 3 current path; and
// beside them the current document's encoding where it is worth naming.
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

    // The encoding's name ("UTF-16 LE"), or empty for UTF-8 and Windows-1252.
    QString encoding() const { return m_encoding; }
    void setEncoding(const QString& name) {
        if (m_encoding == name) return;
        m_encoding = name;
        emit encodingChanged(name);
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
    void encodingChanged(const QString& name);

private:
    std::array<QString, 3> m_texts{QString(), QString(), QStringLiteral("<none>")};
    QString m_notice;
    QString m_encoding;
};

} // namespace tavo
