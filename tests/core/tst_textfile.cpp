/*
 * Tests TextFile's static calls: load and decode detect the encoding and the line-break style,
 * encode and save turn text back into bytes, and canEncode says whether every character fits. Most
 * cases check that bytes from fixture files, generated inputs and seeded random ones come back
 * unchanged. Saving is checked for refusals, for the .bak copy and for failures that must leave
 * the old file as it was. Texts are cut into slices, 1 MiB of units when saving and 8 MiB of bytes
 * when decoding with a Progress, so cases place characters across those edges. The last cases
 * check how Progress merges parts and passes into one percentage.
 */
#include "TestPaths.h"

#include <QtTest>

#include "core/Progress.h"
#include "core/SafeFile.h"
#include "core/TextFile.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using tavo::LineBreakStyle;
using tavo::LoadedText;
using tavo::Progress;
using tavo::SafeFile;
using tavo::TextEncoding;
using tavo::TextFile;
using tavo::TextFormat;

namespace tavo {
// Readable names in failure messages.
char* toString(TextEncoding e) {
    // QTest looks for a toString beside the type when a QCOMPARE fails and frees the result with
    // delete[], hence the qstrdup copies.
    switch (e) {
    case TextEncoding::Utf8:
        return qstrdup("Utf8");
    case TextEncoding::Utf8Bom:
        return qstrdup("Utf8Bom");
    case TextEncoding::Windows1252:
        return qstrdup("Windows1252");
    case TextEncoding::Utf16Le:
        return qstrdup("Utf16Le");
    case TextEncoding::Utf16Be:
        return qstrdup("Utf16Be");
    case TextEncoding::Utf32Le:
        return qstrdup("Utf32Le");
    case TextEncoding::Utf32Be:
        return qstrdup("Utf32Be");
    }
    // Reached only for a value that matches no enumerator.
    return qstrdup("?");
}
char* toString(LineBreakStyle s) {
    switch (s) {
    case LineBreakStyle::None:
        return qstrdup("None");
    case LineBreakStyle::CrLf:
        return qstrdup("CrLf");
    case LineBreakStyle::Lf:
        return qstrdup("Lf");
    case LineBreakStyle::Cr:
        return qstrdup("Cr");
    case LineBreakStyle::Mixed:
        return qstrdup("Mixed");
    }
    return qstrdup("?");
}
} // namespace tavo

// Registers both enums with the meta-type system, which QTest::addColumn needs to hold them in a
// test table.
Q_DECLARE_METATYPE(tavo::TextEncoding)
Q_DECLARE_METATYPE(tavo::LineBreakStyle)

namespace {

// TAVO_FIXTURES_DIR is a string literal, joined to the subfolder at compile time.
QString fixturePath(const QString& name) {
    return QStringLiteral(TAVO_FIXTURES_DIR "/textfile/") + name;
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as a marker instead of empty bytes, so it never equals an
    // expected empty file.
    if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
    return f.readAll();
}

// True only when the file opened and every byte was written.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// One long line of mixed ASCII and multi-byte UTF-8, no line break at all.
QByteArray bigSingleLine() {
    // The piece mixes one- to four-byte UTF-8 characters; it repeats until the total reaches 5 MiB
    // (5,242,880 bytes), so the result overshoots by less than one piece and holds no line break.
    const QByteArray piece = QStringLiteral("Grüße aus Köln – 5 € – 日本語 😀 ").toUtf8();
    QByteArray bytes;
    bytes.reserve(5 * 1024 * 1024 + piece.size());
    while (bytes.size() < 5 * 1024 * 1024)
        bytes += piece;
    return bytes;
}

// Builds a QString from raw UTF-16 units, so rows can hold lone surrogates, NULs and C1 controls;
// it relies on QChar having the layout of a char16_t.
QString fromUtf16(std::initializer_list<char16_t> units) {
    return QString(reinterpret_cast<const QChar*>(units.begin()), qsizetype(units.size()));
}

} // namespace

// Slots are declared here and defined below; each one ending in _data fills the table for the slot
// of the same name.
class TestTextFile : public QObject {
    Q_OBJECT

private slots:
    void savedBytesAcrossSliceEdges_data();
    void savedBytesAcrossSliceEdges();
    void saveKeepsPairAfterCrAtSliceEdge();
    void sliceEdgeNeighbours_data();
    void sliceEdgeNeighbours();
    void roundTrip_data();
    void roundTrip();
    void decodedText_data();
    void decodedText();
    void cp1252AllBytes();
    void wideMarks_data();
    void wideMarks();
    void utf8Validity_data();
    void utf8Validity();
    void randomBytesRoundTrip();
    void encode_data();
    void encode();
    void utf8EncodeOfRandomText();
    void canEncode_data();
    void canEncode();
    void unencodableTextIsRefused();
    void newDocumentSavesWithLf();
    void saveFailsWithoutFolder_data();
    void saveFailsWithoutFolder();
    void backupKeepsPreviousSave();
    void failedBackupLeavesFileUntouched();
    void failedWriteLeavesFileUntouched_data();
    void failedWriteLeavesFileUntouched();
    void loadMissingFileFails();
    void progressDecodeMatchesWhole_data();
    void progressDecodeMatchesWhole();
    void cancelledLoadGivesNoText();
    void progressNeverGoesBack_data();
    void progressNeverGoesBack();
    void progressPartsShareOneFigure();
};

void TestTextFile::roundTrip_data() {
    QTest::addColumn<QString>("fixture"); // "" for the generated file
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<LineBreakStyle>("style");

    using E = TextEncoding;
    using S = LineBreakStyle;
    // Each fixture with the encoding and line-break style that load must detect from its bytes.
    QTest::newRow("1252 all bytes") << "cp1252_all_bytes.txt" << E::Windows1252 << S::Mixed;
    QTest::newRow("1252 LF") << "cp1252_lf.txt" << E::Windows1252 << S::Lf;
    QTest::newRow("UTF-8 LF") << "utf8_lf.txt" << E::Utf8 << S::Lf;
    QTest::newRow("UTF-8 BOM CR LF") << "utf8_bom_crlf.txt" << E::Utf8Bom << S::CrLf;
    QTest::newRow("two BOMs") << "utf8_bom_twice.txt" << E::Utf8Bom << S::None;
    QTest::newRow("BOM only") << "bom_only.txt" << E::Utf8Bom << S::None;
    QTest::newRow("LF") << "ascii_lf.txt" << E::Utf8 << S::Lf;
    QTest::newRow("CR") << "ascii_cr.txt" << E::Utf8 << S::Cr;
    QTest::newRow("CR LF") << "ascii_crlf.txt" << E::Utf8 << S::CrLf;
    QTest::newRow("mixed") << "mixed.txt" << E::Utf8 << S::Mixed;
    QTest::newRow("NUL bytes") << "nul.txt" << E::Utf8 << S::Lf;
    QTest::newRow("UTF-16 LE, short") << "fffe.txt" << E::Utf16Le << S::CrLf;
    QTest::newRow("UTF-16 LE CR LF") << "utf16le_crlf.txt" << E::Utf16Le << S::CrLf;
    QTest::newRow("UTF-16 BE LF") << "utf16be_lf.txt" << E::Utf16Be << S::Lf;
    QTest::newRow("UTF-16 LE CR") << "utf16le_cr.txt" << E::Utf16Le << S::Cr;
    QTest::newRow("UTF-16 BE mixed") << "utf16be_mixed.txt" << E::Utf16Be << S::Mixed;
    QTest::newRow("UTF-16 LE mark only") << "utf16le_mark_only.txt" << E::Utf16Le << S::None;
    QTest::newRow("UTF-16 BE mark only") << "utf16be_mark_only.txt" << E::Utf16Be << S::None;
    QTest::newRow("UTF-16 two marks") << "utf16le_mark_twice.txt" << E::Utf16Le << S::None;
    QTest::newRow("UTF-32 LE LF") << "utf32le_lf.txt" << E::Utf32Le << S::Lf;
    QTest::newRow("UTF-32 BE CR LF") << "utf32be_crlf.txt" << E::Utf32Be << S::CrLf;
    // The first bytes look like a UTF-32 LE mark, but the content is read as UTF-16 LE;
    // decodedText shows the units that result.
    QTest::newRow("UTF-32 LE mark, UTF-16 LE text")
        << "utf32le_mark_not_utf32.txt" << E::Utf16Le << S::None;
    // Wide text that cannot be valid, by odd length or a lone surrogate, falls back to
    // Windows-1252, the mark read as two characters.
    QTest::newRow("UTF-16 odd byte count") << "utf16le_odd.txt" << E::Windows1252 << S::Lf;
    QTest::newRow("UTF-16 lone high surrogate")
        << "utf16le_lone_high.txt" << E::Windows1252 << S::None;
    QTest::newRow("UTF-16 lone low surrogate")
        << "utf16be_lone_low.txt" << E::Windows1252 << S::None;
    QTest::newRow("empty") << "empty.txt" << E::Utf8 << S::None;
    QTest::newRow("no break") << "no_break.txt" << E::Utf8 << S::None;
    // An empty fixture name selects the 5 MiB line built by bigSingleLine.
    QTest::newRow("5 MB single line") << "" << E::Utf8 << S::None;
}

