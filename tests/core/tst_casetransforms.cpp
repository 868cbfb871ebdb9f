// The character-level transforms, the program's random generator, the two sorts and the
// masking of vulgar words.
#include "TestPaths.h"
#include "core/LeadingNumber.h"
#include "shell/DataFolder.h"
#include "text/CaseTransforms.h"
#include "text/RandomGenerator.h"
#include "text/Sorting.h"
#include "text/VulgarWordList.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace tavo;

namespace {

using Transform = std::function<QString(const QString&)>;

// Unknown names yield an empty std::function, and calling that throws std::bad_function_call. Each
// data row uses one of the eight names listed here.
Transform transformNamed(const QString& name) {
    if (name == "upper") return UpperCase;
    if (name == "lower") return LowerCase;
    if (name == "proper") return ProperCase;
    if (name == "toggle") return ToggleCase;
    if (name == "clown") return ClownCase;
    if (name == "reverse") return ReverseText;
    if (name == "special") return SpecialCharacters;
    if (name == "tabs") return TabsToSpaces;
    return {};
}

// U+10428 DESERET SMALL LETTER LONG I and its capital U+10400: a letter outside the
// basic plane, stored as a surrogate pair.
const QString deseretSmall = QString::fromUcs4(U"\U00010428");
const QString deseretCapital = QString::fromUcs4(U"\U00010400");

// Succeeds only if the file opens for writing and every byte is written. Opening with WriteOnly
// truncates, so later calls replace what the list file held.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Counts each UTF-16 unit. Equal maps mean one string is a rearrangement of the other, whatever
// the order.
QMap<QChar, int> characterCounts(const QString& s) {
    QMap<QChar, int> counts;
    for (QChar c : s)
        ++counts[c];
    return counts;
}

// A plain reference for the sorts: insertion sort, stable.
template <typename Less> QStringList insertionSorted(QStringList list, Less less) {
    // The comparison is strict, so an item never moves past an equal one. Equal strings therefore
    // keep their input order, which makes this a stable reference.
    for (qsizetype i = 1; i < list.size(); ++i) {
        const QString item = list.at(i);
        qsizetype j = i;
        while (j > 0 && less(item, list.at(j - 1))) {
            list[j] = list.at(j - 1);
            --j;
        }
        list[j] = item;
    }
    return list;
}

// Compares raw UTF-16 values, so capitals (0x41..0x5A) come before small letters and "B" sorts
// before "a". When one string is a prefix of the other, the shorter one comes first.
bool ordinalLess(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a.at(i).unicode() != b.at(i).unicode()) return a.at(i).unicode() < b.at(i).unicode();
    return a.size() < b.size();
}

// next() is below 1, so lengths run 0..4 and the letter index never reaches the alphabet size. The
// space, the accented pair and the tilde give the sorts more than letters to order.
QStringList randomStrings(RandomGenerator& rng, int count) {
    static const QString alphabet = QStringLiteral("aAbB z\u00e9\u00c9~");
    QStringList list;
    for (int i = 0; i < count; ++i) {
        QString s;
        const int length = int(rng.next() * 5);
        for (int k = 0; k < length; ++k)
            s += alphabet.at(int(rng.next() * alphabet.size()));
        list.append(s);
    }
    return list;
}

} // namespace

