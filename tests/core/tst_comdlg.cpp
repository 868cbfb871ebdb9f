// Colours, font and printing without their dialogs: the font conversion rules, the Color
// dialog's swatches and apply rules, the changed mark and what goes to the printer.
#include "LogicFixture.h"
#include "tools/ComDlg.h"

#include <QtTest>

using namespace tavo;

// Registering FontChoice as a metatype lets it be a QTest column type and be read back with QFETCH
// in fontFromChoice.
Q_DECLARE_METATYPE(tavo::FontChoice)

class TestComDlg : public QObject {
    Q_OBJECT
private slots:
    // Sizes come in tenths of a point and are rounded to whole points, with exact halves going to
    // the even neighbour: 105 is 10.5 and gives 10, 115 is 11.5 and gives 12. The row named 9.75
    // passes 97, which is 9.7 and rounds up to 10.
    void pointSizeFromTenths_data() {
        QTest::addColumn<int>("tenths");
        QTest::addColumn<int>("points");
        QTest::newRow("8") << 80 << 8;
        QTest::newRow("9.75") << 97 << 10;
        QTest::newRow("10.4") << 104 << 10;
        QTest::newRow("10.5 to even 10") << 105 << 10;
        QTest::newRow("10.6") << 106 << 11;
        QTest::newRow("11.5 to even 12") << 115 << 12;
        QTest::newRow("12.5 to even 12") << 125 << 12;
        // 4 tenths would round to 0 points, but the result is never below 1.
        QTest::newRow("0.4 at least 1") << 4 << 1;
        QTest::newRow("72") << 720 << 72;
    }
    void pointSizeFromTenths() {
        QFETCH(int, tenths);
        QFETCH(int, points);
        QCOMPARE(ComDlg::PointSizeFromTenths(tenths), points);
    }

    // Weights under 700 give a plain font with weight 400, and 700 or more give a bold font with
    // weight 700, so 600 and 900 both collapse. The size goes through the same rounding as
    // PointSizeFromTenths: 115 becomes 12.0 and 105 becomes 10.0. The last three FontChoice flags
    // map in order to italic, underline and strikethrough.
    void fontFromChoice_data() {
        QTest::addColumn<FontChoice>("choice");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<bool>("strikeout");
        QTest::newRow("plain") << FontChoice{"DejaVu Sans Mono", 100, 400, false, false, false}
                               << "DejaVu Sans Mono" << 10.0 << false << 400 << false << false
                               << false;
        // The current font's weight of 300 is not carried over either; only the chosen weight
        // decides.
        QTest::newRow("demibold 600 is not bold")
            << FontChoice{"Serif", 120, 600, false, false, false} << "Serif" << 12.0 << false << 400
            << false << false << false;
        QTest::newRow("700 is bold") << FontChoice{"Serif", 120, 700, false, false, false}
                                     << "Serif" << 12.0 << true << 700 << false << false << false;
        QTest::newRow("black 900 is bold")
            << FontChoice{"Serif", 115, 900, true, true, true} << "Serif" << 12.0 << true << 700
            << true << true << true;
        QTest::newRow("10.5 pt") << FontChoice{"Mono", 105, 400, false, true, false} << "Mono"
                                 << 10.0 << false << 400 << false << true << false;
    }
    void fontFromChoice() {
        QFETCH(FontChoice, choice);
        QFETCH(QString, name);
        QFETCH(double, size);
        QFETCH(bool, bold);
        QFETCH(int, weight);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        QFETCH(bool, strikeout);
        // The current font starts with charset 2 and weight 300, so the checks show which fields
        // the choice replaces and which it leaves alone.
        EditorFont current;
        current.charset = 2;
        current.weight = 300;
        const EditorFont font = ComDlg::FontFromChoice(current, choice);
        QCOMPARE(font.name, name);
        QCOMPARE(font.size, size);
        QCOMPARE(font.bold, bold);
        QCOMPARE(font.weight, weight);
        QCOMPARE(font.italic, italic);
        QCOMPARE(font.underline, underline);
        QCOMPARE(font.strikethrough, strikeout);
        QCOMPARE(font.charset, 2); // the character set is not the dialog's to change
    }