void TestTextFile::roundTrip() {
    QFETCH(QString, fixture);
    QFETCH(TextEncoding, encoding);
    QFETCH(LineBreakStyle, style);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString source = fixturePath(fixture);
    if (fixture.isEmpty()) {
        source = dir.filePath("big.txt");
        QVERIFY(writeBytes(source, bigSingleLine()));
    }
    // Read before loading: the exact bytes the save must reproduce.
    const QByteArray original = readBytes(source);

    const tavo::LoadedText loaded = TextFile::load(source);
    QVERIFY(loaded.ok);
    QCOMPARE(loaded.format.encoding, encoding);
    QCOMPARE(loaded.format.lineBreaks, style);
    // A loaded text must always fit its own encoding, or the save below could not be exact.
    QVERIFY(TextFile::canEncode(loaded.text, loaded.format.encoding));

    const QString target = dir.filePath("saved.txt");
    // Saved with the detected format, so encoding, mark and line-break style all come from the
    // load.
    const tavo::SaveResult saved = TextFile::save(target, loaded.text, loaded.format);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    const QByteArray written = readBytes(target);
    // The size is compared first for a readable failure; the full comparison is a QVERIFY, which
    // does not print megabytes of bytes when it fails.
    QCOMPARE(written.size(), original.size());
    QVERIFY(written == original);
}

void TestTextFile::decodedText_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("text");

    // LF and lone CR files come in with CR LF in the text, while CR LF and mixed files keep their
    // breaks; roundTrip shows the detected style restores the file's own on save.
    QTest::newRow("LF becomes CR LF") << "ascii_lf.txt"
                                      << "one\r\ntwo\r\nthree";
    QTest::newRow("CR becomes CR LF") << "ascii_cr.txt"
                                      << "one\r\ntwo\r\nthree\r\n";
    QTest::newRow("CR LF kept") << "ascii_crlf.txt"
                                << "one\r\ntwo\r\n\r\nfour";
    QTest::newRow("mixed kept") << "mixed.txt"
                                << "a\r\nb\nc\rd\n\re";
    QTest::newRow("UTF-8 LF") << "utf8_lf.txt"
                              << QStringLiteral("Grüße – €5\r\n日本語\r\n😀 \U0010FFFF\r\n");
    // The first UTF-8 BOM is dropped from the text; a second one stays as the character U+FEFF.
    QTest::newRow("BOM dropped") << "utf8_bom_crlf.txt"
                                 << QStringLiteral("Grüße\r\nzweite Zeile\r\n");
    QTest::newRow("second BOM kept") << "utf8_bom_twice.txt" << QStringLiteral("\uFEFFx");
    QTest::newRow("BOM only") << "bom_only.txt"
                              << "";
    // Mapped Windows-1252 bytes give their characters; the unmapped bytes 0x81, 0x8D, 0x8F, 0x90
    // and 0x9D give the C1 controls of the same number.
    QTest::newRow("1252 LF") << "cp1252_lf.txt"
                             << fromUtf16({u'C', u'a',  u'f',  0xE9,   u' ',  0x20AC, u' ',
                                           u'5', u'\r', u'\n', 0x201C, u'q',  u'u',   u'o',
                                           u't', u'e',  u'd',  0x201D, u'\r', u'\n',  0x81,
                                           0x8D, 0x8F,  0x90,  0x9D,   u'\r', u'\n'});
    // NULs are ordinary characters and survive decoding.
    QTest::newRow("NUL bytes") << "nul.txt"
                               << fromUtf16(
                                      {u'a', 0, u'b', u'\r', u'\n', 0, 0, u'\r', u'\n', u'c', 0});
    QTest::newRow("UTF-16 LE mark dropped") << "fffe.txt"
                                            << "hi\r\n";
    QTest::newRow("UTF-16 LE") << "utf16le_crlf.txt" << QStringLiteral("Grüße\r\n日本語 😀\r\n");
    QTest::newRow("UTF-16 BE LF becomes CR LF")
        << "utf16be_lf.txt" << QStringLiteral("one\r\ntwo €\r\n");
    QTest::newRow("UTF-16 CR becomes CR LF") << "utf16le_cr.txt"
                                             << "a\r\nb\r\n";
    QTest::newRow("UTF-16 mixed kept") << "utf16be_mixed.txt"
                                       << "a\r\nb\nc\rd";
    QTest::newRow("UTF-16 mark only") << "utf16le_mark_only.txt"
                                      << "";
    QTest::newRow("UTF-16 second mark kept")
        << "utf16le_mark_twice.txt" << QStringLiteral("\uFEFFx");
    QTest::newRow("UTF-32 LE") << "utf32le_lf.txt" << QStringLiteral("x\r\n😀\r\n");
    QTest::newRow("UTF-32 BE") << "utf32be_crlf.txt" << QStringLiteral("x\r\n€");
    // The expected units follow from reading the file as UTF-16 LE after its two-byte mark.
    QTest::newRow("UTF-32 LE mark, UTF-16 LE text")
        << "utf32le_mark_not_utf32.txt" << fromUtf16({0, 0, 0x11});
    // The fallback keeps every byte, the would-be mark included, as one character each.
    QTest::newRow("UTF-16 odd byte count is Windows-1252")
        << "utf16le_odd.txt" << fromUtf16({0xFF, 0xFE, u'h', 0, u'i', 0, u'\r', u'\n'});
    QTest::newRow("UTF-16 lone surrogate is Windows-1252")
        << "utf16le_lone_high.txt" << fromUtf16({0xFF, 0xFE, u'a', 0, u'=', 0xD8, u'b', 0});
    QTest::newRow("empty") << "empty.txt"
                           << "";
}

