// URL decoding, HTML to plain text and HTML compression, and the compression notice.
#include "text/HtmlTransforms.h"
#include "text/LineStripping.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace tavo;

namespace {
// Comment removal done step by step on the whole text, as the rules read: the first
// "<!--", the first "-->" at or after it, a kept directive's "<" marked with U+0008 until
// the end. Only for texts without that character.
QString literalCommentRemoval(QString s) {
    // The loop stops at the first "<!--" with no "-->" after it, so an unclosed comment and all
    // that follows it stay.
    for (;;) {
        const qsizetype start = s.indexOf("<!--");
        if (start < 0) break;
        // The search for "-->" starts at the "<" itself, so the markers may overlap: in "a<!-->b"
        // start is 1 and end is 3, and removing five characters from 1 leaves "ab".
        const qsizetype end = s.indexOf("-->", start);
        if (end < 0) break;
        // Empty when the markers overlap or touch, as in "<!-->" or "<!---->".
        QString body = end > start + 4 ? s.mid(start + 4, end - start - 4) : QString();
        // Only spaces are skipped before the "#"; a tab in front makes it a plain comment.
        while (body.startsWith(' '))
            body.remove(0, 1);
        if (body.startsWith('#'))
            s[start] = QChar(0x0008);
        else
            s.remove(start, end + 3 - start);
    }
    // Masks turn back into "<", which is why texts holding U+0008 already cannot be checked with
    // this function.
    s.replace(QChar(0x0008), QLatin1Char('<'));
    return s;
}
} // namespace

