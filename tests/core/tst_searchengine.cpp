// The search commands on the editor: plain Find, regular-expression find and replace,
// plain Replace All and Skip to Line, with the messages they show.
#include "LogicFixture.h"
#include "search/PlainSearch.h"

#include <QtTest>

using namespace tavo;

namespace {

// Sets up the engine on LogicFixture. search refers to logic.search, and the constructor starts
// the logic up with the fixture's dir path. show() sets the text and then the selection, and
// prompts() returns the recorded message prompts in order so a test can compare them as one list.
struct SearchFixture : LogicFixture {
    SearchEngine& search = logic.search;
    SearchFixture() { logic.startUp(dir.path(), QString()); }
    void show(const QString& text, int selStart, int selLength = 0) {
        editor.setText(text);
        editor.setSelStart(selStart);
        editor.setSelLength(selLength);
    }
    QStringList prompts() const {
        QStringList out;
        for (const ScriptedUi::Message& m : ui.messages)
            out << m.prompt;
        return out;
    }
};

} // namespace

class TestSearchEngine : public QObject {
    Q_OBJECT
private slots:
    // Rows drive FindIt through the engine's state. curPos is gCurPos, matchCase is 1 to match
    // case, and direction is 1 for down and 0 for up. With firstTime false and the caret at
    // gCurPos, the search starts past the selection: "F3 past the hit" goes from 0..3 to 3. A
    // caret that differs from gCurPos starts the search at the caret.
    void findIt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<int>("curPos");
        QTest::addColumn<bool>("firstTime");
        QTest::addColumn<QString>("find");
        QTest::addColumn<int>("matchCase");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("hitStart"); // the selection afterwards
        QTest::addColumn<int>("hitLength");
        QTest::addColumn<QString>("message"); // "" when none