    // A size of 9.75 points is 97.5 tenths and is rounded up to 98.
    void choiceFromFont() {
        EditorFont font;
        font.name = "Courier";
        font.size = 9.75;
        font.bold = true;
        font.italic = true;
        FontChoice choice = ComDlg::ChoiceFromFont(font);
        QCOMPARE(choice.family, QString("Courier"));
        QCOMPARE(choice.sizeTenths, 98);
        // With bold set and the weight left at its default, the choice carries 700.
        QCOMPARE(choice.weight, 700);
        QVERIFY(choice.italic);
        // Once the weight is set to 300, the choice reports 300 even though bold is still set.
        font.weight = 300;
        QCOMPARE(ComDlg::ChoiceFromFont(font).weight, 300);
    }

    // Each row crosses an empty or typed document with OK or Cancel. Changing the font must not
    // touch the text, the changed mark or the undo state in any of them.
    void fontKeepsChangedMark_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::newRow("unchanged, OK") << "" << true;
        QTest::newRow("unchanged, cancel") << "" << false;
        QTest::newRow("changed, OK") << "abc" << true;
        QTest::newRow("changed, cancel") << "abc" << false;
    }
    void fontKeepsChangedMark() {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.type(typed);
        const bool changedBefore = f.logic.docs.IsCurrentChanged();
        QCOMPARE(changedBefore, !typed.isEmpty());
        const bool undoBefore = f.logic.docs.CanUndoCurrent();
        int gutterFills = 0;
        // layoutNeeded is counted so the test can show that exactly one layout is requested,
        // whether the dialog was confirmed or cancelled.
        connect(&f.logic, &MainWindowLogic::layoutNeeded, this, [&gutterFills] { ++gutterFills; });
        FontChoice offered;
        // The callback stands in for the dialog. It records the choice it was opened with, returns
        // nullopt for Cancel, and otherwise returns Serif at 11.5 points, weight 700.
        f.logic.comDlg.Font([&](const FontChoice& initial) -> std::optional<FontChoice> {
            offered = initial;
            if (!ok) return std::nullopt;
            return FontChoice{"Serif", 115, 700, false, false, false};
        });
        // The dialog opens on the fixture's starting font, Courier at 80 tenths (8 points).
        QCOMPARE(offered.family, QString("Courier"));
        QCOMPARE(offered.sizeTenths, 80);
        QCOMPARE(f.editor.text(), typed); // an empty text stays empty
        QCOMPARE(f.logic.docs.IsCurrentChanged(), changedBefore);
        QCOMPARE(f.logic.docs.CanUndoCurrent(), undoBefore);
        QCOMPARE(gutterFills, 1);
        QCOMPARE(f.editor.font().name, QString(ok ? "Serif" : "Courier"));
        // After OK, 115 tenths shows as 12.0 points and weight 700 as bold. After Cancel the font
        // stays Courier at 8.0.
        QCOMPARE(f.editor.font().size, ok ? 12.0 : 8.0);
        QCOMPARE(f.editor.font().bold, ok);
        // Status field 1 shows X only when the document has changed, so it must match the typed
        // text, not the dialog's outcome.
        QCOMPARE(f.logic.status.text(1), QString(typed.isEmpty() ? "" : "X"));
    }

    // The chosen font is what the next start reads back.
    void fontIsSaved() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.logic.comDlg.Font([](const FontChoice&) -> std::optional<FontChoice> {
            return FontChoice{"Serif", 140, 700, true, false, true};
        });
        f.logic.SaveSettings();
        // The second logic shares only the fixture's registry and directory. Its font can
        // therefore come back only through what SaveSettings wrote, and 140 tenths reads back as
        // 14.0.
        MemoryEditor again;
        ScriptedUi ui;
        MainWindowLogic next(again, ui, f.registry);
        next.startUp(f.dir.path(), QString());
        QCOMPARE(again.font().name, QString("Serif"));
        QCOMPARE(again.font().size, 14.0);
        QVERIFY(again.font().bold);
        QVERIFY(again.font().italic);
        QVERIFY(again.font().strikethrough);
    }

    // Before load, both swatches hold 0xC0C0C0. load copies the editor's text and back colours
    // into them.
    void swatches() {
        ColorSwatches s;
        QCOMPARE(s.color(ColorSwatches::Text), RgbColor(0xC0C0C0));
        QCOMPARE(s.color(ColorSwatches::Back), RgbColor(0xC0C0C0));
        MemoryEditor editor;
        editor.setTextColor(0x0000FF);
        editor.setBackColor(0x00FFFF);
        s.load(editor);
        QCOMPARE(s.color(ColorSwatches::Text), RgbColor(0x0000FF));
        QCOMPARE(s.color(ColorSwatches::Back), RgbColor(0x00FFFF));
        // choose keeps only the low 24 bits, so 0x12345678 is stored as 0x345678.
        s.choose(ColorSwatches::Back, 0x12345678); // only 24 bits are a colour
        QCOMPARE(s.color(ColorSwatches::Back), RgbColor(0x345678));
    }

    void colors_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pressApply");
        QTest::newRow("unchanged, closed") << "" << false;
        QTest::newRow("unchanged, apply then closed") << "" << true;
        // The typed rows use CRLF text so the changed mark and caret reset can be checked on more
        // than one line.
        QTest::newRow("changed, closed") << "one\r\ntwo" << false;
        QTest::newRow("changed, apply then closed") << "one\r\ntwo" << true;
    }
    // However the dialog is closed, the chosen colours are applied, the caret ends at the
    // start with nothing selected, and the changed mark is what it was.
    void colors() {
        QFETCH(QString, typed);
        QFETCH(bool, pressApply);
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.type(typed);
        const bool changedBefore = f.logic.docs.IsCurrentChanged();
        const QString statusBefore = f.logic.status.text(1);
        // Both start at 1, so a match with 0 later proves the callback ran and read the swatches
        // it was given.
        RgbColor shownText = 1;
        RgbColor shownBack = 1;
        f.logic.comDlg.Colors([&](ColorSwatches& s) {
            shownText = s.color(ColorSwatches::Text);
            shownBack = s.color(ColorSwatches::Back);
            s.choose(ColorSwatches::Text, 0x0000C0);
            s.choose(ColorSwatches::Back, 0xE0FFFF);
            if (pressApply) {
                // Apply sets the colours at once and moves the caret to the start with nothing
                // selected, while the dialog stays open.
                f.logic.comDlg.applyColors(s);
                QCOMPARE(f.editor.textColor(), RgbColor(0x0000C0));
                QCOMPARE(f.editor.selStart(), 0);
                QCOMPARE(f.editor.selLength(), 0);
                // This colour is chosen after Apply, and the close must still apply it, so closing
                // always applies the swatches as they are at that moment.
                s.choose(ColorSwatches::Text, 0x008000); // chosen after Apply
            }
        });
        // The swatches open on the editor's own colours, black text on white, not on the defaults
        // from swatches().
        QCOMPARE(shownText, RgbColor(0));
        QCOMPARE(shownBack, RgbColor(0xFFFFFF));
        QCOMPARE(f.editor.textColor(), RgbColor(pressApply ? 0x008000 : 0x0000C0));
        QCOMPARE(f.editor.backColor(), RgbColor(0xE0FFFF));
        QCOMPARE(f.editor.selStart(), 0);
        QCOMPARE(f.editor.selLength(), 0);
        QCOMPARE(f.editor.text(), typed);
        QCOMPARE(f.logic.docs.IsCurrentChanged(), changedBefore);
        QCOMPARE(f.logic.status.text(1), statusBefore);
        QCOMPARE(f.logic.status.text(2), QString("1:0")); // the counters follow the caret
    }

    // With a selection length of 0 the whole text prints, whatever selStart is. Otherwise only the
    // selection prints: start 1 and length 6 of one CRLF two take n, e, CR, LF, t, w.
    void printTarget_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("printed");
        QTest::newRow("whole text") << "one\r\ntwo" << 2 << 0 << "one\r\ntwo";
        QTest::newRow("selection") << "one\r\ntwo" << 1 << 6 << "ne\r\ntw";
        QTest::newRow("empty") << "" << 0 << 0 << "";
    }
    void printTarget() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, printed);
        LogicFixture f;
        // The editor is set up directly without startUp, because PrintTarget only reads the
        // editor's text and selection.
        f.editor.setText(text);
        f.editor.setSelStart(selStart);
        f.editor.setSelLength(selLength);
        QCOMPARE(f.logic.comDlg.PrintTarget(), printed);
    }

    // A form feed starts a new sheet of paper instead of printing as a control character.
    void printPagesSplitAtFormFeeds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pages");
        // Text with no form feed stays one page, and empty text gives one empty page rather than
        // none.
        QTest::newRow("no form feed") << "one\r\ntwo" << QStringList{"one\r\ntwo"};
        QTest::newRow("empty") << "" << QStringList{""};
        QTest::newRow("inside a line") << "one\ftwo" << QStringList{"one", "two"};
        // One line break right after a form feed is dropped, whether it is CRLF, LF or CR. Here
        // both pages keep the breaks that were not swallowed.
        QTest::newRow("on a line of its own") << "one\r\n\f\r\ntwo\r\n"
                                              << QStringList{"one\r\n", "two\r\n"};
        QTest::newRow("LF after it") << "one\f\ntwo" << QStringList{"one", "two"};
        QTest::newRow("CR after it") << "one\f\rtwo" << QStringList{"one", "two"};
        // Only the first CRLF after the form feed is taken, so the second one opens the next page.
        QTest::newRow("only one line break taken")
            << "one\f\r\n\r\ntwo" << QStringList{"one", "\r\ntwo"};
        QTest::newRow("two in a row: a blank page")
            << "one\f\ftwo" << QStringList{"one", "", "two"};
        // A form feed at the end, alone or followed by a line break, adds no empty trailing page.
        QTest::newRow("at the end") << "one\f" << QStringList{"one"};
        QTest::newRow("at the end, then a line break") << "one\r\n\f\r\n" << QStringList{"one\r\n"};
        // At the start, in contrast, a form feed leaves an empty first page.
        QTest::newRow("at the start") << "\fone" << QStringList{"", "one"};
    }
    void printPagesSplitAtFormFeeds() {
        QFETCH(QString, text);
        QFETCH(QStringList, pages);
        QCOMPARE(ComDlg::PrintPages(text), pages);
    }

    // Which laid-out pages print, and in which order: the dialog's range counts through the
    // whole text (0 for all).
    void printedPagesFollowTheRange_data() {
        // Pages are numbered from 1. When from and to are both 0, every page prints; otherwise
        // pages run from from to to. lastFirst reverses the order.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("lastFirst");
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("all") << 3 << 0 << 0 << false << QList<int>{1, 2, 3};
        QTest::newRow("all, last first") << 3 << 0 << 0 << true << QList<int>{3, 2, 1};
        QTest::newRow("a range") << 5 << 2 << 3 << false << QList<int>{2, 3};
        QTest::newRow("a range, last first") << 5 << 2 << 4 << true << QList<int>{4, 3, 2};
        // A to past the last page is cut at count, so 2 to 9 of 3 pages prints 2 and 3.
        QTest::newRow("past the end") << 3 << 2 << 9 << false << QList<int>{2, 3};
        // When from is already past the last page, nothing prints and the list is empty.
        QTest::newRow("all beyond") << 3 << 4 << 6 << false << QList<int>{};
        QTest::newRow("one page") << 1 << 1 << 1 << false << QList<int>{1};
    }
    void printedPagesFollowTheRange() {
        QFETCH(int, count);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, lastFirst);
        QFETCH(QList<int>, pages);
        QCOMPARE(ComDlg::PrintedPages(count, from, to, lastFirst), pages);
    }
};

// The test runs without a GUI application, since it uses only MemoryEditor and ScriptedUi in place
// of real widgets.
QTEST_GUILESS_MAIN(TestComDlg)
#include "tst_comdlg.moc"
