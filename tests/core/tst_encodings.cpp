// The encoding list and its round trips, reading by rule (a forced encoding, another
// encoding for files that are not UTF-8, detection), the unencodable character's note, and
// the remembered choices.
#include "core/EncodingList.h"
#include "core/EncodingMemory.h"
#include "core/TextFile.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavo;

namespace {

// One sample a listed encoding can hold, in its own script where it has one.
QString sampleFor(const QString& name) {
    // Each entry pairs a list name with text that the encoding can store. The lookup below goes
    // through the entries in order.
    static const QList<QPair<QString, QString>> samples = {
        {"ISO-8859-2", u"Żółć, gęś"_qs},
        {"ISO-8859-3", u"Ħ ġ ż"_qs},
        {"ISO-8859-4", u"Ā ē ķ"_qs},
        {"ISO-8859-5", u"Привет"_qs},
        {"ISO-8859-6", u"مرحبا"_qs},
        {"ISO-8859-7", u"Καλημέρα"_qs},
        {"ISO-8859-8", u"שלום"_qs},
        {"ISO-8859-9", u"Ğ ş ı"_qs},
        {"ISO-8859-10", u"Ŋ ŧ"_qs},
        {"ISO-8859-11", u"สวัสดี"_qs},
        {"ISO-8859-13", u"Ą ų ž"_qs},
        {"ISO-8859-14", u"Ŵ ŷ"_qs},
        {"ISO-8859-15", u"€ œ Ÿ"_qs},
        {"ISO-8859-16", u"Ș ț €"_qs},
        {"Windows-1250", u"Żółć „x”"_qs},
        {"Windows-1251", u"Привет «x»"_qs},
        {"Windows-1253", u"Καλημέρα"_qs},
        {"Windows-1254", u"Ğ ş ı"_qs},
        {"Windows-1255", u"שלום"_qs},
        {"Windows-1256", u"مرحبا"_qs},
        {"Windows-1257", u"Ą ų ž"_qs},
        {"Windows-1258", u"Đ ơ ư ₫"_qs},
        {"Windows-874", u"สวัสดี"_qs},
        {"KOI8-R", u"Привет"_qs},
        {"KOI8-U", u"Привіт"_qs},
        {"IBM866", u"Привет"_qs},
        {"x-mac-cyrillic", u"Привет"_qs},
        {"Shift_JIS", u"日本語のテキスト"_qs},
        {"EUC-JP", u"日本語のテキスト"_qs},
        {"ISO-2022-JP", u"日本語のテキスト"_qs},
        {"GB18030", u"中文文本 😀"_qs},
        {"GBK", u"中文文本"_qs},
        {"Big5", u"中文文本"_qs},
        {"Big5-HKSCS", u"中文文本"_qs},
        {"EUC-KR", u"한국어 텍스트"_qs},
        {"IBM437", u"½ ░ ü"_qs},
        {"IBM850", u"½ ü Ø"_qs},
        {"IBM852", u"ŕ ů Ł"_qs},
        {"macintosh", u"ü ß ∞"_qs},
        {"TIS-620", u"สวัสดี"_qs},
        {"Windows-1252", u"café € Œ"_qs},
    };
    for (const auto& [n, text] : samples)
        if (n == name) return text;
    // Any name starting with "UTF" gets a character outside the BMP, which makes UTF-16 write a
    // surrogate pair, plus CJK text.
    if (name.startsWith(QLatin1String("UTF"))) return u"Grüße 😀 中文"_qs;
    // Any other writable name with no entry above is only tested with this one accented letter.
    return u"caf\u00e9"_qs; // ISO-8859-1
}

} // namespace

