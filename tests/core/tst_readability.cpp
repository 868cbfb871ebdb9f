// Word, sentence and syllable counts, the grade level and the four-line report.
#include "text/ReadabilityReport.h"

#include <QtTest>

using namespace tavo;

class TestReadability : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a text and the grade, words, sentences and syllables CountReadability must
    // report; syllables are counted per run of lower-case vowels, so "Hi! Bye? Ok: yes." gives 1 +
    // 1 + 0 + 1 = 3.
    void counts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("grade");
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("sentences");
        QTest::addColumn<int>("syllables");
        QTest::newRow("grade below 1 reads 1") << "The cat sat." << 1 << 3 << 1 << 3;
        QTest::newRow("! ? and : end sentences") << "Hi! Bye? Ok: yes." << 1 << 4 << 4 << 3;
        // The stop after Mr ends one sentence, and Smith, with no stop after it, counts as a
        // second.
        QTest::newRow("abbreviation ends a sentence") << "Mr. Smith" << 1 << 2 << 2 << 1;
        QTest::newRow("upper-case vowels are not counted") << "AEIOU" << 1 << 1 << 1 << 0;
        QTest::newRow("adjacent vowels count once") << "aeiou" << 1 << 1 << 1 << 1;
        // Empty and blank text still report one word and one sentence, never zero.
        QTest::newRow("empty") << "" << 1 << 1 << 1 << 0;
        QTest::newRow("only spaces") << "   " << 1 << 1 << 1 << 0;
        QTest::newRow("long words")
            << "Extraordinary international organizations communicate unbelievably "
               "complicated recommendations"
            << 43 << 7 << 1 << 33;
        QTest::newRow("one long sentence")
            << "The quick brown fox jumps over the lazy dog and then it runs away into the "
               "dark forest without looking back at all"
            << 9 << 23 << 1 << 30;
        // The three dots end one sentence, not three; the question mark ends the second.
        QTest::newRow("runs of dots") << "Wait... what?" << 1 << 2 << 2 << 2;
        QTest::newRow("space before the full stop") << "word ." << 1 << 1 << 1 << 1;
        // Vertical tab and backspace next to a space add no word, and the syllables are 2 + 1 + 1
        // + 1 + 2 for one, two, three, four and five.
        QTest::newRow("line breaks, tabs and runs of spaces")
            << "  one\r\ntwo\tthree   four\v\b five\r\n"
            << 3 << 5 << 1 << 7;
        // A line feed without a carriage return does not split words, so one\ntwo is a single word
        // of three syllables and the grade jumps to 20.
        QTest::newRow("lone LF joins words") << "one\ntwo" << 20 << 1 << 1 << 3;
        // NUL splits a from b; b has no vowel, so a gives the only syllable.
        QTest::newRow("NUL is a space") << QString("a") + QChar(0) + "b" << 1 << 2 << 1 << 1;
    }
    void counts() {
        QFETCH(QString, text);
        QFETCH(int, grade);
        QFETCH(int, words);
        QFETCH(int, sentences);
        QFETCH(int, syllables);
        const Readability r = CountReadability(text);
        QCOMPARE(r.gradeLevel, grade);
        QCOMPARE(r.words, words);
        QCOMPARE(r.sentences, sentences);
        QCOMPARE(r.syllables, syllables);
    }

    // Each line is a label, a run of dots and a right-aligned number, 22 characters before its CR
    // LF.
    void reportLines() {
        QCOMPARE(ReadabilityReport(QStringLiteral("The cat sat.")),
                 QStringLiteral("Grade Level:.........1\r\n"
                                "Words:...............3\r\n"
                                "Sentences:...........1\r\n"
                                "Syllables:...........3\r\n"));
        const QString report =
            ReadabilityReport(QStringLiteral("Extraordinary international organizations "
                                             "communicate unbelievably complicated "
                                             "recommendations"));
        // The last line also ends with CR LF, so the split leaves a fifth, empty element.
        const QStringList lines = report.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QStringLiteral("Grade Level:........43"));
        QCOMPARE(lines[3], QStringLiteral("Syllables:..........33"));
        QCOMPARE(lines[4], QString());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(lines[i].size(), 22);
    }

    void manyWordsFillTheField() {
        // The three-digit count shortens the dots to 13, so Words: plus dots plus 214 is still 22
        // characters.
        const QString text = QStringLiteral("word ").repeated(214);
        QVERIFY(ReadabilityReport(text).contains(QStringLiteral("Words:.............214\r\n")));
    }
};

QTEST_GUILESS_MAIN(TestReadability)
#include "tst_readability.moc"
