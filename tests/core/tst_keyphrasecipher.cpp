// The keyphrase cipher: its alphabet, fixed encodings that must never change, round trips
// and the characters outside the alphabet.
#include "text/KeyphraseCipher.h"

#include <QtTest>

using namespace tavo;

namespace {
// The last entry of CipherAlphabet, as alphabetHoldsPrintableAsciiThenTab checks; a keyphrase made
// only of it leaves the alphabet characters of a text as they were in
// tabKeyphraseOnlyMarksLineBreaks.
const QChar Tab = QLatin1Char('\t');
// A character outside CipherAlphabet: it is neither in the range 32 to 126 nor a tab, so the
// outsideTheAlphabet rows use it for text and keyphrase characters the cipher cannot shift.
const QChar EAcute = QChar(0xE9);
} // namespace

class TestKeyphraseCipher : public QObject {
    Q_OBJECT
private slots:
    // Ninety-five distinct values, all in 32 to 126, can only be every printable ASCII character
    // once each, so these checks fix the set without fixing its order; the tab must come last, at
    // index 95.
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
        // This 21-character text encodes to 23 characters: its one CR LF costs two extra
        // characters, the same length rule that roundTrip checks.
        QTest::newRow("two lines") << "Hello, World!\r\nLine 2"
                                   << "key"
                                   << "SjKwtd+1NCqC,c12a tsD+7";
        QTest::newRow("pangram") << "The quick brown fox jumps over the lazy dog."
                                 << "Tavo 1"
                                 << "{iA/;,2dG/\")8xJ/&&'!FJ-'\"!KK%)muDtD#UAU/$&0/";
        QTest::newRow("wraps past the tab") << "~\t z"
                                            << "~"
                                            << "}~9y";
        // Keyphrase positions that hold the tab or a character outside the alphabet are pinned
        // inside a fixed encoding as well, not only in the outsideTheAlphabet rows.
        QTest::newRow("tab and outside characters in the keyphrase")
            << "n:_?%FI~GL}j@5M7]YYpHCOTHU<<$tu([@Jvb?ip" << QStringLiteral("p\tq\u00e9~")
            << "D:k?$VIpGKnjf5L-]%YoXC5TG <b$sK(g@ILbeio";
        QTest::newRow("tabs and a backslash") << ".RdkJAWZ,4/m>]o,-==Uxm\t #\\yI5;B K\"GnplJJ"
                                              << "Zz9 "
                                              << "G'#+]0osE>R-Mr.PFlVn-M9Dvq\\bnj_D^`~.%Lbc";
        QTest::newRow("line breaks at the end") << "Line one\r\n\tTabbed line\r\n"
                                                << "Tavo"
                                                << "?jJtmpJtRD#kTUwqVfz/5jJtRD#k";
    }
    void fixedEncodings() {
        QFETCH(QString, text);
        QFETCH(QString, keyphrase);
        QFETCH(QString, encoded);
        // Both directions are compared, so the row fails whether the encoder or the decoder
        // drifts; the third argument selects decoding.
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
        // All 96 alphabet characters, tab included, go through a four-character keyphrase.
        QTest::newRow("every alphabet character") << CipherAlphabet << "K3y!";
        QTest::newRow("blank lines") << "\r\n\r\nx\r\n"
                                     << "z";
        QTest::newRow("tabs") << "\ta\t"
                              << "~";
        // An empty text must come back empty, with a length of zero.
        QTest::newRow("empty") << ""
                               << "key";
    }
    void roundTrip() {
        QFETCH(QString, text);
        QFETCH(QString, keyphrase);
        const QString encoded = KeyphraseCipher(text, keyphrase, false);
        // For these rows encoding removes every CR and LF, and each CR LF pair is carried by
        // something two characters longer, so "\r\n\r\nx\r\n" (7 characters, 3 pairs) encodes to 7
        // + 6 = 13.
        QVERIFY(!encoded.contains(QLatin1Char('\r')));
        QVERIFY(!encoded.contains(QLatin1Char('\n')));
        QCOMPARE(encoded.size(), text.size() + 2 * text.count(QStringLiteral("\r\n")));
        QCOMPARE(KeyphraseCipher(encoded, keyphrase, true), text);
    }

    // With a keyphrase of only the tab, every alphabet character of this text stays as it is and
    // the CR LF becomes the four characters }CR{, which decoding turns back into the line break.
    void tabKeyphraseOnlyMarksLineBreaks() {
        const QString text = QStringLiteral("ab c\r\nd~");
        const QString encoded = KeyphraseCipher(text, QString(Tab), false);
        QCOMPARE(encoded, QStringLiteral("ab c}CR{d~"));
        QCOMPARE(KeyphraseCipher(encoded, QString(Tab), true), text);
    }

    // Only the third keyphrase character differs, and the keyphrase repeats every three characters
    // along this break-free text, so indexes 2, 5 and 8 decode wrongly while all others come back:
    // each position depends only on the text and keyphrase characters under it.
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
        QTest::newRow("text character outside: unchanged")
            << QString(EAcute) + "\r"
            << "kz" << false << QString(EAcute) + "\r";
        QTest::newRow("both outside: the text character stays")
            << QString(EAcute) << QString(QChar(0x263A)) << false << QString(EAcute);
        QTest::newRow("decoding an outside character with a tab: it stays")
            << QString(EAcute) + "a" << QString(Tab) << true << QString(EAcute) + "a";
        QTest::newRow("decoding an outside character with an outside one: it stays")
            << QString(EAcute) << QString(EAcute) << true << QString(EAcute);
    }
    // Each row runs in one direction only, chosen by decode, and expects characters outside the
    // alphabet to pass through; a CR on its own also stays.
    void outsideTheAlphabet() {
        QFETCH(QString, text);
        QFETCH(QString, keyphrase);
        QFETCH(bool, decode);
        QFETCH(QString, expected);
        QCOMPARE(KeyphraseCipher(text, keyphrase, decode), expected);
    }

    // Regression: characters outside the alphabet were replaced by the keyphrase character
    // under them (so a line of emoji showed the keyphrase) and decoded to tabs, lone CR and
    // LF were lost the same way, and a "}CR{" in the text came back as a line break.
    void everyTextComesBack_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keyphrase");
        QTest::addColumn<QString>("encoded");
        // Characters outside the alphabet keep their places in the encoding, so the accented and
        // quote characters reappear unchanged between the shifted ones.
        QTest::newRow("accents and quotes")
            << QStringLiteral("caf\u00e9 na\u00efve \u201cq\u201d") << "secret"
            << QStringLiteral("vfi\u00e9%Ht\u00efyw%\u201cJ\u201d");
        QTest::newRow("emoji") << QStringLiteral("\U0001F600\U0001F600\U0001F600") << "key"
                               << QStringLiteral("\U0001F600\U0001F600\U0001F600");
        // The lone LF passes through as it is, while the CR LF beside it costs two more
        // characters: six characters in, eight out.
        QTest::newRow("lone LF beside CR LF") << "a\nb\r\nc"
                                              << "key"
                                              << "l\nAiH&gh";
        QTest::newRow("lone CR") << "a\rb"
                                 << "key"
                                 << "l\rA";
        // The text already holds }CR{; decoding must give back those four characters and not a
        // line break.
        QTest::newRow("marker in the text") << "a}CR{b"
                                            << "key"
                                            << "lc12a\x7fm";
    }
    void everyTextComesBack() {
        QFETCH(QString, text);
        QFETCH(QString, keyphrase);
        QFETCH(QString, encoded);
        QCOMPARE(KeyphraseCipher(text, keyphrase, false), encoded);
        QCOMPARE(KeyphraseCipher(encoded, keyphrase, true), text);
    }

    // The same for random texts built from the pieces that are hard to carry: characters
    // outside the alphabet, every kind of line break, the marker and parts of it, DEL.
    void randomTextsComeBack() {
        const QStringList pieces{
            QStringLiteral("\r"),         QStringLiteral("\n"),     QStringLiteral("\r\n"),
            QStringLiteral("}CR{"),       QStringLiteral("}CR"),    QStringLiteral("CR{"),
            QStringLiteral("\x7f"),       QStringLiteral("\u00e9"), QStringLiteral("\u201c"),
            QStringLiteral("\U0001F600"), QString(QChar(0xD800)),   QString(QChar(0)),
            QString(QChar(0xFFFF))};
        // A fixed seed makes all 5000 runs the same each time, so a failure reported by its run
        // number can be repeated.
        QRandomGenerator random(20261214);
        auto randomText = [&](int maxPieces, bool outside) {
            QString t;
            // bounded(maxPieces + 1) yields 0 to maxPieces inclusive, so empty texts and empty
            // keyphrases both occur.
            const int count = random.bounded(maxPieces + 1);
            for (int i = 0; i < count; ++i) {
                // When outside is set, each slot is a hard piece or an alphabet character with
                // equal odds; otherwise only alphabet characters are drawn.
                if (outside && random.bounded(2))
                    t += pieces.at(random.bounded(pieces.size()));
                else
                    t += CipherAlphabet.at(random.bounded(CipherAlphabet.size()));
            }
            return t;
        };
        for (int run = 0; run < 5000; ++run) {
            const QString text = randomText(40, true);
            // Odd runs allow hard pieces in the keyphrase too; run % 2 converts to the bool
            // parameter.
            QString keyphrase = randomText(6, run % 2);
            // An empty keyphrase is replaced here because emptyKeyphraseLeavesTextUnchanged covers
            // that case by itself.
            if (keyphrase.isEmpty()) keyphrase = QStringLiteral("k");
            const QString encoded = KeyphraseCipher(text, keyphrase, false);
            const QString decoded = KeyphraseCipher(encoded, keyphrase, true);
            // Percent-encodes the UTF-8 bytes, leaving spaces as they are, so control characters
            // and odd code units show readably in the failure message.
            const auto shown = [](const QString& s) {
                return QString::fromLatin1(s.toUtf8().toPercentEncoding(" "));
            };
            QVERIFY2(decoded == text, qPrintable(QStringLiteral("run %1: \"%2\" with \"%3\"")
                                                     .arg(run)
                                                     .arg(shown(text), shown(keyphrase))));
        }
    }

    // Regression: repeating an empty keyphrase until it was as long as the text never ended.
    void emptyKeyphraseLeavesTextUnchanged() {
        // Without a keyphrase both directions return the input as it is: the CR LF is not marked
        // when encoding, and }CR{ is not turned into a line break when decoding.
        QCOMPARE(KeyphraseCipher(QStringLiteral("a\r\nb"), QString(), false),
                 QStringLiteral("a\r\nb"));
        QCOMPARE(KeyphraseCipher(QStringLiteral("a}CR{b"), QString(), true),
                 QStringLiteral("a}CR{b"));
    }
};

QTEST_GUILESS_MAIN(TestKeyphraseCipher)
#include "tst_keyphrasecipher.moc"
