// Replace All on a file's bytes a slice at a time: byte for byte what decoding the whole
// input, ReplacePlainAll and encoding again give, wherever the slices are cut.
#include "core/TextFile.h"
#include "search/PlainSearch.h"
#include "search/StreamedReplace.h"
#include "text/RandomGenerator.h"

#include <QTest>

using namespace tavo;

namespace {

// The whole-text way: the reference every streamed result must equal. With `follows`, the
// input comes after bytes already streamed, as the rest does in tavo-text.
QByteArray replacedWhole(const QByteArray& input, const QString& find, const QString& replacement,
                         bool matchCase, bool follows = false) {
    // With follows set, the input is decoded as bytes that come after the start, so a leading FF
    // FE is read as text and not as a mark, as the rows "UTF-16 mark after streamed ASCII is text"
    // and "UTF-16 mark after the start is text" expect.
    const LoadedText loaded = follows ? TextFile::decodeFollowing(input) : TextFile::decode(input);
    // Encoding again with loaded.format writes the text back in the encoding and line-break style
    // that decoding found, so the only changes in the bytes come from the replacements.
    return TextFile::encode(ReplacePlainAll(loaded.text, find, replacement, matchCase),
                            loaded.format);
}

// Feeds the input slice bytes at a time, the bytes left over leading the next slice, and
// hands the rest to the whole-text way when the replacer asks for it, as tavo-text does.
QByteArray replacedStreamed(const QByteArray& input, const QString& find,
                            const QString& replacement, bool matchCase, qsizetype slice,
                            bool* wentWhole = nullptr) {
    // One replacer serves the whole run, since it keeps what it has learnt of the input from one
    // call to the next.
    StreamedReplace replacer(find, replacement, matchCase);
    QByteArray out;
    // pending holds the bytes the replacer has not yet used: a partial candidate such as "fo",
    // half a UTF-8 sequence or a CR that may still meet its LF stays here and leads the next
    // slice.
    QByteArray pending;
    qsizetype read = 0;
    if (wentWhole) *wentWhole = false;
    for (;;) {
        // mid gives at most slice bytes and an empty array once read reaches the end of input, so
        // the loop makes one extra call with last set and whatever is still pending.
        const QByteArray more = input.mid(read, slice);
        read += more.size();
        pending += more;
        const bool last = more.isEmpty(); // the end shows as a read that gets nothing
        const qsizetype used = replacer.replace(pending, last, out);
        // WholeText means the replacer gives up on streaming: out keeps what it already wrote, and
        // the pending bytes plus everything not yet read are replaced the whole-text way and
        // appended.
        if (used == StreamedReplace::WholeText) {
            if (wentWhole) *wentWhole = true;
            // read counts every byte taken from input, and pending only the unused ones, so read >
            // pending.size() means some bytes were already consumed. With slice 2 and "\xfe\xff",
            // the first call has read 2 and pending 2, so follows is false and the mark counts as
            // a mark.
            const bool follows = read > pending.size();
            return out +
                   replacedWhole(pending + input.mid(read), find, replacement, matchCase, follows);
        }
        // Only the leading used bytes are dropped; the rest is carried into the next round.
        pending.remove(0, used);
        // Output is returned only after the call with last set, so a candidate still pending at
        // the end, like the trailing "fo" of the first row, is settled by the replacer and not
        // lost.
        if (last) return out;
    }
}

// Scales rng.next() by count and truncates toward zero, e.g. 0.62 of 8 gives 4; with a draw below
// 1 the result runs from 0 to count - 1.
int draw(RandomGenerator& rng, int count) {
    return int(rng.next() * count);
}

} // namespace

// Each private slot is one QTest case; a slot ending in _data supplies the rows that its namesake
// fetches with QFETCH.
class TestStreamedReplace : public QObject {
    Q_OBJECT
private slots:
    // By these rows, a find or replacement holding a character beyond ASCII, a CR or an LF cannot
    // stream, while tabs, punctuation and an empty replacement can.
    void canStream_data() {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("streams");
        QTest::newRow("ASCII") << "fox"
                               << "cat" << true;
        QTest::newRow("deleting") << "fox"
                                  << "" << true;
        QTest::newRow("tab and punctuation") << "a\tb"
                                             << "$1&" << true;
        QTest::newRow("find beyond ASCII") << "caf\u00e9"
                                           << "x" << false;
        QTest::newRow("replacement beyond ASCII") << "x"
                                                  << "\u00e9" << false;
        QTest::newRow("find with LF") << "a\nb"
                                      << "x" << false;
        QTest::newRow("find with CR") << "a\r"
                                      << "x" << false;
        QTest::newRow("replacement with CR LF") << "a"
                                                << "\r\n"
                                                << false;
        QTest::newRow("replacement with LF") << "a"
                                             << "\n"
                                             << false;
    }
    void canStream() {
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(bool, streams);
        QCOMPARE(StreamedReplace::canStream(find, replacement), streams);
    }

