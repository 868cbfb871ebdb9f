// The user's mimeapps.list (freedesktop): which application opens which MIME type. Tavo
// edits only the entries that name its own desktop entry; every other line, group, comment
// and application is kept byte for byte.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tavo {

class MimeAppsList {
public:
    static inline const QString DefaultGroup = QStringLiteral("Default Applications");
    static inline const QString AddedGroup = QStringLiteral("Added Associations");

    // Parses the file; a malformed one (a line that is neither blank, a comment, a group
    // header nor key=value, or bytes that are not UTF-8 to the last) is reported by isValid() and
    // must not be written back.
    explicit MimeAppsList(const QByteArray& content = {});

    bool isValid() const { return m_valid; }
    QByteArray toBytes() const;

    // The desktop entries listed for a type in a group, in order ("" entries dropped).
    QStringList entries(const QString& group, const QString& mimeType) const;
    // The first default application, as `xdg-mime query default` reads it.
    QString defaultApplication(const QString& mimeType) const;

    // Puts desktopId first in the type's list in both groups (the other applications stay
    // listed after it). Returns true when something changed.
    bool associate(const QString& mimeType, const QString& desktopId);
    // Removes desktopId from every line of the type in both groups; a line left empty is
    // removed. Nothing of any other application is touched. Returns true when something
    // changed.
    bool dissociate(const QString& mimeType, const QString& desktopId);

private:
    struct Line {
        QString text;  // as read, without its line break
        QString group; // the group the line belongs to ("" before the first header)
        QString key;   // "" unless a key=value line
    };
    int findLine(const QString& group, const QString& key) const;
    void setEntries(const QString& group, const QString& key, const QStringList& ids);

    QList<Line> m_lines;
    bool m_valid = true;
    bool m_finalBreak = true;
    bool m_bom = false;
};

} // namespace tavo
