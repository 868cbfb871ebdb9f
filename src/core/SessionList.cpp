/*
 * Turns a SessionList into tab-separated lines and back again. fromBytes accepts whatever toBytes
 * writes, apart from the files toBytes left out.
 */
#include "core/SessionList.h"

namespace tavo {

namespace {
constexpr char Tab = '\t';
} // namespace

QByteArray SessionList::toBytes(const SessionList& list) {
    QByteArray out;
    for (qsizetype i = 0; i < list.files.size(); ++i) {
        const SessionFile& f = list.files[i];
        if (f.path.isEmpty() || f.path.contains(QLatin1Char('\n')) ||
            f.path.contains(QLatin1Char('\r')))
            continue;
        // The mark compares the index in list.files, so when the current file is itself skipped,
        // no line carries a star.
        out += i == list.current ? '*' : '-';
        out += Tab + QByteArray::number(f.selStart) + Tab + QByteArray::number(f.selLength) + Tab +
               QByteArray::number(f.firstLine) + Tab + f.path.toUtf8() + '\n';
    }
    return out;
}

SessionList SessionList::fromBytes(const QByteArray& bytes) {
    SessionList list;
    for (const QByteArray& line : bytes.split('\n')) {
        const QList<QByteArray> fields = line.split(Tab);
        // The empty piece after the final LF has only one field and is skipped here.
        if (fields.size() < 5 || (fields[0] != "*" && fields[0] != "-")) continue;
        // The path begins after the four fields and their four tabs. In "*\t120\t0\t4\t/a\tb"
        // those take 10 bytes, so the path reads "/a\tb".
        SessionFile f;
        bool ok[3] = {};
        f.selStart = fields[1].toInt(&ok[0]);
        f.selLength = fields[2].toInt(&ok[1]);
        f.firstLine = fields[3].toInt(&ok[2]);
        // A tab inside the path is part of it.
        f.path = QString::fromUtf8(line.mid(fields[0].size() + fields[1].size() + fields[2].size() +
                                            fields[3].size() + 4));
        // A value that is negative or not a number drops the whole line.
        if (!ok[0] || !ok[1] || !ok[2] || f.selStart < 0 || f.selLength < 0 || f.firstLine < 0 ||
            f.path.isEmpty())
            continue;
        // When several lines are starred, the last one wins.
        if (fields[0] == "*") list.current = int(list.files.size());
        list.files.append(f);
    }
    return list;
}

} // namespace tavo
