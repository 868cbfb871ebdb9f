// Shared-piece texts: splices and comparisons checked against plain QStrings.
#include "core/TextSnapshot.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace tavo;

namespace {

constexpr qsizetype P = TextSnapshot::PieceSize;

// Distinct, position-dependent text, so that a piece taken from the wrong place shows.
QString pattern(qsizetype size, int seed = 0) {
    QString s(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        s[i] = QChar(char16_t(u'a' + (i * 7 + seed) % 26));
    return s;
}

QString spliced(const QString& base, qsizetype prefix, const QString& middle, qsizetype suffix) {
    return base.left(prefix) + middle + base.right(suffix);
}

// The number of pieces stays bounded by the size: all but a lone one are at least half full.
// So does the number of chunks they are held in.
bool piecesBounded(const TextSnapshot& t) {
    return t.pieceCount() <= 2 * t.size() / P + 1 &&
           t.chunkCount() <= 2 * t.pieceCount() / TextSnapshot::ChunkPieces + 1;
}

// The stretch to replace, found by looking at every unit: the model for difference().
TextSnapshot::Difference plainDifference(const QString& from, const QString& to) {
    qsizetype prefix = 0;
    while (prefix < from.size() && prefix < to.size() && from[prefix] == to[prefix])
        ++prefix;
    if (prefix == from.size() && prefix == to.size()) return {prefix, 0, QString()};
    qsizetype suffix = 0;
    const qsizetype limit = std::min(from.size(), to.size()) - prefix;
    while (suffix < limit && from[from.size() - 1 - suffix] == to[to.size() - 1 - suffix])
        ++suffix;
    if (prefix > 0 && (from[prefix - 1].isHighSurrogate() || from[prefix - 1] == u'\r')) --prefix;
    if (suffix > 0 &&
        (from[from.size() - suffix].isLowSurrogate() || from[from.size() - suffix] == u'\n'))
        --suffix;
    return {prefix, from.size() - prefix - suffix, to.mid(prefix, to.size() - prefix - suffix)};
}

void checkDifference(const TextSnapshot& from, const QString& fromText, const TextSnapshot& to,
                     const QString& toText) {
    const TextSnapshot::Difference d = TextSnapshot::difference(from, to);
    const TextSnapshot::Difference want = plainDifference(fromText, toText);
    QCOMPARE(d.start, want.start);
    QCOMPARE(d.removed, want.removed);
    QCOMPARE(d.inserted, want.inserted);
    QCOMPARE(QString(fromText).replace(d.start, d.removed, d.inserted), toText);
}

} // namespace

class TestTextSnapshot : public QObject {
    Q_OBJECT
private slots:
    void fromString_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("empty") << qsizetype(0);
        QTest::newRow("short") << qsizetype(5);
        QTest::newRow("one full piece") << P;
        QTest::newRow("just over a piece") << P + 1;
        QTest::newRow("many pieces") << 10 * P + 123;
    }
    void fromString() {
        QFETCH(qsizetype, size);
        const QString s = pattern(size);
        const TextSnapshot t(s);
        QCOMPARE(t.size(), size);
        QCOMPARE(t.isEmpty(), size == 0);
        QCOMPARE(t.toString(), s);
        QVERIFY(piecesBounded(t));
        // Made from a string and untouched: the string's own memory comes back.
        if (size > 0) QCOMPARE(t.toString().constData(), s.constData());
        QVERIFY(t == TextSnapshot(QString(s.constData(), s.size()))); // a copy, not shared
    }