class TestCaseTransforms : public QObject {
    Q_OBJECT

private slots:
    // Every transform must turn empty text into empty text.
    void transforms_data() {
        QTest::addColumn<QString>("transform");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        for (const char* name :
             {"upper", "lower", "proper", "toggle", "clown", "reverse", "special", "tabs"})
            QTest::addRow("%s of empty", name) << name << ""
                                               << "";

        QTest::newRow("upper keeps digits, punctuation, breaks") << "upper"
                                                                 << "ab1,\r\ncd\u00e9"
                                                                 << "AB1,\r\nCD\u00c9";
        // Full upper-case mapping would turn the sharp s into two letters. The expected text keeps
        // it as one character, unchanged.
        QTest::newRow("upper of sharp s stays one character") << "upper"
                                                              << "stra\u00dfe"
                                                              << "STRA\u00dfE";
        QTest::newRow("upper of a letter outside the basic plane")
            << "upper"
            << "a" + deseretSmall << "A" + deseretCapital;
        QTest::newRow("lower") << "lower"
                               << "HeLLo \u00c9\r\nX"
                               << "hello \u00e9\r\nx";
        // The expected small letter comes from QChar's one-to-one mapping, not the two-unit full
        // lowercase of U+0130, so the length stays the same.
        QTest::newRow("lower of dotted capital I stays one character")
            << "lower"
            << "\u0130x" << QString(QChar(QChar::toLower(char32_t(0x130)))) + "x";

        QTest::newRow("proper over lines") << "proper"
                                           << "hELLO wORLD\r\nabc"
                                           << "Hello World\r\nAbc";
        // Only the separators listed in the next rows start a word. '.' and '-' do not, so the
        // letter after them stays small.
        QTest::newRow("proper: punctuation joins words") << "proper"
                                                         << "a.b c"
                                                         << "A.b C";
        QTest::newRow("proper: hyphen") << "proper"
                                        << "mary-jane"
                                        << "Mary-jane";
        // Tab, LF, VT, FF, CR, space and NUL each start a new word.
        QTest::newRow("proper: every separator")
            << "proper" << QString("a\tb\nc\vd\fe\rf g") + QChar(0) + "h"
            << QString("A\tB\nC\vD\fE\rF G") + QChar(0) + "H";
        QTest::newRow("proper: non-breaking space is no separator") << "proper"
                                                                    << "ab\u00a0cd"
                                                                    << "Ab\u00a0cd";
        // The first character of a word, here a digit, takes the capital slot, so the "s" after it
        // stays small.
        QTest::newRow("proper: leading digit takes the word start") << "proper"
                                                                    << "1st PLACE"
                                                                    << "1st Place";

        QTest::newRow("toggle") << "toggle"
                                << "Hello, World 1"
                                << "hELLO, wORLD 1";
        QTest::newRow("toggle accented") << "toggle"
                                         << "\u00e9\u00c9"
                                         << "\u00c9\u00e9";

        // Upper and lower alternate by position over every character, spaces included. In "hello
        // world" the space takes index 5, a lower slot, so "w" at index 6 is capital.
        QTest::newRow("clown runs over words") << "clown"
                                               << "hello world"
                                               << "HeLlO WoRlD";
        QTest::newRow("clown counts line breaks") << "clown"
                                                  << "ab\r\ncd"
                                                  << "Ab\r\nCd";
        // A surrogate pair counts as one position, so index 0 is the Deseret letter, made capital,
        // then "a" is lower and the next "a" upper.
        QTest::newRow("clown: a surrogate pair is one position")
            << "clown" << deseretSmall + "aa" << deseretCapital + "aA";

        // Both the order of the lines and the characters within each line are reversed. "ab\r\n"
        // is the line "ab" followed by an empty line, so the break comes out first.
        QTest::newRow("reverse lines and characters") << "reverse"
                                                      << "ab\r\ncd"
                                                      << "dc\r\nba";
        QTest::newRow("reverse: final break comes first") << "reverse"
                                                          << "ab\r\n"
                                                          << "\r\nba";
        // A lone CR and a CR LF are each one break, and breaks are written back as CR LF.
        // "a\r\r\nb" is the lines "a", "" and "b", which gives "b\r\n\r\na".
        QTest::newRow("reverse: lone CR becomes CR LF") << "reverse"
                                                        << "a\rb"
                                                        << "b\r\na";
        QTest::newRow("reverse: CR before a pair") << "reverse"
                                                   << "a\r\r\nb"
                                                   << "b\r\n\r\na";
        QTest::newRow("reverse: lone LF is a character") << "reverse"
                                                         << "a\nb"
                                                         << "b\na";
        QTest::newRow("reverse keeps surrogate pairs") << "reverse"
                                                       << "a" + deseretSmall + "b"
                                                       << "b" + deseretSmall + "a";

        // (C), (R) and (TM) are replaced whatever their case. Incomplete or spaced forms are left
        // as typed.
        QTest::newRow("special in any case") << "special"
                                             << "(C) Acme (Tm)"
                                             << "\u00a9 Acme \u2122";
        QTest::newRow("special: registered") << "special"
                                             << "X(r)(R)"
                                             << "X\u00ae\u00ae";
        QTest::newRow("special: incomplete stays") << "special"
                                                   << "(c (t m)"
                                                   << "(c (t m)";

        // Each tab becomes exactly three spaces, with no tab stops, so two tabs give six spaces.
        QTest::newRow("tabs to three spaces") << "tabs"
                                              << "a\tb\t\tc"
                                              << "a   b      c";
    }
    void transforms() {
        QFETCH(QString, transform);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const QString result = transformNamed(transform)(input);
        QCOMPARE(result, expected);
    }