void TestTextFile::decodedText() {
    QFETCH(QString, fixture);
    QFETCH(QString, text);
    const tavo::LoadedText loaded = TextFile::load(fixturePath(fixture));
    QVERIFY(loaded.ok);
    QCOMPARE(loaded.text, text);
}

// Which inputs start with a UTF-16 or UTF-32 mark; read as bytes that follow others, none
// does, and they still come back unchanged.
void TestTextFile::wideMarks_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("marked");
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFEh\0", 4) << true;
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF") << true;
    QTest::newRow("UTF-32 LE") << QByteArray("\xFF\xFE\0\0", 4) << true;
    QTest::newRow("UTF-32 BE") << QByteArray("\0\0\xFE\xFF\0\0\0h", 8) << true;
    // Three bytes are too few for the UTF-32 BE mark, so two NULs then FE count as unmarked.
    QTest::newRow("two NULs, half a mark") << QByteArray("\0\0\xFE", 3) << false;
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBFx") << false;
    QTest::newRow("FF alone") << QByteArray("\xFF") << false;
    // A mark after the first byte does not count.
    QTest::newRow("mark later") << QByteArray("a\xFF\xFE") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestTextFile::wideMarks() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, marked);
    // decode chooses a wide encoding exactly when startsWithWideMark is true.
    QCOMPARE(TextFile::startsWithWideMark(bytes), marked);
    QCOMPARE(TextFile::isByteWise(TextFile::decode(bytes).format.encoding), !marked);
    // decodeFollowing, for bytes that come after others, never treats a mark as one, yet encoding
    // what it gives returns the same bytes.
    const LoadedText following = TextFile::decodeFollowing(bytes);
    QVERIFY(TextFile::isByteWise(following.format.encoding));
    QCOMPARE(TextFile::encode(following.text, following.format), bytes);
}

void TestTextFile::cp1252AllBytes() {
    // The checks read character b at position b, so the fixture holds each byte value 0 to 255
    // once, in order.
    const tavo::LoadedText loaded = TextFile::load(fixturePath("cp1252_all_bytes.txt"));
    QVERIFY(loaded.ok);
    QCOMPARE(loaded.format.encoding, TextEncoding::Windows1252);
    const QString& t = loaded.text;
    QCOMPARE(t.size(), 256);
    for (int b = 0; b < 0x80; ++b)
        QCOMPARE(t.at(b).unicode(), char16_t(b));
    for (int b = 0xA0; b < 0x100; ++b)
        QCOMPARE(t.at(b).unicode(), char16_t(b));
    // The 0x80 to 0x9F block is where Windows-1252 differs: mapped bytes give other characters,
    // the five unmapped ones keep their own numbers.
    QCOMPARE(t.at(0x80).unicode(), u'\u20AC');
    QCOMPARE(t.at(0x81).unicode(), u'\u0081');
    QCOMPARE(t.at(0x8A).unicode(), u'\u0160');
    QCOMPARE(t.at(0x8D).unicode(), u'\u008D');
    QCOMPARE(t.at(0x8F).unicode(), u'\u008F');
    QCOMPARE(t.at(0x90).unicode(), u'\u0090');
    QCOMPARE(t.at(0x93).unicode(), u'\u201C');
    QCOMPARE(t.at(0x9D).unicode(), u'\u009D');
    QCOMPARE(t.at(0x9F).unicode(), u'\u0178');
    // All 256 characters are distinct, so none is lost on the way back.
    QCOMPARE(QSet<QChar>(t.begin(), t.end()).size(), 256);
}

void TestTextFile::utf8Validity_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");

    // Overlong forms, encoded surrogates, values above U+10FFFF, bytes never used in UTF-8 and cut
    // sequences are all invalid.
    QTest::newRow("overlong NUL") << QByteArray("\xC0\x80", 2) << false;
    QTest::newRow("overlong 2-byte C1") << QByteArray("a\xC1\xBF") << false;
    QTest::newRow("overlong 3-byte") << QByteArray("\xE0\x80\xAF") << false;
    QTest::newRow("overlong 3-byte max") << QByteArray("\xE0\x9F\xBF") << false;
    QTest::newRow("overlong 4-byte") << QByteArray("\xF0\x8F\xBF\xBF") << false;
    QTest::newRow("high surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("low surrogate") << QByteArray("x\xED\xBF\xBFy") << false;
    QTest::newRow("encoded pair") << QByteArray("\xED\xA0\xBD\xED\xB8\x80") << false;
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("F5 lead") << QByteArray("\xF5\x80\x80\x80") << false;
    QTest::newRow("FE") << QByteArray("\xFE") << false;
    QTest::newRow("FF") << QByteArray("abc\xFF") << false;
    QTest::newRow("lone continuation") << QByteArray("abc\x80") << false;
    QTest::newRow("truncated at end") << QByteArray("price \xE2\x82") << false;
    QTest::newRow("truncated 4-byte") << QByteArray("\xF0\x9F\x98") << false;
    QTest::newRow("truncated before ASCII") << QByteArray("\xE2\x82z") << false;
    QTest::newRow("lead then lead") << QByteArray("\xC3\xC3\xA9") << false;
    // Faults that come after a run of ASCII bytes must still be found.
    QTest::newRow("invalid after 8 ASCII")
        << QByteArray("12345678abcdefgh\xC3(ijklmnopqrstuvw") << false;
    QTest::newRow("BOM then invalid") << QByteArray("\xEF\xBB\xBF\xE9t\xE9") << false;
    // The first and last code points of each sequence length, and those just outside the surrogate
    // range, are valid.
    QTest::newRow("U+0080") << QByteArray("\xC2\x80") << true;
    QTest::newRow("U+07FF") << QByteArray("\xDF\xBF") << true;
    QTest::newRow("U+0800") << QByteArray("\xE0\xA0\x80") << true;
    QTest::newRow("U+D7FF") << QByteArray("\xED\x9F\xBF") << true;
    QTest::newRow("U+E000") << QByteArray("\xEE\x80\x80") << true;
    QTest::newRow("U+FFFF") << QByteArray("\xEF\xBF\xBF") << true;
    QTest::newRow("U+10000") << QByteArray("\xF0\x90\x80\x80") << true;
    QTest::newRow("U+10FFFF") << QByteArray("\xF4\x8F\xBF\xBF") << true;
    QTest::newRow("long ASCII then 2-byte") << QByteArray("0123456789abcdefghij\xC3\xA9") << true;
}

void TestTextFile::utf8Validity() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);

    // Decoding bytes never fails: invalid UTF-8 only changes the encoding chosen.
    const tavo::LoadedText loaded = TextFile::decode(bytes);
    QVERIFY(loaded.ok);
    if (valid) {
        QCOMPARE(loaded.format.encoding, TextEncoding::Utf8);
        QCOMPARE(loaded.text, QString::fromUtf8(bytes));
    } else {
        QCOMPARE(loaded.format.encoding, TextEncoding::Windows1252);
        // One character per byte, the BOM included; outside 80..9F the byte is the code.
        QCOMPARE(loaded.text.size(), bytes.size());
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const uchar b = uchar(bytes.at(i));
            if (b < 0x80 || b >= 0xA0) QCOMPARE(loaded.text.at(i).unicode(), char16_t(b));
        }
    }
    // Whatever encoding was chosen, encoding the text with the loaded format gives back the exact
    // input.
    QCOMPARE(TextFile::encode(loaded.text, loaded.format), bytes);
}

