// What the Find and Replace dialogs do, through their logic: the controls on opening,
// enabling, the default button and each button against the editor.
#include "LogicFixture.h"
#include "search/FindDialogLogic.h"
#include "search/ReplaceDialogLogic.h"

#include <QtTest>

using namespace tavo;

namespace {

struct DialogFixture : LogicFixture {
    SearchEngine& search = logic.search;
    FindDialogLogic find{search, editor};
    ReplaceDialogLogic replace{search, editor};
    DialogFixture() { logic.startUp(dir.path(), QString()); }
    // Sets the text first and then the selection, start before length, so the selection applies to
    // the new text.
    void show(const QString& text, int selStart, int selLength = 0) {
        editor.setText(text);
        editor.setSelStart(selStart);
        editor.setSelLength(selLength);
    }
};

} // namespace

class TestSearchDialogs : public QObject {
    Q_OBJECT
private slots:
    // Rows cover what open() fills in. A selection wins over the last find string, and the last
    // find string comes next. With neither, the field is empty and Find is disabled. Case and
    // direction are copied from the engine in every row.
    void findOpens_data() {
        QTest::addColumn<QString>("selected"); // the editor's selection
        QTest::addColumn<QString>("lastFind");
        QTest::addColumn<int>("findCase");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("findText");
        QTest::addColumn<bool>("findEnabled");
        QTest::newRow("selection") << "word"
                                   << "old" << 0 << 1 << "word" << true;
        QTest::newRow("last find string") << ""
                                          << "old" << 1 << 0 << "old" << true;
        QTest::newRow("nothing") << ""
                                 << "" << 0 << 1 << "" << false;
    }
    // The row's word is placed after "a ", so the selection starts at 2 and spans the word; an
    // empty word leaves just a caret at 2. gFirstTime is cleared beforehand, so the final check
    // shows that open() set it again.
    void findOpens() {
        QFETCH(QString, selected);
        QFETCH(QString, lastFind);
        QFETCH(int, findCase);
        QFETCH(int, direction);
        QFETCH(QString, findText);
        QFETCH(bool, findEnabled);
        DialogFixture f;
        f.show("a " + selected + " b", 2, int(selected.size()));
        f.search.gFindString = lastFind;
        f.search.gFindCase = findCase;
        f.search.gFindDirection = direction;
        f.search.gFirstTime = false;
        f.find.open();
        QCOMPARE(f.find.findText, findText);
        QCOMPARE(f.find.findEnabled, findEnabled);
        QCOMPARE(f.find.direction, direction);
        QCOMPARE(f.find.matchCase, findCase != 0);
        QVERIFY(f.search.gFirstTime);
    }

    // gFirstTime is cleared after open(), so its reset can only come from emptying the field. With
    // the field empty, Enter returns false and changes neither the stored find string nor the
    // messages. Typing "c" enables Find, and Enter then selects the c at 2 and stores "c".
    void clearingDisablesFindAndEnterDoesNothing() {
        DialogFixture f;
        f.show("abc", 0);
        f.search.gFindString = "b";
        f.find.open();
        f.search.gFirstTime = false;
        f.find.findTextChanged(QString());
        QVERIFY(!f.find.findEnabled);
        QVERIFY(f.search.gFirstTime);
        QVERIFY(!f.find.enterPressed());
        QCOMPARE(f.search.gFindString, QString("b"));
        QVERIFY(f.ui.messages.isEmpty());
        f.find.findTextChanged("c");
        QVERIFY(f.find.findEnabled);
        QVERIFY(f.find.enterPressed());
        QCOMPARE(f.editor.selStart(), 2);
        QCOMPARE(f.search.gFindString, QString("c"));
    }

    // A first Find includes a hit at the caret, selecting 0..3. F3 afterwards starts past that
    // selection and reaches 3.
    void findSearchesFromTheCaret() {
        DialogFixture f;
        f.show("abcabc", 0);
        f.find.open();
        f.find.findTextChanged("abc");
        f.find.findClicked();
        QCOMPARE(f.editor.selStart(), 0);
        QCOMPARE(f.editor.selLength(), 3);
        f.search.FindNext();
        QCOMPARE(f.editor.selStart(), 3);
    }