        QTest::newRow("first search at the caret")
            << "abcabc" << 0 << 0 << 0 << true << "abc" << 0 << 1 << 0 << 3 << "";
        QTest::newRow("F3 past the hit")
            << "abcabc" << 0 << 3 << 0 << false << "abc" << 0 << 1 << 3 << 3 << "";
        QTest::newRow("no more: message, hit stays selected")
            << "abcabc" << 3 << 3 << 3 << false << "abc" << 0 << 1 << 3 << 3
            << "Cannot find \"abc\"";
        QTest::newRow("caret moved: starts at the caret")
            << "abcabc" << 3 << 0 << 0 << false << "abc" << 0 << 1 << 3 << 3 << "";
        // Searching up from caret 2 in "ab" finds the b at 1. With the hit "ab" at 2..4 selected,
        // searching up skips it and selects 0..2.
        QTest::newRow("up from the end")
            << "ab" << 2 << 0 << 0 << true << "b" << 0 << 0 << 1 << 1 << "";
        QTest::newRow("up skips the hit at the selection")
            << "abab" << 2 << 2 << 2 << false << "ab" << 0 << 0 << 0 << 2 << "";
        QTest::newRow("up from the start finds nothing")
            << "abab" << 0 << 2 << 0 << false << "ab" << 0 << 0 << 0 << 2 << "Cannot find \"ab\"";
        // From the end of "abc", "bcd" could start at 1 only by running past the text, so
        // searching up finds nothing and the bare caret stays at 3.
        QTest::newRow("up never runs past the end")
            << "abc" << 3 << 0 << 0 << true << "bcd" << 0 << 0 << 3 << 0 << "Cannot find \"bcd\"";
        QTest::newRow("ignoring case")
            << "xabc" << 0 << 0 << 0 << true << "ABC" << 0 << 1 << 1 << 3 << "";
        QTest::newRow("matching case")
            << "xabc" << 0 << 0 << 0 << true << "ABC" << 1 << 1 << 0 << 0 << "Cannot find \"ABC\"";
        QTest::newRow("message keeps the typed case")
            << "x" << 0 << 0 << 0 << true << "aBc" << 0 << 1 << 0 << 0 << "Cannot find \"aBc\"";
        // A hit is reported at its place in the original text, 1 here, even though full case
        // folding would turn each sharp s into two letters.
        QTest::newRow("sharp s keeps offsets")
            << "\u00dfa\u00dfa" << 1 << 0 << 1 << true << "A" << 0 << 1 << 1 << 1 << "";
        QTest::newRow("accented letters fold")
            << "x\u00e9" << 0 << 0 << 0 << true << "\u00c9" << 0 << 1 << 1 << 1 << "";
    }
    // After each row gCurPos equals the selection start and gFirstTime is false, hit or not. A
    // failure shows one message with flags 64 and an empty caption, quoting the find string as
    // typed.
    void findIt() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(int, curPos);
        QFETCH(bool, firstTime);
        QFETCH(QString, find);
        QFETCH(int, matchCase);
        QFETCH(int, direction);
        QFETCH(int, hitStart);
        QFETCH(int, hitLength);
        QFETCH(QString, message);
        SearchFixture f;
        f.show(text, selStart, selLength);
        f.search.gCurPos = curPos;
        f.search.gFirstTime = firstTime;
        f.search.gFindString = find;
        f.search.gFindCase = matchCase;
        f.search.gFindDirection = direction;
        f.search.FindIt();
        QCOMPARE(f.editor.selStart(), hitStart);
        QCOMPARE(f.editor.selLength(), hitLength);
        QCOMPARE(f.prompts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(f.ui.messages[0].flags, 64);
            QCOMPARE(f.ui.messages[0].caption, QString());
        }
        QCOMPARE(f.search.gCurPos, hitStart);
        QVERIFY(!f.search.gFirstTime);
    }

    // Find, then F3, F3: the second hit, then the message with the second hit kept.
    void findNextWalksThroughTheText() {
        // gFirstTime true makes the first call search from the caret, so it selects the hit at 0.
        SearchFixture f;
        f.show("abcabc", 0);
        f.search.gFindString = "abc";
        f.search.gFirstTime = true;
        f.search.FindNext();
        QCOMPARE(f.editor.selStart(), 0);
        f.search.FindNext();
        QCOMPARE(f.editor.selStart(), 3);
        f.search.FindNext();
        QCOMPARE(f.editor.selStart(), 3);
        QCOMPARE(f.editor.selLength(), 3);
        QCOMPARE(f.prompts(), QStringList{"Cannot find \"abc\""});
    }

    // With no find string stored, FindNext calls the openFindDialog hook, counted here, and shows
    // no message.
    void findNextWithoutFindStringOpensFind() {
        SearchFixture f;
        f.show("abc", 0);
        int opened = 0;
        f.search.openFindDialog = [&] { ++opened; };
        f.search.FindNext();
        QCOMPARE(opened, 1);
        QVERIFY(f.ui.messages.isEmpty());
    }

    // Rows for FindItRegEx used only to find. A failure with firstTime true shows a message; with
    // it false, the caret goes silently to 0. ^ matches only where the search starts: from caret 1
    // in "axbx" it takes the x at 1, and from caret 0 it finds nothing. a$ fails in "a\r\nb"
    // because $ does not match before a line break.
    void regexFind_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<bool>("firstTime");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<int>("hitStart");
        QTest::addColumn<int>("hitLength");
        QTest::addColumn<QString>("message");

        QTest::newRow("after the selection")
            << "aXa" << 0 << 1 << false << "a" << false << 2 << 1 << "";
        QTest::newRow("first failure: message")
            << "abc" << 0 << 0 << true << "x+" << false << 0 << 0 << "Cannot find RegEx:(x+)";
        QTest::newRow("later failure: silently to the top")
            << "abc" << 1 << 1 << false << "x+" << false << 0 << 0 << "";
        QTest::newRow("^x at the caret")
            << "axbx" << 1 << 0 << true << "^x" << false << 1 << 1 << "";
        QTest::newRow("^x nowhere else")
            << "axbx" << 0 << 0 << true << "^x" << false << 0 << 0 << "Cannot find RegEx:(^x)";
        QTest::newRow("$ only at the end")
            << "a\r\nb" << 0 << 0 << true << "a$" << false << 0 << 0 << "Cannot find RegEx:(a$)";
        // x* matches an empty string at the caret, so the selection stays at 1 with length 0.
        QTest::newRow("empty match stays")
            << "abc" << 1 << 0 << false << "x*" << false << 1 << 0 << "";
        // CR LF is taken out of the pattern, so "a\r\nb" finds "ab" at 1.
        QTest::newRow("CR LF removed from the pattern")
            << "zab" << 0 << 0 << true << "a\r\nb" << false << 1 << 2 << "";
        QTest::newRow("ignoring case") << "xA" << 0 << 0 << true << "a" << true << 1 << 1 << "";
        QTest::newRow("matching case")
            << "xA" << 0 << 0 << true << "a" << false << 0 << 0 << "Cannot find RegEx:(a)";
        // The lookahead is not part of the selection: in "xaab" the selection is just the two a's,
        // 1..3.
        QTest::newRow("selection is group 1")
            << "xaab" << 0 << 0 << true << "a+(?=b)" << false << 1 << 2 << "";
    }
    // An empty replacement with multiples false makes this a plain find. The text must stay
    // unchanged, gCurPos ends at the selection start and gFirstTime ends false.
    void regexFind() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(bool, firstTime);
        QFETCH(QString, pattern);
        QFETCH(bool, ignoreCase);
        QFETCH(int, hitStart);
        QFETCH(int, hitLength);
        QFETCH(QString, message);
        SearchFixture f;
        f.show(text, selStart, selLength);
        f.search.gFirstTime = firstTime;
        f.search.FindItRegEx(pattern, ignoreCase, false, QString());
        QCOMPARE(f.editor.selStart(), hitStart);
        QCOMPARE(f.editor.selLength(), hitLength);
        QCOMPARE(f.prompts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(f.search.gCurPos, hitStart);
        QVERIFY(!f.search.gFirstTime);
        QCOMPARE(f.editor.text(), text);
    }

    // A failure moves the caret to the top; the next Find Next then searches from there.
    void regexWrapsAfterTheFirstFailure() {
        // In "ab ab" the first two calls hit 0 and 3. The third call finds nothing after 3 and
        // moves the caret to 0 without a message, because gFirstTime is false by then. The fourth
        // call finds 0 again.
        SearchFixture f;
        f.show("ab ab", 0);
        f.search.gFirstTime = true;
        QList<int> hits;
        for (int i = 0; i < 4; ++i) {
            f.search.FindItRegEx("ab", false, false, QString());
            hits << f.editor.selStart();
        }
        QCOMPARE(hits, (QList<int>{0, 3, 0, 0}));
        QVERIFY(f.ui.messages.isEmpty());
    }

    // An empty pattern touches nothing. The selection 1..2, gCurPos at 7 (past the text) and
    // gFirstTime true all stay as they were.
    void regexEmptyPatternDoesNothing() {
        SearchFixture f;
        f.show("abc", 1, 1);
        f.search.gCurPos = 7;
        f.search.gFirstTime = true;
        f.search.FindItRegEx(QString(), false, false, QString());
        QCOMPARE(f.editor.selStart(), 1);
        QCOMPARE(f.editor.selLength(), 1);
        QCOMPARE(f.search.gCurPos, 7);
        QVERIFY(f.search.gFirstTime);
    }

    // Replace All runs over the whole text: with the caret at 1, ^a still replaces the first a of
    // "aa". In the "lines" row each digit is replaced and CR LF is kept.
    void regexReplaceAll_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        QTest::newRow("$3$2") << "ab"
                              << "(a)(b)" << false << "$3$2"
                              << "ba";
        QTest::newRow("$1 is the whole match") << "xaby"
                                               << "ab" << false << "[$1]"
                                               << "x[ab]y";
        QTest::newRow("ignoring case") << "aAa"
                                       << "a" << true << "b"
                                       << "bbb";
        QTest::newRow("matching case") << "aAa"
                                       << "a" << false << "b"
                                       << "bAb";
        QTest::newRow("whole text, not from the caret") << "aa"
                                                        << "^a" << false << "b"
                                                        << "ba";
        QTest::newRow("lines") << "a1\r\nb2"
                               << "\\d" << false << "#"
                               << "a#\r\nb#";
    }
    // gCurPos 5 and gFirstTime true survive Replace All, no message is shown, and a single
    // UndoCurrent gives the original text back.
    void regexReplaceAll() {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, ignoreCase);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        SearchFixture f;
        f.show(text, 1);
        f.search.gCurPos = 5;
        f.search.gFirstTime = true;
        f.search.FindItRegEx(pattern, ignoreCase, true, replacement);
        QCOMPARE(f.editor.text(), result);
        QVERIFY(f.ui.messages.isEmpty());
        QCOMPARE(f.search.gCurPos, 5);
        QVERIFY(f.search.gFirstTime);
        f.logic.UndoCurrent(); // one edit, one undo step
        QCOMPARE(f.editor.text(), text);
    }

    // With no match, the document's changed flag stays false and no message appears.
    void regexReplaceAllWithoutMatchLeavesTheDocumentAlone() {
        SearchFixture f;
        f.show("abc", 0);
        f.logic.docs.SetCurrentChanged(false);
        f.search.FindItRegEx("x", false, true, "y");
        QCOMPARE(f.editor.text(), QString("abc"));
        QVERIFY(!f.logic.docs.IsCurrentChanged());
        QVERIFY(f.ui.messages.isEmpty());
    }

    // A single Replace takes the replacement literally and selects the next match.
    void regexReplaceOne_data() {
        // Rows: "$1" goes in as typed, so "a1a1" becomes "$11a1" and the next a, at 3, is
        // selected. From caret 1 in "aaa" the a at 1 is replaced. After the last one nothing more
        // is found, and the caret goes to 0 with no selection.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("hitStart");
        QTest::addColumn<int>("hitLength");
        QTest::newRow("$1 literal") << "a1a1" << 0 << "a"
                                    << "$1"
                                    << "$11a1" << 3 << 1;
        QTest::newRow("from the caret") << "aaa" << 1 << "a"
                                        << "b"
                                        << "aba" << 2 << 1;
        QTest::newRow("last one: to the top") << "xa" << 0 << "a"
                                              << "b"
                                              << "xb" << 0 << 0;
    }
    // gFirstTime is false, so finding nothing after the last replacement is silent, and gCurPos
    // follows the selection start.
    void regexReplaceOne() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        QFETCH(int, hitStart);
        QFETCH(int, hitLength);
        SearchFixture f;
        f.show(text, selStart);
        f.search.gFirstTime = false;
        f.search.FindItRegEx(pattern, false, false, replacement);
        QCOMPARE(f.editor.text(), result);
        QCOMPARE(f.editor.selStart(), hitStart);
        QCOMPARE(f.editor.selLength(), hitLength);
        QCOMPARE(f.search.gCurPos, hitStart);
        QVERIFY(f.ui.messages.isEmpty());
    }

    // Regression: a pattern the engine rejected did nothing at all, so a mistyped pattern
    // looked like "no match". Each operation now shows the engine's message.
    void regexBadPatternShowsTheError_data() {
        QTest::addColumn<bool>("multiples");
        QTest::addColumn<QString>("replacement");
        QTest::newRow("find next") << false << "";
        QTest::newRow("replace") << false << "x";
        QTest::newRow("replace all") << true << "x";
    }
    // The same bad pattern is run under all three operations. The text must stay unchanged, and
    // exactly one message must appear, with flags 48. It must start with "Invalid RegEx:(", the
    // pattern, ")" and CR LF, and carry the engine's reason.
    void regexBadPatternShowsTheError() {
        QFETCH(bool, multiples);
        QFETCH(QString, replacement);
        SearchFixture f;
        f.show("a(b", 0);
        f.search.gFirstTime = true;
        f.search.FindItRegEx("a(b", false, multiples, replacement);
        QCOMPARE(f.editor.text(), QString("a(b"));
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY2(f.ui.messages[0].prompt.startsWith("Invalid RegEx:(a(b)\r\n"),
                 qPrintable(f.ui.messages[0].prompt));
        QVERIFY(f.ui.messages[0].prompt.contains("missing closing parenthesis"));
        QCOMPARE(f.ui.messages[0].flags, 48);
    }

    // Regression: a pattern that backtracks without end hung the window; now the engine
    // gives up and says so, and the text is left alone.
    void regexRunawayPatternShowsTheError_data() { regexBadPatternShowsTheError_data(); }
    // With 30 a's and a b, (a+)+$ can fail only after trying the ways to split the run, so the
    // engine stops. The message must start with "RegEx search stopped:" and the pattern and
    // mention the limit, and the text must be unchanged.
    void regexRunawayPatternShowsTheError() {
        QFETCH(bool, multiples);
        QFETCH(QString, replacement);
        SearchFixture f;
        const QString text = QString(30, u'a') + u'b';
        f.show(text, 0);
        f.search.gFirstTime = true;
        f.search.FindItRegEx("(a+)+$", false, multiples, replacement);
        QCOMPARE(f.editor.text(), text);
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY2(f.ui.messages[0].prompt.startsWith("RegEx search stopped:((a+)+$)\r\n"),
                 qPrintable(f.ui.messages[0].prompt));
        QVERIFY(f.ui.messages[0].prompt.contains("limit"));
    }

    // Regression: a slow stretch after a long easy one, or a lookahead rescanning the line
    // at every step, ran past the time limit for many seconds with the window frozen, then
    // passed for a finished search. Each command now stops and says so.
    void regexSlowStretchStops_data() {
        // easyThenSlow is 4,000,000 z's, then 2,000 lines of 20 a's and "cb" with CR LF, 24
        // characters each. rescanned is 16,000 a's and then "cx". In a single attempt from the
        // start, each a's lookahead reads on to the c, about 128 million reads. Each text is run
        // both as a find and as a Replace All.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("multiples");
        QTest::addColumn<QString>("replacement");
        QString easyThenSlow(4'000'000, u'z');
        const QString slowLine = QString(20, u'a') + QStringLiteral("cb\r\n");
        for (int i = 0; i < 2'000; ++i)
            easyThenSlow += slowLine;
        const QString rescanned = QString(16'000, u'a') + QStringLiteral("cx");
        QTest::newRow("after easy text, find next") << "(a+)+b" << easyThenSlow << false << "";
        QTest::newRow("after easy text, replace all") << "(a+)+b" << easyThenSlow << true << "y";
        QTest::newRow("lookahead, find next") << "(?:a(?=[^c]*c))*x" << rescanned << false << "";
        QTest::newRow("lookahead, replace all") << "(?:a(?=[^c]*c))*x" << rescanned << true << "y";
    }
    // Using QVERIFY rather than QCOMPARE for the text, and left(200) for the prompt, keeps a
    // failure report from printing megabytes. The message must end with "search time limit
    // exceeded".
    void regexSlowStretchStops() {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, multiples);
        QFETCH(QString, replacement);
        SearchFixture f;
        f.show(text, 0);
        f.search.gFirstTime = true;
        f.search.FindItRegEx(pattern, false, multiples, replacement);
        QVERIFY(f.editor.text() == text);
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY2(f.ui.messages[0].prompt.startsWith("RegEx search stopped:(" + pattern + ")\r\n"),
                 qPrintable(f.ui.messages[0].prompt.left(200)));
        QVERIFY(f.ui.messages[0].prompt.endsWith("search time limit exceeded"));
    }

    // count is the number of replacements. A replacement is not searched again, so "ab" becomes
    // "aab" with count 1. Ignoring case, S matches the s but neither sharp s. CR LF can itself be
    // the find text.
    void replaceAllPlain_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("count");
        QTest::newRow("ignoring case") << "aAa"
                                       << "a"
                                       << "b" << false << "bbb" << 3;
        QTest::newRow("matching case") << "aAa"
                                       << "a"
                                       << "b" << true << "bAb" << 2;
        QTest::newRow("not overlapping") << "aaaa"
                                         << "aa"
                                         << "b" << true << "bb" << 2;
        QTest::newRow("one pass") << "ab"
                                  << "a"
                                  << "aa" << true << "aab" << 1;
        QTest::newRow("deleting") << "a-b-c"
                                  << "-"
                                  << "" << true << "abc" << 2;
        QTest::newRow("nothing found") << "abc"
                                       << "x"
                                       << "y" << false << "abc" << 0;
        QTest::newRow("sharp s") << "\u00df\u00dfs"
                                 << "S"
                                 << "t" << false << "\u00df\u00dft" << 1;
        QTest::newRow("line breaks") << "a\r\nb\r\n"
                                     << "\r\n"
                                     << " " << true << "a b " << 2;
    }
    // Tests the free function ReplacePlainAll first; its count starts at -1 so the test sees that
    // it was written. Then ReplaceAllPlain runs on the editor. It must mark the document changed
    // only when something was replaced, and the change must undo in a single step.
    void replaceAllPlain() {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(bool, matchCase);
        QFETCH(QString, result);
        QFETCH(int, count);
        int n = -1;
        QCOMPARE(ReplacePlainAll(text, find, replacement, matchCase, &n), result);
        QCOMPARE(n, count);

        SearchFixture f;
        f.show(text, 0);
        f.logic.docs.SetCurrentChanged(false);
        f.search.ReplaceAllPlain(find, replacement, matchCase);
        QCOMPARE(f.editor.text(), result);
        QCOMPARE(f.logic.docs.IsCurrentChanged(), count > 0);
        if (count > 0) {
            f.logic.UndoCurrent();
            QCOMPARE(f.editor.text(), text);
        }
    }

    // Regression: Replace All built results of any length: "$`" at every match, or a long
    // replacement for a short find string in a large text, ran out of memory and took the
    // program down with every document. Past the limit the text stays and a message says why.
    void replaceAllRefusesResultsPastTheLimit_data() {
        // The text is "ab" 100 times, 200 characters. With "$`ab", the prefixes plus 200 for the
        // "ab"s make 10,100 in all, so a limit of 10,099 refuses and 10,100, the exact size,
        // passes. Plain "b" or "B" to "bbbb" ignoring case gives 100 + 400 = 500 against limits of
        // 499 and 500. Deleting "ab" gives an empty result, under 10 even though the text is 200
        // long.
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("refused");
        // 100 "ab" in 200 characters; "$`" adds 0 + 2 + ... + 198 = 9,900 of them.
        QTest::newRow("regex, before each") << true << "ab"
                                            << "$`ab" << qint64(10'099) << true;
        QTest::newRow("regex, at the limit") << true << "ab"
                                             << "$`ab" << qint64(10'100) << false;
        QTest::newRow("plain, past the limit") << false << "b"
                                               << "bbbb" << qint64(499) << true;
        QTest::newRow("plain, at the limit") << false << "B"
                                             << "bbbb" << qint64(500) << false;
        QTest::newRow("plain, shrinking") << false << "ab"
                                          << "" << qint64(10) << false;
    }
    // setResultLimit caps the result length. A refusal leaves the text and the changed flag alone
    // and shows one message with flags 48. The message must contain the limit's last three digits,
    // a check that holds whether or not digit separators are used. An accepted result is no longer
    // than the limit.
    void replaceAllRefusesResultsPastTheLimit() {
        QFETCH(bool, regex);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(qint64, limit);
        QFETCH(bool, refused);
        SearchFixture f;
        const QString text = QString("ab").repeated(100);
        f.show(text, 0);
        f.logic.docs.SetCurrentChanged(false);
        f.search.setResultLimit(limit);
        if (regex)
            f.search.FindItRegEx(find, false, true, replacement);
        else
            f.search.ReplaceAllPlain(find, replacement, false);
        QCOMPARE(f.editor.text() == text, refused);
        QCOMPARE(f.logic.docs.IsCurrentChanged(), !refused);
        QCOMPARE(f.ui.messages.size(), refused ? 1 : 0);
        if (refused) {
            QVERIFY(f.prompts().constFirst().contains(QString::number(limit).right(3)));
            QCOMPARE(f.ui.messages.constFirst().flags, 48);
        } else {
            QVERIFY(f.editor.text().size() <= limit);
        }
    }

    // SimpleUpperCase maps each character one to one. ÿ becomes U+0178, outside Latin-1, while the
    // sharp s stays instead of growing to two letters. A surrogate pair maps as a pair, and a lone
    // low surrogate stays while the a after it is raised.
    void simpleUpperCase_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("upper");
        QTest::newRow("ascii") << "abc XYZ 1!"
                               << "ABC XYZ 1!";
        QTest::newRow("latin") << "\u00e9\u00ff"
                               << "\u00c9\u0178";
        QTest::newRow("sharp s stays") << "stra\u00dfe"
                                       << "STRA\u00dfE";
        QTest::newRow("pair") << QString::fromUcs4(U"\U00010428")
                              << QString::fromUcs4(U"\U00010400");
        QTest::newRow("lone surrogate")
            << QString(QChar(0xdc00)) + "a" << QString(QChar(0xdc00)) + "A";
    }
    void simpleUpperCase() {
        QFETCH(QString, text);
        QFETCH(QString, upper);
        QCOMPARE(SimpleUpperCase(text), upper);
    }

    void skipToLine_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("caret"); // -1: unchanged
        QTest::addColumn<int>("firstVisible");
        QTest::newRow("3") << "3" << 8 << 2;
        QTest::newRow("1") << "1" << 0 << 0;
        QTest::newRow("beyond the end") << "99" << 16 << 4;
        QTest::newRow("above 16 bits") << "40000" << 16 << 4;
        QTest::newRow("half to even down") << "2.5" << 4 << 1;
        QTest::newRow("half to even up") << "3.5" << 12 << 3;
        QTest::newRow("0") << "0" << -1 << 0;
        QTest::newRow("0.5") << "0.5" << -1 << 0;
        QTest::newRow("negative") << "-2" << -1 << 0;
        QTest::newRow("text") << "abc" << -1 << 0;
        QTest::newRow("cancelled") << "" << -1 << 0;
        QTest::newRow("leading number") << "2nd" << 4 << 1;
    }
    // Exactly one input box is requested, numeric only, with an empty title and no default. A move
    // leaves a bare caret, and the editor ends with redraw on.
    void skipToLine() {
        QFETCH(QString, answer);
        QFETCH(int, caret);
        QFETCH(int, firstVisible);
        SearchFixture f;
        f.show("l1\r\nl2\r\nl3\r\nl4\r\nl5", 6, 1);
        f.ui.inputAnswers << answer;
        f.search.SkipToLine();
        QCOMPARE(f.ui.inputRequests.size(), 1);
        const InputBoxRequest& r = f.ui.inputRequests[0];
        QCOMPARE(r.prompt, QString("Skip to line #"));
        QCOMPARE(r.title, QString());
        QCOMPARE(r.defaultText, QString());
        QVERIFY(r.numericOnly);
        QCOMPARE(f.editor.selStart(), caret < 0 ? 6 : caret);
        QCOMPARE(f.editor.selLength(), caret < 0 ? 1 : 0);
        QCOMPARE(f.editor.firstVisibleLine(), firstVisible);
        QVERIFY(f.editor.redraw());
    }

    // Numbers past 32767 reach their own line; only those past the end go to the last one.
    void skipToLineBeyond32767_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("line");
        QTest::newRow("32767") << "32767" << 32766;
        QTest::newRow("32768") << "32768" << 32767;
        QTest::newRow("39999") << "39999" << 39998;
        QTest::newRow("the last") << "40000" << 39999;
        QTest::newRow("past the end") << "99999" << 39999;
        QTest::newRow("past int") << "9999999999" << 39999;
    }
    // The caret must sit at the first character of the line, and that line must be at the top of
    // the view.
    void skipToLineBeyond32767() {
        QFETCH(QString, answer);
        QFETCH(int, line);
        SearchFixture f;
        QStringList lines;
        for (int i = 0; i < 40000; ++i)
            lines << QString::number(i);
        f.show(lines.join("\r\n"), 0);
        f.ui.inputAnswers << answer;
        f.search.SkipToLine();
        QCOMPARE(f.editor.lineFromChar(f.editor.selStart()), line);
        QCOMPARE(f.editor.selStart(), f.editor.lineIndex(line));
        QCOMPARE(f.editor.firstVisibleLine(), line);
    }

    // The line goes to the top from wherever the view was.
    void gotoLineScrollsFromTheCurrentView() {
        SearchFixture f;
        f.show("0\r\n1\r\n2\r\n3\r\n4\r\n5", 0);
        f.editor.scrollLines(4);
        f.ui.inputAnswers << "2";
        f.search.SkipToLine();
        QCOMPARE(f.editor.firstVisibleLine(), 1);
        QCOMPARE(f.editor.selStart(), 3);
    }
};

// Runs without a GUI application. The moc include serves the Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(TestSearchEngine)
#include "tst_searchengine.moc"
