// Spelling languages: the word lists a folder like /usr/share/dict offers, the names that
// may become file names in the data folder, making a language's dictionary file from its
// list, the choice kept in the settings, and a spell check adding words to that file.
#include "LogicFixture.h"
#include "core/Progress.h"
#include "shell/Settings.h"
#include "shell/SpellLanguageChoice.h"
#include "spell/DictionaryMaker.h"
#include "spell/LanguageDictionary.h"
#include "spell/SpellCheck.h"
#include "spell/SpellLanguages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavo;

namespace {

// Makes any missing parent folders, overwrites the file with the bytes and returns the same path,
// so a call can sit inside an expression.
QString writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// A file that is missing or cannot be opened reads as empty bytes.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A word-list folder as Debian leaves it: lists, the "words" link, a note and leftovers.
void makeDictFolder(const QString& folder, const QStringList& files) {
    // For each entry: a trailing slash makes a folder, "name->target" makes a relative link called
    // name that points at target, and any other name becomes a file holding one word.
    QDir().mkpath(folder);
    for (const QString& file : files) {
        if (file.endsWith('/'))
            QDir().mkpath(QDir(folder).filePath(file));
        else if (file.contains("->"))
            QFile::link(file.section("->", 1), QDir(folder).filePath(file.section("->", 0, 0)));
        else
            writeFile(QDir(folder).filePath(file), "word\n");
    }
}

// A UTF-8 word list with one word in two cases, a hyphenated word and a Cyrillic word that
// Windows-1252 cannot hold.
const QByteArray GermanList = "Haus\nhaus\nStra\xc3\x9f"
                              "e\n\xc3\x9c"
                              "ber\nfoo-bar\n\xd1\x81\xd0\xbb\xd0\xbe\xd0\xb2\xd0\xbe\n";
// What GermanList becomes: lower-cased, each word once, the hyphenated word dropped, and kept in
// UTF-8 because of the Cyrillic word.
const QByteArray GermanDictionary = ";haus;stra\xc3\x9f"
                                    "e;\xc3\xbc"
                                    "ber;\xd1\x81\xd0\xbb\xd0\xbe\xd0\xb2\xd0\xbe;";

} // namespace

