// The spell checker's word rules and word list: separators, ToWordList, loading, saving,
// adding and lookups, with the file checked byte for byte.
#include "spell/Dictionary.h"
#include "spell/SeparatorTable.h"

#include <QtTest>

using namespace tavo;

namespace {

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath("dictionary.dat");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestDictionary : public QObject {
    Q_OBJECT
private slots:
    void characterSet() {
        QCOMPARE(SeparatorTable::CharacterSet(),
                 QString("1234567890abcdefghijklmnopqrstuvwxyz';") + QChar(8));
        for (const QChar c : SeparatorTable::CharacterSet())
            QVERIFY(SeparatorTable::InCharacterSet(c));
        QVERIFY(!SeparatorTable::InCharacterSet(QChar('A')));
        QVERIFY(!SeparatorTable::InCharacterSet(QChar(' ')));
    }

    void separatorTable_data() {
        QTest::addColumn<QString>("character");
        QTest::addColumn<bool>("separator");
        QTest::newRow("space") << " " << true;
        QTest::newRow("comma") << "," << true;
        QTest::newRow("hyphen") << "-" << true;
        QTest::newRow("tab") << "\t" << true;
        QTest::newRow("CR") << "\r" << true;
        QTest::newRow("NUL") << QString(QChar(0)) << true;
        QTest::newRow("upper A") << "A" << true; // lower-cased before it is looked at
        QTest::newRow("e acute") << QString(QChar(0xE9)) << true;
        QTest::newRow("euro (byte 80)") << QString(QChar(0x20AC)) << true;
        QTest::newRow("undefined byte 81") << QString(QChar(0x81)) << true;
        QTest::newRow("no-break space") << QString(QChar(0xA0)) << true;
        QTest::newRow("a") << "a" << false;
        QTest::newRow("digit") << "7" << false;
        QTest::newRow("apostrophe") << "'" << false;
        QTest::newRow("semicolon") << ";" << false;
        QTest::newRow("backspace") << QString(QChar(8)) << false;
        QTest::newRow("C1 control not in the code page") << QString(QChar(0x80)) << false;
        QTest::newRow("s cedilla") << QString(QChar(0x15F)) << false;
        QTest::newRow("Cyrillic") << QString(QChar(0x436)) << false;
        QTest::newRow("surrogate") << QString(QChar(0xD83D)) << false;
    }
    void separatorTable() {
        QFETCH(QString, character);
        QFETCH(bool, separator);
        const SeparatorTable& table = SeparatorTable::shared();
        QCOMPARE(table.characters().size(), 256);
        QCOMPARE(table.isSeparator(character.at(0)), separator);
    }

    void codePageTable() {
        const QString& table = SeparatorTable::shared().characters();
        QCOMPARE(table.at(0x41), QChar('A'));
        QCOMPARE(table.at(0x80), QChar(0x20AC));
        QCOMPARE(table.at(0x8D), QChar(0x8D));
        QCOMPARE(table.at(0x9F), QChar(0x178));
        QCOMPARE(table.at(0xE9), QChar(0xE9));
        QCOMPARE(QSet<QChar>(table.begin(), table.end()).size(), 256);
    }

    void toWordList_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("words");
        QTest::newRow("punctuation") << "Hello, World!"
                                     << "hello;;world;";
        QTest::newRow("e acute separates") << QString("caf%1").arg(QChar(0xE9)) << "caf;";
        QTest::newRow("upper E acute") << QString("%1T%1").arg(QChar(0xC9)) << ";t;";
        QTest::newRow("apostrophe inside") << "Don't"
                                           << "don't";
        QTest::newRow("digits") << "abc123 2024"
                                << "abc123;2024";
        QTest::newRow("semicolon") << "a;b"
                                   << "a;b";
        QTest::newRow("line breaks") << "one\r\ntwo\tthree"
                                     << "one;;two;three";
        QTest::newRow("outside the code page")
            << QString("kuru%1 x").arg(QChar(0x15F)) << QString("kuru%1;x").arg(QChar(0x15F));
        QTest::newRow("empty") << ""
                               << "";
    }
    void toWordList() {
        QFETCH(QString, text);
        QFETCH(QString, words);
        QCOMPARE(SeparatorTable::shared().ToWordList(text), words);
    }