    void caseMappingKeepsLength_data() {
        QTest::addColumn<QString>("input");
        // Every character of Latin-1, Greek and a few that grow under full case mapping.
        QString wide;
        for (char16_t c = 1; c < 0x400; ++c)
            if (!QChar::isSurrogate(c)) wide += QChar(c);
        QTest::newRow("U+0001..U+03FF") << wide;
        QTest::newRow("ligatures and sharp s") << QStringLiteral("\ufb00\ufb01\u00df\u0149\u01f0");
    }
    void caseMappingKeepsLength() {
        QFETCH(QString, input);
        for (const auto& t : {UpperCase, LowerCase, ProperCase, ToggleCase, ClownCase})
            QCOMPARE(t(input).size(), input.size());
    }

    void asciiBytesChangeLikeText_data() {
        QTest::addColumn<int>("change");
        QTest::newRow("upper") << int(CaseChange::Upper);
        QTest::newRow("lower") << int(CaseChange::Lower);
        QTest::newRow("toggle") << int(CaseChange::Toggle);
    }
    // ChangeAsciiCase works in place on the bytes and returns how many it handled. The expected
    // text comes from the string transforms through Latin-1, so both paths must agree on every
    // ASCII byte.
    void asciiBytesChangeLikeText() {
        QFETCH(int, change);
        const Transform text = change == int(CaseChange::Upper)   ? Transform(UpperCase)
                               : change == int(CaseChange::Lower) ? Transform(LowerCase)
                                                                  : Transform(ToggleCase);
        // Every ASCII byte, a few times over so that whole blocks are seen too.
        QByteArray bytes;
        for (int round = 0; round < 3; ++round)
            for (int c = 0; c < 128; ++c)
                bytes += char(c);
        const QString expected = text(QString::fromLatin1(bytes));
        QCOMPARE(ChangeAsciiCase(bytes.data(), bytes.size(), CaseChange(change)), bytes.size());
        QCOMPARE(QString::fromLatin1(bytes), expected);

        // It stops at the first byte that is not plain ASCII and leaves the rest alone.
        QByteArray mixed = QByteArray(100, 'a') + "Ab\xc3\xa9"
                                                  "cD";
        // The first byte above 0x7F is at index 102, so 102 bytes are changed and "cD" after the
        // multi-byte letter keeps its case.
        QCOMPARE(ChangeAsciiCase(mixed.data(), mixed.size(), CaseChange(change)), 102);
        QCOMPARE(mixed.mid(100), QByteArray(text("Ab").toLatin1() + "\xc3\xa9"
                                                                    "cD"));
    }

    // Two fresh generators give the same sequence, each value in [0, 1), and reset() returns a
    // generator to that start. program() hands out the same instance on every call.
    void generatorIsFixedAtStart() {
        RandomGenerator a;
        RandomGenerator b;
        for (int i = 0; i < 1000; ++i) {
            const double r = a.next();
            QVERIFY(r >= 0.0 && r < 1.0);
            QCOMPARE(b.next(), r);
        }
        a.reset();
        RandomGenerator fresh;
        QCOMPARE(a.next(), fresh.next());
        QCOMPARE(&RandomGenerator::program(), &RandomGenerator::program());
    }

    // Scrambling must keep the length and the count of each unit. A high surrogate must be
    // followed by its low half, and a low one preceded by its high half, so pairs move as a whole.
    void scrambleKeepsCharacters_data() {
        QTest::addColumn<QString>("input");
        QTest::newRow("empty") << "";
        QTest::newRow("one") << "x";
        QTest::newRow("line breaks scatter") << "ab\r\ncd\r\n";
        QTest::newRow("repeated") << "aaaaabbbbbccccc";
        QTest::newRow("surrogate pairs move whole") << deseretSmall + "ab" + deseretCapital;
    }
    void scrambleKeepsCharacters() {
        QFETCH(QString, input);
        RandomGenerator rng;
        for (int i = 0; i < 50; ++i) {
            const QString out = ScrambleText(input, rng);
            QCOMPARE(out.size(), input.size());
            QCOMPARE(characterCounts(out), characterCounts(input));
            for (qsizetype k = 0; k < out.size(); ++k) {
                if (out.at(k).isHighSurrogate())
                    QVERIFY(k + 1 < out.size() && out.at(k + 1).isLowSurrogate());
                if (out.at(k).isLowSurrogate()) QVERIFY(k > 0 && out.at(k - 1).isHighSurrogate());
            }
        }
    }