// Each slot runs the encoding logic directly through TextFile, EncodingList and EncodingMemory.
// Rows that need a converter Qt lacks without ICU are skipped rather than failed.
class TestEncodings : public QObject {
    Q_OBJECT
private slots:
    // Every listed encoding: a sample written in it reads back as the same text and the
    // same encoding, and is written back to the very same bytes, with each break style.
    void everyListedEncodingRoundTrips_data() {
        QTest::addColumn<QString>("name");
        // One row per writable entry, named after it, so a newly listed encoding is tested without
        // any change here.
        for (const EncodingList::Entry& entry : EncodingList::writable())
            QTest::newRow(qPrintable(entry.name)) << entry.name;
    }
    void everyListedEncodingRoundTrips() {
        QFETCH(QString, name);
        const std::optional<EncodingList::Entry> entry = EncodingList::find(name);
        QVERIFY(entry);
        QCOMPARE(entry->name, name);
        const QString line = sampleFor(name);
        // The text in memory uses CR LF. It has two breaks and ends without one, so a trailing
        // break is never assumed.
        const QString text = line + QStringLiteral("\r\n") + line + QStringLiteral("\r\nend");
        for (const LineBreakStyle style :
             {LineBreakStyle::CrLf, LineBreakStyle::Lf, LineBreakStyle::Cr}) {
            TextFormat format = entry->format;
            // Only the break style changes between passes. Encoding must write that style and
            // decoding must report it back.
            format.lineBreaks = style;
            QVERIFY2(TextFile::canEncode(text, format), qPrintable(name));
            bool lossless = false;
            const QByteArray bytes = TextFile::encode(text, format, &lossless);
            QVERIFY(lossless);
            // The rule is forced to the entry's encoding with detection off, so the bytes are read
            // only as that encoding.
            const LoadedText loaded = TextFile::decode(bytes, ReadRule{entry->format, true, false});
            QVERIFY2(loaded.ok, qPrintable(loaded.error));
            QCOMPARE(loaded.text, text);
            QCOMPARE(TextFile::encodingName(loaded.format), name);
            QCOMPARE(loaded.format.lineBreaks, style);
            // Re-encoding with the format that was read back must give identical bytes, so the
            // format carries everything encoding needs.
            QCOMPARE(TextFile::encode(loaded.text, loaded.format), bytes);
        }
    }

    // The list offers what the issue asks for on a machine whose Qt converts through ICU.
    void listHasTheCommonEncodings() {
        QStringList names;
        for (const EncodingList::Entry& entry : EncodingList::readable())
            names << entry.name;
        // These four are checked before the ICU skip, so they must come first in the list even
        // without ICU.
        QCOMPARE(names.mid(0, 4), (QStringList{"UTF-8", "Windows-1252", "UTF-16 LE", "UTF-16 BE"}));
        if (!TextFile::hasCodec("ISO-8859-2")) QSKIP("Qt without ICU converters");
        for (const char* name :
             {"ISO-8859-2", "ISO-8859-15", "Windows-1250", "Windows-1251", "KOI8-R", "KOI8-U",
              "IBM866", "Shift_JIS", "EUC-JP", "GB18030", "Big5", "EUC-KR"})
            QVERIFY2(names.contains(QLatin1String(name)), name);
        // "UTF-8 with BOM" can be chosen for writing, at position 1, but it is not offered for
        // reading.
        QVERIFY(!names.contains("UTF-8 with BOM"));
        QCOMPARE(EncodingList::writable().at(1).name, QString("UTF-8 with BOM"));
    }