    void load_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("dictionary");
        QTest::addColumn<QStringList>("known");
        QTest::addColumn<QStringList>("unknown");
        QTest::newRow("semicolons added")
            << QByteArray("Apple;banana") << ";apple;banana;"
            << QStringList{"apple", "banana", "apple;banana"} << QStringList{"app", "Apple"};
        QTest::newRow("already enclosed")
            << QByteArray(";x;y;") << ";x;y;" << QStringList{"x", "y"} << QStringList{""};
        QTest::newRow("a word per line merges")
            << QByteArray("apple\r\nbanana") << ";apple\r\nbanana;" << QStringList{}
            << QStringList{"apple", "banana"};
        QTest::newRow("empty entries") << QByteArray("hello;;world;") << ";hello;;world;"
                                       << QStringList{"hello", "world", ""} << QStringList{};
        QTest::newRow("empty file") << QByteArray() << ";" << QStringList{} << QStringList{"", "a"};
        QTest::newRow("code page bytes")
            << QByteArray("CAF\xC9;Na\xEFve")
            << QString(";caf%1;na%2ve;").arg(QChar(0xE9)).arg(QChar(0xEF)) << QStringList{}
            << QStringList{"caf", "na", "ve"};
        QTest::newRow("UTF-8 read byte by byte")
            << QByteArray("\xC3\xA9t\xC3\xA9")
            << QString(";%1%2t%1%2;").arg(QChar(0xE3)).arg(QChar(0xA9)) << QStringList{}
            << QStringList{"t"};
    }
    void load() {
        QFETCH(QByteArray, file);
        QFETCH(QString, dictionary);
        QFETCH(QStringList, known);
        QFETCH(QStringList, unknown);
        QTemporaryDir dir;
        Dictionary d(writeFile(dir, file));
        d.LoadDictionary();
        QCOMPARE(d.text(), dictionary);
        for (const QString& w : known)
            QVERIFY2(d.lookup(w), qPrintable(w));
        for (const QString& w : unknown)
            QVERIFY2(!d.lookup(w), qPrintable(w));
    }

    void missingFileGivesEmptyDictionary() {
        QTemporaryDir dir;
        Dictionary d(dir.filePath("dictionary.dat"));
        d.LoadDictionary();
        QCOMPARE(d.text(), QString());
        QVERIFY(!d.lookup(u"apple"));
        QVERIFY(!d.lookup(u""));
    }

    // The set gives the answer of the substring search for every piece ToWordList can
    // produce, whatever form the dictionary string has.
    void lookupAgreesWithSubstringSearch_data() {
        QTest::addColumn<QString>("dictionary");
        QTest::newRow("usual") << ";apple;banana;;cherry;";
        QTest::newRow("no leading semicolon") << "zzz;apple;";
        QTest::newRow("no semicolons") << "apple";
        QTest::newRow("one semicolon") << ";";
        QTest::newRow("empty") << "";
        QTest::newRow("line breaks and spaces") << ";apple\r\nbanana; pear ;pear;";
        QTest::newRow("duplicates") << ";a;a;b;a;";
    }
    void lookupAgreesWithSubstringSearch() {
        QFETCH(QString, dictionary);
        Dictionary d;
        d.setText(dictionary);
        const QString text = "Apple banana;;cherry zzz pear a b c apple\r\nbanana " + dictionary;
        const QStringList pieces = SeparatorTable::shared().ToWordList(text).split(';');
        for (const QString& w : pieces + QStringList{"", "apple;banana", ";", "zzz;apple"})
            QCOMPARE(d.lookup(w), dictionary.contains(';' + w + ';'));
    }

    void add_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::newRow("new word") << ";apple;"
                                  << "Banana"
                                  << ";apple;banana;";
        QTest::newRow("already there") << ";apple;"
                                       << "APPLE"
                                       << ";apple;";
        QTest::newRow("two words") << ";apple;"
                                   << "Two Words"
                                   << ";apple;two;words;";
        QTest::newRow("two words, both known apart") << ";two;x;words;"
                                                     << "two words"
                                                     << ";two;x;words;two;words;";
        QTest::newRow("two words in that order") << ";two;words;"
                                                 << "two words"
                                                 << ";two;words;";
        QTest::newRow("punctuation around") << ";a;"
                                            << " hi! "
                                            << ";a;;hi;;;";
    }
    void add() {
        QFETCH(QString, before);
        QFETCH(QString, text);
        QFETCH(QString, after);
        Dictionary d;
        d.setText(before);
        d.AddToDictionary(text);
        QCOMPARE(d.text(), after);
        for (const QString& w : SeparatorTable::shared().ToWordList(text).split(';'))
            QVERIFY(d.lookup(w));
    }

    // Regression: the first word added to an empty dictionary gave "zzz;" without the
    // semicolon in front, so the word stayed unknown until the next load.
    void addToEmptyDictionaryIsKnownAtOnce() {
        QTemporaryDir dir;
        Dictionary d(dir.filePath("dictionary.dat"));
        d.LoadDictionary();
        d.AddToDictionary("zzz");
        QCOMPARE(d.text(), QString(";zzz;"));
        QVERIFY(d.lookup(u"zzz"));
        QVERIFY(d.SaveDictionary());
        QCOMPARE(readFile(d.path()), QByteArray(";zzz;"));
        Dictionary again(d.path());
        again.LoadDictionary();
        QVERIFY(again.lookup(u"zzz"));
    }

    void saveWritesTheStringExactly_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("add");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("unchanged, lower-cased")
            << QByteArray("Apple;banana") << "" << QByteArray(";apple;banana;");
        QTest::newRow("line breaks kept")
            << QByteArray("apple\r\nbanana\n") << "" << QByteArray(";apple\r\nbanana\n;");
        QTest::newRow("code page byte kept")
            << QByteArray(";caf\xE9;") << "" << QByteArray(";caf\xE9;");
        QTest::newRow("added at the end")
            << QByteArray(";apple;") << "Hello World" << QByteArray(";apple;hello;world;");
    }
    void saveWritesTheStringExactly() {
        QFETCH(QByteArray, file);
        QFETCH(QString, add);
        QFETCH(QByteArray, saved);
        QTemporaryDir dir;
        Dictionary d(writeFile(dir, file));
        d.LoadDictionary();
        if (!add.isEmpty()) d.AddToDictionary(add);
        QVERIFY(d.SaveDictionary());
        QCOMPARE(readFile(d.path()), saved);
    }

    // Regression: a word with a character the code page lacks would have been written as
    // '?', quietly turning it into another word; the file now stays as it was.
    void saveKeepsFileWhenAWordCannotBeStored() {
        QTemporaryDir dir;
        Dictionary d(writeFile(dir, ";apple;"));
        d.LoadDictionary();
        d.AddToDictionary(QString("kuru%1").arg(QChar(0x15F)));
        QVERIFY(d.lookup(QString("kuru%1").arg(QChar(0x15F))));
        QVERIFY(!d.SaveDictionary());
        QCOMPARE(readFile(d.path()), QByteArray(";apple;"));
    }

    void saveFailureLeavesNoFile() {
        QTemporaryDir dir;
        Dictionary d(dir.filePath("missing/dictionary.dat"));
        d.AddToDictionary("word");
        QVERIFY(!d.SaveDictionary());
        QVERIFY(!QFileInfo::exists(d.path()));
    }

    void entriesSplitTheString() {
        Dictionary d;
        d.setText(";a;bb;");
        QCOMPARE(d.entries(), QStringList({"", "a", "bb", ""}));
        d.AddToDictionary("ccc");
        QCOMPARE(d.entries(), QStringList({"", "a", "bb", "ccc", ""}));
    }
};

QTEST_GUILESS_MAIN(TestDictionary)
#include "tst_dictionary.moc"