    // The scramble draws exactly like a list that loses each drawn character: position k
    // of what is left, k = draw x length + 0.5 rounded halves to even.
    void scrambleDrawsFromWhatIsLeft() {
        QString text;
        for (int i = 0; i < 9000; ++i) // more than two blocks of the draw's bookkeeping
            text += QChar(u'!' + i % 90);
        RandomGenerator forScramble;
        RandomGenerator forModel;
        const QString scrambled = ScrambleText(text, forScramble);
        QString rest = text;
        QString model;
        while (!rest.isEmpty()) {
            const double r = forModel.next();
            // With 4 characters left, r = 0.6 gives 2.9, which rounds to 3 and picks the third. r
            // = 0 gives 0.5, which rounds half-even to 0, and the clamp lifts it to 1.
            qsizetype k = RoundHalfEven(r * double(rest.size()) + 0.5);
            k = std::clamp<qsizetype>(k, 1, rest.size());
            model += rest.at(k - 1);
            rest.remove(k - 1, 1);
        }
        QCOMPARE(scrambled, model);
    }

    // Fresh generators scramble alike. "aab" can only come out as one of its three distinct
    // arrangements.
    void scrambleIsTheSameAfterEveryStart() {
        RandomGenerator first;
        RandomGenerator second;
        const QString a = ScrambleText(QStringLiteral("aab"), first);
        QCOMPARE(ScrambleText(QStringLiteral("aab"), second), a);
        QVERIFY(QSet<QString>({"aab", "aba", "baa"}).contains(a));
        const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog");
        first.reset();
        second.reset();
        QCOMPARE(ScrambleText(text, first), ScrambleText(text, second));
    }

    // Six orders of "abc" over 6000 runs average 1000 each, and each must fall between 850 and
    // 1150, within 15 percent.
    void scrambleIsUniform() {
        // A fixed generator makes this a fixed sample, not a flaky one.
        RandomGenerator rng;
        QMap<QString, int> seen;
        const int runs = 6000;
        for (int i = 0; i < runs; ++i)
            ++seen[ScrambleText(QStringLiteral("abc"), rng)];
        QCOMPARE(seen.size(), 6);
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            QVERIFY2(it.value() > 850 && it.value() < 1150, qPrintable(it.key()));
    }

    // low and high are inclusive indices. When low is above high nothing moves, and a high past
    // the end still sorts through the last item.
    void sortStrings_data() {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("capitals first")
            << QStringList{"b", "a", "B"} << 0 << 2 << QStringList{"B", "a", "b"};
        QTest::newRow("empty sorts first")
            << QStringList{"b", "", "a"} << 0 << 2 << QStringList{"", "a", "b"};
        QTest::newRow("only the range") << QStringList{"z", "c", "b", "a", "0"} << 1 << 3
                                        << QStringList{"z", "a", "b", "c", "0"};
        QTest::newRow("low above high") << QStringList{"b", "a"} << 1 << 0 << QStringList{"b", "a"};
        QTest::newRow("range past the end")
            << QStringList{"b", "a"} << 0 << 5 << QStringList{"a", "b"};
        QTest::newRow("prefix first")
            << QStringList{"ab", "a", "abc"} << 0 << 2 << QStringList{"a", "ab", "abc"};
    }
    void sortStrings() {
        QFETCH(QStringList, input);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(QStringList, expected);
        SortStrings(input, low, high);
        QCOMPARE(input, expected);
    }

    // Lists of 0..39 strings. An empty list passes high = -1, below low.
    void sortsMatchReference() {
        RandomGenerator rng;
        for (int run = 0; run < 300; ++run) {
            const QStringList list = randomStrings(rng, int(rng.next() * 40));
            QStringList byText = list;
            SortStrings(byText, 0, byText.size() - 1);
            QCOMPARE(byText, insertionSorted(list, ordinalLess));

            QStringList byLength = list;
            SortByLength(byLength, 0, byLength.size() - 1);
            // Equal lengths may come out in any order, so only the length at each position and the
            // overall contents are compared.
            const QStringList reference = insertionSorted(
                list, [](const QString& a, const QString& b) { return a.size() < b.size(); });
            // Equal lengths may come in any order: compare lengths and contents as sets.
            for (qsizetype i = 0; i < list.size(); ++i)
                QCOMPARE(byLength.at(i).size(), reference.at(i).size());
            QStringList a = byLength;
            QStringList b = reference;
            a.sort();
            b.sort();
            QCOMPARE(a, b);
        }
    }