    // Up chosen and then cancelled still steers F3 and the Replace dialog's Find Next.
    void cancelledChoicesStay() {
        // The caret sits at the end, at 8. directionClicked(0) chooses Up and caseClicked(true)
        // stores 1. The cancelled dialog leaves both in the engine, so F3 goes up to 6 and the
        // Replace dialog's Find Next goes on to 3.
        DialogFixture f;
        f.show("ab ab ab", 8);
        f.find.open();
        f.find.findTextChanged("ab");
        f.find.directionClicked(0);
        f.find.caseClicked(true);
        f.find.cancelClicked();
        QCOMPARE(f.search.gFindString, QString("ab"));
        QCOMPARE(f.search.gFindCase, 1);
        QCOMPARE(f.search.gFindDirection, 0);
        f.search.FindNext();
        QCOMPARE(f.editor.selStart(), 6);
        f.replace.open();
        f.replace.findTextChanged("ab");
        f.replace.findNextClicked();
        QCOMPARE(f.editor.selStart(), 3);
    }

    // open() clears matchCase and regularExpression whatever they held. It takes the selected
    // "word" as the find text, makes Find Next the default button and sets gFirstTime.
    void replaceOpens() {
        DialogFixture f;
        f.show("a word b", 2, 4);
        f.search.gFirstTime = false;
        f.replace.matchCase = true;
        f.replace.regularExpression = true;
        f.replace.open();
        QCOMPARE(f.replace.findText, QString("word"));
        QVERIFY(!f.replace.matchCase);
        QVERIFY(!f.replace.regularExpression);
        QCOMPARE(f.replace.defaultButton, ReplaceDialogLogic::FindNextButton);
        QVERIFY(f.search.gFirstTime);
    }

    // On an empty editor, typing a replacement makes Replace the default button, and a later
    // change to the find text sets gFirstTime again.
    void typingAReplacementMakesReplaceTheDefault() {
        DialogFixture f;
        f.replace.open();
        f.replace.replaceTextChanged("y");
        QCOMPARE(f.replace.defaultButton, ReplaceDialogLogic::ReplaceButton);
        f.search.gFirstTime = false;
        f.replace.findTextChanged("a");
        QVERIFY(f.search.gFirstTime);
    }

    // The selection is replaced whatever it holds, then the next occurrence is selected.
    void plainReplaceTakesTheSelection() {
        // The selection is the x at 0, which is not the find text. The first press still turns it
        // into y and selects the a at 2. The second press replaces that a and selects the one at
        // 4.
        DialogFixture f;
        f.show("x a a", 0, 1);
        f.replace.open();
        f.replace.findTextChanged("a");
        f.replace.replaceTextChanged("y");
        f.replace.replaceClicked();
        QCOMPARE(f.editor.text(), QString("y a a"));
        QCOMPARE(f.editor.selStart(), 2);
        QCOMPARE(f.editor.selLength(), 1);
        f.replace.replaceClicked();
        QCOMPARE(f.editor.text(), QString("y y a"));
        QCOMPARE(f.editor.selStart(), 4);
    }

    // Regression: after a hit was deleted (an empty replacement) the next search began one
    // character past the caret, skipping an occurrence that began right there and saying
    // it could not be found. After a replacement the next search starts at the caret.
    void replaceSearchesOnFromTheCaret_data() {
        // Each row starts with a bare caret at 0. The first press only selects, and the second
        // replaces. For "a-a" the second press deletes the a at 0, leaving "-a", and the search
        // from caret 0 then selects the a at 1.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("replaced"); // the text after the second press
        QTest::addColumn<int>("hitStart");     // the selection it leaves
        QTest::addColumn<int>("hitLength");
        QTest::newRow("deleting the first of two") << "aa"
                                                   << "a"
                                                   << ""
                                                   << "a" << 0 << 1;
        QTest::newRow("deleting a longer key") << "abab"
                                               << "ab"
                                               << ""
                                               << "ab" << 0 << 2;
        QTest::newRow("deleting, the other case next") << "aA"
                                                       << "a"
                                                       << ""
                                                       << "A" << 0 << 1;
        QTest::newRow("deleting, a gap before the next") << "a-a"
                                                         << "a"
                                                         << ""
                                                         << "-a" << 1 << 1;
        QTest::newRow("replacing, the next right after") << "aa"
                                                         << "a"
                                                         << "b"
                                                         << "ba" << 1 << 1;
    }
    // The first press must leave the text as it was. The second must produce the expected text and
    // selection without showing any message.
    void replaceSearchesOnFromTheCaret() {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(QString, replaced);
        QFETCH(int, hitStart);
        QFETCH(int, hitLength);
        DialogFixture f;
        f.show(text, 0);
        f.replace.open();
        f.replace.findTextChanged(find);
        f.replace.replaceTextChanged(replacement);
        f.replace.replaceClicked(); // selects the first occurrence
        QCOMPARE(f.editor.text(), text);
        f.replace.replaceClicked();
        QCOMPARE(f.editor.text(), replaced);
        QCOMPARE(f.editor.selStart(), hitStart);
        QCOMPARE(f.editor.selLength(), hitLength);
        QVERIFY(f.ui.messages.isEmpty());
    }

