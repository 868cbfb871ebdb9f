// The three status-bar panels: 1 changed mark, 2 caret "line:column", 3 current path; and
// beside them the current document's encoding and line-break style.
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

    // The encoding's name ("UTF-8", "Windows-1252", "UTF-16 LE").
    QString encoding() const { return m_encoding; }
    void setEncoding(const QString& name) {
        if (m_encoding == name) return;
        m_encoding = name;
        emit encodingChanged(name);
    }
    // The line-break style's name ("CR LF", "LF", "CR", "Mixed").
    QString lineBreaks() const { return m_lineBreaks; }
    void setLineBreaks(const QString& name) {
        if (m_lineBreaks == name) return;
        m_lineBreaks = name;
        emit lineBreaksChanged(name);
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
    void lineBreaksChanged(const QString& name);

private:
    std::array<QString, 3> m_texts{QString(), QString(), QStringLiteral("<none>")};
    QString m_notice;
    QString m_encoding;
    QString m_lineBreaks;
};

} // namespace tavo