// Works only in temporary folders. Each slot makes its own word-list and data folders, and each
// slot that sets SpellLanguages::FolderVariable unsets it again.
class TestSpellLanguages : public QObject {
    Q_OBJECT

private slots:
    void languagesOfAFolder_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("captions");
        // With no folder, only the built-in English entry is offered.
        QTest::newRow("no folder") << QStringList{} << QStringList{"English"};
        // Names with a known language get it in brackets. README and both links are not offered.
        // English comes first and the rest are sorted.
        QTest::newRow("Debian's lists")
            << QStringList{"ngerman",        "american-english",
                           "french",         "README.select-wordlist",
                           "words->ngerman", "words.pre-dictionaries-common->american-english"}
            << QStringList{"English", "american-english (American English)", "french (French)",
                           "ngerman (German)"};
        // Size suffixes such as -huge and -small still give the language.
        QTest::newRow("sizes of English lists")
            << QStringList{"british-english-huge", "american-english-small"}
            << QStringList{"English", "american-english-small (American English)",
                           "british-english-huge (British English)"};
        // A name with no known language is shown on its own.
        QTest::newRow("unknown language by its name")
            << QStringList{"klingon"} << QStringList{"English", "klingon"};
        // Folders, hidden files, names with spaces, backup files and a file called English are not
        // offered. English appears once.
        QTest::newRow("no folders, hidden files or odd names")
            << QStringList{"spanish/", ".hidden", "with space", "x.bak", "English"}
            << QStringList{"English"};
    }
    void languagesOfAFolder() {
        QFETCH(QStringList, files);
        QFETCH(QStringList, captions);
        QTemporaryDir dir;
        const QString folder = dir.filePath("dict");
        // A row with no files means no folder is made at all.
        if (!files.isEmpty()) makeDictFolder(folder, files);
        QStringList got;
        for (const SpellLanguage& language : SpellLanguages(folder).list())
            got << language.caption();
        QCOMPARE(got, captions);
    }

    void theFolderComesFromTheEnvironment() {
        QTemporaryDir dir;
        makeDictFolder(dir.path(), {"ngerman"});
        // SpellLanguages() without an argument takes the folder from this variable.
        qputenv(SpellLanguages::FolderVariable, QFile::encodeName(dir.path()));
        QCOMPARE(SpellLanguages().names(), QStringList({"English", "ngerman"}));
        qunsetenv(SpellLanguages::FolderVariable);
        // Without the variable, the default folder is the system one.
        QCOMPARE(SpellLanguages::systemFolder(), QString("/usr/share/dict"));
    }

    // A name from the settings file or a command line becomes part of a file name: it
    // must never lead outside the data folder.
    void namesThatStayInTheDataFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        // English keeps the plain name. Any other accepted name is placed between "dictionary-"
        // and ".dat".
        QTest::newRow("English") << "English"
                                 << "dictionary.dat";
        QTest::newRow("a list") << "ngerman"
                                << "dictionary-ngerman.dat";
        QTest::newRow("dashes and plus") << "en_GB-ise+x"
                                         << "dictionary-en_GB-ise+x.dat";
        // A rejected name gives an empty file name.
        QTest::newRow("parent folder") << "../x" << QString();
        QTest::newRow("slash") << "a/b" << QString();
        QTest::newRow("backslash") << "a\\b" << QString();
        QTest::newRow("dot dot") << ".." << QString();
        QTest::newRow("hidden") << ".x" << QString();
        QTest::newRow("empty") << "" << QString();
        QTest::newRow("control character") << "a\nb" << QString();
    }
    void namesThatStayInTheDataFolder() {
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        QCOMPARE(SpellLanguages::dictionaryFileName(name), fileName);
        QTemporaryDir dir;
        // pathIn must be empty exactly when the file name is, and otherwise must sit directly in
        // the data folder.
        const QString path = LanguageDictionary::pathIn(dir.path(), name);
        QCOMPARE(path.isEmpty(), fileName.isEmpty());
        if (!path.isEmpty())
            QCOMPARE(QFileInfo(path).absolutePath(), QDir(dir.path()).absolutePath());
    }

    void makingALanguagesFile_data() {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QByteArray>("made");
        // The Cyrillic word cannot be written in Windows-1252, so the made file stays UTF-8.
        QTest::newRow("UTF-8 when the words need it") << GermanList << GermanDictionary;
        // CR LF lines are read as lines, and ü is written as a single Windows-1252 byte.
        QTest::newRow("Windows-1252 when they fit") << QByteArray("Haus\r\n\xc3\x9c"
                                                                  "ber\r\n")
                                                    << QByteArray(";haus;\xfc"
                                                                  "ber;");
        // Written as Windows-1252, these bytes would be valid UTF-8 and read back as "㚚".
        QTest::newRow("Windows-1252 that would read as UTF-8")
            << QByteArray("\xc3\xa3\xc5\xa1\xc5\xa1\n") << QByteArray(";\xc3\xa3\xc5\xa1\xc5\xa1;");
        // A list that is itself in Windows-1252 rather than UTF-8 is read, and its word is written
        // in that encoding.
        QTest::newRow("a list in Windows-1252") << QByteArray("Stra\xdf"
                                                              "e\n")
                                                << QByteArray(";stra\xdf"
                                                              "e;");
    }
    void makingALanguagesFile() {
        QFETCH(QByteArray, list);
        QFETCH(QByteArray, made);
        QTemporaryDir dir;
        // "testlang" names no known language, but it is still a word list that can be made.
        writeFile(dir.filePath("dict/testlang"), list);
        const SpellLanguages languages(dir.filePath("dict"));
        const QString data = dir.filePath("data");
        // made is true only when this call wrote the file.
        const PreparedDictionary prepared =
            LanguageDictionary::prepare(languages, "testlang", data);
        QVERIFY2(prepared.error.isEmpty(), qPrintable(prepared.error));
        QVERIFY(prepared.made);
        QCOMPARE(prepared.path, QDir(data).filePath("dictionary-testlang.dat"));
        QCOMPARE(readFile(prepared.path), made);
        // Made once: from then on it is the user's file, words added and all.
        writeFile(prepared.path, made + "added;");
        // The second call finds the existing file and does not make it again.
        const PreparedDictionary again = LanguageDictionary::prepare(languages, "testlang", data);
        QVERIFY(!again.made);
        QCOMPARE(again.path, prepared.path);
        QCOMPARE(readFile(again.path), made + "added;");
    }

    // The shipped list's tool still leaves out what Windows-1252 cannot hold.
    void theShippedListStaysWindows1252() {
        // Windows1252Only drops the Cyrillic word instead of switching to UTF-8. Three words
        // remain: haus, straße and über.
        const DictionaryMaker::Result made = DictionaryMaker::make(
            QString::fromUtf8(GermanList), DictionaryMaker::Encoding::Windows1252Only);
        QVERIFY(made.ok);
        QVERIFY(!made.utf8);
        QCOMPARE(made.words, 3);
        QCOMPARE(made.bytes, QByteArray(";haus;stra\xdf"
                                        "e;\xfc"
                                        "ber;"));
    }

    void noFileForWhatCannotBeMade_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        QTest::newRow("not installed") << "french"
                                       << "The word list \"french\" is not installed";
        QTest::newRow("outside the data folder") << "../x"
                                                 << "\"../x\" is no word list's name.";
        QTest::newRow("slash") << "dict/x"
                               << "\"dict/x\" is no word list's name.";
    }
    void noFileForWhatCannotBeMade() {
        QFETCH(QString, name);
        QFETCH(QString, error);
        QTemporaryDir dir;
        // A list "x" beside the data folder, where "../x" would lead.
        writeFile(dir.filePath("dict/x"), "word\n");
        // A second x one level above the word-list folder, where "../x" would lead from there.
        writeFile(dir.filePath("x"), "word\n");
        // The data folder lies inside the word-list folder, so "../x" taken from it would reach
        // dict/x.
        const QString data = dir.filePath("dict/data");
        const PreparedDictionary prepared =
            LanguageDictionary::prepare(SpellLanguages(dir.filePath("dict")), name, data);
        // On failure: no path, an error starting with the expected text, no data folder made, and
        // no new file anywhere.
        QVERIFY(prepared.path.isEmpty());
        QVERIFY2(prepared.error.startsWith(error), qPrintable(prepared.error));
        QVERIFY(!QFileInfo::exists(data));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"dict", "x"}));
        QCOMPARE(QDir(dir.filePath("dict")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"x"}));
    }

    void cancelledLeavesNoFile() {
        QTemporaryDir dir;
        QByteArray list;
        // 50000 distinct words, one per line.
        for (int i = 0; i < 50000; ++i)
            list += "wort" + QByteArray::number(i) + "\n";
        writeFile(dir.filePath("dict/ngerman"), list);
        Progress progress;
        // Cancelled before the call, so prepare meets a cancelled Progress from the start.
        progress.cancel();
        const PreparedDictionary prepared = LanguageDictionary::prepare(
            SpellLanguages(dir.filePath("dict")), "ngerman", dir.filePath("data"), &progress);
        // The result reports cancellation, gives no path and leaves no partial file.
        QVERIFY(prepared.cancelled);
        QVERIFY(prepared.path.isEmpty());
        QVERIFY(!QFileInfo::exists(dir.filePath("data/dictionary-ngerman.dat")));
    }

    void theChoiceIsKeptInTheSettings_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("current");
        // With nothing stored, the choice is English, the setting's fallback.
        QTest::newRow("nothing stored") << QString() << "English";
        QTest::newRow("a list") << "ngerman"
                                << "ngerman";
        // A stored name that would lead outside the data folder is ignored, and English is used.
        QTest::newRow("edited by hand to leave the folder") << "../x"
                                                            << "English";
    }
    void theChoiceIsKeptInTheSettings() {
        QFETCH(QString, stored);
        QFETCH(QString, current);
        LogicFixture f;
        Settings(f.registry).write(Settings::SpellingLanguage, stored);
        // current() goes by the value written through the fixture's registry.
        QCOMPARE(f.logic.spelling.current(), current);
        QCOMPARE(Settings::SpellingLanguage.fallback(), QString("English"));
    }

    // Choosing a language makes its file on the first spell check; a word added then goes
    // into that file, and English's dictionary.dat stays as it was.
    void addedWordsGoToTheLanguagesFile() {
        // The word-list folder holds only ngerman.
        QTemporaryDir dict;
        writeFile(dict.filePath("ngerman"), GermanList);
        // Set only while the fixture is built. The later choose and dictionaryPath calls go by the
        // folder the fixture saw at that time, and aListThatIsGoneIsNamed depends on the same
        // order.
        qputenv(SpellLanguages::FolderVariable, QFile::encodeName(dict.path()));
        LogicFixture f;
        qunsetenv(SpellLanguages::FolderVariable);
        const QString data = f.path("data");
        // An English dictionary file exists beforehand, so the test can show that it stays
        // untouched.
        const QString english = writeFile(QDir(data).filePath("dictionary.dat"), ";the;");

        // choose stores the name in the settings straight away.
        f.logic.spelling.choose("ngerman");
        QCOMPARE(Settings(f.registry).read(Settings::SpellingLanguage), QString("ngerman"));
        // Asking for the path makes the file, reported as one job label and with no message.
        const QString path = f.logic.spelling.dictionaryPath(data);
        QCOMPARE(path, QDir(data).filePath("dictionary-ngerman.dat"));
        QCOMPARE(f.ui.jobLabels, QStringList({"Making the ngerman dictionary"}));
        QVERIFY(f.ui.messages.isEmpty());

        f.editor.setText(QString::fromUtf8("Das Haus an der Stra\xc3\x9f"
                                           "e, \xc3\xbc"
                                           "ber die Br\xc3\xbc"
                                           "cke."));
        // SpellCheck works on the editor's text and the file at path.
        SpellCheck check(f.editor, f.ui, path);
        check.FindMisspelledWords();
        // "an" is skipped as too short. Haus, Straße and über are known from the made file.
        QCOMPARE(check.words(), QStringList({"brücke", "das", "der", "die"}));
        check.Add();
        check.Close();
        // After Add and Close, the file holds the made words with brücke added at the end.
        QCOMPARE(readFile(path), GermanDictionary + "br\xc3\xbc"
                                                    "cke;");
        // English's file keeps its single word.
        QCOMPARE(readFile(english), QByteArray(";the;"));
    }

    void aListThatIsGoneIsNamed() {
        QTemporaryDir dict;
        qputenv(SpellLanguages::FolderVariable, QFile::encodeName(dict.path()));
        LogicFixture f;
        qunsetenv(SpellLanguages::FolderVariable);
        // The word-list folder is empty, so ngerman has no list.
        f.logic.spelling.choose("ngerman");
        // No path is given. Instead one message names the language and the cause, and its flags
        // are expected to be 48.
        QVERIFY(f.logic.spelling.dictionaryPath(f.path("data")).isEmpty());
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY2(f.ui.messages[0].prompt.startsWith(
                     "Can't make the dictionary for \"ngerman\":\r\nThe word list \"ngerman\" is "
                     "not installed"),
                 qPrintable(f.ui.messages[0].prompt));
        QCOMPARE(f.ui.messages[0].flags, 48);
    }
};

QTEST_GUILESS_MAIN(TestSpellLanguages)
#include "tst_spelllanguages.moc"