// Any bytes at all come back unchanged: mixtures of line breaks, stray high bytes, valid
// multi-byte sequences and marks, long ASCII runs, in both encodings. Qt's own UTF-8 check
// is the independent judge of which encoding applies.
void TestTextFile::randomBytesRoundTrip() {
    struct Piece {
        QByteArray bytes;
        bool utf8; // valid UTF-8 on its own
    };
    // The invalid pieces cover a mapped and two unmapped Windows-1252 bytes, two high bytes, an
    // encoded surrogate, an overlong NUL and a cut sequence.
    const Piece pieces[] = {
        {"a", true},
        {" ", true},
        {"\r", true},
        {"\n", true},
        {"\r\n", true},
        {QByteArray(1, '\0'), true},
        {"\xC3\xA9", true},
        {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xEF\xBB\xBF", true},
        {"abcdefghijklmnopqrstuvwxyz0123456789", true},
        {"\x80", false},
        {"\x81", false},
        {"\x9D", false},
        {"\xA0", false},
        {"\xFF", false},
        {"\xED\xA0\x80", false},
        {"\xC0\x80", false},
        {"\xE2\x82", false},
    };
    const int pieceCount = int(std::size(pieces));
    // A fixed seed gives the same 4,000 inputs on every run, so a failure can be repeated.
    QRandomGenerator rng(20240607);
    int seen[3] = {};
    for (int round = 0; round < 4000; ++round) {
        QByteArray bytes;
        // Up to 39 pieces per input; zero gives the empty input.
        const int n = int(rng.bounded(40));
        // Half the inputs keep to valid pieces so that both decodings are exercised.
        const bool utf8Only = rng.bounded(2) == 0;
        for (int i = 0; i < n; ++i) {
            const Piece& piece = pieces[rng.bounded(pieceCount)];
            // In valid-only rounds the invalid picks are skipped, so those inputs come out
            // shorter.
            if (!utf8Only || piece.utf8) bytes += piece.bytes;
        }
        const tavo::LoadedText loaded = TextFile::decode(bytes);
        const bool bom = bytes.startsWith("\xEF\xBB\xBF");
        // Windows-1252 when Qt finds the bytes invalid, Utf8Bom when they are valid and start with
        // a BOM, otherwise Utf8; a BOM piece elsewhere does not count.
        const TextEncoding expected = !QByteArrayView(bytes).isValidUtf8()
                                          ? TextEncoding::Windows1252
                                      : bom ? TextEncoding::Utf8Bom
                                            : TextEncoding::Utf8;
        // Indexed by the enum's value, so the three encodings seen here must have values 0 to 2.
        ++seen[int(expected)];
        QCOMPARE(loaded.format.encoding, expected);
        QVERIFY(TextFile::canEncode(loaded.text, loaded.format.encoding));
        bool lossless = false;
        // lossless starts false, so only encode can make it true.
        const QByteArray back = TextFile::encode(loaded.text, loaded.format, &lossless);
        QVERIFY(lossless);
        if (back != bytes)
            QFAIL(qPrintable(QStringLiteral("round trip changed %1 into %2")
                                 .arg(QString::fromLatin1(bytes.toHex(' ')),
                                      QString::fromLatin1(back.toHex(' ')))));
    }
    // Each of the three encodings must come up more than 100 times in 4,000 rounds, so none goes
    // untested.
    for (const int count : seen)
        QVERIFY(count > 100);
}

void TestTextFile::encode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<LineBreakStyle>("style");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("lossless");

    using E = TextEncoding;
    using S = LineBreakStyle;
    // Holds CR LF, a lone CR, a lone LF and a final CR LF, so each style shows which breaks it
    // rewrites.
    const QString lines = QStringLiteral("a\r\nb\rc\nd\r\n");
    // With None or Lf only CR LF becomes LF; the lone CR and the lone LF stay.
    QTest::newRow("None -> LF") << lines << E::Utf8 << S::None << QByteArray("a\nb\rc\nd\n")
                                << true;
    QTest::newRow("Lf") << lines << E::Utf8 << S::Lf << QByteArray("a\nb\rc\nd\n") << true;
    // Cr turns CR LF into CR and leaves the lone LF alone.
    QTest::newRow("Cr") << lines << E::Utf8 << S::Cr << QByteArray("a\rb\rc\nd\r") << true;
    // CrLf and Mixed write the text's breaks as they are.
    QTest::newRow("CrLf kept") << lines << E::Utf8 << S::CrLf << QByteArray("a\r\nb\rc\nd\r\n")
                               << true;
    QTest::newRow("Mixed kept") << lines << E::Utf8 << S::Mixed << QByteArray("a\r\nb\rc\nd\r\n")
                                << true;
    QTest::newRow("BOM written") << QStringLiteral("é\r\n") << E::Utf8Bom << S::Lf
                                 << QByteArray("\xEF\xBB\xBF\xC3\xA9\n") << true;
    // U+0081 goes back to byte 0x81, one of the bytes Windows-1252 leaves unmapped.
    QTest::newRow("1252") << QStringLiteral("é€Ÿ\u0081\r\n") << E::Windows1252 << S::Lf
                          << QByteArray("\xE9\x80\x9F\x81\n") << true;
    // Characters with no byte become ? and clear the lossless flag; U+0080 has none, since byte
    // 0x80 belongs to another character.
    QTest::newRow("1252 cannot hold") << QStringLiteral("a\u0100\u0080b") << E::Windows1252
                                      << S::None << QByteArray("a??b") << false;
    QTest::newRow("UTF-8 lone surrogate")
        << (QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y")) << E::Utf8 << S::None
        << QByteArray("x?y") << false;
    QTest::newRow("pair kept") << QStringLiteral("😀") << E::Utf8 << S::None
                               << QByteArray("\xF0\x9F\x98\x80") << true;
    // Explicit sizes keep the NUL bytes; a surrogate pair is written as its two units, each low
    // byte first.
    QTest::newRow("UTF-16 LE, LF") << QStringLiteral("é\r\n😀") << E::Utf16Le << S::Lf
                                   << QByteArray("\xFF\xFE\xE9\0\n\0\x3D\xD8\x00\xDE", 10) << true;
    QTest::newRow("UTF-16 BE, CR")
        << lines << E::Utf16Be << S::Cr << QByteArray("\xFE\xFF\0a\0\r\0b\0\r\0c\0\n\0d\0\r", 18)
        << true;
    // Empty text still gets the two-byte mark.
    QTest::newRow("UTF-16 LE, empty")
        << QString() << E::Utf16Le << S::None << QByteArray("\xFF\xFE") << true;
    QTest::newRow("UTF-16 lone surrogate") << (QStringLiteral("x") + QChar(0xDC00)) << E::Utf16Le
                                           << S::None << QByteArray("\xFF\xFEx\0?\0", 6) << false;
    // In UTF-32 the surrogate pair becomes a single four-byte unit.
    QTest::newRow("UTF-32 LE, pair one unit")
        << QStringLiteral("😀\r\n") << E::Utf32Le << S::CrLf
        << QByteArray("\xFF\xFE\0\0\x00\xF6\x01\0\r\0\0\0\n\0\0\0", 16) << true;
    QTest::newRow("UTF-32 BE, None -> LF") << QStringLiteral("a\r\n") << E::Utf32Be << S::None
                                           << QByteArray("\0\0\xFE\xFF\0\0\0a\0\0\0\n", 12) << true;
    // A lone surrogate becomes ? in the wide encodings too.
    QTest::newRow("UTF-32 lone surrogate") << QString(QChar(0xD800)) << E::Utf32Be << S::None
                                           << QByteArray("\0\0\xFE\xFF\0\0\0?", 8) << false;
}

void TestTextFile::encode() {
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    QFETCH(LineBreakStyle, style);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, lossless);

    // The flag starts opposite to the expected value, so the comparison proves encode sets it both
    // ways.
    bool clean = !lossless;
    QCOMPARE(TextFile::encode(text, TextFormat{encoding, style}, &clean), bytes);
    QCOMPARE(clean, lossless);
    // canEncode must agree with what encode reports.
    QCOMPARE(TextFile::canEncode(text, encoding), lossless);
}

