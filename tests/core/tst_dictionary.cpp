// The spell checker's word rules and word list: separators, ToWordList, loading, saving,
// adding and lookups, with the file checked byte for byte.
#include "spell/Dictionary.h"
#include "spell/SeparatorTable.h"

#include <QtTest>

#include <unistd.h>

using namespace tavo;

namespace {

// Always names the file dictionary.dat inside the given folder, so each test folder holds one
// dictionary. The result of open is not checked, which leaves any failure to the assertions that
// follow.
QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath("dictionary.dat");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Returns a marker text when the file cannot be opened, so a missing file never compares equal to
// an expected empty file.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestDictionary : public QObject {
    Q_OBJECT
private slots:
    // The character set is the ten digits, the 26 lower-case letters, apostrophe, semicolon and
    // backspace (code 8), in that order, 39 characters in all. Upper-case letters and space fall
    // outside it.
    void characterSet() {
        QCOMPARE(SeparatorTable::CharacterSet(),
                 QString("1234567890abcdefghijklmnopqrstuvwxyz';") + QChar(8));
        for (const QChar c : SeparatorTable::CharacterSet())
            QVERIFY(SeparatorTable::InCharacterSet(c));
        QVERIFY(!SeparatorTable::InCharacterSet(QChar('A')));
        QVERIFY(!SeparatorTable::InCharacterSet(QChar(' ')));
    }

