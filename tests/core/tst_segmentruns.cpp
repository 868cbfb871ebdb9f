// Style runs that cut long lines into short measured segments: every run is short, starts on
// a character and differs from its neighbours, for any UTF-8 text.
#include "core/SegmentRuns.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace tavo;

namespace {

constexpr qsizetype Max = SegmentRuns::MaxBytes;

bool isLead(char byte) {
    return (uchar(byte) & 0xC0) != 0x80;
}

// Checks the runs against the rules; returns what is wrong, or an empty string.
QString fault(const QByteArray& text, const QByteArray& styles, int before, int after) {
    if (styles.size() != text.size()) return QStringLiteral("one style per byte");
    if (text.isEmpty()) return {};
    if (styles[0] == char(before)) return QStringLiteral("first run meets the one before");
    qsizetype start = 0;
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at < text.size() && styles[at] != 0 && styles[at] != 1)
            return QStringLiteral("style %1 at %2").arg(int(styles[at])).arg(at);
        if (at < text.size() && (at == 0 || styles[at] == styles[at - 1])) continue;
        if (at < text.size() && !isLead(text[at]))
            return QStringLiteral("run cut inside a character at %1").arg(at);
        // A run [start, at) ends here.
        qsizetype characters = 0;
        for (qsizetype i = start; i < at; ++i)
            characters += isLead(text[i]);
        if (at - start > Max && characters > 1)
            return QStringLiteral("run of %1 bytes at %2").arg(at - start).arg(start);
        if (text.mid(start, at - start - 1).contains(' '))
            return QStringLiteral("run goes on after a space at %1").arg(start);
        if (at == text.size() && after >= 0 && styles.back() == char(after) && characters > 1)
            return QStringLiteral("last run meets the one after");
        start = at;
    }
    return {};
}

QByteArray randomUtf8(QRandomGenerator& random, int characters) {
    static const char* const pieces[] = {"a", " ", "é", "€", "😀", "\r\n", "xyz"};
    QByteArray text;
    for (int i = 0; i < characters; ++i)
        text += pieces[random.bounded(int(std::size(pieces)))];
    return text;
}

} // namespace

class tst_SegmentRuns : public QObject {
    Q_OBJECT
private slots:
    void runs_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("runCount");
        QTest::newRow("empty") << QByteArray() << 0 << 1 << 0;
        QTest::newRow("one byte after style 1") << QByteArray("a") << 1 << -1 << 1;
        QTest::newRow("exactly one run") << QByteArray(Max, 'a') << 0 << -1 << 1;
        QTest::newRow("one byte more") << QByteArray(Max + 1, 'a') << 0 << -1 << 2;
        QTest::newRow("a megabyte")
            << QByteArray(1 << 20, 'a') << 0 << -1 << int(((1 << 20) + Max - 1) / Max);
        // Nine three-byte characters fill 27 bytes; the tenth would cross the limit.
        QTest::newRow("three-byte characters") << QByteArray("€").repeated(14) << 0 << -1 << 2;
        QTest::newRow("four-byte character across the limit")
            << QByteArray(Max - 2, 'a') + "😀" + "b" << 1 << -1 << 2;
        // The last run has the style of what follows: its second half is split off.
        QTest::newRow("last run split") << QByteArray(Max, 'a') << 0 << 1 << 2;
        QTest::newRow("single character cannot split") << QByteArray("é") << 0 << 1 << 1;
        QTest::newRow("stray continuation bytes") << QByteArray(40, '\x80') << 0 << -1 << 1;
        // A space ends a run: words make runs of their own, wherever they stand.
        QTest::newRow("words") << QByteArray("the quick brown fox ") << 0 << -1 << 4;
        QTest::newRow("spaces") << QByteArray("a   b") << 1 << -1 << 4;
        QTest::newRow("word longer than a run") << QByteArray(Max + 12, 'a') + " b" << 0 << -1 << 3;
    }
    void runs() {
        QFETCH(QByteArray, text);
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(int, runCount);
        const QByteArray styles = SegmentRuns::styles(text, before, after);
        QCOMPARE(fault(text, styles, before, after), QString());
        int runs = text.isEmpty() ? 0 : 1;
        for (qsizetype i = 1; i < styles.size(); ++i)
            runs += styles[i] != styles[i - 1];
        QCOMPARE(runs, runCount);
    }

    // Any text, any neighbours: the rules hold.
    void randomTexts() {
        QRandomGenerator random(17);
        for (int round = 0; round < 500; ++round) {
            const QByteArray text = randomUtf8(random, random.bounded(120));
            const int before = random.bounded(2);
            const int after = random.bounded(3) - 1;
            const QString wrong =
                fault(text, SegmentRuns::styles(text, before, after), before, after);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong + " in " + QString::fromUtf8(text)));
        }
    }
};

QTEST_GUILESS_MAIN(tst_SegmentRuns)
#include "tst_segmentruns.moc"