// Random texts of every kind of unit, long enough for the eight-unit fast path and cut
// anywhere: the bytes are Qt's own UTF-8 of the text with the file's line breaks.
void TestTextFile::utf8EncodeOfRandomText() {
    // CR and LF are separate units, so random neighbours also form CR LF pairs; the ten-letter
    // unit gives runs long enough for the fast path.
    const QString units[] = {"a",      "bcdefghijk", "\r",
                             "\n",     "\r\n",       QString(QChar(0)),
                             "\u00e9", "\u20ac",     QString::fromUcs4(U"\U0001F600")};
    // Fixed seed: the same 300 texts on every run.
    QRandomGenerator rng(1234);
    for (int run = 0; run < 300; ++run) {
        QString text;
        const int count = int(rng.bounded(40));
        for (int i = 0; i < count; ++i)
            text += units[rng.bounded(int(std::size(units)))];
        for (LineBreakStyle style :
             {LineBreakStyle::CrLf, LineBreakStyle::Mixed, LineBreakStyle::Lf, LineBreakStyle::None,
              LineBreakStyle::Cr}) {
            // Lf and None turn each CR LF into LF, Cr into CR, and CrLf and Mixed keep the text as
            // it is; Qt's toUtf8 then gives the expected bytes.
            QString fileText = text;
            if (style == LineBreakStyle::Lf || style == LineBreakStyle::None)
                fileText.replace("\r\n", "\n");
            if (style == LineBreakStyle::Cr) fileText.replace("\r\n", "\r");
            bool clean = false;
            QCOMPARE(TextFile::encode(text, TextFormat{TextEncoding::Utf8, style}, &clean),
                     fileText.toUtf8());
            QVERIFY(clean);
        }
    }
    // A lone surrogate is the one thing UTF-8 cannot hold.
    bool clean = true;
    // Eight letters put the surrogate just after one block of eight units; it becomes ? and the CR
    // LF still becomes LF.
    const QString lone = QStringLiteral("abcdefgh") + QChar(0xD800) + QStringLiteral("\r\nx");
    QCOMPARE(TextFile::encode(lone, TextFormat{TextEncoding::Utf8, LineBreakStyle::Lf}, &clean),
             QByteArray("abcdefgh?\nx"));
    QVERIFY(!clean);
}

void TestTextFile::canEncode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<bool>("cp1252");

    QTest::newRow("empty") << QString() << true << true;
    QTest::newRow("ASCII and controls") << QStringLiteral("a\t\r\n\0z") << true << true;
    QTest::newRow("Latin-1 upper half") << QStringLiteral("é ÿ \u00A0") << true << true;
    QTest::newRow("1252 letters and signs")
        << QStringLiteral("€ ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ Ž ‘ ’ “ ” • – — ˜ ™ š › œ ž Ÿ") << true << true;
    // The five C1 controls whose numbers are unmapped bytes fit Windows-1252, while U+0080 and
    // U+009F do not.
    QTest::newRow("undefined bytes' characters")
        << QStringLiteral("\u0081\u008D\u008F\u0090\u009D") << true << true;
    QTest::newRow("C1 U+0080") << QStringLiteral("\u0080") << true << false;
    QTest::newRow("C1 U+009F") << QStringLiteral("\u009F") << true << false;
    QTest::newRow("U+0100") << QStringLiteral("\u0100") << true << false;
    QTest::newRow("CJK") << QStringLiteral("日本") << true << false;
    QTest::newRow("surrogate pair") << QStringLiteral("a😀b") << true << false;
    // UTF-8 holds any text whose surrogates are paired; a lone one anywhere, or a reversed pair,
    // does not fit.
    QTest::newRow("lone high") << (QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"))
                               << false << false;
    QTest::newRow("high at end") << (QStringLiteral("ab") + QChar(0xD83D)) << false << false;
    QTest::newRow("lone low") << (QString(QChar(0xDE00)) + QStringLiteral("b")) << false << false;
    QTest::newRow("pair reversed") << (QString(QChar(0xDE00)) + QChar(0xD83D)) << false << false;
}

void TestTextFile::canEncode() {
    QFETCH(QString, text);
    QFETCH(bool, utf8);
    QFETCH(bool, cp1252);
    QCOMPARE(TextFile::canEncode(text, TextEncoding::Utf8), utf8);
    // Utf8Bom differs only by its mark, so both UTF-8 forms give the same answer.
    QCOMPARE(TextFile::canEncode(text, TextEncoding::Utf8Bom), utf8);
    QCOMPARE(TextFile::canEncode(text, TextEncoding::Windows1252), cp1252);
    // UTF-16 and UTF-32 hold what UTF-8 holds.
    for (const TextEncoding wide : {TextEncoding::Utf16Le, TextEncoding::Utf16Be,
                                    TextEncoding::Utf32Le, TextEncoding::Utf32Be})
        QCOMPARE(TextFile::canEncode(text, wide), utf8);
}

// Backup is requested, yet the refused save leaves the old bytes and makes no .bak, so the check
// comes before the file is touched.
void TestTextFile::unencodableTextIsRefused() {
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.txt");
    QVERIFY(writeBytes(path, "old text"));
    const tavo::SaveResult r =
        TextFile::save(path, QStringLiteral("new \u0100 text"),
                       {TextEncoding::Windows1252, LineBreakStyle::None}, true);
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(readBytes(path), QByteArray("old text"));
    QVERIFY(!QFile::exists(path + ".bak"));
}

void TestTextFile::newDocumentSavesWithLf() {
    QTemporaryDir dir;
    const QString path = dir.filePath("new.txt");
    // A default TextFormat writes the text's CR LF as LF.
    const tavo::SaveResult r = TextFile::save(path, QStringLiteral("a\r\nb"), TextFormat());
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(readBytes(path), QByteArray("a\nb"));
    QVERIFY(!QFile::exists(path + ".bak"));
}