    // Characters of the character set and the code page's non-ASCII letters are word characters,
    // the code page's other characters separate, and characters the table does not hold never
    // separate.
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
        QTest::newRow("e acute") << QString(QChar(0xE9)) << false;
        QTest::newRow("sharp s") << QString(QChar(0xDF)) << false;
        QTest::newRow("upper E acute") << QString(QChar(0xC9)) << false;
        QTest::newRow("feminine ordinal (a letter)") << QString(QChar(0xAA)) << false;
        // 0xD7 sits among the accented letters of the code page but is a sign, so it separates.
        QTest::newRow("multiplication sign") << QString(QChar(0xD7)) << true;
        QTest::newRow("left guillemet") << QString(QChar(0xAB)) << true;
        QTest::newRow("right single quote") << QString(QChar(0x2019)) << true;
        // The euro sign occupies byte 0x80 of the code page, so the table holds U+20AC there and
        // it separates.
        QTest::newRow("euro (byte 80)") << QString(QChar(0x20AC)) << true;
        // Byte 0x81 has no character of its own and maps to U+0081. That character is therefore in
        // the table, and it separates.
        QTest::newRow("undefined byte 81") << QString(QChar(0x81)) << true;
        QTest::newRow("no-break space") << QString(QChar(0xA0)) << true;
        QTest::newRow("a") << "a" << false;
        QTest::newRow("digit") << "7" << false;
        QTest::newRow("apostrophe") << "'" << false;
        QTest::newRow("semicolon") << ";" << false;
        QTest::newRow("backspace") << QString(QChar(8)) << false;
        // U+0080 is not in the table because slot 0x80 holds the euro sign, so it is not a
        // separator.
        QTest::newRow("C1 control not in the code page") << QString(QChar(0x80)) << false;
        QTest::newRow("s cedilla") << QString(QChar(0x15F)) << false;
        QTest::newRow("Cyrillic") << QString(QChar(0x436)) << false;
        // A lone surrogate half is outside the table and stays inside a word.
        QTest::newRow("surrogate") << QString(QChar(0xD83D)) << false;
    }
    void separatorTable() {
        QFETCH(QString, character);
        QFETCH(bool, separator);
        const SeparatorTable& table = SeparatorTable::shared();
        // The table must hold exactly one character per byte value.
        QCOMPARE(table.characters().size(), 256);
        QCOMPARE(table.isSeparator(character.at(0)), separator);
    }

    // The shared table maps each byte of the code page to a character. ASCII maps to itself, and
    // unassigned bytes such as 0x8D map to the same code point. The set-size check proves that no
    // two bytes share a character.
    void codePageTable() {
        const QString& table = SeparatorTable::shared().characters();
        QCOMPARE(table.at(0x41), QChar('A'));
        QCOMPARE(table.at(0x80), QChar(0x20AC));
        QCOMPARE(table.at(0x8D), QChar(0x8D));
        QCOMPARE(table.at(0x9F), QChar(0x178));
        QCOMPARE(table.at(0xE9), QChar(0xE9));
        QCOMPARE(QSet<QChar>(table.begin(), table.end()).size(), 256);
    }

    // ToWordList lower-cases the text and turns each separator into one semicolon without merging
    // runs, so a comma followed by a space gives two semicolons. Characters outside the code page
    // pass through as word characters.
    void toWordList_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("words");
        QTest::newRow("punctuation") << "Hello, World!"
                                     << "hello;;world;";
        QTest::newRow("e acute inside")
            << QString("caf%1").arg(QChar(0xE9)) << QString("caf%1").arg(QChar(0xE9));
        QTest::newRow("upper E acute")
            << QString("%1T%1").arg(QChar(0xC9)) << QString("%1t%1").arg(QChar(0xE9));
        QTest::newRow("apostrophe inside") << "Don't"
                                           << "don't";
        QTest::newRow("digits") << "abc123 2024"
                                << "abc123;2024";
        // A semicolon in the text is a word character and survives, so in the output it cannot be
        // told apart from a separator.
        QTest::newRow("semicolon") << "a;b"
                                   << "a;b";
        // CR and LF each become a semicolon, which is why the pair gives two.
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

    // Loading lower-cases the file and decodes it as UTF-8 when it is valid UTF-8, and as the code
    // page otherwise. It then adds any missing semicolon at either end. lookup asks whether
    // ";word;" occurs in the text, matching case exactly.
    void load_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("dictionary");
        QTest::addColumn<QStringList>("known");
        QTest::addColumn<QStringList>("unknown");
        // "apple;banana" is known because ";apple;banana;" occurs as it is. "Apple" is not known,
        // because lookup does not lower-case its argument.
        QTest::newRow("semicolons added")
            << QByteArray("Apple;banana") << ";apple;banana;"
            << QStringList{"apple", "banana", "apple;banana"} << QStringList{"app", "Apple"};
        QTest::newRow("already enclosed")
            << QByteArray(";x;y;") << ";x;y;" << QStringList{"x", "y"} << QStringList{""};
        // Line breaks do not separate entries in the file, so the two lines form one entry and
        // neither word is found alone.
        QTest::newRow("a word per line merges")
            << QByteArray("apple\r\nbanana") << ";apple\r\nbanana;" << QStringList{}
            << QStringList{"apple", "banana"};
        QTest::newRow("empty entries") << QByteArray("hello;;world;") << ";hello;;world;"
                                       << QStringList{"hello", "world", ""} << QStringList{};
        // An empty file becomes a single semicolon, and the empty word is unknown because ";;"
        // does not occur.
        QTest::newRow("empty file") << QByteArray() << ";" << QStringList{} << QStringList{"", "a"};
        // These bytes are not valid UTF-8, so they decode as the code page: C9 is É, lower-cased
        // to é, and EF is ï.
        QTest::newRow("code page bytes")
            << QByteArray("CAF\xC9;Na\xEFve")
            << QString(";caf%1;na%2ve;").arg(QChar(0xE9)).arg(QChar(0xEF)) << QStringList{}
            << QStringList{"caf", "na", "ve"};
        QTest::newRow("UTF-8 read as UTF-8")
            << QByteArray("\xC3\xA9t\xC3\xA9;\xCE\xB1\xCE\xB2\xCE\xB3")
            << QString(";%1t%1;%2%3%4;")
                   .arg(QChar(0xE9))
                   .arg(QChar(0x3B1))
                   .arg(QChar(0x3B2))
                   .arg(QChar(0x3B3))
            << QStringList{QString("%1t%1").arg(QChar(0xE9)),
                           QString("%1%2%3").arg(QChar(0x3B1)).arg(QChar(0x3B2)).arg(QChar(0x3B3))}
            << QStringList{"t"};
    }
    // Each row gets a fresh folder and dictionary, so no row sees another row's file.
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

    // A missing file leaves the text empty, rather than the single semicolon an empty file gives,
    // and no word is found in it.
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
    // The text given to ToWordList includes the dictionary string itself, so every entry is probed
    // too, alongside extra probes for the empty word, joined words and a bare semicolon.
    void lookupAgreesWithSubstringSearch() {
        QFETCH(QString, dictionary);
        Dictionary d;
        d.setText(dictionary);
        const QString text = "Apple banana;;cherry zzz pear a b c apple\r\nbanana " + dictionary;
        const QStringList pieces = SeparatorTable::shared().ToWordList(text).split(';');
        for (const QString& w : pieces + QStringList{"", "apple;banana", ";", "zzz;apple"})
            QCOMPARE(d.lookup(w), dictionary.contains(';' + w + ';'));
    }

    // AddToDictionary runs the text through ToWordList and, unless ";pieces;" already occurs,
    // appends the pieces and a closing semicolon. A phrase therefore counts as present only when
    // its words occur together and in that order.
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
        // Both words are present, but not as the sequence ";two;words;", so the whole phrase is
        // appended again.
        QTest::newRow("two words, both known apart") << ";two;x;words;"
                                                     << "two words"
                                                     << ";two;x;words;two;words;";
        QTest::newRow("two words in that order") << ";two;words;"
                                                 << "two words"
                                                 << ";two;words;";
        // " hi! " turns into ";hi;;". Appending that to ";a;" and closing with a semicolon gives
        // ";a;;hi;;;", empty entries included.
        QTest::newRow("punctuation around") << ";a;"
                                            << " hi! "
                                            << ";a;;hi;;;";
    }
    // After the add, every piece of the added text must be found, empty pieces included.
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
        // Loading a missing file and adding the first word must yield both semicolons. Saving
        // writes exactly that text, so a fresh load finds the word too.
        QTemporaryDir dir;
        Dictionary d(dir.filePath("dictionary.dat"));
        d.LoadDictionary();
        d.AddToDictionary("zzz");
        QCOMPARE(d.text(), QString(";zzz;"));
        QVERIFY(d.lookup(u"zzz"));
        QVERIFY(d.SaveDictionary().ok);
        QCOMPARE(readFile(d.path()), QByteArray(";zzz;"));
        Dictionary again(d.path());
        again.LoadDictionary();
        QVERIFY(again.lookup(u"zzz"));
    }

    // Saving writes the text exactly, keeping the line breaks and the lower-casing done at load. A
    // code-page file stays in the code page while every character fits.
    void saveWritesTheStringExactly_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("add");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("unchanged, lower-cased")
            << QByteArray("Apple;banana") << "" << QByteArray(";apple;banana;");
        QTest::newRow("line breaks kept")
            << QByteArray("apple\r\nbanana\n") << "" << QByteArray(";apple\r\nbanana\n;");
        // E9 alone is not valid UTF-8, so the file loads as the code page, and é is written back
        // as the single byte E9.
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
        QVERIFY(d.SaveDictionary().ok);
        QCOMPARE(readFile(d.path()), saved);
    }

    // Regression: a word Windows-1252 cannot hold made the save refuse to write anything,
    // so every word added in that session was lost. The file now moves to UTF-8 (which
    // reading tells apart), and stays in the code page while that holds every word.
    void saveKeepsEveryAddedWord_data() {
        // Each row compares the saved bytes and then reloads them, so the encoding chosen must
        // read back to the same text.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("add");
        QTest::addColumn<QByteArray>("saved");
        const QString greek =
            QString("%1%2%3").arg(QChar(0x3B1)).arg(QChar(0x3B2)).arg(QChar(0x3B3));
        // Greek letters and ş have no code-page byte, so the whole file moves to UTF-8 and the
        // existing é is rewritten as C3 A9.
        QTest::newRow("Greek word into a code-page file")
            << QByteArray(";caf\xE9;") << "apple " + greek + " kuru" + QChar(0x15F)
            << QByteArray(";caf\xC3\xA9;apple;\xCE\xB1\xCE\xB2\xCE\xB3;kuru\xC5\x9F;");
        QTest::newRow("Cyrillic word into a new file")
            << QByteArray("<none>")
            << QString("%1%2%3").arg(QChar(0x436)).arg(QChar(0x443)).arg(QChar(0x43A))
            << QByteArray(";\xD0\xB6\xD1\x83\xD0\xBA;");
        // ï fits the code page and the file was read in it, so the new word is written with the
        // single byte EF.
        QTest::newRow("code-page word stays in the code page")
            << QByteArray(";caf\xE9;") << QString("na%1ve").arg(QChar(0xEF))
            << QByteArray(";caf\xE9;na\xEFve;");
        // An ASCII-only file is valid UTF-8, so it loads as UTF-8 and the added ï is saved as C3
        // AF.
        QTest::newRow("plain ASCII file reads as UTF-8")
            << QByteArray(";apple;") << QString("na%1ve").arg(QChar(0xEF))
            << QByteArray(";apple;na\xC3\xAFve;");
        // Regression: C3 89 8C is not UTF-8, so it reads as Windows-1252 "\u00C3\u2030\u0152";
        // lower-cased, that is E3 89 9C in the code page, which is UTF-8 and read back as
        // another word.
        QTest::newRow("code-page bytes that would read back as UTF-8")
            << QByteArray(";\xC3\x89\x8C;") << QString("x")
            << QByteArray(";\xC3\xA3\xE2\x80\xB0\xC5\x93;x;");
        QTest::newRow("UTF-8 file stays UTF-8")
            << QByteArray(";\xCE\xB1\xCE\xB2\xCE\xB3;") << QString("caf%1").arg(QChar(0xE9))
            << QByteArray(";\xCE\xB1\xCE\xB2\xCE\xB3;caf\xC3\xA9;");
    }
    void saveKeepsEveryAddedWord() {
        QFETCH(QByteArray, file);
        QFETCH(QString, add);
        QFETCH(QByteArray, saved);
        QTemporaryDir dir;
        const QString path =
            file == "<none>" ? dir.filePath("dictionary.dat") : writeFile(dir, file);
        Dictionary d(path);
        QVERIFY(d.LoadDictionary());
        d.AddToDictionary(add);
        const SaveResult result = d.SaveDictionary();
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(readFile(path), saved);
        Dictionary again(path);
        QVERIFY(again.LoadDictionary());
        // The reloaded text must equal the saved text exactly, which shows that the encoding
        // choice reads back without change.
        QCOMPARE(again.text(), d.text());
        for (const QString& w : SeparatorTable::shared().ToWordList(add).split(';'))
            QVERIFY2(again.lookup(w), qPrintable(w));
    }

    // Regression: a dictionary file that could not be read left the dictionary empty, and
    // the next save replaced the user's word list with it.
    void unreadableFileIsNeverWritten_data() {
        // The rows cover three ways a load fails: no read permission, a path that opens but cannot
        // be read, and a folder in the file's place.
        QTest::addColumn<QString>("kind");
        QTest::newRow("mode 000") << "mode 000";
        QTest::newRow("read error") << "read error";
        QTest::newRow("folder") << "folder";
    }
    void unreadableFileIsNeverWritten() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("dictionary.dat");
        if (kind == "mode 000") {
            // Permission bits do not stop the superuser, so in that case this row could not make
            // the load fail.
            if (::geteuid() == 0) QSKIP("root reads a file of mode 000 anyway");
            writeFile(dir, ";apple;");
            QFile::setPermissions(path, QFileDevice::Permissions());
        } else if (kind == "read error") {
            QVERIFY(QFile::link("/proc/self/mem", path)); // a regular file no read succeeds on
        } else {
            QVERIFY(QDir(dir.path()).mkdir("dictionary.dat"));
        }
        // The file's state is recorded before any work, so it can be compared after the refused
        // save.
        const QFileInfo before(path);
        Dictionary d(path);
        // A failed load must show in its return value, in loadFailed and in a non-empty loadError,
        // and it must make the later save refuse to write.
        QVERIFY(!d.LoadDictionary());
        QVERIFY(d.loadFailed());
        QVERIFY(!d.loadError().isEmpty());
        d.AddToDictionary("zzz");
        QVERIFY(!d.SaveDictionary().ok);
        const QFileInfo after(path);
        // The path must keep its kind and size, and the folder must hold nothing but that entry,
        // so no temporary or backup file is left behind either.
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.size(), before.size());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList{"dictionary.dat"});
        if (kind == "mode 000") {
            // Readable again: read again, written again.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QVERIFY(d.LoadDictionary());
            QVERIFY(!d.loadFailed());
            d.AddToDictionary("zzz");
            QVERIFY(d.SaveDictionary().ok);
            QCOMPARE(readFile(path), QByteArray(";apple;zzz;"));
        }
    }

    // The folder named in the path does not exist, so the save fails, and it must not leave a file
    // at that path.
    void saveFailureLeavesNoFile() {
        QTemporaryDir dir;
        Dictionary d(dir.filePath("missing/dictionary.dat"));
        d.AddToDictionary("word");
        QVERIFY(!d.SaveDictionary().ok);
        QVERIFY(!QFileInfo::exists(d.path()));
    }

    // entries splits the text at every semicolon, so the enclosing semicolons yield an empty first
    // entry and an empty last entry.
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