    void splice_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<qsizetype>("prefix");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<qsizetype>("suffix");
        const qsizetype big = 5 * P + 17;
        QTest::newRow("insert into empty")
            << qsizetype(0) << qsizetype(0) << QString("abc") << qsizetype(0);
        QTest::newRow("delete everything") << big << qsizetype(0) << QString() << qsizetype(0);
        QTest::newRow("keep everything") << big << big << QString() << qsizetype(0);
        QTest::newRow("insert at start") << big << qsizetype(0) << QString("X") << big;
        QTest::newRow("insert at end") << big << big << QString("X") << qsizetype(0);
        QTest::newRow("type in the middle") << big << big / 2 << QString("X") << big - big / 2;
        QTest::newRow("replace one unit") << big << big / 2 << QString("X") << big - big / 2 - 1;
        QTest::newRow("delete on a piece boundary") << 4 * P << P << QString() << 2 * P;
        QTest::newRow("delete across pieces") << big << P / 3 << QString() << P / 2;
        QTest::newRow("delete all but a unit at each end")
            << big << qsizetype(1) << QString() << qsizetype(1);
        QTest::newRow("huge middle")
            << big << qsizetype(10) << pattern(7 * P + 5, 3) << qsizetype(10);
        QTest::newRow("grow a short text")
            << qsizetype(100) << qsizetype(100) << pattern(P, 5) << qsizetype(0);
        QTest::newRow("shrink to a short text") << big << qsizetype(3) << QString() << qsizetype(4);
    }
    void splice() {
        QFETCH(qsizetype, size);
        QFETCH(qsizetype, prefix);
        QFETCH(QString, middle);
        QFETCH(qsizetype, suffix);
        const QString base = pattern(size);
        const TextSnapshot t(TextSnapshot(base), prefix, middle, suffix);
        const QString want = spliced(base, prefix, middle, suffix);
        QCOMPARE(t.size(), want.size());
        QCOMPARE(t.toString(), want);
        QVERIFY(t == TextSnapshot(want));
        QCOMPARE(t == TextSnapshot(base), want == base);
        QVERIFY(piecesBounded(t));
    }

    // Equality is exactly QString's, whatever the pieces look like.
    void equality_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("both empty") << QString() << QString("");
        QTest::newRow("equal short") << QString("abc") << QString("abc");
        QTest::newRow("different length") << QString("abc") << QString("abcd");
        QTest::newRow("case differs") << QString("abc") << QString("abC");
        QTest::newRow("NUL differs from nothing") << QString(QChar(0)) << QString();
        QTest::newRow("surrogate halves")
            << QString::fromUtf16(u"\xD83D\xDE00", 2) << QString::fromUtf16(u"\xD83D\xDE01", 2);
        const QString big = pattern(3 * P);
        QString last = big;
        last[last.size() - 1] = u'#';
        QTest::newRow("big, last unit differs") << big << last;
        QTest::newRow("big, equal") << big << pattern(3 * P);
    }
    void equality() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        const bool want = a == b;
        QCOMPARE(TextSnapshot(a) == TextSnapshot(b), want);
        QCOMPARE(TextSnapshot(a) != TextSnapshot(b), !want);
        // Equal texts cut into different pieces: splice the same text in at another place.
        if (!a.isEmpty()) {
            const qsizetype cut = a.size() / 3;
            const TextSnapshot recut(TextSnapshot(a), cut, a.mid(cut, 1), a.size() - cut - 1);
            QCOMPARE(recut == TextSnapshot(b), want);
            QCOMPARE(TextSnapshot(b) == recut, want);
        }
    }

    // A small edit shares everything else with the text it came from.
    void smallEditSharesPieces() {
        const QString base = pattern(40 * P);
        const TextSnapshot t(base);
        const TextSnapshot typed(t, 20 * P + 5, QStringLiteral("x"), 20 * P - 5);
        const QString s = typed.toString();
        QCOMPARE(s, spliced(base, 20 * P + 5, QStringLiteral("x"), 20 * P - 5));
        QVERIFY(typed != t);
        // The undo of the edit is equal to the original although it shares less with it.
        const TextSnapshot undone(typed, 20 * P + 5, QString(), 20 * P - 5);
        QVERIFY(undone == t);
        QVERIFY(std::abs(typed.pieceCount() - t.pieceCount()) <= 2);
    }

    // Typing where nothing of the old pieces is cut makes a seam of one unit each time: such
    // seams must join their neighbours, or the pieces would grow with every key.
    void typingAtPieceEdges_data() {
        QTest::addColumn<int>("where"); // 0 start, 1 end, 2 a piece boundary
        QTest::newRow("at the start") << 0;
        QTest::newRow("at the end") << 1;
        QTest::newRow("at a piece boundary") << 2;
    }
    void typingAtPieceEdges() {
        QFETCH(int, where);
        QString ref = pattern(4 * P);
        TextSnapshot snap(ref);
        for (int i = 0; i < 300; ++i) {
            const qsizetype at = where == 0 ? 0 : where == 1 ? ref.size() : 2 * P;
            const QString key(QChar(char16_t(u'A' + i % 26)));
            snap = TextSnapshot(snap, at, key, ref.size() - at);
            ref.insert(at, key);
            QVERIFY(piecesBounded(snap));
        }
        QCOMPARE(snap.toString(), ref);
    }

    // Splices where the chunks meet, over a text of three full chunks: edits at and across
    // their edges, cuts that leave a chunk nearly empty (it is then joined with a neighbour),
    // and a text that shares its last chunks with the original beyond where they differ.
    void spliceAtChunkEdges_data() {
        QTest::addColumn<qsizetype>("prefix");
        QTest::addColumn<qsizetype>("removed");
        QTest::addColumn<qsizetype>("middleFrom"); // middle: the original's units from here...
        QTest::addColumn<qsizetype>("middleSize"); // ...this many
        constexpr qsizetype C = TextSnapshot::ChunkPieces * P;
        QTest::newRow("typing where two chunks meet")
            << C << qsizetype(0) << qsizetype(7) << qsizetype(1);
        QTest::newRow("deleting across the edge")
            << C - 5 << qsizetype(10) << qsizetype(0) << qsizetype(0);
        QTest::newRow("most of the first chunk cut")
            << 3 * P << C - 6 * P << qsizetype(0) << qsizetype(0);
        QTest::newRow("most of the middle chunk cut")
            << C + 3 * P << C - 6 * P << qsizetype(0) << qsizetype(0);
        QTest::newRow("most of the last chunk cut")
            << 2 * C + 3 * P << C - 6 * P << qsizetype(0) << qsizetype(0);
        QTest::newRow("from the first chunk into the last") << P / 2 << 2 * C << qsizetype(9) << P;
        QTest::newRow("the middle chunk replaced") << C << C << qsizetype(11) << P;
        QTest::newRow("the following text repeated") << C / 2 << qsizetype(0) << C / 2 << 6 * C / 5;
        QTest::newRow("at the start")
            << qsizetype(0) << qsizetype(0) << qsizetype(3) << qsizetype(2);
        QTest::newRow("at the end") << 3 * C << qsizetype(0) << qsizetype(3) << qsizetype(2);
    }
    void spliceAtChunkEdges() {
        QFETCH(qsizetype, prefix);
        QFETCH(qsizetype, removed);
        QFETCH(qsizetype, middleFrom);
        QFETCH(qsizetype, middleSize);
        const QString base = pattern(3 * TextSnapshot::ChunkPieces * P);
        const TextSnapshot t(base);
        QCOMPARE(t.chunkCount(), 3);
        const QString middle = base.mid(middleFrom, middleSize);
        const qsizetype suffix = base.size() - prefix - removed;
        const TextSnapshot edited(t, prefix, middle, suffix);
        const QString want = spliced(base, prefix, middle, suffix);
        QCOMPARE(edited.toString(), want);
        QVERIFY(piecesBounded(edited));
        QCOMPARE(edited == t, want == base);
        checkDifference(t, base, edited, want);
        checkDifference(edited, want, t, base);
        QCOMPARE(edited.mid(prefix, middle.size() + 3), want.mid(prefix, middle.size() + 3));
    }

    // Cutting most of every chunk leaves chunks with a few pieces each: they are joined, or
    // every splice would copy one entry for each of them.
    void nearlyEmptyChunksAreJoined() {
        constexpr qsizetype C = TextSnapshot::ChunkPieces * P;
        QString ref = pattern(10 * C);
        TextSnapshot snap(ref);
        QCOMPARE(snap.chunkCount(), 10);
        for (qsizetype k = 9; k >= 0; --k) { // from the end, so the offsets stay put
            const qsizetype prefix = k * C + 2 * P, removed = C - 4 * P;
            snap = TextSnapshot(snap, prefix, QString(), ref.size() - prefix - removed);
            ref.remove(prefix, removed);
            QVERIFY2(piecesBounded(snap), qPrintable(QString::number(snap.chunkCount())));
        }
        QCOMPARE(snap.toString(), ref);
    }

    void difference_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        const QString big = pattern(5 * P + 17);
        QTest::newRow("equal") << QString("abc") << QString("abc");
        QTest::newRow("both empty") << QString() << QString();
        QTest::newRow("from empty") << QString() << QString("abc");
        QTest::newRow("to empty") << QString("abc") << QString();
        QTest::newRow("insert in the middle") << QString("abcd") << QString("abXcd");
        QTest::newRow("delete in the middle") << QString("abcd") << QString("ad");
        QTest::newRow("replace the first unit") << QString("abcd") << QString("Xbcd");
        QTest::newRow("replace the last unit") << QString("abcd") << QString("abcX");
        QTest::newRow("repeated unit") << QString("aaaa") << QString("aaaaa");
        QTest::newRow("all different") << QString("abc") << QString("xyz");
        QTest::newRow("astral character changed")
            << QStringLiteral("x\U0001F600y") << QStringLiteral("x\U0001F601y");
        QTest::newRow("astral character, same low half")
            << QStringLiteral("x\U0001F600y") << QStringLiteral("x\U0001F400y");
        QTest::newRow("CR LF split by an insert") << QString("a\r\nb") << QString("a\rX\nb");
        QTest::newRow("LF added after a CR") << QString("a\rb") << QString("a\r\nb");
        QTest::newRow("CR added before an LF") << QString("a\nb") << QString("a\r\nb");
        QTest::newRow("big, edit in the middle")
            << big << spliced(big, big.size() / 2, QString("X"), big.size() - big.size() / 2);
        QTest::newRow("big, different ends")
            << big << QString("X") + big.mid(1, big.size() - 2) + QString("Y");
    }
    void difference() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        // As plain strings (no piece shared) and as a splice of `from` (pieces shared).
        checkDifference(TextSnapshot(from), from, TextSnapshot(to), to);
        const TextSnapshot::Difference d = plainDifference(from, to);
        const TextSnapshot a(from);
        const TextSnapshot b(a, d.start, d.inserted, from.size() - d.start - d.removed);
        QCOMPARE(b.toString(), to);
        checkDifference(a, from, b, to);
        checkDifference(b, to, a, from);
    }

    // A one-unit edit in a big text: the shared pieces are skipped, so the stretch found is
    // the edit, read off the unshared pieces alone.
    void differenceOfSharedPieces() {
        const QString base = pattern(40 * P);
        const TextSnapshot a(base);
        const TextSnapshot b(a, 20 * P + 5, QString("Z"), 20 * P - 6);
        const TextSnapshot::Difference d = TextSnapshot::difference(a, b);
        QCOMPARE(d.start, 20 * P + 5);
        QCOMPARE(d.removed, qsizetype(1));
        QCOMPARE(d.inserted, QString("Z"));
        QCOMPARE(b.at(20 * P + 5), QChar(u'Z'));
        QCOMPARE(b.mid(20 * P + 3, 4),
                 base.mid(20 * P + 3, 2) + QString("Z") + base.mid(20 * P + 6, 1));
    }

    // A text held a byte per unit reads, compares and splices as the same text in UTF-16
    // does, bytes above 0x7F included, and the two compare equal.
    void latin1Pieces() {
        QByteArray bytes;
        for (qsizetype i = 0; i < 3 * P + 17; ++i)
            bytes += char(0x20 + (i * 7) % 0xE0);
        const QString wide = QString::fromLatin1(bytes);
        const TextSnapshot narrow = TextSnapshot::fromLatin1(bytes);
        QCOMPARE(narrow.size(), wide.size());
        QCOMPARE(narrow.toString(), wide);
        QVERIFY(narrow == TextSnapshot(wide));
        QVERIFY(TextSnapshot(wide) == narrow);
        QCOMPARE(narrow.at(P + 1), wide.at(P + 1));
        QCOMPARE(narrow.at(2 * P + 9), wide.at(2 * P + 9));
        QCOMPARE(narrow.mid(P - 3, 9), wide.mid(P - 3, 9));

        const QString middle = QStringLiteral("\u00e9\u20ac");
        const qsizetype suffix = wide.size() - P - 6;
        const TextSnapshot edited(narrow, P + 5, middle, suffix);
        const QString want = spliced(wide, P + 5, middle, suffix);
        QCOMPARE(edited.toString(), want);
        QVERIFY(edited != narrow);
        checkDifference(narrow, wide, edited, want);
        checkDifference(edited, want, TextSnapshot(wide), wide);
        checkDifference(TextSnapshot(want), want, narrow, wide);
    }

    // Random chains of splices, every step checked against the same edits on a QString;
    // comparisons between the steps of a chain exercise the shared-piece and shared-chunk
    // shortcuts.
    void randomSplices_data() {
        QTest::addColumn<int>("seeds");
        QTest::addColumn<int>("steps");
        QTest::addColumn<qsizetype>("largest");
        QTest::addColumn<bool>("latin1");
        QTest::newRow("in one chunk") << 12 << 150 << 6 * P << false;
        QTest::newRow("across chunks") << 3 << 60 << 7 * TextSnapshot::ChunkPieces * P / 2 << false;
        QTest::newRow("in one chunk, a byte per unit") << 12 << 150 << 6 * P << true;
        QTest::newRow("across chunks, a byte per unit")
            << 3 << 60 << 7 * TextSnapshot::ChunkPieces * P / 2 << true;
    }
    void randomSplices() {
        QFETCH(int, seeds);
        QFETCH(int, steps);
        QFETCH(qsizetype, largest);
        QFETCH(bool, latin1);
        for (quint32 seed = 1; seed <= quint32(seeds); ++seed) {
            QRandomGenerator rng(seed);
            QString ref = pattern(rng.bounded(int(largest)), int(seed));
            TextSnapshot snap = latin1 ? TextSnapshot::fromLatin1(ref.toLatin1()) : ref;
            QList<QPair<TextSnapshot, QString>> history{{snap, ref}};
            for (int step = 0; step < steps; ++step) {
                const qsizetype size = ref.size();
                qsizetype prefix = rng.bounded(int(size + 1));
                const int kind = rng.bounded(10);
                qsizetype removed = 0;
                QString middle;
                if (kind < 4) { // typing, deleting, replacing a few units
                    removed = rng.bounded(int(std::min<qsizetype>(3, size - prefix) + 1));
                    middle = QString(rng.bounded(3), QChar(u'A' + rng.bounded(26)));
                } else if (kind < 6) { // at a piece boundary: the edges of the cut
                    prefix = std::min(size, (prefix / P) * P);
                    removed = rng.bounded(int(std::min<qsizetype>(2, size - prefix) + 1));
                    middle = rng.bounded(2) ? QStringLiteral("Q") : QString();
                } else if (kind < 8) { // a big paste or a big cut
                    removed = rng.bounded(int(size - prefix + 1));
                    middle = pattern(rng.bounded(int(2 * P)), step);
                } else if (kind == 8) { // the same text back: equal, cut elsewhere
                    removed = rng.bounded(int(std::min<qsizetype>(P, size - prefix) + 1));
                    middle = ref.mid(prefix, removed);
                } else { // start again from an earlier step
                    const auto& back = history.at(rng.bounded(int(history.size())));
                    snap = back.first;
                    ref = back.second;
                    continue;
                }
                const qsizetype suffix = size - prefix - removed;
                snap = TextSnapshot(snap, prefix, middle, suffix);
                ref = spliced(ref, prefix, middle, suffix);
                QCOMPARE(snap.size(), ref.size());
                QCOMPARE(snap.toString(), ref);
                QVERIFY(piecesBounded(snap));
                const auto& other = history.at(rng.bounded(int(history.size())));
                QCOMPARE(snap == other.first, ref == other.second);
                QCOMPARE(snap == history.last().first, ref == history.last().second);
                checkDifference(other.first, other.second, snap, ref);
                history.append({snap, ref});
                if (history.size() > 10) history.removeFirst();
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestTextSnapshot)
#include "tst_textsnapshot.moc"