void TestTextFile::saveFailsWithoutFolder_data() {
    QTest::addColumn<QString>("relative");
    // Root ignores permissions, so use folders that cannot hold a file at all.
    QTest::newRow("parent is a file") << "plain.txt/notes.txt";
    QTest::newRow("parent missing") << "no such folder/notes.txt";
    QTest::newRow("target is a folder") << "folder";
}

void TestTextFile::saveFailsWithoutFolder() {
    QFETCH(QString, relative);
    QTemporaryDir dir;
    // A file and a folder that the failing paths run into; both must be unchanged afterwards.
    QVERIFY(writeBytes(dir.filePath("plain.txt"), "plain"));
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    const QString path = dir.filePath(relative);

    // Each path is tried without and with backup, and both must fail with a message and a nonzero
    // code.
    for (const bool backup : {false, true}) {
        const tavo::SaveResult r =
            TextFile::save(path, QStringLiteral("text"), TextFormat(), backup);
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QVERIFY(r.errorCode != 0);
    }
    QCOMPARE(readBytes(dir.filePath("plain.txt")), QByteArray("plain"));
    QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
}

void TestTextFile::backupKeepsPreviousSave() {
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.txt");
    const QString bak = path + ".bak";
    const TextFormat format{TextEncoding::Utf8, LineBreakStyle::CrLf};

    QVERIFY(TextFile::save(path, QStringLiteral("first\r\n"), format, true).ok);
    QVERIFY(!QFile::exists(bak)); // nothing to back up yet
    QVERIFY(TextFile::save(path, QStringLiteral("second\r\n"), format, true).ok);
    QCOMPARE(readBytes(path), QByteArray("second\r\n"));
    // The second save moved the first save's bytes into .bak.
    QCOMPARE(readBytes(bak), QByteArray("first\r\n"));

    // A later save replaces the old backup; one without backup leaves it alone.
    QVERIFY(TextFile::save(path, QStringLiteral("third"), format, true).ok);
    QCOMPARE(readBytes(bak), QByteArray("second\r\n"));
    QVERIFY(TextFile::save(path, QStringLiteral("fourth"), format, false).ok);
    QCOMPARE(readBytes(bak), QByteArray("second\r\n"));
    QCOMPARE(readBytes(path), QByteArray("fourth"));

    // The backup is a byte copy, whatever the file held.
    QVERIFY(writeBytes(path, QByteArray("\xFF\xFE\0x\r", 5)));
    // These bytes were not written by save, yet the backup must copy them exactly.
    QVERIFY(TextFile::save(path, QStringLiteral("fifth"), format, true).ok);
    QCOMPARE(readBytes(bak), QByteArray("\xFF\xFE\0x\r", 5));
}

void TestTextFile::failedBackupLeavesFileUntouched() {
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.txt");
    QVERIFY(writeBytes(path, "old text"));
    // A folder where the backup should go cannot be replaced by a file.
    QVERIFY(QDir(dir.path()).mkdir("notes.txt.bak"));

    // Backup is requested while notes.txt.bak is a folder, so the save must fail without replacing
    // notes.txt.
    const tavo::SaveResult r = TextFile::save(path, QStringLiteral("new text"), TextFormat(), true);
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(readBytes(path), QByteArray("old text"));
    QVERIFY(QFileInfo(path + ".bak").isDir());
    // Nothing left lying around but the two entries.
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
        2);
}

void TestTextFile::failedWriteLeavesFileUntouched_data() {
    QTest::addColumn<bool>("backup");
    QTest::addColumn<int>("oldSize");
    // The two backup rows differ in whether the old file itself fits under the 4096-byte limit set
    // below.
    QTest::newRow("no backup") << false << 100;
    QTest::newRow("backup, old file over the limit") << true << 9000;
    QTest::newRow("backup, old file under the limit") << true << 100;
}

// A full disk is simulated with the file-size limit, which also binds root.
void TestTextFile::failedWriteLeavesFileUntouched() {
#ifdef Q_OS_UNIX
    QFETCH(bool, backup);
    QFETCH(int, oldSize);

    QTemporaryDir dir;
    const QString path = dir.filePath("notes.txt");
    const QByteArray old(oldSize, 'o');
    QVERIFY(writeBytes(path, old));
    // 20,000 characters give 20,000 bytes in UTF-8, well over the 4096-byte limit.
    const QString text(20000, u'n');

    // The current limit is kept so it can be restored after the save.
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    // Going past the limit raises SIGXFSZ, which by default ends the process; with the signal
    // ignored, the write fails with an error instead.
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    const tavo::SaveResult r = TextFile::save(path, text, TextFormat(), backup);
    // Limit and handler are restored before any check, because a failing QVERIFY returns at once
    // and would leave the test process limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(readBytes(path), old);
    // The ".bak" is only made once the new text is whole: a failed save leaves none.
    QVERIFY(!QFile::exists(path + ".bak"));
    const QStringList left =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QCOMPARE(left.size(), 1); // no temporary files left behind
#else
    QSKIP("needs a file-size limit");
#endif
}

void TestTextFile::loadMissingFileFails() {
    QTemporaryDir dir;
    const tavo::LoadedText r = TextFile::load(dir.filePath("missing.txt"));
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    // A failed load yields no text.
    QVERIFY(r.text.isEmpty());
}

// A large text is encoded in slices as it is written: a CR LF pair or a surrogate pair
// standing where one slice ends must come out exactly as encoding it whole does.
void TestTextFile::savedBytesAcrossSliceEdges_data() {
    QTest::addColumn<QString>("seam");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("breaks");
    constexpr int slice = 1 << 20;
    // With 1,048,575 letters first, the CR is the last unit of the first slice and the LF the
    // first unit of the next.
    const QString crlfAtEdge = QString(slice - 1, u'a') + "\r\n" + QString(10, u'b');
    // Same run of letters, so the emoji's high surrogate ends the first slice and its low
    // surrogate starts the second.
    const QString pairAtEdge =
        QString(slice - 1, u'a') + QString::fromUcs4(U"\U0001F600") + "\r\nz";
    // Eight units per repeat, 2,400,000 units in all, so the text spans three slices.
    const QString lotsOfBreaks = QString("line \u00e9\r\n").repeated(300000);
    QTest::newRow("CR LF at the edge, LF file")
        << crlfAtEdge << int(TextEncoding::Utf8) << int(LineBreakStyle::Lf);
    QTest::newRow("CR LF at the edge, CR file")
        << crlfAtEdge << int(TextEncoding::Windows1252) << int(LineBreakStyle::Cr);
    QTest::newRow("surrogate pair at the edge, BOM")
        << pairAtEdge << int(TextEncoding::Utf8Bom) << int(LineBreakStyle::Lf);
    QTest::newRow("many slices, CR LF kept")
        << lotsOfBreaks << int(TextEncoding::Utf8) << int(LineBreakStyle::CrLf);
    QTest::newRow("empty with BOM")
        << QString() << int(TextEncoding::Utf8Bom) << int(LineBreakStyle::None);
    QTest::newRow("surrogate pair at the edge, UTF-16 LE")
        << pairAtEdge << int(TextEncoding::Utf16Le) << int(LineBreakStyle::Lf);
    QTest::newRow("CR LF at the edge, UTF-16 BE CR file")
        << crlfAtEdge << int(TextEncoding::Utf16Be) << int(LineBreakStyle::Cr);
    QTest::newRow("surrogate pair at the edge, UTF-32 BE")
        << pairAtEdge << int(TextEncoding::Utf32Be) << int(LineBreakStyle::CrLf);
    QTest::newRow("empty, UTF-32 LE")
        << QString() << int(TextEncoding::Utf32Le) << int(LineBreakStyle::None);
}

