// The status bar's caret column: characters from the start of the line, kept cheap on long
// lines by carrying the count over from the place asked before.
#include "core/CaretColumn.h"

#include <QtTest>

using namespace tavo;

namespace {
const QString Emoji = QString::fromUtf8("\xf0\x9f\x98\x80"); // two UTF-16 units
} // namespace

class TestCaretColumn : public QObject {
    Q_OBJECT
private slots:
    void column_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lineStart");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("column");
        QTest::newRow("line start") << "abc" << 0 << 0 << 0;
        QTest::newRow("plain") << "abc" << 0 << 2 << 2;
        QTest::newRow("after an emoji") << "a" + Emoji + "b" << 0 << 3 << 2;
        QTest::newRow("two emoji") << Emoji + Emoji << 0 << 4 << 2;
        QTest::newRow("second line") << Emoji + "\r\n" + Emoji + "x" << 4 << 7 << 2;
        QTest::newRow("pairs of the line before don't count")
            << Emoji + Emoji + "\r\nabc" << 6 << 8 << 2;
        QTest::newRow("inside a pair") << "a" + Emoji << 0 << 2 << 2;
        QTest::newRow("lone halves count alone")
            << QString("a") + QChar(0xDC00) + QChar(0xD800) + "b" << 0 << 4 << 4;
        QTest::newRow("caret past the end") << "ab" << 0 << 9 << 2;
    }
    void column() {
        QFETCH(QString, text);
        QFETCH(int, lineStart);
        QFETCH(int, caret);
        QFETCH(int, column);
        CaretColumn fresh;
        QCOMPARE(fresh.column(TextSnapshot(text), lineStart, caret), column);

        // Far into a line the count is carried over from the place asked before, from either
        // side, with the same answer.
        const int pad = 1000;
        const TextSnapshot padded(text.left(lineStart) + QString(pad, u'p') + text.mid(lineStart));
        for (const int before : {caret + pad - 1, caret + pad + 1}) {
            CaretColumn carried;
            carried.column(padded, lineStart, before);
            QCOMPARE(carried.column(padded, lineStart, caret + pad), column + pad);
            QVERIFY(carried.lastCost() < 8);
        }
    }

    // Typing and moving on a line of megabytes looks at what changed or moved, not at the
    // line from its start; the counts stay right as emoji go in and out before the caret.
    void longLineCostsWhatChanged() {
        QString line = QString("word ").repeated(400000); // 2 million units
        line.insert(1000, Emoji);
        CaretColumn c;
        TextSnapshot text(line);
        int caret = int(line.size()) - 10;
        QCOMPARE(c.column(text, 0, caret), caret - 1); // the first count reads the line

        // Typed characters, one change each.
        for (const QString& typed : {QString("x"), Emoji, QString("y")}) {
            text = TextSnapshot(text, caret, typed, text.size() - caret);
            caret += int(typed.size());
            c.column(text, 0, caret);
            QVERIFY2(c.lastCost() < 64, qPrintable(QString::number(c.lastCost())));
        }
        QCOMPARE(c.column(text, 0, caret), caret - 2); // the emoji before and the typed one

        // The emoji just typed deleted (the "y" after it stays).
        text = TextSnapshot(text, caret - 3, QString(), text.size() - caret + 1);
        caret -= 2;
        QCOMPARE(c.column(text, 0, caret), caret - 1);
        QVERIFY(c.lastCost() < 64);

        // Arrow keys.
        QCOMPARE(c.column(text, 0, caret - 1), caret - 2);
        QCOMPARE(c.column(text, 0, caret), caret - 1);
        QVERIFY(c.lastCost() < 64);

        // An edit before the first emoji, far from the caret: counted again, correctly.
        text = TextSnapshot(text, 10, Emoji, text.size() - 10);
        caret += 2;
        QCOMPARE(c.column(text, 0, caret), caret - 2);

        // Home is cheap too.
        QCOMPARE(c.column(text, 0, 0), 0);
        QVERIFY(c.lastCost() < 64);
    }

    // Another line, or the same offset in another text, is counted afresh.
    void otherLineCountedAfresh() {
        CaretColumn c;
        QCOMPARE(c.column(TextSnapshot(Emoji + "ab"), 0, 4), 3);
        QCOMPARE(c.column(TextSnapshot("xy\r\n" + Emoji + "b"), 4, 7), 2);
        QCOMPARE(c.column(TextSnapshot("xy\r\nab" + Emoji), 4, 8), 3);
        QCOMPARE(c.column(TextSnapshot("xy\r\n" + Emoji + Emoji), 4, 8), 2);
    }
};

QTEST_GUILESS_MAIN(TestCaretColumn)
#include "tst_caretcolumn.moc"
