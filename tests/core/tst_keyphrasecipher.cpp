// The keyphrase cipher: its alphabet, fixed encodings that must never change, round trips
// and the characters outside the alphabet.
#include "text/KeyphraseCipher.h"

#include <QtTest>

using namespace tavo;

namespace {
const QChar Tab = QLatin1Char('\t');
const QChar EAcute = QChar(0xE9);
} // namespace

class TestKeyphraseCipher : public QObject {
    Q_OBJECT
private slots:
    void alphabetHoldsPrintableAsciiThenTab() {
        QCOMPARE(CipherAlphabet.size(), 96);
        QCOMPARE(CipherAlphabet.back(), Tab);
        QSet<char16_t> seen;
        for (const QChar c : CipherAlphabet.left(95)) {
            QVERIFY(c.unicode() >= 32 && c.unicode() <= 126);
            seen.insert(c.unicode());
        }
        QCOMPARE(seen.size(), 95);
    }

    // Texts encoded today must decode in every later version: these encodings are fixed.
    void fixedEncodings_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keyphrase");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("two lines") << "Hello, World!\r\nLine 2"
                                   << "key"
                                   << "SjKwtd+1NCqC,c12a tsD+7";
        QTest::newRow("pangram") << "The quick brown fox jumps over the lazy dog."
                                 << "Tavo 1"
                                 << "{iA/;,2dG/\")8xJ/&&'!FJ-'\"!KK%)muDtD#UAU/$&0/";
        QTest::newRow("wraps past the tab") << "~\t z"
                                            << "~"
                                            << "}~9y";
    }
    void fixedEncodings() {
        QFETCH(QString, text);
        QFETCH(QString, keyphrase);
        QFETCH(QString, encoded);
        QCOMPARE(KeyphraseCipher(text, keyphrase, false), encoded);
        QCOMPARE(KeyphraseCipher(encoded, keyphrase, true), text);
    }

    void roundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keyphrase");
        QTest::newRow("line breaks") << "Hello, World!\r\nLine 2"
                                     << "key";
        QTest::newRow("keyphrase longer than the text") << "ab"
                                                        << "a much longer keyphrase";
        QTest::newRow("every alphabet character") << CipherAlphabet << "K3y!";
        QTest::newRow("blank lines") << "\r\n\r\nx\r\n"
                                     << "z";
        QTest::newRow("tabs") << "\ta\t"
                              << "~";
        QTest::newRow("empty") << ""
                               << "key";
    }
    void roundTrip() {
        QFETCH(QString, text);
        QFETCH(QString, keyphrase);
        const QString encoded = KeyphraseCipher(text, keyphrase, false);
        QVERIFY(!encoded.contains(QLatin1Char('\r')));
        QVERIFY(!encoded.contains(QLatin1Char('\n')));
        QCOMPARE(encoded.size(), text.size() + 2 * text.count(QStringLiteral("\r\n")));
        QCOMPARE(KeyphraseCipher(encoded, keyphrase, true), text);
    }

    void tabKeyphraseOnlyMarksLineBreaks() {
        const QString text = QStringLiteral("ab c\r\nd~");
        const QString encoded = KeyphraseCipher(text, QString(Tab), false);
        QCOMPARE(encoded, QStringLiteral("ab c}CR{d~"));
        QCOMPARE(KeyphraseCipher(encoded, QString(Tab), true), text);
    }

    void markerInTheTextBecomesALineBreak() {
        const QString encoded = KeyphraseCipher(QStringLiteral("a}CR{b"), "key", false);
        QCOMPARE(KeyphraseCipher(encoded, "key", true), QStringLiteral("a\r\nb"));
    }

    void wrongKeyphraseCharacterGarblesItsPositions() {
        const QString text = QStringLiteral("abcdefghij");
        const QString encoded = KeyphraseCipher(text, "key", false);
        const QString decoded = KeyphraseCipher(encoded, "kex", true);
        for (int i = 0; i < text.size(); ++i)
            QCOMPARE(decoded[i] == text[i], i % 3 != 2);
    }

    // Positions where the text or the keyphrase character is outside the alphabet.
    void outsideTheAlphabet_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keyphrase");
        QTest::addColumn<bool>("decode");
        QTest::addColumn<QString>("expected");
        QTest::newRow("keyphrase character outside: unchanged")
            << "abc" << QString(EAcute) << false << "abc";
        QTest::newRow("same when decoding") << "abc" << QString(EAcute) << true << "abc";
        QTest::newRow("text character outside: becomes the keyphrase character")
            << QString(EAcute) + "\r"
            << "kz" << false << "kz";
        QTest::newRow("both outside: the text character stays")
            << QString(EAcute) << QString(QChar(0x263A)) << false << QString(EAcute);
        QTest::newRow("decoding an outside character with a tab: it stays")
            << QString(EAcute) + "a" << QString(Tab) << true << QString(EAcute) + "a";
        QTest::newRow("decoding an outside character with an outside one: tab")
            << QString(EAcute) << QString(EAcute) << true << QString(Tab);
    }
    void outsideTheAlphabet() {
        QFETCH(QString, text);
        QFETCH(QString, keyphrase);
        QFETCH(bool, decode);
        QFETCH(QString, expected);
        QCOMPARE(KeyphraseCipher(text, keyphrase, decode), expected);
    }

    // Regression: repeating an empty keyphrase until it was as long as the text never ended.
    void emptyKeyphraseLeavesTextUnchanged() {
        QCOMPARE(KeyphraseCipher(QStringLiteral("a\r\nb"), QString(), false),
                 QStringLiteral("a\r\nb"));
        QCOMPARE(KeyphraseCipher(QStringLiteral("a}CR{b"), QString(), true),
                 QStringLiteral("a}CR{b"));
    }
};

QTEST_GUILESS_MAIN(TestKeyphraseCipher)
#include "tst_keyphrasecipher.moc"