void TestTextFile::savedBytesAcrossSliceEdges() {
    QFETCH(QString, seam);
    QFETCH(int, encoding);
    QFETCH(int, breaks);
    const tavo::TextFormat format{TextEncoding(encoding), LineBreakStyle(breaks)};
    QTemporaryDir dir;
    const QString path = dir.filePath("big.txt");
    // save, which writes in slices, must give exactly what encode makes from the whole text in one
    // call.
    QVERIFY(TextFile::save(path, seam, format).ok);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll() == TextFile::encode(seam, format));
}

// Regression: a file of 1,048,575 x "a", CR, an emoji, LF, "x", CR LF, saved after a key
// at its start, came back with "??" in place of the emoji, and the save said it worked.
void TestTextFile::saveKeepsPairAfterCrAtSliceEdge() {
    QTemporaryDir dir;
    const QString path = dir.filePath("edge.txt");
    // 1,048,575 letters, so after decoding the CR is the last unit of the first slice and the
    // emoji's pair begins the second.
    const QByteArray bytes = QByteArray((1 << 20) - 1, 'a') + "\r\xF0\x9F\x98\x80\nx\r\n";
    QVERIFY(writeBytes(path, bytes));
    const LoadedText loaded = TextFile::load(path);
    QVERIFY(loaded.ok);
    // A lone CR beside LF and CR LF makes the style Mixed, so every break must be written back as
    // it was.
    QCOMPARE(loaded.format.lineBreaks, LineBreakStyle::Mixed);
    QVERIFY(TextFile::save(path, loaded.text, loaded.format).ok);
    QVERIFY(readBytes(path) == bytes);
    // One more unit at the front moves the CR to the start of the second slice, so both placements
    // are saved and compared.
    QVERIFY(TextFile::save(path, "b" + loaded.text, loaded.format).ok);
    QVERIFY(readBytes(path) == "b" + bytes);
}

// Every pair of neighbours (line breaks, surrogate pairs, lone surrogates) placed around the
// 1 MiB slice edge: the cut never splits a CR LF or a
// surrogate pair, slicing the text converts it as one piece does, and a save either writes
// exactly the whole text's bytes or fails without touching the file.
void TestTextFile::sliceEdgeNeighbours_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    const QString pair = QString::fromUcs4(U"\U0001F600");
    // Seven neighbours give 49 ordered pairs, one row each.
    const QList<QPair<const char*, QString>> neighbours = {
        {"CR", QStringLiteral("\r")},         {"LF", QStringLiteral("\n")},
        {"CR LF", QStringLiteral("\r\n")},    {"pair", pair},
        {"lone high", fromUtf16({0xD83D})},   {"lone low", fromUtf16({0xDE00})},
        {"letter", QStringLiteral("\u00e9")},
    };
    for (const auto& a : neighbours)
        for (const auto& b : neighbours)
            QTest::addRow("%s, %s", a.first, b.first) << a.second << b.second;
}

void TestTextFile::sliceEdgeNeighbours() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    // 1 MiB of UTF-16 units, the slice size of a save.
    constexpr qsizetype slice = qsizetype(1) << 20;
    QTemporaryDir dir;
    const QString path = dir.filePath("edge.txt");
    // A byte-order mark first, so the slices are not aligned with the bytes; breaks kept.
    const TextFormat format{TextEncoding::Utf8Bom, LineBreakStyle::Mixed};
    // The neighbours (up to four units) end anywhere from two units before the edge to two
    // after it.
    for (qsizetype before = slice - 4; before <= slice; ++before) {
        // The closing x and CR LF keep the second neighbour from being the last unit of the text.
        const QString text = QString(before, u'a') + first + second + QStringLiteral("x\r\n");
        const QString at = QStringLiteral("%1 units before").arg(before);

        QString pieces;
        // Walks the text as save cuts it: each end must move forward and stay within the text, or
        // the loop would never finish.
        for (qsizetype from = 0; from < text.size();) {
            const qsizetype end = TextFile::sliceEnd(text, from, slice);
            QVERIFY2(end > from && end <= text.size(), qPrintable(at));
            // At an inner cut, the units on either side must not be CR then LF, or a high then a
            // low surrogate.
            if (end < text.size()) {
                const QChar l = text.at(end - 1), r = text.at(end);
                QVERIFY2(!(l == u'\r' && r == u'\n'), qPrintable(at + ": CR LF split"));
                QVERIFY2(!(l.isHighSurrogate() && r.isLowSurrogate()),
                         qPrintable(at + ": pair split"));
            }
            // Each slice is converted alone and the results joined; a split pair would have its
            // halves converted separately, and the join would differ from converting the whole.
            pieces += QString::fromUtf8(QStringView(text).sliced(from, end - from).toUtf8());
            from = end;
        }
        QVERIFY2(pieces == QString::fromUtf8(text.toUtf8()), qPrintable(at));

        // The file is reset to "old" before each save, so a refused save can be seen to leave it
        // alone.
        QVERIFY(writeBytes(path, "old"));
        const tavo::SaveResult r = TextFile::save(path, text, format);
        // Texts with a lone surrogate cannot be encoded; their saves must fail and keep "old".
        if (TextFile::canEncode(text, format.encoding)) {
            QVERIFY2(r.ok, qPrintable(at + ": " + r.error));
            QVERIFY2(readBytes(path) == TextFile::encode(text, format), qPrintable(at));
        } else {
            QVERIFY2(!r.ok && !r.error.isEmpty(), qPrintable(at));
            QCOMPARE(readBytes(path), QByteArray("old"));
        }
    }
}

