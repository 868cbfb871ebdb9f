// The character map without its window: the code-to-character table, the cell grid and
// its hit test, the hint, marking and what Insert writes into the editor.
#include "core/MemoryEditor.h"
#include "core/TextFile.h"
#include "tools/CharMap.h"

#include <QtTest>

using namespace tavo;

// The tests use no window: CharMap is checked through its static table and grid functions and
// through click, hover, setSelected and insert, with each result read back.
class TestCharMap : public QObject {
    Q_OBJECT
private slots:
    // These rows fix the code table. Codes below 0x80 and from 0xA0 up give the same code point.
    // The high codes in between give other characters, such as 0x80 giving 0x20AC. The codes whose
    // rows are named undefined give their own value.
    void character_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("unicode");
        QTest::newRow("NUL") << 0 << 0x0000;
        QTest::newRow("TAB") << 9 << 0x0009;
        QTest::newRow("LF") << 10 << 0x000A;
        QTest::newRow("CR") << 13 << 0x000D;
        QTest::newRow("space") << 32 << 0x0020;
        QTest::newRow("A") << 65 << 0x0041;
        QTest::newRow("DEL") << 127 << 0x007F;
        QTest::newRow("euro") << 0x80 << 0x20AC;
        QTest::newRow("81 undefined") << 0x81 << 0x0081;
        QTest::newRow("low quote") << 0x82 << 0x201A;
        QTest::newRow("ellipsis") << 0x85 << 0x2026;
        QTest::newRow("8D undefined") << 0x8D << 0x008D;
        QTest::newRow("Z caron") << 0x8E << 0x017D;
        QTest::newRow("8F undefined") << 0x8F << 0x008F;
        QTest::newRow("90 undefined") << 0x90 << 0x0090;
        QTest::newRow("left quote") << 0x91 << 0x2018;
        QTest::newRow("trade mark") << 0x99 << 0x2122;
        QTest::newRow("9D undefined") << 0x9D << 0x009D;
        QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
        QTest::newRow("nbsp") << 0xA0 << 0x00A0;
        QTest::newRow("copyright") << 0xA9 << 0x00A9;
        QTest::newRow("e acute") << 233 << 0x00E9;
        QTest::newRow("y diaeresis") << 255 << 0x00FF;
    }
    void character() {
        QFETCH(int, code);
        QFETCH(int, unicode);
        // Character returns a QChar, so its unicode() is cast to int to match the int column in
        // QCOMPARE.
        QCOMPARE(int(CharMap::Character(code).unicode()), unicode);
    }

    // Every code stands for the character a file byte of that value is read as.
    void characterMatchesFileDecoding() {
        for (int code = 0; code < CharMap::CellCount; ++code) {
            if (code == '\r' || code == '\n') continue; // line breaks are normalised
            // The leading 80, a stray continuation byte, keeps the bytes from being valid
            // UTF-8 (a leading FF would make FF FE a UTF-16 mark).
            QByteArray bytes("\x80");
            // char(code) keeps the low eight bits, so each code becomes the byte of that value,
            // including codes above 127.
            bytes.append(char(code));
            const LoadedText decoded = TextFile::decode(bytes);
            // A length of 2 means each byte became exactly one character, so text.at(1) is the
            // character decoded from the tested byte.
            QCOMPARE(decoded.text.size(), 2);
            QCOMPARE(CharMap::Character(code), decoded.text.at(1));
        }
        // Codes outside the table give a null QChar rather than a character.
        QCOMPARE(CharMap::Character(-1), QChar());
        QCOMPARE(CharMap::Character(256), QChar());
    }

    // Control codes show as the code plus 0x2400: 0 gives 0x2400 and 13 gives 0x240D. DEL shows as
    // 0x2421. The codes left undefined in the table show as 0x2B1A. Every other code shows as its
    // own character.
    void glyph_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("glyph");
        QTest::newRow("NUL picture") << 0 << QString(QChar(0x2400));
        QTest::newRow("TAB picture") << 9 << QString(QChar(0x2409));
        QTest::newRow("CR picture") << 13 << QString(QChar(0x240D));
        QTest::newRow("US picture") << 31 << QString(QChar(0x241F));
        QTest::newRow("space itself") << 32 << QString(" ");
        QTest::newRow("A itself") << 65 << QString("A");
        QTest::newRow("DEL picture") << 127 << QString(QChar(0x2421));
        QTest::newRow("euro itself") << 0x80 << QString(QChar(0x20AC));
        QTest::newRow("81 stand-in") << 0x81 << QString(QChar(0x2B1A));
        QTest::newRow("9D stand-in") << 0x9D << QString(QChar(0x2B1A));
        QTest::newRow("e acute itself") << 233 << QString(QChar(0xE9));
    }
    void glyph() {
        QFETCH(int, code);
        QFETCH(QString, glyph);
        QCOMPARE(CharMap::Glyph(code), glyph);
    }

    // The rows name codes up to 31 and 127. The space and an undefined high code give an empty
    // string.
    void controlName_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "NUL";
        QTest::newRow("9") << 9 << "HT";
        QTest::newRow("10") << 10 << "LF";
        QTest::newRow("13") << 13 << "CR";
        QTest::newRow("27") << 27 << "ESC";
        QTest::newRow("31") << 31 << "US";
        QTest::newRow("127") << 127 << "DEL";
        QTest::newRow("32 none") << 32 << "";
        QTest::newRow("0x81 none") << 0x81 << "";
    }
    void controlName() {
        QFETCH(int, code);
        QFETCH(QString, name);
        QCOMPARE(CharMap::ControlName(code), name);
    }

    void hint_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("hint");
        QTest::newRow("0") << 0 << "Type Alt + 0";
        QTest::newRow("65") << 65 << "Type Alt + 65";
        QTest::newRow("233") << 233 << "Type Alt + 233";
        QTest::newRow("255") << 255 << "Type Alt + 255";
    }
    // Tag is the decimal code as text, and the hint is built from it: hovering 233 gives "Type Alt
    // + 233". A new map has no hint until its first hover.
    void hint() {
        QFETCH(int, code);
        QFETCH(QString, hint);
        QCOMPARE(CharMap::Tag(code), QString::number(code));
        CharMap map;
        QCOMPARE(map.hint(), QString());
        map.hover(code);
        QCOMPARE(map.hint(), hint);
        map.hover(-1); // between cells: the last hint stays
        QCOMPARE(map.hint(), hint);
    }

    // Cells are 20 by 20 pixels, 20 to a row. Code 65 is in column 65 % 20 = 5 and row 65 / 20 =
    // 3, so its rect starts at (100, 60). Code 255 is in row 12, column 15, at (300, 240). A code
    // past the last cell gives a null QRect.
    void cellRect_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("first") << 0 << QRect(0, 0, 20, 20);
        QTest::newRow("end of row 0") << 19 << QRect(380, 0, 20, 20);
        QTest::newRow("start of row 1") << 20 << QRect(0, 20, 20, 20);
        QTest::newRow("A") << 65 << QRect(100, 60, 20, 20);
        QTest::newRow("first of last row") << 240 << QRect(0, 240, 20, 20);
        QTest::newRow("last") << 255 << QRect(300, 240, 20, 20);
        QTest::newRow("none") << 256 << QRect();
    }
    void cellRect() {
        QFETCH(int, code);
        QFETCH(QRect, rect);
        QCOMPARE(CharMap::CellRect(code), rect);
    }

    // The hit test reverses that layout over a 400 by 260 area: (110, 70) gives column 5, row 3,
    // which is code 65. Points in the last row after column 15 would be code 256 or higher, so
    // they give -1, the same as points outside the grid.
    void cellAt_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("code");
        QTest::newRow("origin") << QPoint(0, 0) << 0;
        QTest::newRow("inside first") << QPoint(19, 19) << 0;
        QTest::newRow("next column") << QPoint(20, 0) << 1;
        QTest::newRow("next row") << QPoint(0, 20) << 20;
        QTest::newRow("A centre") << QPoint(110, 70) << 65;
        QTest::newRow("last cell") << QPoint(319, 259) << 255;
        QTest::newRow("empty place after 255") << QPoint(320, 245) << -1;
        QTest::newRow("last empty place") << QPoint(399, 259) << -1;
        QTest::newRow("right of grid") << QPoint(400, 10) << -1;
        QTest::newRow("below grid") << QPoint(10, 260) << -1;
        QTest::newRow("left of grid") << QPoint(-1, 10) << -1;
        QTest::newRow("above grid") << QPoint(10, -1) << -1;
    }
    void cellAt() {
        QFETCH(QPoint, point);
        QFETCH(int, code);
        QCOMPARE(CharMap::CellAt(point), code);
    }

    // Every cell's own rectangle hits that cell at its corners.
    void cellAtInvertsCellRect() {
        // bottomRight of a QRect is one pixel inside its right and bottom edges, so both corners
        // must fall in the same cell. If the division in CellAt were off by one, the second corner
        // would land in the next cell.
        for (int code = 0; code < CharMap::CellCount; ++code) {
            const QRect r = CharMap::CellRect(code);
            QCOMPARE(CharMap::CellAt(r.topLeft()), code);
            QCOMPARE(CharMap::CellAt(r.bottomRight()), code);
        }
    }

    // Each click appends the clicked character to the collected text and marks that code. When
    // holdsNul is false, clicking NUL marks it but adds nothing. Codes outside the grid change
    // neither the text nor the mark.
    void clicksCollectAndMark_data() {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<bool>("holdsNul");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("marked");
        QTest::newRow("none") << QList<int>{} << true << QString() << -1;
        QTest::newRow("A B") << QList<int>{65, 66} << true << "AB" << 66;
        QTest::newRow("second unmarks first") << QList<int>{233, 65} << true << "\u00E9A" << 65;
        QTest::newRow("controls are real") << QList<int>{9, 13, 10} << true << "\t\r\n" << 10;
        QTest::newRow("1252 high") << QList<int>{0x80, 0x99, 0x81} << true
                                   << QString::fromUtf16(u"\u20AC\u2122\u0081") << 0x81;
        QTest::newRow("NUL held") << QList<int>{65, 0, 66} << true << QString::fromUtf16(u"A\0B", 3)
                                  << 66;
        QTest::newRow("NUL not held") << QList<int>{65, 0} << false << "A" << 0;
        QTest::newRow("outside ignored") << QList<int>{65, 256, -1} << true << "A" << 65;
    }
    void clicksCollectAndMark() {
        QFETCH(QList<int>, clicks);
        QFETCH(bool, holdsNul);
        QFETCH(QString, selected);
        QFETCH(int, marked);
        // The constructor argument says whether the target text can hold a NUL character.
        CharMap map(holdsNul);
        for (int code : clicks)
            map.click(code);
        QCOMPARE(map.selected(), selected);
        QCOMPARE(map.marked(), marked);
    }

    // A map that holds NUL can insert every code and gives no tool tips. A map that does not hold
    // NUL refuses only code 0 and explains why in its tip.
    void toolTips() {
        CharMap holding(true);
        CharMap notHolding(false);
        for (int code = 0; code < CharMap::CellCount; ++code) {
            QVERIFY(holding.insertable(code));
            QCOMPARE(holding.toolTip(code), QString());
            QCOMPARE(notHolding.insertable(code), code != 0);
            QCOMPARE(notHolding.toolTip(code).isEmpty(), code != 0);
        }
        QCOMPARE(notHolding.toolTip(0), QString("NUL can't be inserted into this text."));
    }

    // Each row gives the editor's text and selection, the collected text, and the text Insert
    // should leave. The changes column counts the editor's changed signals.
    void insert_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("collected");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("changes");
        QTest::newRow("at caret") << "xy" << 1 << 0 << "ABC"
                                  << "xABCy" << 1;
        QTest::newRow("replaces selection") << "x123y" << 1 << 3 << "ABC"
                                            << "xABCy" << 1;
        QTest::newRow("NUL kept") << "xy" << 2 << 0 << QString::fromUtf16(u"a\0b", 3)
                                  << QString::fromUtf16(u"xya\0b", 5) << 1;
        QTest::newRow("nothing to do") << "xy" << 1 << 0 << ""
                                       << "xy" << 0;
        QTest::newRow("empty clears selection") << "x123y" << 1 << 3 << ""
                                                << "xy" << 1;
    }
    void insert() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, collected);
        QFETCH(QString, result);
        QFETCH(int, changes);
        MemoryEditor editor;
        editor.setText(text);
        editor.setSelStart(selStart);
        editor.setSelLength(selLength);
        int changed = 0;
        // Counting changed signals shows that Insert makes one edit, or none when nothing is
        // collected and nothing is selected.
        connect(&editor, &Editor::changed, this, [&changed] { ++changed; });
        CharMap map;
        map.setSelected(collected);
        map.insert(editor);
        QCOMPARE(editor.text(), result);
        QCOMPARE(changed, changes);
        QCOMPARE(editor.selLength(), 0);
        // The caret ends after the inserted text, with no selection. In "at caret" it ends at 1 +
        // 3 = 4. With nothing collected it stays at selStart, which is 1 in "empty clears
        // selection".
        QCOMPARE(editor.selStart(), selStart + (changes ? int(collected.size()) : 0));
    }

    // Clicking A and B, typing C into the field and Insert gives ABC at the caret.
    void clickTypeInsert() {
        MemoryEditor editor;
        editor.setText("<>");
        editor.setSelStart(1);
        CharMap map;
        map.click(65);
        map.click(66);
        // setSelected stands for typing in the field: it replaces the whole collection. Appending
        // to selected() therefore keeps the A and B that were clicked.
        map.setSelected(map.selected() + "C");
        map.insert(editor);
        QCOMPARE(editor.text(), QString("<ABC>"));
    }

    void clearEmptiesCollectedText() {
        CharMap map;
        map.click(65);
        // clear empties the collection, so the next click starts a new one instead of appending to
        // the old.
        map.clear();
        QCOMPARE(map.selected(), QString());
        map.click(66);
        QCOMPARE(map.selected(), QString("B"));
    }
};

QTEST_GUILESS_MAIN(TestCharMap)
#include "tst_charmap.moc"
