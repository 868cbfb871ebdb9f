// One spell check through its logic, on the program logic with an in-memory editor and a
// scripted UI: the word list, the correction box, Correct, Skip, Add to dict., Done and
// closing, and what reaches the document and the dictionary file.
#include "LogicFixture.h"
#include "spell/SpellCheck.h"

#include <QSignalSpy>
#include <QtTest>

#include <unistd.h>

using namespace tavo;

namespace {

struct Check {
    LogicFixture f;
    QString dictionaryPath;
    std::unique_ptr<SpellCheck> check;

    Check(const QString& text, const QByteArray& dictionary) {
        f.logic.startUp(f.dir.path(), QString());
        dictionaryPath = f.write("dictionary.dat", dictionary);
        f.editor.setText(text);
        f.logic.docs.SetCurrentChanged(false);
        check = std::make_unique<SpellCheck>(f.editor, f.ui, dictionaryPath);
    }
};

} // namespace

class TestSpellCheck : public QObject {
    Q_OBJECT
private slots:
    void nothingToReport_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("all known") << "The cat sat.";
        QTest::newRow("all short") << "It is an ox.";
        QTest::newRow("empty") << "";
    }
    void nothingToReport() {
        QFETCH(QString, text);
        Check c(text, "the;cat;sat");
        QSignalSpy done(c.check.get(), &SpellCheck::done);
        c.check->FindMisspelledWords();
        QCOMPARE(c.f.ui.messages.size(), 1);
        QCOMPARE(c.f.ui.messages[0].prompt,
                 QString("Spell check complete.\r\n\r\nNo misspelled words."));
        QCOMPARE(c.f.ui.messages[0].flags, 64);
        QCOMPARE(c.f.ui.messages[0].caption, QString());
        QVERIFY(c.check->isDone());
        QCOMPARE(done.count(), 1);
        QVERIFY(c.check->words().isEmpty());
    }

    void correctReplacesEveryWholeWordAsOneEdit() {
        Check c("Teh teh TEH tehran", "the");
        c.check->FindMisspelledWords();
        QCOMPARE(c.check->words(), QStringList({"teh", "tehran"}));
        QCOMPARE(c.check->selectedWord(), 0);
        QCOMPARE(c.check->current(), QString("teh"));
        QVERIFY(c.check->suggestions().isEmpty()); // "the" scores 0
        QSignalSpy changed(&c.f.editor, &Editor::changed);
        c.check->setCurrent("the");
        c.check->Correct();
        QCOMPARE(c.f.editor.text(), QString("the the the tehran"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(c.f.logic.docs.IsCurrentChanged());
        QVERIFY(c.f.logic.docs.CanUndoCurrent());
        QCOMPARE(c.check->words(), QStringList({"tehran"}));
        QCOMPARE(c.check->current(), QString("tehran"));
        QVERIFY(!c.check->isDone());
        c.f.logic.UndoCurrent();
        QCOMPARE(c.f.editor.text(), QString("Teh teh TEH tehran"));
    }

    void correctWithEmptyBoxRemovesTheWord() {
        Check c("a teh b teh", "");
        c.check->FindMisspelledWords();
        QCOMPARE(c.check->words(), QStringList({"teh"}));
        c.check->setCurrent(QString());
        c.check->Correct();
        QCOMPARE(c.f.editor.text(), QString("a  b "));
        QVERIFY(c.check->isDone());
    }

    // Which word is selected after each step, from the list "aaa bbb ccc ddd".
    void advanceStep_data() {
        QTest::addColumn<QStringList>("steps"); // "select N" or "skip"
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("done");
        QTest::newRow("skip first")
            << QStringList{"skip"} << QStringList{"bbb", "ccc", "ddd"} << "bbb" << false;
        QTest::newRow("skip middle") << QStringList{"select 1", "skip"}
                                     << QStringList{"aaa", "ccc", "ddd"} << "ccc" << false;
        QTest::newRow("skip last selects the new last")
            << QStringList{"select 3", "skip"} << QStringList{"aaa", "bbb", "ccc"} << "ccc"
            << false;
        QTest::newRow("skip all") << QStringList{"skip", "skip", "skip", "skip"} << QStringList{}
                                  << "" << true;
    }
    void advanceStep() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, words);
        QFETCH(QString, selected);
        QFETCH(bool, done);
        Check c("ddd bbb aaa ccc aaa", "");
        c.check->FindMisspelledWords();
        QCOMPARE(c.check->words(), QStringList({"aaa", "bbb", "ccc", "ddd"}));
        for (const QString& step : steps) {
            if (step == "skip")
                c.check->Skip();
            else
                c.check->selectWord(step.section(' ', 1).toInt());
        }
        QCOMPARE(c.check->words(), words);
        QCOMPARE(c.check->selectedWordText(), selected);
        QCOMPARE(c.check->current(), selected);
        QCOMPARE(c.check->isDone(), done);
        QCOMPARE(c.f.editor.text(), QString("ddd bbb aaa ccc aaa"));
    }

    void suggestionsFollowTheSelectedWord() {
        Check c("speling recieve", "spelling;spell;selling;receive;relieve");
        c.check->FindMisspelledWords();
        QCOMPARE(c.check->words(), QStringList({"recieve", "speling"}));
        QCOMPARE(c.check->suggestions(), QList<Suggestion>({{"relieve", 5}}));
        QCOMPARE(c.check->selectedSuggestion(), 0);
        QCOMPARE(c.check->current(), QString("recieve"));
        c.check->selectWord(1);
        QCOMPARE(c.check->suggestions(),
                 QList<Suggestion>({{"selling", 5}, {"spell", 3}, {"spelling", 7}}));
        QCOMPARE(c.check->selectedSuggestion(), 2);
        QCOMPARE(c.check->current(), QString("speling"));
        c.check->clickSuggestion(2);
        QCOMPARE(c.check->current(), QString("spelling"));
        c.check->Correct();
        QCOMPARE(c.f.editor.text(), QString("spelling recieve"));
    }

    void addToDictionaryAndCloseSaves() {
        Check c("Hello World, zzyzx", "apple");
        c.check->FindMisspelledWords();
        QCOMPARE(c.check->words(), QStringList({"hello", "world", "zzyzx"}));
        c.check->setCurrent("Hello World");
        c.check->Add();
        QVERIFY(c.check->dictionary().lookup(u"hello"));
        QVERIFY(c.check->dictionary().lookup(u"world"));
        // "world" is still listed: only the selected word leaves the list.
        QCOMPARE(c.check->words(), QStringList({"world", "zzyzx"}));
        QCOMPARE(c.f.read("dictionary.dat"), QByteArray("apple"));
        c.check->Close();
        QVERIFY(c.check->isDone());
        QCOMPARE(c.f.read("dictionary.dat"), QByteArray(";apple;hello;world;"));
        QCOMPARE(c.f.editor.text(), QString("Hello World, zzyzx"));
    }

    void doneEndsWithoutSaving() {
        Check c("zzyzx", "Apple");
        c.check->FindMisspelledWords();
        QSignalSpy done(c.check.get(), &SpellCheck::done);
        c.check->Done();
        QVERIFY(c.check->isDone());
        QCOMPARE(done.count(), 1);
        QCOMPARE(c.f.read("dictionary.dat"), QByteArray("Apple"));
        // The dialog closing afterwards writes the file, whether or not a word was added.
        c.check->Close();
        QCOMPARE(done.count(), 1);
        QCOMPARE(c.f.read("dictionary.dat"), QByteArray(";apple;"));
    }

    // Regression: with no dictionary file, the first word added was not known until the
    // next load.
    void wordAddedToEmptyDictionaryIsKnownAtOnce() {
        LogicFixture f;
        f.editor.setText("zzz zzz qqq");
        SpellCheck check(f.editor, f.ui, f.path("dictionary.dat"));
        check.FindMisspelledWords();
        check.setCurrent("zzz");
        check.Add();
        QVERIFY(check.dictionary().lookup(u"zzz"));
        check.FindMisspelledWords();
        QCOMPARE(check.words(), QStringList({"qqq"}));
        check.Close();
        QCOMPARE(f.read("dictionary.dat"), QByteArray(";zzz;"));
    }

    // Regression: "café" was listed as "caf", and Correct with "cafe" turned the text
    // into "cafeé".
    void correctAccentedWordWhole() {
        const QString cafe = QString("caf%1").arg(QChar(0xE9));
        Check c("Un " + cafe + " et un caf 1234 100,000.", "un;et;caf");
        c.check->FindMisspelledWords();
        QCOMPARE(c.check->words(), QStringList{cafe});
        QCOMPARE(c.check->current(), cafe);
        c.check->setCurrent("cafe");
        c.check->Correct();
        QCOMPARE(c.f.editor.text(), QString("Un cafe et un caf 1234 100,000."));
        QVERIFY(c.check->isDone());
    }

    // Regression: one added word that Windows-1252 cannot hold made the save at close
    // refuse to write, silently, so every word added in that session was lost.
    void addedWordsSurviveAWordTheCodePageLacks() {
        const QString greek = QString("%1%2%3%4")
                                  .arg(QChar(0x3BB))
                                  .arg(QChar(0x3CC))
                                  .arg(QChar(0x3B3))
                                  .arg(QChar(0x3BF));
        const QString russian =
            QString("%1%2%3").arg(QChar(0x43C)).arg(QChar(0x438)).arg(QChar(0x440));
        Check c("zzyzx " + greek + " " + russian, ";caf\xE9;");
        c.check->FindMisspelledWords();
        QCOMPARE(c.check->words(), QStringList({"zzyzx", greek, russian}));
        c.check->Add(); // zzyzx
        c.check->Add(); // the Greek word
        QCOMPARE(c.check->words(), QStringList{russian});
        c.check->Close();
        QVERIFY(c.f.ui.messages.isEmpty());
        Dictionary again(c.dictionaryPath);
        QVERIFY(again.LoadDictionary());
        for (const QString& w : {QString("caf%1").arg(QChar(0xE9)), QString("zzyzx"), greek})
            QVERIFY2(again.lookup(w), qPrintable(w));
        QVERIFY(!again.lookup(russian));
    }

    // A save that fails is said, never passed over.
    void saveFailureIsShown() {
        LogicFixture f;
        f.editor.setText("zzyzx");
        SpellCheck check(f.editor, f.ui, f.path("missing/dictionary.dat"));
        check.FindMisspelledWords();
        check.Add();
        check.Close();
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY2(f.ui.messages[0].prompt.startsWith("Can't save the dictionary: \r\n" +
                                                    f.path("missing/dictionary.dat")),
                 qPrintable(f.ui.messages[0].prompt));
        QCOMPARE(f.ui.messages[0].flags, 48);
    }

    // Regression: with dictionary.dat unreadable the dictionary stayed empty, and closing
    // the spell check replaced the file with an empty one.
    void unreadableDictionaryIsLeftAlone_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("mode 000") << "mode 000";
        QTest::newRow("read error") << "read error";
    }
    void unreadableDictionaryIsLeftAlone() {
        QFETCH(QString, kind);
        LogicFixture f;
        const QString path = f.path("dictionary.dat");
        if (kind == "mode 000") {
            if (::geteuid() == 0) QSKIP("root reads a file of mode 000 anyway");
            f.write("dictionary.dat", ";apple;");
            QFile::setPermissions(path, QFileDevice::Permissions());
        } else {
            QVERIFY(QFile::link("/proc/self/mem", path)); // a regular file no read succeeds on
        }
        f.editor.setText("apple zzyzx");
        SpellCheck check(f.editor, f.ui, path);
        check.FindMisspelledWords();
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY2(
            f.ui.messages[0].prompt.startsWith("Can't read the dictionary: \r\n" + path + "\r\n"),
            qPrintable(f.ui.messages[0].prompt));
        QCOMPARE(f.ui.messages[0].flags, 48);
        QVERIFY(!check.canAdd());
        QCOMPARE(check.words(), QStringList({"apple", "zzyzx"}));
        check.Add();
        QCOMPARE(check.words(), QStringList({"apple", "zzyzx"})); // Add does nothing
        check.Close();
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(QFileInfo(path).isSymLink(), kind == "read error");
        QCOMPARE(QDir(f.dir.path()).entryList({"dictionary*"}, QDir::AllEntries | QDir::System),
                 QStringList{"dictionary.dat"});
        if (kind == "mode 000") {
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QCOMPARE(f.read("dictionary.dat"), QByteArray(";apple;"));
        }
    }

    void acceptsKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a") << "a" << true;
        QTest::newRow("A") << "A" << true;
        QTest::newRow("7") << "7" << true;
        QTest::newRow("apostrophe") << "'" << true;
        QTest::newRow("semicolon") << ";" << true;
        QTest::newRow("Backspace") << QString(QChar(8)) << true;
        QTest::newRow("!") << "!" << false;
        QTest::newRow("space") << " " << false;
        QTest::newRow("Enter") << "\r" << false;
        QTest::newRow("Ctrl+V") << QString(QChar(22)) << false;
        QTest::newRow("e acute") << QString(QChar(0xE9)) << true;
        QTest::newRow("E acute") << QString(QChar(0xC9)) << true;
        QTest::newRow("Greek alpha") << QString(QChar(0x3B1)) << true;
        QTest::newRow("guillemet") << QString(QChar(0xAB)) << false;
    }
    void acceptsKey() {
        QFETCH(QString, key);
        QFETCH(bool, accepted);
        QCOMPARE(SpellCheck::AcceptsKey(key.at(0)), accepted);
    }
};

QTEST_GUILESS_MAIN(TestSpellCheck)
#include "tst_spellcheck.moc"