// With progress, the text is decoded in slices of 8 MB; each slice must end between
// characters so the result is the one of a single pass, encoding choice included.
void TestTextFile::progressDecodeMatchesWhole_data() {
    QTest::addColumn<QByteArray>("bytes");
    // 8 MiB is 8,388,608 bytes; around starts middle the given number of bytes before the edge,
    // then adds 100 LFs and the tail.
    const qsizetype slice = qsizetype(8) << 20;
    const auto around = [slice](qsizetype before, const QByteArray& middle,
                                const QByteArray& tail) {
        return QByteArray(slice - before, 'a') + middle + QByteArray(100, '\n') + tail;
    };
    for (int before = 1; before <= 4; ++before) {
        // With before = 1 the lead byte of the 4-byte character is the last byte of the slice, and
        // its three continuation bytes start the next.
        QTest::addRow("4-byte character, %d before the edge", before)
            << around(before, "\xF0\x9F\x98\x80", "z");
        QTest::addRow("3-byte character, %d before the edge", before)
            << around(before, "\xE4\xB8\xAD", "z");
    }
    QTest::newRow("LF at the edge") << around(1, "\nb", "z");
    // The tail byte makes the input invalid only at its very end, after whole slices have been
    // read as UTF-8.
    QTest::newRow("invalid at the end: Windows-1252") << around(2, "\xC3\xA9", "\xE9");
    // A lead byte right at the edge, cut off by a letter; the literal is split so b is not read as
    // part of the hex escape.
    QTest::newRow("cut sequence at the edge: Windows-1252") << around(1,
                                                                      "\xE4"
                                                                      "b",
                                                                      "z");
    // Continuation bytes with no lead straddle the edge.
    QTest::newRow("stray continuations at the edge") << around(2, "\x80\x80\x80\x80\x80", "z");
    // UTF-16: the slices start after the mark, so `units` units fill the first one.
    const qsizetype units = slice / 2;
    const auto utf16 = [](const QString& text, bool bigEndian) {
        // The mark plus two bytes per unit, high byte first for big-endian, low byte first
        // otherwise.
        QByteArray bytes(2 + 2 * text.size(), Qt::Uninitialized);
        char* o = bytes.data();
        for (const QChar c : QString(QChar(0xFEFF)) + text) {
            const char16_t unit = c.unicode();
            *o++ = char(bigEndian ? unit >> 8 : unit & 0xFF);
            *o++ = char(bigEndian ? unit & 0xFF : unit >> 8);
        }
        return bytes;
    };
    const QString pair = QString::fromUcs4(U"\U0001F600");
    // units - 1 letters put the high surrogate last in the first slice.
    QTest::newRow("UTF-16 LE pair at the edge")
        << utf16(QString(units - 1, u'a') + pair + "\nz", false);
    // units letters fill the first slice exactly, so the pair starts the second.
    QTest::newRow("UTF-16 BE pair after the edge")
        << utf16(QString(units, u'a') + pair + "\r\nz", true);
    // A lone high surrogate at the edge makes the UTF-16 invalid, so the whole file must fall back
    // to Windows-1252, sliced or not.
    QTest::newRow("UTF-16 LE lone high at the edge: Windows-1252")
        << utf16(QString(units - 1, u'a') + QChar(0xD83D) + "z", false);
    // The lone high surrogate is the last unit, past the first slice.
    QTest::newRow("UTF-16 LE lone high at the end: Windows-1252")
        << utf16(QString(units + 3, u'a') + QChar(0xD83D), false);
    // The UTF-32 BE mark, then more four-byte units than one 8 MiB slice can hold.
    QByteArray utf32(QByteArray("\0\0\xFE\xFF", 4));
    for (qsizetype i = 0; i < slice / 4 + 3; ++i)
        utf32 += QByteArray("\0\x01\xF6\0", 4);
    QTest::newRow("UTF-32 BE across the edge") << utf32;
    // One last unit that is no character makes the whole file fall back.
    QTest::newRow("UTF-32 BE, no character at the end: Windows-1252")
        << utf32 + QByteArray("\0\x11\0\0", 4);
}

void TestTextFile::progressDecodeMatchesWhole() {
    QFETCH(QByteArray, bytes);
    const LoadedText whole = TextFile::decode(bytes);
    Progress progress;
    // total is the byte count, so percent can reach 100 when decoding ends.
    progress.total = bytes.size();
    const LoadedText sliced = TextFile::decode(bytes, &progress);
    QVERIFY(sliced.ok);
    QVERIFY(whole.ok);
    // QVERIFY, not QCOMPARE, for texts of 8 MiB and more.
    QVERIFY(sliced.text == whole.text);
    QCOMPARE(int(sliced.format.encoding), int(whole.format.encoding));
    QCOMPARE(int(sliced.format.lineBreaks), int(whole.format.lineBreaks));
    QCOMPARE(progress.percent(), 100);
}

void TestTextFile::cancelledLoadGivesNoText() {
    QTemporaryDir dir;
    const QString path = dir.filePath("big.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 20 MiB of ASCII, more than two 8 MiB decode slices.
    file.write(QByteArray(qsizetype(20) << 20, 'x'));
    file.close();

    Progress progress;
    // Cancelled before the call, so the load must report it and return no partial text.
    progress.cancel();
    const LoadedText loaded = TextFile::load(path, &progress);
    QVERIFY(!loaded.ok);
    QVERIFY(loaded.cancelled);
    QVERIFY(loaded.text.isEmpty());
    // SafeFile::read must stop on the same cancelled Progress.
    QVERIFY(SafeFile::read(path, &progress).cancelled);
    // Without Cancel the same file loads, and the progress ends full.
    Progress full;
    const LoadedText read = TextFile::load(path, &full);
    QVERIFY(read.ok);
    // One character per ASCII byte: 20,971,520 characters.
    QCOMPARE(read.text.size(), qsizetype(20) << 20);
    QCOMPARE(full.percent(), 100);
}

// Regression: the figure ran 100 % (read) -> 50 % (decoding) and, for a file that turns out
// not to be UTF-8 near its end, 95 % -> 50 % again (Windows-1252 starting over).
void TestTextFile::progressNeverGoesBack_data() {
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("UTF-8") << QByteArray("\xC3\xA9z");
    QTest::newRow("Windows-1252 found at the end") << QByteArray("\xE9z");
}

void TestTextFile::progressNeverGoesBack() {
    QFETCH(QByteArray, tail);
    QTemporaryDir dir;
    const QString path = dir.filePath("big.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(qsizetype(24) << 20, 'x') + tail); // several slices of each part
    file.close();

    Progress progress;
    // The watcher records each change of the percentage while the load runs on this thread, until
    // finished is set.
    std::atomic<bool> finished{false};
    QList<int> seen;
    std::thread watcher([&] {
        while (!finished.load()) {
            const int p = progress.percent();
            // Only changes are stored, so the list stays short however fast the loop spins.
            if (seen.isEmpty() || seen.last() != p) seen.append(p);
            std::this_thread::yield();
        }
    });
    const LoadedText loaded = TextFile::load(path, &progress);
    finished = true;
    // seen is read here only after join, when the watcher no longer touches it.
    watcher.join();
    QVERIFY(loaded.ok);
    // The final value is added after the load, in case the watcher stopped before reading it.
    seen.append(progress.percent());
    QCOMPARE(seen.last(), 100);
    // Every recorded value must be at least the one before it.
    for (qsizetype i = 1; i < seen.size(); ++i)
        QVERIFY2(seen[i] >= seen[i - 1],
                 qPrintable(QString("went back: %1 -> %2").arg(seen[i - 1]).arg(seen[i])));
}

void TestTextFile::progressPartsShareOneFigure() {
    Progress progress;
    // The first part fills the bar up to 50 %, before any size is known.
    progress.beginPart(50, 0);
    progress.total = 1000; // the reader learns the size
    progress.done = 500;
    // 500 of 1000 is half the part: half of 50 % gives 25.
    QCOMPARE(progress.percent(), 25);
    progress.done = 1000;
    QCOMPARE(progress.percent(), 50);
    progress.beginPart(100, 1000);
    QCOMPARE(progress.percent(), 50);
    progress.done = 600;
    // The second part covers 50 to 100 % with 1000 as its total: 50 + 600 / 1000 × 50 = 80.
    QCOMPARE(progress.percent(), 80);
    // A decoder that failed at 60 % of its part starts over: the figure stays and the rest
    // of the bar is shared out over the second pass.
    progress.redoFrom(0);
    QCOMPARE(progress.percent(), 80);
    progress.done = 500;
    // The second pass shares the remaining 20 points: 80 + 500 / 1000 × 20 = 90, and 1000 done
    // gives 100.
    QCOMPARE(progress.percent(), 90);
    progress.done = 1000;
    QCOMPARE(progress.percent(), 100);
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
