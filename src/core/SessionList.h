// The files open at a normal exit, in tab order, with the tab that was current and where
// each one's caret, selection and view were: what "Reopen Files at Start" brings back.
//
// Stored as UTF-8, one line per file ending in LF: a mark ("*" for the current tab, "-"
// for the others), the selection's start, its length and the first visible line, then the
// full path, separated by tabs:  "*\t120\t0\t4\t/home/ann/notes.txt\n".
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tavo {

struct SessionFile {
    QString path;
    int selStart = 0;
    int selLength = 0;
    int firstLine = 0;

    bool operator==(const SessionFile&) const = default;
};

struct SessionList {
    QList<SessionFile> files; // tab order, from the left
    int current = -1;         // index into files; -1 when the current tab was no file

    bool operator==(const SessionList&) const = default;

    // Paths with a line break cannot be stored and are left out.
    static QByteArray toBytes(const SessionList& list);
    // Lines that are not in the stored form are skipped.
    static SessionList fromBytes(const QByteArray& bytes);
};

} // namespace tavo
