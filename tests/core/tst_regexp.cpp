// The regular-expression wrapper: ECMAScript options, execution with groups, $ references
// in replacements, and failures that are reported instead of passing for "no match".
#include "search/RegExp.h"

#include <QtTest>

using namespace tavo;

// QtTest runs each private slot as a test function, and a slot ending in _data builds a table
// whose rows the slot of the same name without the suffix reads back one at a time with QFETCH.
class TestRegExp : public QObject {
    Q_OBJECT
private slots:
    // An index of -1 means the row expects no match, and its matched column is left empty. Indexes
    // and lengths count UTF-16 code units, so the lone surrogate row expects 2: 'a' is at 0,
    // 0xd800 at 1 and 'b' at 2.
    void firstMatch_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<bool>("multiline");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("index"); // -1: no match
        QTest::addColumn<QString>("matched");
        QTest::newRow("plain") << "b+" << false << false << "abbc" << 0 << 1 << "bb";
        // Starting at offset 1 skips the 'a' at 0, so the first match is the one at 2.
        QTest::newRow("from offset") << "a" << false << false << "aba" << 1 << 2 << "a";
        QTest::newRow("\\u escape") << "\\u0041" << false << false << "xA" << 0 << 1 << "A";
        QTest::newRow("\\u{} escape") << "\\u{42}" << false << false << "xB" << 0 << 1 << "B";
        QTest::newRow("\\x escape") << "\\x41" << false << false << "xA" << 0 << 1 << "A";
        // Under ECMAScript rules, a reference to a group that has not taken part in the match
        // matches the empty string instead of failing. That covers the optional group left unset
        // and the reference written before its group.
        QTest::newRow("unset backref matches empty")
            << "(a)?\\1b" << false << false << "xb" << 0 << 1 << "b";
        QTest::newRow("forward backref matches empty")
            << "\\1(a)" << false << false << "a" << 0 << 0 << "a";
        QTest::newRow("[] matches nothing") << "x[]" << false << false << "x" << 0 << -1 << "";
        QTest::newRow("[^] matches anything")
            << "x[^]" << false << false << "x\ny" << 0 << 0 << "x\n";
        // Without multiline, "$" matches only at the very end of the text, not before a final
        // newline, so "a\n" finds nothing.
        QTest::newRow("$ only at the end") << "a$" << false << false << "a\n" << 0 << -1 << "";
        QTest::newRow("$ at the end") << "a$" << false << false << "ba" << 0 << 1 << "a";
        // In multiline mode "$" matches before the CR of a CRLF. "^" matches after the LF, which
        // puts the 'b' of "a\r\nb" at index 3.
        QTest::newRow("$ multi-line") << "a$" << false << true << "a\r\nb" << 0 << 0 << "a";
        QTest::newRow("^ at the start only") << "^b" << false << false << "a\r\nb" << 0 << -1 << "";
        QTest::newRow("^ multi-line") << "^b" << false << true << "a\r\nb" << 0 << 3 << "b";
        // "." does not match CR, so the 'a' at 0 fails against "\r" and the first match is "ab" at
        // 3.
        QTest::newRow("dot skips CR") << "a." << false << false << "a\r\nab" << 0 << 3 << "ab";
        QTest::newRow("case") << "abc" << false << false << "ABC abc" << 0 << 4 << "abc";
        QTest::newRow("ignore case") << "abc" << true << false << "ABC abc" << 0 << 0 << "ABC";
        // Case folding has to cover non-ASCII letters too: é must match É.
        QTest::newRow("ignore case non-ASCII")
            << "\u00e9t\u00e9" << true << false << "\u00c9T\u00c9" << 0 << 0 << "\u00c9T\u00c9";
        QTest::newRow("lone surrogate in text")
            << "b" << false << false << QString("a") + QChar(0xd800) + "b" << 0 << 2 << "b";
    }
    void firstMatch() {
        QFETCH(QString, pattern);
        QFETCH(bool, ignoreCase);
        QFETCH(bool, multiline);
        QFETCH(QString, subject);
        QFETCH(int, offset);
        QFETCH(int, index);
        QFETCH(QString, matched);
        // Designated initializers need C++20. Options left out keep their defaults.
        RegExp re(pattern, {.ignoreCase = ignoreCase, .multiline = multiline});
        QVERIFY2(re.isValid(), qPrintable(re.errorString()));
        RegExpMatch m;
        // exec returns whether it found a match. A plain miss must leave hasError false, which
        // keeps "no match" apart from a failed search.
        QCOMPARE(re.exec(subject, offset, &m), index >= 0);
        QVERIFY(!re.hasError());
        if (index >= 0) {
            QCOMPARE(m.index, index);
            QCOMPARE(m.group(0), matched);
            // length is checked apart from the group text, so it must equal the code-unit count of
            // group 0.
            QCOMPARE(m.length, matched.size());
        }
    }

    // Group 0 is the whole match and is not counted by captureCount. The optional (x) does not
    // take part, so its text is empty and its start is -1. The -1 tells it apart from a group that
    // matched empty.
    void groups() {
        RegExp re("(a)(x)?(b)");
        RegExpMatch m;
        QVERIFY(re.exec("zab", 0, &m));
        QCOMPARE(re.captureCount(), 3);
        QCOMPARE(m.groups, (QStringList{"ab", "a", "", "b"}));
        QCOMPARE(m.groupStarts, (QList<int>{1, 1, -1, 2}));
    }

    // After an empty match the search moves one position forward, and the position just past the
    // last character is also tried. For "b*" on "abc" that gives the empty match at 0, "b" at 1,
    // the empty match at 2 right after it, and the empty match at 3.
    void executeGlobal_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QList<int>>("indexes");
        QTest::newRow("all") << "a"
                             << "abab" << QList<int>{0, 2};
        QTest::newRow("empty matches move on") << "x*"
                                               << "ab" << QList<int>{0, 1, 2};
        QTest::newRow("empty after a match") << "b*"
                                             << "abc" << QList<int>{0, 1, 2, 3};
    }
    void executeGlobal() {
        QFETCH(QString, pattern);
        QFETCH(QString, subject);
        QFETCH(QList<int>, indexes);
        RegExp re(pattern, {.global = true});
        QList<int> got;
        for (const RegExpMatch& m : re.execute(subject))
            got << m.index;
        QCOMPARE(got, indexes);
        // Without the global option, execute returns only the first match. Every row has at least
        // one match, so the expected size is 1.
        RegExp first(pattern);
        QCOMPARE(first.execute(subject).size(), 1);
    }

    void replace_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("global");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        // Groups are numbered by their opening parenthesis: $1 is (ab), $2 is (a) and $3 is (b),
        // so "$3$2" gives "ba".
        QTest::newRow("groups swapped") << "((a)(b))" << true << "ab"
                                        << "$3$2"
                                        << "ba";
        QTest::newRow("$1 whole") << "(a+)" << true << "xaay"
                                  << "[$1]"
                                  << "x[aa]y";
        QTest::newRow("$&") << "a+" << true << "xaay"
                            << "<$&>"
                            << "x<aa>y";
        // "$$" writes one literal "$". The "1" after it stays plain text and is not read as a
        // group reference.
        QTest::newRow("$$") << "a" << true << "a"
                            << "$$1"
                            << "$1";
        // The match is "b" at 1, so $` is "a" and $' is "c". This gives "a" + "[a|c]" + "c".
        QTest::newRow("$` and $'") << "b" << true << "abc"
                                   << "[$`|$']"
                                   << "a[a|c]c";
        // A reference is kept as literal text when it names no capture group. That covers "$0", a
        // number past captureCount, and "$<" when the pattern has no named groups.
        QTest::newRow("$0 literal") << "(a)" << true << "a"
                                    << "$0"
                                    << "$0";
        QTest::newRow("missing group literal") << "(a)" << true << "a"
                                               << "$2"
                                               << "$2";
        // With one group, "$10" is read as $1 followed by a literal "0". The two-digit row has 11
        // groups, so there $11 and $10 are both read as two-digit references.
        QTest::newRow("$10 falls back to $1 then 0") << "(a)" << true << "a"
                                                     << "$10"
                                                     << "a0";
        // A leading zero is accepted: "$01" is group 1.
        QTest::newRow("$01") << "(a)" << true << "a"
                             << "$01"
                             << "a";
        // The alternative that matched leaves group 1 unset, and an unset group is replaced by
        // nothing.
        QTest::newRow("unset group empty") << "(a)|(b)" << true << "b"
                                           << "[$1]"
                                           << "[]";
        QTest::newRow("lone $ at end") << "a" << true << "a"
                                       << "x$"
                                       << "x$";
        QTest::newRow("$ before letter") << "a" << true << "a"
                                         << "$z"
                                         << "$z";
        QTest::newRow("named group") << "(?<n>a)" << true << "xa"
                                     << "[$<n>]"
                                     << "x[a]";
        QTest::newRow("$< without names") << "(a)" << true << "a"
                                          << "$<n>"
                                          << "$<n>";
        QTest::newRow("first only") << "a" << false << "aaa"
                                    << "b"
                                    << "baa";
        // The empty matches at 0, 1 and 2 each insert "-", giving "-a-b-".
        QTest::newRow("empty matches") << "x*" << true << "ab"
                                       << "-"
                                       << "-a-b-";
        QTest::newRow("no match unchanged") << "q" << true << "ab"
                                            << "-"
                                            << "ab";
        QTest::newRow("two-digit group")
            << "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)" << true << "abcdefghijk"
            << "$11$10"
            << "kj";
    }
    void replace() {
        QFETCH(QString, pattern);
        QFETCH(bool, global);
        QFETCH(QString, subject);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        RegExp re(pattern, {.global = global});
        QVERIFY2(re.isValid(), qPrintable(re.errorString()));
        // replace returns the new text. Every row must finish without setting an error.
        QCOMPARE(re.replace(subject, replacement), result);
        QVERIFY(!re.hasError());
    }

    // Regression: "$`" at every match of a short text made a result growing with the square
    // of the text, until the memory ran out and the program died with every document.
    void replaceRefusesResultsPastTheLimit_data() {
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("refused");
        // 200 empty matches in 199 characters: "$`" (and "$'") add 0 + 1 + ... + 199 =
        // 19,900 characters to the 199.
        QTest::newRow("before, past the limit") << "$`" << qint64(20'098) << true;
        // The limit is inclusive. A result exactly as long as the limit is accepted, and one
        // character over it is refused.
        QTest::newRow("before, at the limit") << "$`" << qint64(20'099) << false;
        QTest::newRow("after, past the limit") << "$'" << qint64(20'098) << true;
        QTest::newRow("after, at the limit") << "$'" << qint64(20'099) << false;
        // Each of the 200 matches writes 2 characters, so the result has 400 + 199 = 599
        // characters.
        QTest::newRow("literal, past the limit") << "xy" << qint64(598) << true;
        QTest::newRow("literal, at the limit") << "xy" << qint64(599) << false;
    }
    // "b*" never finds a 'b' in the all-'a' subject, so every one of the 200 positions is an empty
    // match.
    void replaceRefusesResultsPastTheLimit() {
        QFETCH(QString, replacement);
        QFETCH(qint64, limit);
        QFETCH(bool, refused);
        const QString subject(199, u'a');
        RegExp re("b*", {.global = true});
        re.setResultLimit(limit);
        const QString result = re.replace(subject, replacement);
        QCOMPARE(re.hasError(), refused);
        // A refused replacement returns the subject unchanged, not a partial result, and says why
        // in errorString.
        if (refused) {
            QCOMPARE(result, subject);
            QVERIFY(re.errorString().contains("longer than"));
        } else {
            QCOMPARE(result.size(), limit);
        }
    }

    // A pattern that fails to compile is both invalid and in error. errorOffset 2 is the end of
    // "(a", where the closing parenthesis was expected.
    void badPatternReportsPcreMessage() {
        RegExp re("(a");
        QVERIFY(!re.isValid());
        QVERIFY(re.hasError());
        QVERIFY(re.errorString().contains("missing closing parenthesis"));
        QCOMPARE(re.errorOffset(), 2);
        // An invalid pattern leaves replace returning its input and exec returning false. A null
        // match pointer is accepted.
        QCOMPARE(re.replace("a", "b"), QString("a"));
        QVERIFY(!re.exec("a", 0, nullptr));
    }

    // A runaway pattern stops with an error instead of hanging or passing for no match.
    void catastrophicBacktrackingIsAnError() {
        // Thirty 'a's and a final 'b' make the nested quantifier try a number of splits that grows
        // exponentially before "$" fails.
        RegExp re("(a+)+$", {.global = true});
        QVERIFY(re.isValid());
        const QString subject = QString(30, u'a') + u'b';
        RegExpMatch m;
        QVERIFY(!re.exec(subject, 0, &m));
        QVERIFY(re.hasError());
        QVERIFY2(re.errorString().contains("limit"), qPrintable(re.errorString()));
        // The error is set again by replace and by execute on the same text. Neither one returns
        // partial output.
        QCOMPARE(re.replace(subject, "x"), subject);
        QVERIFY(re.hasError());
        QVERIFY(re.execute(subject).isEmpty());
        QVERIFY(re.hasError());
        // The next search on a harmless text clears the error.
        QVERIFY(re.exec("aa", 0, &m));
        QVERIFY(!re.hasError());
    }

    // Each start position stays under the match limit, but together they would run for
    // minutes: the search gives up with an error as well.
    void slowAtEveryPositionIsAnError() {
        // Each line is 16 'a's, "b" and CRLF, 19 characters in all, repeated until the text
        // reaches two million characters. "$" is not multiline, so every start position backtracks
        // and then fails.
        const QString line = QString(16, u'a') + QStringLiteral("b\r\n");
        QString subject;
        while (subject.size() < 2'000'000)
            subject += line;
        RegExp re("(a+)+$", {.global = true});
        // Here the time limit trips, not the per-start step limit, and the error string must be
        // exactly this message.
        QCOMPARE(re.replace(subject, "x"), subject);
        QVERIFY(re.hasError());
        QCOMPARE(re.errorString(), QString("search time limit exceeded"));
    }

    // Regression: the time limit was looked at only between windows of start positions,
    // and a quick window doubled the next, so a slow stretch after a long easy one ran in a
    // single call; and a step limit says nothing of a lookahead rescanning the line at each
    // step. Both ran for many seconds and then passed for a finished search.
    void slowStretchStopsTheSearch_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("subject");
        // Four million 'z's fail at once at every start. They are followed by 2,000 lines in which
        // 20 'a's meet "c", not "b", so every start inside those lines backtracks.
        QString easyThenSlow(4'000'000, u'z');
        const QString slowLine = QString(20, u'a') + QStringLiteral("cb\r\n");
        for (int i = 0; i < 2'000; ++i)
            easyThenSlow += slowLine;
        QTest::newRow("backtracking after easy text") << "(a+)+b" << easyThenSlow;
        // At each 'a' the lookahead scans forward to the "c", so 16,000 'a's cost work that grows
        // with the square of the count, while each step on its own stays small.
        QTest::newRow("lookahead rescanning the line")
            << "(?:a(?=[^c]*c))*x" << QString(16'000, u'a') + QStringLiteral("cx");
    }
    void slowStretchStopsTheSearch() {
        QFETCH(QString, pattern);
        QFETCH(QString, subject);
        RegExp re(pattern, {.global = true});
        RegExpMatch m;
        // exec from the start and replace over the whole text must both fail with the time-limit
        // message. replace must give back the subject unchanged.
        QVERIFY(!re.exec(subject, 0, &m));
        QCOMPARE(re.errorString(), QString("search time limit exceeded"));
        QCOMPARE(re.replace(subject, "y"), subject);
        QCOMPARE(re.errorString(), QString("search time limit exceeded"));
    }

    // Patterns searched guarded (a lookaround, or more steps at one start than a quick
    // search allows) find what they should.
    void guardedSearchesFindTheSame_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("replaced");
        // Only the matched text is replaced. The lookahead "b" and the lookbehind "x" are kept.
        QTest::newRow("lookahead") << "a(?=b)"
                                   << "ab ac ab"
                                   << "-b ac -b";
        QTest::newRow("lookbehind") << "(?<=x)a"
                                    << "xa a xa"
                                    << "x- a x-";
        // The match takes more steps at its start than a quick search allows, but it must still be
        // found: all 5,000 'a's plus "c" become one "-", leaving " a".
        QTest::newRow("many steps at one start")
            << "(a|b)*c" << QString(5'000, u'a') + QStringLiteral("c a") << QStringLiteral("- a");
    }
    void guardedSearchesFindTheSame() {
        QFETCH(QString, pattern);
        QFETCH(QString, subject);
        QFETCH(QString, replaced);
        RegExp re(pattern, {.global = true});
        QCOMPARE(re.replace(subject, "-"), replaced);
        QVERIFY2(!re.hasError(), qPrintable(re.errorString()));
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application object. The moc include supplies the
// meta-object code that the Q_OBJECT class declared in this file needs.
QTEST_GUILESS_MAIN(TestRegExp)
#include "tst_regexp.moc"