    void sameAsWholeText_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("matchCase");
        // Fourteen bytes that, with the slices of sameAsWholeText, put cuts inside each "fox",
        // inside the near miss "foox" and before the unfinished "fo" at the end.
        QTest::newRow("occurrences across every cut") << QByteArray("xfoxfoxfoox\nfo") << "fox"
                                                      << "cat" << true;
        // Candidates overlap, so the streamed way must pick the same ones as the whole-text way
        // wherever a cut falls.
        QTest::newRow("candidates overlapping") << QByteArray("aaaaa") << "aa"
                                                << "b" << true;
        // With slice 3 the first slice ends on the CR and its LF leads the next one.
        QTest::newRow("CR LF split between slices") << QByteArray("ab\r\ncd\r\nab") << "b"
                                                    << "X" << true;
        QTest::newRow("lone CR and LF kept") << QByteArray("a\rb\nc\r\nd\r") << "b"
                                             << "XY" << true;
        QTest::newRow("two-byte UTF-8 across a cut") << QByteArray("\xc3\xa9"
                                                                   "fox\xc3\xa9\xc3\xa9")
                                                     << "fox"
                                                     << "dog" << true;
        QTest::newRow("surrogate pair across a cut") << QByteArray("\xf0\x9f\x98\x80"
                                                                   "fox\xf0\x9f\x98\x80")
                                                     << "fox"
                                                     << "cat" << false;
        // The bytes are not valid UTF-8 as a whole, so the whole-text way decodes them as
        // Windows-1252, and the later two-byte sequence is two letters rather than one.
        QTest::newRow("invalid UTF-8 read as Windows-1252")
            << QByteArray("caf\xe9 fox \xc3\xa9") << "FOX"
            << "cat" << false;
        // The first read is already empty, so the only call to replace is made with last set and
        // nothing pending.
        QTest::newRow("empty input") << QByteArray() << "fox"
                                     << "cat" << true;
        QTest::newRow("no final line break") << QByteArray("fox\nfox") << "fox"
                                             << "c" << true;
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf"
                                                       "fox\n")
                                         << "fox"
                                         << "cat" << true;
        QTest::newRow("deleting") << QByteArray("a-b--c-") << "-"
                                  << "" << true;
        QTest::newRow("growing") << QByteArray("fox fox") << "fox"
                                 << "wolves" << true;
        QTest::newRow("ignoring case") << QByteArray("FoX fox fOx") << "fox"
                                       << "cat" << false;
        QTest::newRow("dotless i matches I (UTF-8)") << QByteArray("iiiiab\xc4\xb1x") << "Ix"
                                                     << "y" << false;
        QTest::newRow("long s matches s (UTF-8)") << QByteArray("ssssss\xc5\xbfs") << "ss"
                                                  << "t" << false;
        // The last byte makes the input invalid UTF-8, so the two bytes before x are Windows-1252
        // letters and must not match I.
        QTest::newRow("dotless i bytes in Windows-1252 stay")
            << QByteArray("ix\xc4\xb1x\xff") << "ix"
            << "y" << false;
        QTest::newRow("dotless i kept matching case") << QByteArray("ix\xc4\xb1x") << "Ix"
                                                      << "y" << true;
        // The length is given because the embedded NULs would otherwise end the literal early.
        QTest::newRow("UTF-16 LE") << QByteArray("\xff\xfe"
                                                 "f\0o\0x\0\r\0\n\0f\0o\0x\0",
                                                 16)
                                   << "fox"
                                   << "cat" << true;
        QTest::newRow("UTF-16 BE, ignoring case") << QByteArray("\xfe\xff\0F\0o\0x", 8) << "fox"
                                                  << "cat" << false;
        QTest::newRow("UTF-32 BE starts with two NULs")
            << QByteArray("\0\0\xfe\xff\0\0\0a", 8) << "a"
            << "b" << true;
        // Streamed ASCII first, then the rest goes whole: its FF FE is no mark (read as
        // UTF-16, I and U+0131 would both match).
        QTest::newRow("UTF-16 mark after streamed ASCII is text")
            << QByteArray("abcdefghij\xff\xfeI\0\x31\x01", 16) << "i"
            << "x" << false;
        QTest::newRow("UTF-16 mark after the start is text") << QByteArray("a\xff\xfe"
                                                                           "a\0",
                                                                           5)
                                                             << "a"
                                                             << "b" << true;
        // An empty find must also give the same bytes as the whole-text way.
        QTest::newRow("empty find") << QByteArray("a\r\nb\xe9") << ""
                                    << "x" << false;
    }
    void sameAsWholeText() {
        QFETCH(QByteArray, input);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(bool, matchCase);
        // Every row must stream, so the replacer itself is tested rather than a canStream refusal.
        QVERIFY(StreamedReplace::canStream(find, replacement));
        const QByteArray expected = replacedWhole(input, find, replacement, matchCase);
        // Slice 1 cuts at every byte; slice 64 is longer than any row here, so the whole input
        // comes in one slice.
        for (const qsizetype slice : {1, 2, 3, 4, 5, 7, 64}) {
            const QByteArray got = replacedStreamed(input, find, replacement, matchCase, slice);
            // QCOMPARE does not show the loop variable, so the failing slice size is printed
            // first.
            if (got != expected) qInfo() << "slice" << slice;
            QCOMPARE(got, expected);
        }
    }

    // Only a key holding I or S, ignoring case, needs the whole text, and only once bytes
    // beyond ASCII come.
    void wholeTextOnlyWhenNeeded_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("find");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wentWhole");
        QTest::newRow("I ignoring case, UTF-8")
            << QByteArray("abc \xc3\xa9") << "i" << false << true;
        QTest::newRow("I ignoring case, ASCII") << QByteArray("abc i") << "i" << false << false;
        QTest::newRow("I matching case, UTF-8")
            << QByteArray("abc \xc3\xa9") << "i" << true << false;
        QTest::newRow("other letters ignoring case, UTF-8")
            << QByteArray("abc \xc3\xa9") << "fox" << false << false;
        QTest::newRow("UTF-16 mark") << QByteArray("\xff\xfe"
                                                   "a\0",
                                                   4)
                                     << "a" << true << true;
        QTest::newRow("UTF-16 mark alone") << QByteArray("\xfe\xff") << "a" << true << true;
        QTest::newRow("UTF-16 mark later") << QByteArray("a\xff\xfe") << "a" << true << false;
    }
    // Slice 2 and the fixed replacement "x" keep only input, find and matchCase varying; the check
    // is whether the replacer ever asked for the whole text.
    void wholeTextOnlyWhenNeeded() {
        QFETCH(QByteArray, input);
        QFETCH(QString, find);
        QFETCH(bool, matchCase);
        QFETCH(bool, wentWhole);
        bool whole = false;
        replacedStreamed(input, find, QStringLiteral("x"), matchCase, 2, &whole);
        QCOMPARE(whole, wentWhole);
    }

    // Random inputs of every awkward kind against the whole-text way.
    void randomInputsMatchWholeText() {
        // Single ASCII letters matching the keys in either case, a space, each kind of line break,
        // multi-byte UTF-8 sequences and, last, a lone byte that is not valid UTF-8.
        static const char* const pieces[] = {"a",
                                             "b",
                                             "f",
                                             "o",
                                             "x",
                                             "i",
                                             "s",
                                             "I",
                                             "S",
                                             " ",
                                             "\r",
                                             "\n",
                                             "\r\n",
                                             "\xc3\xa9",
                                             "\xc4\xb1",
                                             "\xc5\xbf",
                                             "\xf0\x9f\x98\x80",
                                             "\xe2\x82\xac",
                                             "\xe9"};
        constexpr int pieceCount = int(std::size(pieces));
        // sizeof keys counts the closing NUL, hence the - 1: the draw picks among the nine
        // characters.
        static const char keys[] = "afoxisIS ";
        RandomGenerator rng;
        for (int run = 0; run < 3000; ++run) {
            QByteArray input;
            // About one input in eight starts with a UTF-8 byte-order mark.
            if (draw(rng, 8) == 0) input += "\xef\xbb\xbf";
            const int length = draw(rng, 40);
            for (int i = 0; i < length; ++i) {
                // Invalid UTF-8 (the last piece) in about one input of three.
                const int piece = draw(rng, run % 3 == 0 ? pieceCount : pieceCount - 1);
                input += pieces[piece];
            }
            QString find;
            // The find gets one to four characters, so it is never empty; the replacement below
            // gets zero to three and may delete.
            for (int i = draw(rng, 4) + 1; i > 0; --i)
                find += QLatin1Char(keys[draw(rng, int(sizeof keys) - 1)]);
            QString replacement;
            for (int i = draw(rng, 4); i > 0; --i)
                replacement += QLatin1Char("xyz"[draw(rng, 3)]);
            const bool matchCase = draw(rng, 2) == 0;
            // Slices of 1 to 9 bytes, shorter than most of these inputs of up to 40 pieces.
            const qsizetype slice = 1 + draw(rng, 9);
            const QByteArray expected = replacedWhole(input, find, replacement, matchCase);
            const QByteArray got = replacedStreamed(input, find, replacement, matchCase, slice);
            if (got != expected)
                qInfo() << input.toHex(' ') << find << replacement << matchCase << slice;
            QCOMPARE(got, expected);
        }
    }
};

// Builds main for a test that needs no GUI; the moc include is there because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestStreamedReplace)
#include "tst_streamedreplace.moc"