    // Six rows: buttons 0, 1 and 2 stand for Find Next, Replace and Replace All, each tried with
    // plain and with regular-expression search.
    void buttonsDoNothingWithoutFindText_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("regex");
        for (bool regex : {false, true})
            for (int b = 0; b < 3; ++b)
                QTest::addRow("%s button %d", regex ? "regex" : "plain", b) << b << regex;
    }
    // The find field is emptied and a replacement typed, so Replace is the default button.
    // gFirstTime is set beforehand so that a button which ran a search would clear it. Every
    // button must leave the text, the selection 1..2, the messages and gFirstTime as they were.
    void buttonsDoNothingWithoutFindText() {
        QFETCH(int, button);
        QFETCH(bool, regex);
        DialogFixture f;
        f.show("abc", 1, 1);
        f.replace.open();
        f.replace.findTextChanged(QString());
        f.replace.regularExpression = regex;
        f.replace.replaceTextChanged("z");
        f.search.gFirstTime = true;
        if (button == 0) f.replace.findNextClicked();
        if (button == 1) f.replace.replaceClicked();
        if (button == 2) f.replace.replaceAllClicked();
        QCOMPARE(f.editor.text(), QString("abc"));
        QCOMPARE(f.editor.selStart(), 1);
        QCOMPARE(f.editor.selLength(), 1);
        QVERIFY(f.ui.messages.isEmpty());
        QVERIFY(f.search.gFirstTime);
    }

    // All rows replace in "aAa". Deleting with match case removes both a's and leaves "A". $1 is
    // the whole match, so "A" becomes "<A>".
    void replaceAll_data() {
        QTest::addColumn<bool>("regex");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        QTest::newRow("plain ignoring case") << false << false << "a"
                                             << "b"
                                             << "bbb";
        QTest::newRow("plain matching case") << false << true << "a"
                                             << "b"
                                             << "bAb";
        QTest::newRow("plain deleting") << false << true << "a"
                                        << ""
                                        << "A";
        QTest::newRow("regex ignoring case") << true << false << "a"
                                             << "b"
                                             << "bbb";
        QTest::newRow("regex matching case") << true << true << "a"
                                             << "b"
                                             << "bAb";
        QTest::newRow("regex $1") << true << true << "A"
                                  << "<$1>"
                                  << "a<A>a";
        // An empty Replace With turns a regular-expression Replace All into Find Next.
        QTest::newRow("regex empty replacement finds") << true << true << "A"
                                                       << ""
                                                       << "aAa";
    }
    // regularExpression and matchCase are set after open(), because open() clears them.
    void replaceAll() {
        QFETCH(bool, regex);
        QFETCH(bool, matchCase);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        DialogFixture f;
        f.show("aAa", 0);
        f.replace.open();
        f.replace.regularExpression = regex;
        f.replace.matchCase = matchCase;
        f.replace.findTextChanged(find);
        f.replace.replaceTextChanged(replacement);
        f.replace.replaceAllClicked();
        QCOMPARE(f.editor.text(), result);
    }

    // With match case on, "a" does not match "xA", so one message names the pattern. After match
    // case is turned off and the find text is typed again, which sets gFirstTime, Find Next
    // selects the A at 1.
    void regexFindNextFollowsMatchCase() {
        DialogFixture f;
        f.show("xA", 0);
        f.replace.open();
        f.replace.regularExpression = true;
        f.replace.findTextChanged("a");
        f.replace.matchCase = true;
        f.replace.findNextClicked();
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].prompt, QString("Cannot find RegEx:(a)"));
        f.replace.matchCase = false;
        f.replace.findTextChanged("a");
        f.replace.findNextClicked();
        QCOMPARE(f.editor.selStart(), 1);
        QCOMPARE(f.editor.selLength(), 1);
    }
};

// Runs without a GUI application. The moc include serves the Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(TestSearchDialogs)
#include "tst_searchdialogs.moc"