    void findFoldsSpellings_data() {
        // The rows fold case, a missing hyphen, an underscore and the "CP" prefix onto the listed
        // name. An unknown name or an empty one gives no entry.
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("found"); // "" when none
        QTest::newRow("utf8") << "utf8"
                              << "UTF-8";
        QTest::newRow("bom") << "utf-8 with bom"
                             << "UTF-8 with BOM";
        QTest::newRow("utf-16le") << "utf-16le"
                                  << "UTF-16 LE";
        QTest::newRow("cp1252") << "CP1252"
                                << "Windows-1252";
        QTest::newRow("iso8859_2") << "iso8859_2"
                                   << "ISO-8859-2";
        QTest::newRow("shift-jis") << "shift-jis"
                                   << "Shift_JIS";
        QTest::newRow("unknown") << "klingon-8"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void findFoldsSpellings() {
        QFETCH(QString, asked);
        QFETCH(QString, found);
        // Only rows whose result needs an ICU converter can skip. Rows that expect nothing always
        // run.
        if (found.startsWith(u"ISO") || found.startsWith(u"Shift"))
            if (!TextFile::hasCodec(found.toLatin1())) QSKIP("Qt without ICU converters");
        const std::optional<EncodingList::Entry> entry = EncodingList::find(asked);
        QCOMPARE(entry ? entry->name : QString(), found);
    }

    // What reading gives under each rule for bytes that are not UTF-8.
    void readRules_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding"); // of the rule
        QTest::addColumn<bool>("forced");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("readAs");
        QTest::addColumn<QString>("text");
        const QByteArray latin2("\xa3\xf3\x64\xbc"); // "Łódź" in ISO-8859-2
        // When the rule is not forced, UTF-8 comes first: a byte-order mark wins, then valid UTF-8
        // stays UTF-8, and only then is the rule's encoding used. Bytes that are invalid in that
        // encoding fall back to Windows-1252.
        QTest::newRow("default: Windows-1252") << latin2 << "Windows-1252" << false << true
                                               << "Windows-1252" << u"\u00a3\u00f3d\u00bc"_qs;
        QTest::newRow("other files: ISO-8859-2")
            << latin2 << "ISO-8859-2" << false << true << "ISO-8859-2" << u"Łódź"_qs;
        QTest::newRow("valid UTF-8 stays UTF-8")
            << QByteArray("\xc5\x81\x64") << "ISO-8859-2" << false << true << "UTF-8" << u"Łd"_qs;
        QTest::newRow("a mark stays first")
            << QByteArray("\xff\xfe\x41\x00", 4) << "ISO-8859-2" << false << true << "UTF-16 LE"
            << "A";
        QTest::newRow("invalid in the other: Windows-1252")
            << QByteArray("\x82\xa0\xff") << "Shift_JIS" << false << true << "Windows-1252"
            << u"\u201a\u00a0\u00ff"_qs;
        // A forced rule skips the UTF-8 check and the fallback. C5 81 therefore becomes two
        // ISO-8859-2 characters, bytes invalid in the forced encoding fail, and a UTF-8 mark stays
        // as text.
        QTest::newRow("forced ISO-8859-2 over UTF-8")
            << QByteArray("\xc5\x81") << "ISO-8859-2" << true << true << "ISO-8859-2"
            << u"Ĺ\u0081"_qs;
        QTest::newRow("forced UTF-8, not valid") << latin2 << "UTF-8" << true << false << ""
                                                 << "";
        QTest::newRow("forced Shift_JIS, not valid")
            << QByteArray("\x82\xa0\xff") << "Shift_JIS" << true << false << ""
            << "";
        QTest::newRow("forced Windows-1252 keeps a UTF-8 mark as text")
            << QByteArray("\xef\xbb\xbfx") << "Windows-1252" << true << true << "Windows-1252"
            << u"ï»¿x"_qs;
        QTest::newRow("forced UTF-16 LE without its mark")
            << QByteArray("h\0i\0", 4) << "UTF-16 LE" << true << true << "UTF-16LE"
            << "hi";
    }
    void readRules() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        QFETCH(bool, forced);
        QFETCH(bool, ok);
        QFETCH(QString, readAs);
        QFETCH(QString, text);
        const std::optional<EncodingList::Entry> entry = EncodingList::find(encoding);
        if (!entry) QSKIP("Qt without ICU converters");
        const LoadedText loaded = TextFile::decode(bytes, ReadRule{entry->format, forced, false});
        QCOMPARE(loaded.ok, ok);
        if (!ok) {
            // The error names the encoding of the rule.
            QCOMPARE(loaded.error, QStringLiteral("The file is not valid %1.").arg(encoding));
            return;
        }
        QCOMPARE(TextFile::encodingName(loaded.format), readAs);
        QCOMPARE(loaded.text, text);
        // Nothing is lost: for example, the three characters read under forced Windows-1252 encode
        // back to EF BB BF.
        QCOMPARE(TextFile::encode(loaded.text, loaded.format), bytes); // nothing lost
    }

    // Detect: the detector's answer where it is sure, the rule's encoding where not.
    void detectionFallsBackToTheChoice() {
        if (!TextFile::hasCodec("KOI8-R")) QSKIP("Qt without ICU converters");
        QStringEncoder koi("KOI8-R");
        // The long Russian text gives the detector enough to be sure. The rule's ISO-8859-2 is
        // then ignored in favour of KOI8-R.
        const QByteArray russian = koi.encode(
            u"Съешь же ещё этих мягких французских булок, да выпей чаю. Это простой текст "
            u"на русском языке, достаточно длинный, чтобы его можно было узнать."_qs);
        const LoadedText detected = TextFile::decode(
            russian, ReadRule{EncodingList::find("ISO-8859-2")->format, false, true});
        QCOMPARE(TextFile::encodingName(detected.format), QString("KOI8-R"));
        QVERIFY(detected.text.startsWith(u"Съешь"_qs));
        // Two bytes that tell the detector nothing: the choice made before Detect decides.
        const LoadedText unsure =
            TextFile::decode(QByteArray("\xa3\x81"),
                             ReadRule{EncodingList::find("ISO-8859-2")->format, false, true});
        QCOMPARE(TextFile::encodingName(unsure.format), QString("ISO-8859-2"));
        QCOMPARE(unsure.text, u"Ł\u0081"_qs);
    }

    // The question names the first character the encoding cannot hold and its line.
    void unencodableNote_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("note");
        QTest::newRow("none") << "plain"
                              << "Windows-1252"
                              << "";
        QTest::newRow("arrow on line 3")
            << u"a\r\nb\r\nc → d ⇒"_qs << "Windows-1252" << u"“→” (U+2192) on line 3"_qs;
        QTest::newRow("lone breaks count")
            << u"a\nb\rc\r\n€"_qs << "ISO-8859-2" << u"“€” (U+20AC) on line 4"_qs;
        // A surrogate pair is reported as one code point, U+1F600.
        QTest::newRow("pair outside the plane")
            << u"x😀"_qs << "Windows-1251" << u"“😀” (U+1F600) on line 1"_qs;
        // A lone surrogate cannot be quoted, so the note gives only its code point. Even UTF-8
        // cannot store it.
        QTest::newRow("unpaired surrogate") << QStringLiteral("ok\r\n") + QChar(0xD800) << "UTF-8"
                                            << "(U+D800) on line 2";
    }
    void unencodableNote() {
        QFETCH(QString, text);
        QFETCH(QString, encoding);
        QFETCH(QString, note);
        const std::optional<EncodingList::Entry> entry = EncodingList::find(encoding);
        if (!entry) QSKIP("Qt without ICU converters");
        // canEncode must agree with the note: it is true exactly when the note is empty.
        QCOMPARE(TextFile::canEncode(text, entry->format), note.isEmpty());
        QCOMPARE(TextFile::unencodableNote(text, entry->format), note);
    }

    // Saving refuses a text the converter cannot hold rather than writing a substitute.
    void saveRefusesWhatTheConverterCannotHold() {
        const std::optional<EncodingList::Entry> entry = EncodingList::find("Windows-1251");
        if (!entry) QSKIP("Qt without ICU converters");
        QTemporaryDir dir;
        const QString path = dir.filePath("ru.txt");
        TextFormat format = entry->format;
        format.lineBreaks = LineBreakStyle::Lf;
        QVERIFY(TextFile::save(path, u"Привет\r\nмир"_qs, format).ok);
        // Saving with LF and loading back gives CR LF in memory again.
        QCOMPARE(TextFile::load(path, ReadRule{format, true, false}).text, u"Привет\r\nмир"_qs);
        // The snowman is not in Windows-1251, so the save is refused and the earlier file stays as
        // it was.
        const SaveResult refused = TextFile::save(path, u"Привет ☃"_qs, format);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.error,
                 QString("The text holds characters that Windows-1251 cannot store."));
        QCOMPARE(TextFile::load(path, ReadRule{format, true, false}).text, u"Привет\r\nмир"_qs);
    }

    void mixedBreaksBecomeCrLf() {
        // Lone LF, lone CR and CR LF all become CR LF, including a trailing CR.
        QCOMPARE(TextFile::withCrLfBreaks(u"a\nb\rc\r\nd\r"_qs), u"a\r\nb\r\nc\r\nd\r\n"_qs);
        // Text without breaks is named LF, the style it is saved with.
        QCOMPARE(TextFile::lineBreakName(LineBreakStyle::None), QString("LF"));
        QCOMPARE(TextFile::lineBreakName(LineBreakStyle::Mixed), QString("Mixed"));
    }

    // The remembered choices: most recent first, one per file, and stored names that no
    // encoding has (or broken lines) are skipped when read back.
    void memoryKeepsChoices() {
        QTemporaryDir dir;
        EncodingMemory memory;
        memory.setFile(dir.filePath("state/encodings"));
        memory.choose("/a.txt", {TextEncoding::Utf16Be, LineBreakStyle::None, {}});
        memory.choose("/b\tc.txt", {TextEncoding::Windows1252, LineBreakStyle::None, {}});
        // Choosing again for a path replaces its line and moves it to the front, so each path
        // appears once, most recent first.
        memory.choose("/a.txt", {TextEncoding::Utf8Bom, LineBreakStyle::None, {}});
        QFile file(memory.file());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Each line holds the name, a tab and the path. The path may itself contain a tab, as
        // "/b\tc.txt" shows when it is read back below.
        QCOMPARE(file.readAll(), QByteArray("UTF-8 with BOM\t/a.txt\nWindows-1252\t/b\tc.txt\n"));
        EncodingMemory again;
        again.setFile(memory.file());
        again.load();
        QCOMPARE(again.chosen("/a.txt")->encoding, TextEncoding::Utf8Bom);
        QCOMPARE(again.chosen("/b\tc.txt")->encoding, TextEncoding::Windows1252);
        QVERIFY(!again.chosen("/c.txt"));
        again.forget("/a.txt");
        QVERIFY(!again.chosen("/a.txt"));
        // fromBytes returns (path, name) pairs. Here it drops an unknown name, a line without a
        // tab and a line with an empty name.
        QCOMPARE(EncodingMemory::fromBytes("nonsense-99\t/x\nno tab\n\tempty\nUTF-8\t/y\n"),
                 (QList<QPair<QString, QString>>{{"/y", "UTF-8"}}));
    }
};

QTEST_GUILESS_MAIN(TestEncodings)
#include "tst_encodings.moc"
