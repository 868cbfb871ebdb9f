// The spell check's engines: the misspelled-word list, suggestion scores and selection,
// and whole-word replacement.
#include "spell/Dictionary.h"
#include "spell/SpellFuncs.h"

#include <QtTest>

using namespace tavo;

namespace {

// Builds a Dictionary from semicolon-separated text in the rows' form, such as ";the;cat;".
Dictionary dictionaryOf(const QString& text) {
    Dictionary d;
    d.setText(text);
    return d;
}

// "word score" per suggestion, in list order.
QStringList itemsOf(const Suggestions& s) {
    // Keeps the order of s.items. The rows below show that order is sorted by word.
    QStringList out;
    for (const Suggestion& item : s.items)
        out << QStringLiteral("%1 %2").arg(item.word).arg(item.score);
    return out;
}

} // namespace

// Calls the engine functions directly on strings, with no file or process involved. Each data row
// pairs an input with its exact expected result.
class TestSpellFuncs : public QObject {
    Q_OBJECT
private slots:
    void findMisspelledWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dictionary");
        QTest::addColumn<QStringList>("words");
        // "Teh", "teh" and "TEH" count as one word, listed once in lower case.
        QTest::newRow("every case once") << "Teh teh TEH"
                                         << ";the;" << QStringList{"teh"};
        QTest::newRow("all known") << "The cat, the hat."
                                   << ";the;cat;hat;" << QStringList{};
        // The one-semicolon dictionary knows nothing, so an empty result shows that words of one
        // or two letters are not checked.
        QTest::newRow("all short") << "an is to of x"
                                   << ";" << QStringList{};
        // The result is sorted, and "alpha" appears once although it occurs twice.
        QTest::newRow("sorted") << "zeta alpha mid alpha"
                                << ";" << QStringList{"alpha", "mid", "zeta"};
        // An apostrophe stays inside a word and letters with digits form a word. "2024" alone is
        // not a word.
        QTest::newRow("digits and apostrophes") << "don't 2024 abc123 it's"
                                                << ";it's;" << QStringList{"abc123", "don't"};
        // An empty dictionary text knows no word, so every word of three letters or more is
        // listed.
        QTest::newRow("empty dictionary") << "One two three"
                                          << "" << QStringList{"one", "three", "two"};
        // A semicolon in the text splits it into words, so "known" is looked up on its own.
        QTest::newRow("semicolon in the text") << "known;unknwn"
                                               << ";known;" << QStringList{"unknwn"};
        QTest::newRow("empty text") << ""
                                    << ";a;" << QStringList{};
        // CR and LF separate words just as spaces do.
        QTest::newRow("word per line") << "apple\r\nbanana\r\n"
                                       << ";apple;banana;" << QStringList{};
    }
    void findMisspelledWords() {
        QFETCH(QString, text);
        QFETCH(QString, dictionary);
        QFETCH(QStringList, words);
        QCOMPARE(FindMisspelledWords(text, dictionaryOf(dictionary)), words);
    }

    // Regression: accented letters separated words ("café" was listed as "caf"), and
    // numbers were listed as misspelled words.
    void lettersBeyondAsciiAndNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dictionary");
        QTest::addColumn<QStringList>("words");
        // cafe with its last letter as the single QChar U+00E9.
        const QString cafe = QString("caf%1").arg(QChar(0xE9));
        QTest::newRow("e acute inside")
            << cafe + " na" + QChar(0xEF) + "ve"
            << ";" << QStringList{cafe, QString("na%1ve").arg(QChar(0xEF))};
        // "CafÉ" is lower-cased to the entry's exact spelling and is found.
        QTest::newRow("known with its accent")
            << "Caf" + QString(QChar(0xC9)) << ";" + cafe + ";" << QStringList{};
        // An entry without the accent does not match: accents are not stripped.
        QTest::newRow("not known without it") << cafe << ";cafe;" << QStringList{cafe};
        // The order is mañana, straße, über. The word starting with U+00FC sorts after the one
        // starting with s.
        QTest::newRow("sharp s, n tilde, u umlaut")
            << QString("Stra%1e ma%2ana %3ber").arg(QChar(0xDF)).arg(QChar(0xF1)).arg(QChar(0xFC))
            << ";"
            << QStringList{QString("ma%1ana").arg(QChar(0xF1)), QString("stra%1e").arg(QChar(0xDF)),
                           QString("%1ber").arg(QChar(0xFC))};
        // The Greek capital is lowered in the output, and the Greek word sorts before the Cyrillic
        // one.
        QTest::newRow("Greek and Cyrillic")
            << QString("%1%2%3%4, %5%6%7")
                   .arg(QChar(0x39B))
                   .arg(QChar(0x3CC))
                   .arg(QChar(0x3B3))
                   .arg(QChar(0x3BF))
                   .arg(QChar(0x43C))
                   .arg(QChar(0x438))
                   .arg(QChar(0x440))
            << ";"
            << QStringList{QString("%1%2%3%4")
                               .arg(QChar(0x3BB))
                               .arg(QChar(0x3CC))
                               .arg(QChar(0x3B3))
                               .arg(QChar(0x3BF)),
                           QString("%1%2%3").arg(QChar(0x43C)).arg(QChar(0x438)).arg(QChar(0x440))};
        // The guillemets U+00AB and U+00BB are not letters, so they end the word.
        QTest::newRow("guillemets still separate")
            << QString("%1teh%2").arg(QChar(0xAB)).arg(QChar(0xBB)) << ";" << QStringList{"teh"};
        // Digits with commas, dots or dashes between them never form a word.
        QTest::newRow("numbers are no words") << "1234 100,000 3.14159 2024-12-14"
                                              << ";" << QStringList{};
        // In a semicolon data file the numeric fields give no words, and the header names are
        // known.
        QTest::newRow("a data file") << "id;value\r\n1001;250000\r\n1002;999999\r\n"
                                     << ";id;value;" << QStringList{};
        // The order 123abc, 3rd, abc123 puts digits before letters.
        QTest::newRow("letters with digits are words")
            << "3rd abc123 123abc"
            << ";" << QStringList{"123abc", "3rd", "abc123"};
    }
    void lettersBeyondAsciiAndNumbers() {
        QFETCH(QString, text);
        QFETCH(QString, dictionary);
        QFETCH(QStringList, words);
        QCOMPARE(FindMisspelledWords(text, dictionaryOf(dictionary)), words);
    }

    // Five words give five calls from 0 to 100 in equal steps. For GetSuggestions, 66 rather than
    // 67 shows that the percentage is cut off, not rounded.
    void progressRunsUpToHundred() {
        QList<int> seen;
        FindMisspelledWords("aaa bbb ccc ddd eee", dictionaryOf(";"),
                            [&seen](int p) { seen << p; });
        QCOMPARE(seen, QList<int>({0, 25, 50, 75, 100}));
        seen.clear();
        GetSuggestions("abc", dictionaryOf(";abd;abe;"), [&seen](int p) { seen << p; });
        QCOMPARE(seen, QList<int>({0, 33, 66, 100}));
    }

    void suggestionLimit_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("limit");
        // limits[n] is the expected SuggestionLimit for a word of n letters, for n from 0 to 14.
        // For example, 7, the length of "speling" and "recieve", gives 4.
        const int limits[] = {2, 2, 2, 2, 2, 2, 3, 4, 4, 4, 5, 6, 6, 6, 7};
        for (int length = 0; length < 15; ++length)
            QTest::addRow("%d", length) << length << limits[length];
    }
    void suggestionLimit() {
        QFETCH(int, length);
        QFETCH(int, limit);
        QCOMPARE(SuggestionLimit(length), limit);
    }

    void pairScore_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("score");
        // These are the scores that tavo-text suggest prints for "speling": spelling 7, selling 5,
        // spell 3.
        QTest::newRow("speling/spelling") << "speling"
                                          << "spelling" << 7;
        QTest::newRow("speling/spell") << "speling"
                                       << "spell" << 3;
        QTest::newRow("speling/selling") << "speling"
                                         << "selling" << 5;
        // teh has the pairs te and eh, the has th and he. None is shared, so the score is 0.
        QTest::newRow("teh/the") << "teh"
                                 << "the" << 0;
        QTest::newRow("recieve/receive") << "recieve"
                                         << "receive" << 4;
        QTest::newRow("recieve/relieve") << "recieve"
                                         << "relieve" << 5;
        // "aab" holds "aa" only once, yet each of the three "aa" pairs in "aaaa" counts, which
        // gives 3.
        QTest::newRow("repeated pair counts each time") << "aaaa"
                                                        << "aab" << 3;
        // A four-letter word against itself scores 4, one more than its three adjacent letter
        // pairs.
        QTest::newRow("same word") << "word"
                                   << "word" << 4;
    }
    void pairScore() {
        QFETCH(QString, word);
        QFETCH(QString, entry);
        QFETCH(int, score);
        QCOMPARE(PairScore(word, entry), score);
    }

    void getSuggestions_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("dictionary");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selected");
        // selected is an index into the sorted items: 2 points at spelling, the best score.
        QTest::newRow("speling") << "speling"
                                 << ";spelling;spell;selling;"
                                 << QStringList{"selling 5", "spell 3", "spelling 7"} << 2;
        // With no suggestion, selected is -1.
        QTest::newRow("teh, no pair shared") << "teh"
                                             << ";the;" << QStringList{} << -1;
        // receive scores 4, equal to SuggestionLimit(7), and is left out. relieve, at 5, is kept.
        QTest::newRow("recieve: limit not beaten")
            << "recieve"
            << ";receive;relieve;" << QStringList{"relieve 5"} << 0;
        // Surrounding spaces are trimmed and capitals lowered before scoring.
        QTest::newRow("trimmed, lower-cased") << "  SPELING "
                                              << ";spelling;" << QStringList{"spelling 7"} << 0;
        // A two-letter word gets no suggestion, not even an exact entry.
        QTest::newRow("too short") << "ab"
                                   << ";ab;abc;" << QStringList{} << -1;
        // A hyphen makes the input no single word, so nothing is suggested.
        QTest::newRow("not a word character") << "spel-ing"
                                              << ";spelling;" << QStringList{} << -1;
        // Both entries score 3. cafes sorts first and, as the first of the best, is selected.
        QTest::newRow("accented word")
            << QString("caf%1s").arg(QChar(0xE9)) << QString(";caf%1;cafes;").arg(QChar(0xE9))
            << QStringList{"cafes 3", QString("caf%1 3").arg(QChar(0xE9))} << 0;
        // straße scores 4 and strasse 3, so selected is 1 although straße comes first in the
        // dictionary.
        QTest::newRow("sharp s") << QStringLiteral("strße") << QStringLiteral(";straße;strasse;")
                                 << QStringList{"strasse 3", QStringLiteral("straße 4")} << 1;
        // The capital Cyrillic input is lowered before matching. Only one of the two entries is
        // suggested.
        QTest::newRow("Cyrillic, upper case")
            << QStringLiteral("СЛВО") << QStringLiteral(";слово;слава;")
            << QStringList{QStringLiteral("слово 3")} << 0;
        // Only abcdef is kept. abcdefg, three letters longer, is left out, and so are "a" and
        // "ab".
        QTest::newRow("length differs by 3")
            << "abcd"
            << ";abcdefg;abcdef;a;ab;" << QStringList{"abcdef 3"} << 0;
        // xabcde and yabcde tie at 5. selected is 1, the first of them in the sorted list, not
        // yabcde, which comes first in the dictionary.
        QTest::newRow("first best in list order")
            << "abcde"
            << ";yabcde;xabcde;abcd;" << QStringList{"abcd 3", "xabcde 5", "yabcde 5"} << 1;
        // A word entered twice gives two equal items, and selected takes the first.
        QTest::newRow("duplicates listed twice")
            << "abcd"
            << ";abcd;abcd;" << QStringList{"abcd 4", "abcd 4"} << 0;
        QTest::newRow("empty dictionary") << "speling"
                                          << "" << QStringList{} << -1;
    }
    void getSuggestions() {
        QFETCH(QString, word);
        QFETCH(QString, dictionary);
        QFETCH(QStringList, items);
        QFETCH(int, selected);
        // No progress callback is passed here. progressRunsUpToHundred covers the callback.
        const Suggestions s = GetSuggestions(word, dictionaryOf(dictionary));
        QCOMPARE(itemsOf(s), items);
        QCOMPARE(s.selected, selected);
    }

    void replaceWholeWord_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        // The word matches in any case, and the replacement is written exactly as given.
        QTest::newRow("every case") << "Teh teh TEH"
                                    << "teh"
                                    << "the"
                                    << "the the the";
        // Letters, digits or an apostrophe joined to the word make it a longer word, which is left
        // alone. A full stop does not.
        QTest::newRow("longer words untouched") << "tehran xteh teh. teh's teh1"
                                                << "teh"
                                                << "the"
                                                << "tehran xteh the. teh's teh1";
        // Removing the word keeps the separators around it exactly as they were.
        QTest::newRow("empty replacement removes") << "teh, teh\r\nteh"
                                                   << "teh"
                                                   << ""
                                                   << ", \r\n";
        // A guillemet ends a word, so the word between two of them is replaced.
        QTest::newRow("guillemet is a boundary") << QString("%1teh%1").arg(QChar(0xAB)) << "teh"
                                                 << "the" << QString("%1the%1").arg(QChar(0xAB));
        // The text is scanned once, so a replacement that contains the word is not searched again.
        QTest::newRow("replacement holds the word") << "teh teh"
                                                    << "teh"
                                                    << "tehteh"
                                                    << "tehteh tehteh";
        QTest::newRow("not found") << "nothing here"
                                   << "teh"
                                   << "the"
                                   << "nothing here";
        // An empty word changes nothing.
        QTest::newRow("empty word") << "text"
                                    << ""
                                    << "x"
                                    << "text";
        // Right after a replacement, the replacement's last letter is the neighbour.
        QTest::newRow("neighbour is the replacement") << "-1--1-"
                                                      << "-1-"
                                                      << "a"
                                                      << "a-1-";
        // Trace: the first "-1-" is removed, so the second now starts the text with nothing before
        // it and is removed too, leaving "". With "a" as the replacement, the second one followed
        // the letter "a" and stayed.
        QTest::newRow("removed one leaves no neighbour") << "-1--1-"
                                                         << "-1-"
                                                         << ""
                                                         << "";
    }
    // Regression: an accented letter counted as a boundary, so Correct of "caf" (listed
    // for "café") with "cafe" gave "cafeé". A word is replaced whole or not at all.
    void replaceKeepsAccentedWordsWhole_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        const QString cafe = QString("caf%1").arg(QChar(0xE9));
        // Both forms of café are replaced whole, whatever their case.
        QTest::newRow("the whole word")
            << "Un " + cafe + ", " + QString("CAF%1").arg(QChar(0xC9)) << cafe << "cafe"
            << "Un cafe, cafe";
        // "caf" inside café is not a whole word. Only the separate "caf" is replaced.
        QTest::newRow("never a part of it") << cafe + " caf"
                                            << "caf"
                                            << "cafe" << cafe + " cafe";
        // An é just before "teh" joins it to the word, so only the second teh changes.
        QTest::newRow("accent in front") << QString("%1teh teh").arg(QChar(0xE9)) << "teh"
                                         << "the" << QString("%1teh the").arg(QChar(0xE9));
        // A Cyrillic letter after "teh" joins it in the same way.
        QTest::newRow("Cyrillic neighbour") << QString("teh%1 teh").arg(QChar(0x436)) << "teh"
                                            << "the" << QString("teh%1 the").arg(QChar(0x436));
        // The capitalised and all-capital forms are replaced, and the longer third word is not.
        QTest::newRow("Cyrillic in any case")
            << QStringLiteral("Слво, СЛВО слвом") << QStringLiteral("слво")
            << QStringLiteral("слово") << QStringLiteral("слово, слово слвом");
        // The capital U+1E9E matches ß in any case, while großes is a longer word and stays.
        QTest::newRow("capital sharp s")
            << QStringLiteral("GROẞ groß großes") << QStringLiteral("groß")
            << QStringLiteral("gross") << QStringLiteral("gross gross großes");
        // ß does not match ss, so strasse stays as it is.
        QTest::newRow("sharp s") << QString("Stra%1e strasse").arg(QChar(0xDF))
                                 << QString("stra%1e").arg(QChar(0xDF)) << "street"
                                 << "street strasse";
    }
    void replaceKeepsAccentedWordsWhole() {
        QFETCH(QString, text);
        QFETCH(QString, word);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        // Takes its rows from replaceKeepsAccentedWordsWhole_data and makes the same check as
        // replaceWholeWord.
        QCOMPARE(ReplaceWholeWord(text, word, replacement), result);
    }

    // Takes its rows from replaceWholeWord_data above.
    void replaceWholeWord() {
        QFETCH(QString, text);
        QFETCH(QString, word);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        QCOMPARE(ReplaceWholeWord(text, word, replacement), result);
    }
};

QTEST_GUILESS_MAIN(TestSpellFuncs)
#include "tst_spellfuncs.moc"