class TestHtmlTransforms : public QObject {
    Q_OBJECT
private slots:
    // "+" becomes a space; "%" always takes the next two characters, or fewer at the end, and
    // their leading hex digits give the byte, 0 if none: "%4Gx" gives byte 4 then "x", and
    // "%\r\nb" swallows the line break.
    void urlDecode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plus") << "a+b"
                              << "a b";
        QTest::newRow("escape") << "%41%62"
                                << "Ab";
        QTest::newRow("lower-case hex") << "%7e"
                                        << "~";
        // Bytes above 0x7F go through a code page: 0x80 becomes U+20AC, while 0x9D stays U+009D.
        QTest::newRow("code page high half")
            << "%80%e9%9D" << QString(QChar(0x20AC)) + QChar(0xE9) + QChar(0x9D);
        QTest::newRow("one hex digit then not") << "%4Gx"
                                                << "\x04x";
        QTest::newRow("no hex digit") << "%G4x" << QString(QChar(0)) + "x";
        QTest::newRow("short at the end") << "a%2"
                                          << "a\x02";
        QTest::newRow("percent at the end") << "a%" << QString("a") + QChar(0);
        QTest::newRow("escape takes a line break") << "%\r\nb" << QString(QChar(0)) + "b";
        QTest::newRow("nothing to decode") << "plain"
                                           << "plain";
        QTest::newRow("empty") << ""
                               << "";
    }
    void urlDecode() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(UrlDecode(text), expected);
    }

    // URL decoding runs before tags are found, so "%3Cb%3E" is a tag; everything from "<" to ">"
    // goes, CRLF pairs go, and "&nbsp" in any case becomes a space, leaving any semicolon after
    // it.
    void stripHtml_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nbsp leaves its semicolon") << "<p>Hello&nbsp;<b>World</b></p>"
                                                   << "Hello ;World";
        QTest::newRow("NBSP any case") << "a&NbSpb"
                                       << "a b";
        QTest::newRow("br and hr") << "a<br>b<HR>c"
                                   << "a\r\nb\r\n__________\r\nc";
        QTest::newRow("tr and td") << "<tr><td>1<td>2"
                                   << "\r\n\t1\t2";
        QTest::newRow("url escapes") << "a+b%41%2"
                                     << "a bA\x02";
        QTest::newRow("escaped tag is a tag") << "%3Cb%3Ex"
                                              << "x";
        QTest::newRow("lone closing bracket") << "x > y"
                                              << "x > y";
        QTest::newRow("unclosed tag drops the rest") << "x < y"
                                                     << "x ";
        QTest::newRow("line breaks go") << "a\r\nb\r\n"
                                        << "ab";
        QTest::newRow("lone LF stays") << "a\nb"
                                       << "a\nb";
        // Only the exact forms "<br>", "<hr>", "<tr>" and "<td>" are turned into breaks and tabs;
        // "<br/>" and "<td class=x>" are dropped like any other tag.
        QTest::newRow("only the four-letter tags") << "a<br/>b<td class=x>c"
                                                   << "abc";
        QTest::newRow("other entities stay") << "&lt;&amp;"
                                             << "&lt;&amp;";
        QTest::newRow("empty") << ""
                               << "";
    }
    void stripHtml() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(StripHTML(text), expected);
    }

    // Whitespace between text shrinks to one space, and to none between ">" and "<"; comments go
    // unless a "#" follows their spaces, and a space is added at the end.
    void compressHtml_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank line, indent, tab and comment")
            << "<p>\r\n\r\n  <b>x</b>\t<!-- note -->\r\n"
            << "<p><b>x</b> ";
        // The last line break always leaves a space behind.
        QTest::newRow("include directive kept") << "<!--#include file=a.inc -->"
                                                << "<!--#include file=a.inc --> ";
        QTest::newRow("directive after spaces kept") << "<!-- #x -->"
                                                     << "<!-- #x --> ";
        QTest::newRow("plain comment removed") << "a<!-- x -->b"
                                               << "ab ";
        QTest::newRow("kept and removed mixed") << "<!--#a--><!-- b --><!--#c-->"
                                                << "<!--#a--><!--#c--> ";
        QTest::newRow("overlapping ends") << "a<!-->b"
                                          << "ab ";
        QTest::newRow("unclosed comment stays") << "<a>  <b>\r\n<!-- open  <c>"
                                                << "<a><b><!-- open <c> ";
        QTest::newRow("unclosed after a removed one") << "<!--x-->a<!--y"
                                                      << "a<!--y ";
        // Runs collapse before comments are removed, so the spaces on both sides of the removed
        // inner comment both stay: "a  c".
        QTest::newRow("comment inside a directive") << "<!--# a <!-- b --> c -->"
                                                    << "<!--# a  c --> ";
        QTest::newRow("deletion joins a new comment start") << "<!<!-- x -->-- y -->z"
                                                            << "z ";
        QTest::newRow("blank lines of spaces only") << "a\r\n   \r\nb"
                                                    << "a b ";
        QTest::newRow("tab-only line is not blank") << "a\r\n\t\r\nb"
                                                    << "a b ";
        QTest::newRow("no line break at the end gains a space") << "<p>"
                                                                << "<p> ";
        // Unlike every other input, nothing but blank lines gives empty text with no final space.
        QTest::newRow("only blank lines") << "\r\n  \r\n"
                                          << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void compressHtml() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(CompressHTML(text), expected);
    }

    // Regression: a backspace character already in the text came out as "<", because kept
    // directives were marked with that character while comments were removed.
    void compressHtmlKeepsBackspaceCharacters() {
        // The first U+0008 is not "<", so "!-- x -->" is plain text, and both U+0008 characters
        // must come through unchanged next to a kept directive.
        const QString text = QStringLiteral("a\b!-- x -->b<!--#k-->\b");
        QCOMPARE(CompressHTML(text), text + QLatin1Char(' '));
    }

    // Many small texts made of the pieces that matter, against the literal reading.
    void compressHtmlCommentsMatchLiteralRemoval() {
        // A fixed seed builds the same 20000 texts on each run, so a failure repeats; each text
        // starts with "a" and adds 0 to 11 pieces, none of them U+0008.
        QRandomGenerator random(20261213);
        const QStringList pieces = {"<!--", "-->", "<!", "<!-", "--", "-",
                                    "<",    "!",   ">",  "#",   " ",  "a"};
        for (int n = 0; n < 20000; ++n) {
            QString text = QStringLiteral("a");
            const int length = int(random.bounded(12));
            for (int k = 0; k < length; ++k)
                text += pieces[int(random.bounded(pieces.size()))];
            // The expected result in three steps: add the final space and collapse runs of spaces,
            // join "> <", then remove comments the literal way.
            QString expected = CollapseRuns(text + ' ', " ");
            expected.replace("> <", "><");
            expected = literalCommentRemoval(expected);
            QVERIFY2(CompressHTML(text) == expected, qPrintable(text));
        }
    }

    // The percentage is after / before * 100 rounded half to even: 125 of 200 is 62.5 and gives
    // 62, 127 of 200 is 63.5 and gives 64, 999 of 1000 gives 100.
    void compressMessage_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("expected");
        const QString tail = QStringLiteral("%\r\nof it's original size.");
        QTest::newRow("62.5 rounds to even 62") << 200 << 125 << "HTML compressed to 62" + tail;
        QTest::newRow("63.5 rounds to even 64") << 200 << 127 << "HTML compressed to 64" + tail;
        QTest::newRow("below a half") << 3 << 1 << "HTML compressed to 33" + tail;
        QTest::newRow("above a half") << 3 << 2 << "HTML compressed to 67" + tail;
        QTest::newRow("all gone") << 10 << 0 << "HTML compressed to 0" + tail;
        QTest::newRow("nearly nothing saved") << 1000 << 999 << "HTML compressed to 100" + tail;
        // No notice when nothing got shorter, including 0 of 0.
        QTest::newRow("same length") << 10 << 10 << QString();
        QTest::newRow("longer") << 2 << 3 << QString();
        QTest::newRow("empty") << 0 << 0 << QString();
    }
    void compressMessage() {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(QString, expected);
        QCOMPARE(CompressHTMLMessage(before, after), expected);
    }
};

QTEST_GUILESS_MAIN(TestHtmlTransforms)
#include "tst_htmltransforms.moc"
