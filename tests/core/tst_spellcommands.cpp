// tavo-text spell and suggest, run on the built binary: the listed words, the suggestions
// with their scores, which dictionary is used, and rejected arguments.
#include "TavoText.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

} // namespace

// Each slot runs the built tavo-text binary through runTavoText and checks its exit code and
// output. XDG_DATA_HOME and TAVO_DICT_DIR are process-wide, so every slot that changes them sets
// them back before its first comparison; a failing QCOMPARE returns from the slot at once and
// would otherwise leave them changed for the slots that follow.
class TestSpellCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the small semicolon-separated word list that most slots pass with --dictionary.
    // Every expected output in the spell and suggest rows can be traced against its nine words.
    QString m_dictionary;

private slots:
    // Runs once before all other slots, so m_dictionary, the empty data folder and the fake
    // word-list folder exist for every test.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // No user data folder unless a test makes one: the shipped list is used.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath("share")));
        // The list has no semicolon at either end; it is still read as nine words.
        m_dictionary = writeFile(m_dir.filePath("words.dat"),
                                 "the;of;is;wrong;spelling;spell;selling;receive;relieve");
        // A fake word-list folder: one German list, the "words" link and a note.
        writeFile(m_dir.filePath("dict/ngerman"),
                  "Haus\nStra\xc3\x9f"
                  "e\n\xc3\x9c"
                  "ber\n\xd1\x81\xd0\xbb\xd0\xbe\xd0\xb2\xd0\xbe\n");
        // A note file in the word-list folder, as a real word-list folder also has one.
        writeFile(m_dir.filePath("dict/README.select-wordlist"), "notes\n");
        // The link is relative, so it points at ngerman in the same folder. The unknown-language
        // test expects neither the link nor the note among the installed names.
        QFile::link("ngerman", m_dir.filePath("dict/words"));
    }

    void spellListsMisspelledWords_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        // Words are lower-cased, listed once and sorted: "Teh" and "teh." give a single "teh", and
        // "recieve" comes before "speling". "of", "is" and "wrong" are in the list and are not
        // output.
        QTest::newRow("LF") << QByteArray("Teh speling of recieve is wrong, teh.\n")
                            << QByteArray("recieve\nspeling\nteh\n");
        // The output's line breaks follow the input's: CR LF in gives CR LF after each listed
        // word.
        QTest::newRow("CR LF kept")
            << QByteArray("Teh speling\r\nteh\r\n") << QByteArray("speling\r\nteh\r\n");
        // Input without a line break still gets one after each listed word.
        QTest::newRow("no line break") << QByteArray("zzyzx") << QByteArray("zzyzx\n");
        // Input in Windows-1252 comes back in Windows-1252. The accented bytes stay inside their
        // words and are written unchanged.
        QTest::newRow("Windows-1252")
            << QByteArray("caf\xe9 na\xefve") << QByteArray("caf\xe9\nna\xefve\n");
        // When every word is known nothing at all is written, not even a line break.
        QTest::newRow("all known") << QByteArray("The spelling is wrong.\n") << QByteArray();
        // Empty input is not an error: exit code 0 and empty output.
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void spellListsMisspelledWords() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        // spell reads the text from standard input and writes one misspelled word per line.
        const TavoTextResult r = runTavoText({"spell", "--dictionary", m_dictionary}, input);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, output);
    }

    // Regression: accented letters cut words ("café" came out as "caf") and numbers were
    // listed as misspelled words.
    void wordsWithAccentsNotNumbers_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        // Only the capitals are lowered. Each two-byte UTF-8 letter stays inside its word, so the
        // words come out whole and still in UTF-8.
        QTest::newRow("UTF-8 accents") << QByteArray("Caf\xc3\xa9, Stra\xc3\x9f"
                                                     "e.\n")
                                       << QByteArray("caf\xc3\xa9\nstra\xc3\x9f"
                                                     "e\n");
        // Letters outside the Latin range count as word letters too, and each word is listed on
        // its own line.
        QTest::newRow("Greek and Cyrillic")
            << QByteArray("\xce\xb1\xce\xb2\xce\xb3 \xd0\xb6\xd1\x83\xd0\xba\n")
            << QByteArray("\xce\xb1\xce\xb2\xce\xb3\n\xd0\xb6\xd1\x83\xd0\xba\n");
        // Integers, a number with a thousands comma, a decimal and a date give no words, even with
        // semicolons and dashes between them.
        QTest::newRow("numbers") << QByteArray("1234;100,000;3.14159\n2024-12-14\n")
                                 << QByteArray();
    }
    void wordsWithAccentsNotNumbers() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        const TavoTextResult r = runTavoText({"spell", "--dictionary", m_dictionary}, input);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, output);
    }

    // Regression: a dictionary that could not be read was taken for an empty one, and
    // every word was listed.
    void unreadableDictionaryRejected() {
        // A path that exists but cannot be read as a dictionary. It must stop the run and must not
        // be treated as an empty list that knows no words.
        const TavoTextResult r =
            runTavoText({"spell", "--dictionary", "/proc/self/mem"}, "the teh\n");
        // Exit code 2 is the same code the rejected-argument rows expect, and nothing may reach
        // standard output.
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains("can't read dictionary"), r.err.constData());
    }

    void suggestListsScores_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QByteArray>("output");
        // Suggestions are sorted by word, with two spaces before each and "* " before the selected
        // one. Here that is spelling, the highest score at 7.
        QTest::newRow("speling") << "speling"
                                 << QByteArray("  selling 5\n  spell 3\n* spelling 7\n");
        // receive scores 4 against recieve and is left out. relieve, with 5, is the only
        // suggestion and so is selected.
        QTest::newRow("recieve") << "recieve" << QByteArray("* relieve 5\n");
        // teh and the share no letter pair, so nothing is written.
        QTest::newRow("teh") << "teh" << QByteArray();
        // Upper-case input gives the same lower-case suggestions as "speling".
        QTest::newRow("upper case")
            << "SPELING" << QByteArray("  selling 5\n  spell 3\n* spelling 7\n");
    }
    void suggestListsScores() {
        QFETCH(QString, word);
        QFETCH(QByteArray, output);
        // The word is a command-line argument. No standard input is given.
        const TavoTextResult r = runTavoText({"suggest", word, "--dictionary", m_dictionary});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, output);
    }

    // Without --dictionary, and with no user file in the data folder set by initTestCase, the list
    // shipped with the program is used. It has to know every word of this sentence except "jumpz",
    // the possessive "dog's" included.
    void shippedDictionaryOutOfTheBox() {
        const TavoTextResult spell =
            runTavoText({"spell"}, "The quick brown fox jumpz over the lazy dog's kennel.\n");
        QCOMPARE(spell.exitCode, 0);
        QCOMPARE(spell.out, QByteArray("jumpz\n"));
        const TavoTextResult suggest = runTavoText({"suggest", "recieve"});
        QCOMPARE(suggest.exitCode, 0);
        // Only this one line is required. The shipped list may add other suggestions around it.
        QVERIFY2(suggest.out.contains("* relieve 5\n"), suggest.out.constData());
    }

    void userDictionaryComesFirst() {
        // A dictionary.dat in the data folder replaces the shipped list instead of adding to it:
        // "quick" and "jumpz" become known, and "fox", a shipped word, is listed.
        const QString user =
            writeFile(m_dir.filePath("share/Oskarn/Tavo/dictionary.dat"), "quick;jumpz");
        const TavoTextResult r = runTavoText({"spell"}, "quick jumpz fox\n");
        // Removed before the comparisons, so a failing one cannot leave the file behind for later
        // slots that expect the shipped list.
        QFile::remove(user);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("fox\n"));
    }

    // The build-time tool that makes the shipped list from a word-per-line list. Regression:
    // it left out words with accented letters ("abbé", "café"), which the checker reads as
    // words and so flagged; a word Windows-1252 cannot hold ("Łódź") stays out.
    void wordListIsMadeFromALineList() {
        // The rows cover one word in two cases and repeated, a UTF-8 accent, an apostrophe, a
        // hyphen, a semicolon, an empty line, a digit and a word outside Windows-1252.
        const QString list = writeFile(m_dir.filePath("list.txt"),
                                       "Apple\napple\nabb\xc3\xa9\nA's\nfoo-bar\nx;y\n\nZ\n"
                                       "2nd\n\xc5\x81\xc3\xb3"
                                       "d\xc5\xba\napple\n");
        const QString out = m_dir.filePath("made/dictionary.dat");
        QProcess tool;
        // The tool is looked for beside the tavo-text binary. It takes the line list and the
        // output path as its two arguments.
        tool.start(QFileInfo(tavoTextPath()).dir().filePath("tavo-make-dictionary"), {list, out});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        QFile made(out);
        QVERIFY(made.open(QIODevice::ReadOnly));
        // The result is lower-cased, keeps only each word's first occurrence in input order, and
        // is wrapped in semicolons. The hyphenated and semicolon rows, the empty line and the
        // non-1252 word are dropped, and the accented letter becomes a single Windows-1252 byte.
        QCOMPARE(made.readAll(), QByteArray(";apple;abb\xE9;a's;z;2nd;"));
    }

    // --language NAME: a word list of the word-list folder ($TAVO_DICT_DIR here, a fake
    // /usr/share/dict), made into the data folder's dictionary-NAME.dat on first use.
    void languageOption_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        // Known words come from the fake list, lower-cased, so Haus, Straße and Über pass. "an"
        // has only two letters and is not checked. The remaining four words are listed in sorted
        // order.
        QTest::newRow("spell") << QStringList{"spell", "--language", "ngerman"}
                               << QByteArray("Das Haus an der Stra\xc3\x9f"
                                             "e, \xc3\x9c"
                                             "ber die Br\xc3\xbc"
                                             "cke.\n")
                               << QByteArray("br\xc3\xbc"
                                             "cke\ndas\nder\ndie\n");
        // The first word is known through the list despite its capital. Only the second is listed.
        QTest::newRow("Cyrillic") << QStringList{"spell", "--language", "ngerman"}
                                  << QByteArray("\xd0\xa1\xd0\xbb\xd0\xbe\xd0\xb2\xd0\xbe "
                                                "\xd1\x81\xd0\xbb\xd0\xb2\xd0\xbe\n")
                                  << QByteArray("\xd1\x81\xd0\xbb\xd0\xb2\xd0\xbe\n");
        // suggest also accepts --language and needs no input. The made list gives a single
        // suggestion, scored 4.
        QTest::newRow("suggest") << QStringList{"suggest", "strase", "--language", "ngerman"}
                                 << QByteArray()
                                 << QByteArray("* stra\xc3\x9f"
                                               "e 4\n");
        // "English" names the shipped list. Nothing is made in the data folder, so the file check
        // below expects no file.
        QTest::newRow("English is the shipped list")
            << QStringList{"spell", "--language", "English"}
            << QByteArray("The quick brown fox jumpz.\n") << QByteArray("jumpz\n");
    }
    void languageOption() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        // Each row gets a fresh data folder, so every German row makes its file anew and does not
        // find the previous row's.
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        qputenv("TAVO_DICT_DIR", QFile::encodeName(m_dir.filePath("dict")));
        const TavoTextResult r = runTavoText(args, input);
        // Both variables are set back before the comparisons, because a failing comparison returns
        // from the slot straight away.
        qunsetenv("TAVO_DICT_DIR");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath("share")));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, output);
        // The list is made once, into the data folder, as the window does.
        const bool german = args.contains("ngerman");
        QCOMPARE(QFileInfo::exists(home.filePath("Oskarn/Tavo/dictionary-ngerman.dat")), german);
    }

    // Where the data folder cannot take the made list, it is made for the run only.
    void languageWithoutAWritableDataFolder() {
        // A plain file stands where the data folder should be, so no folder can be made inside it.
        const QString blocked = writeFile(m_dir.filePath("not-a-folder"), "x");
        qputenv("XDG_DATA_HOME", QFile::encodeName(blocked));
        qputenv("TAVO_DICT_DIR", QFile::encodeName(m_dir.filePath("dict")));
        const TavoTextResult r =
            runTavoText({"spell", "--language", "ngerman"}, "Haus und Stra\xc3\x9f"
                                                            "e\n");
        qunsetenv("TAVO_DICT_DIR");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath("share")));
        QCOMPARE(r.exitCode, 0);
        // The German list is still made and used for the run: "und" is the only unknown word.
        QCOMPARE(r.out, QByteArray("und\n"));
        QVERIFY2(r.err.contains("The dictionary is made for this run only."), r.err.constData());
    }

    void unknownLanguageNamesTheInstalledOnes_data() {
        QTest::addColumn<QString>("name");
        // "french" has no list in the fake folder.
        QTest::newRow("not installed") << "french";
        // A name with a parent-folder step is refused, even though "words" exists in the fake
        // folder.
        QTest::newRow("outside the data folder") << "../words";
        // A full path is not accepted as a language name.
        QTest::newRow("a path") << "/usr/share/dict/ngerman";
    }
    void unknownLanguageNamesTheInstalledOnes() {
        QFETCH(QString, name);
        qputenv("TAVO_DICT_DIR", QFile::encodeName(m_dir.filePath("dict")));
        const TavoTextResult r = runTavoText({"spell", "--language", name}, "Haus\n");
        qunsetenv("TAVO_DICT_DIR");
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        // The error quotes the name and lists the installed languages, English first. The "words"
        // link and the note are not among them.
        QVERIFY2(r.err.contains("unknown language \"" + name.toUtf8() +
                                "\"; installed: English, ngerman\n"),
                 r.err.constData());
    }

    void rejected_data() {
        QTest::addColumn<QStringList>("args");
        // Every row is an argument error: a missing or extra word, an option without its value, a
        // dictionary file that does not exist, or --language and --dictionary together.
        QTest::newRow("suggest without word") << QStringList{"suggest"};
        QTest::newRow("suggest with two words") << QStringList{"suggest", "one", "two"};
        QTest::newRow("dictionary without name") << QStringList{"spell", "--dictionary"};
        QTest::newRow("no such dictionary")
            << QStringList{"spell", "--dictionary", "/nonexistent/dictionary.dat"};
        QTest::newRow("spell with a word") << QStringList{"spell", "extra"};
        QTest::newRow("language without name") << QStringList{"spell", "--language"};
        QTest::newRow("language and dictionary")
            << QStringList{"spell", "--language", "English", "--dictionary", m_dictionary};
    }
    void rejected() {
        QFETCH(QStringList, args);
        // Input is given so that a command reading it has something to read. The checks need exit
        // code 2, nothing on standard output and some message on standard error.
        const TavoTextResult r = runTavoText(args, "teh\n");
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY(!r.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSpellCommands)
#include "tst_spellcommands.moc"