    // Longer entries are matched first, so "class" masks all of "Class" before "ass" can act on
    // it, and "ass" still masks inside "passes". Matching ignores case, can span spaces and
    // punctuation, and replaces each matched character with one '*'. An empty entry is skipped.
    void maskWords_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("longest first") << QStringList{"ass", "class"} << "First Class passes"
                                       << "First ***** p***es";
        QTest::newRow("order of the list does not matter")
            << QStringList{"class", "ass"} << "First Class passes"
            << "First ***** p***es";
        QTest::newRow("ignores case") << QStringList{"darn"} << "DARN Darn darn"
                                      << "**** **** ****";
        QTest::newRow("spaces and punctuation") << QStringList{"oh no!"} << "Oh no! oh"
                                                << "****** oh";
        QTest::newRow("empty entry changes nothing") << QStringList{"", "x"} << "axb"
                                                     << "a*b";
        QTest::newRow("no entries") << QStringList{} << "text"
                                    << "text";
        QTest::newRow("line breaks kept") << QStringList{"bad"} << "bad\r\nbad"
                                          << "***\r\n***";
    }
    void maskWords() {
        QFETCH(QStringList, entries);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(MaskWords(input, entries), expected);
    }

    void maskVulgarWordsReadsItsList() {
        QTemporaryDir dir;
        const QString path = dir.filePath("vulgar.txt");
        // A missing file leaves the text as it is and the list unloaded, so the next use reads the
        // file again. Upper-case entries such as "ASS" still match. Once loaded, the words are
        // kept even after the file changes.
        VulgarWordList list(path);
        // No file: unchanged, and the next use tries again.
        QCOMPARE(MaskVulgarWords("First Class passes", list), QString("First Class passes"));
        QVERIFY(!list.isLoaded());
        QVERIFY(writeFile(path, "ASS\r\nclass\r\n"));
        QCOMPARE(MaskVulgarWords("First Class passes", list), QString("First ***** p***es"));
        QVERIFY(list.isLoaded());
        // The list is kept for the run: later edits of the file are not seen.
        QVERIFY(writeFile(path, "first\r\n"));
        QCOMPARE(MaskVulgarWords("First Class", list), QString("First *****"));
    }

    // LF and CR LF lists both work, as does a last line with no break. The third file holds bytes
    // that are not valid UTF-8, and the ASCII entries before them must still mask.
    void maskVulgarWordsLineBreaksOfTheList_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("LF") << QByteArray("ass\nclass\n");
        QTest::newRow("CR LF") << QByteArray("ass\r\nclass");
        QTest::newRow("Windows-1252") << QByteArray("ass\nclass\nd\xe9j\xe0\n");
    }
    void maskVulgarWordsLineBreaksOfTheList() {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("vulgar.txt"), file));
        VulgarWordList list(dir.filePath("vulgar.txt"));
        QCOMPARE(list.mask("First Class passes"), QString("First ***** p***es"));
    }

    // An empty file counts as not loaded, so writing words to it later takes effect on the next
    // call.
    void emptyListRetries() {
        QTemporaryDir dir;
        const QString path = dir.filePath("vulgar.txt");
        QVERIFY(writeFile(path, ""));
        VulgarWordList list(path);
        QCOMPARE(list.mask("bad"), QString("bad"));
        QVERIFY(!list.isLoaded());
        QVERIFY(writeFile(path, "bad\n"));
        QCOMPARE(list.mask("bad"), QString("***"));
    }

    // SeedDataFolder copies the shipped data files into a fresh folder and returns the names it
    // copied, which must include the list's file name. Masking applies inside words, as in
    // "****ty", and leaves other words whole.
    void shippedListIsSeeded() {
        QTemporaryDir data;
        const QStringList copied = SeedDataFolder(QStringLiteral(TAVO_SOURCE_DATADIR), data.path());
        QVERIFY(copied.contains(VulgarWordList::fileName()));
        VulgarWordList list(data.filePath(VulgarWordList::fileName()));
        QCOMPARE(list.mask("Shitty BULLSHIT, classic passage"),
                 QString("****ty ********, classic passage"));
    }
};

QTEST_GUILESS_MAIN(TestCaseTransforms)
#include "tst_casetransforms.moc"
