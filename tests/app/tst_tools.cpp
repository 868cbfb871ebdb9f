// The character map, Color dialog and printing on real widgets (offscreen): clicking
// cells, the hint, Insert into the real editor, the close-applies rule, and a selection
// printed through the PDF printing device holding exactly the selected text.
#include "MainWindowFixture.h"
#include "app/MainMenus.h"
#include "app/ScintillaEditor.h"
#include "app/frmCharMap.h"
#include "app/frmColor.h"
#include "app/frmMain.h"
#include "shell/MainWindowLogic.h"
#include "shell/Registry.h"

#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace tavo;

namespace {
using Window = MainWindowFixture;

// Gives the centre of the grid cell for a character code, so the tests click and hover over a cell
// by its code instead of by pixel position.
QPoint cellCentre(int code) {
    return CharMap::CellRect(code).center();
}

// Runs `action` on the first dialog of type T once it is showing.
template <typename T> void whenShown(std::function<void(T*)> action) {
    // Polls with zero-delay timers and reschedules itself until a visible top-level widget of type
    // T exists, then runs the action once. It has to be queued before the call that opens the
    // dialog: that call returns only when the dialog is done, which the checks after it rely on,
    // so the timers fire in the event loop running while the dialog shows. Until such a dialog
    // appears it keeps rescheduling.
    QTimer::singleShot(0, [action] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<T*>(w); dialog && dialog->isVisible()) {
                action(dialog);
                return;
            }
        whenShown<T>(action);
    });
}

// Runs pdftotext on the file with any extra options put before the names; "-" as the output name
// sends the text to standard output. If the tool does not finish within 60 seconds, or does not
// start, the marker text is returned so the caller's comparison fails instead of the test hanging.
QString pdfText(const QString& pdf, const QStringList& options = {}) {
    QProcess p;
    p.start("pdftotext", options + QStringList{pdf, "-"});
    if (!p.waitForFinished(60000)) return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

class TestTools : public QObject {
    Q_OBJECT
private slots:
    void charMapClicksTypingAndHint() {
        frmCharMap map("DejaVu Sans Mono");
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        QCOMPARE(map.windowTitle(), QString("Character Map"));
        QCOMPARE(map.lbInfo->text(), QString());
        // Each click appends its character to the selected text, and the last cell clicked is the
        // marked one: after 'A' then 'B' the text is "AB" and the mark is 'B'.
        QTest::mouseClick(map.grid(), Qt::LeftButton, {}, cellCentre('A'));
        QTest::mouseClick(map.grid(), Qt::LeftButton, {}, cellCentre('B'));
        QCOMPARE(map.map().marked(), int('B'));
        QCOMPARE(map.txtSelected->text(), QString("AB"));
        // Typing into the text box changes the map's selection too, so the two stay in step: "AB"
        // plus a typed "C" gives "ABC".
        QTest::keyClicks(map.txtSelected, "C");
        QCOMPARE(map.map().selected(), QString("ABC"));
        const QSize before = map.size();
        // The hint shows after the hover event is handled, so it is polled with QTRY.
        QTest::mouseMove(map.grid(), cellCentre(233));
        QTRY_COMPARE(map.lbInfo->text(), QString("Type Alt + 233"));
        // Regression: the window grew (406 to 432 px) for the hint, and the Exit button moved.
        QApplication::processEvents();
        QCOMPARE(map.size(), before);
        // With the window exactly as wide as the grid, the hint must fit inside the label, and the
        // label inside the window, for the size to stay unchanged.
        QCOMPARE(map.width(), map.grid()->width());
        QVERIFY(map.lbInfo->fontMetrics().horizontalAdvance(map.lbInfo->text()) <=
                map.lbInfo->width());
        QVERIFY(map.lbInfo->geometry().right() < map.width());
        QTest::mouseClick(map.cmdClear, Qt::LeftButton);
        QCOMPARE(map.txtSelected->text(), QString());
        QCOMPARE(map.map().selected(), QString());
        // Clicking the cell for code 0x80 selects U+20AC, so the cell codes are not Unicode code
        // points. The copy button is what makes inserted() true.
        QTest::mouseClick(map.grid(), Qt::LeftButton, {}, cellCentre(0x80));
        QTest::mouseClick(map.cmdCopy, Qt::LeftButton);
        QVERIFY(map.inserted());
        QCOMPARE(map.map().selected(), QString(QChar(0x20AC)));
    }

    // Each row gives the cells clicked, whether Insert (true) or Exit (false) is pressed, and the
    // expected text, with the caret between "x" and "y".
    void specialCharactersInsertAtCaret_data() {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<bool>("insert");
        QTest::addColumn<QString>("result");
        QTest::newRow("insert") << QList<int>{65, 66} << true << "xABy";
        QTest::newRow("exit") << QList<int>{65, 66} << false << "xy";
        QTest::newRow("NUL and TAB")
            << QList<int>{0, 9} << true << QString::fromUtf16(u"x\0\ty", 4);
    }
    void specialCharactersInsertAtCaret() {
        QFETCH(QList<int>, codes);
        QFETCH(bool, insert);
        QFETCH(QString, result);
        Window w;
        // The changed flag is cleared after setText, so the final check shows that only an insert
        // sets it and Exit leaves it clear.
        w.window.editor().setText("xy");
        w.window.logic().docs.SetCurrentChanged(false);
        w.window.editor().setSelStart(1);
        QVERIFY(w.window.menus().mnuInsertSpecialChars->isVisible());
        // Queued before the menu item is triggered; the checks after the trigger see the editor
        // once the map has closed.
        whenShown<frmCharMap>([codes, insert](frmCharMap* map) {
            for (int code : codes)
                QTest::mouseClick(map->grid(), Qt::LeftButton, {}, cellCentre(code));
            QTest::mouseClick(insert ? map->cmdCopy : map->cmdExit, Qt::LeftButton);
        });
        w.window.menus().mnuInsertSpecialChars->trigger();
        QCOMPARE(w.window.editor().text(), result);
        QCOMPARE(w.window.logic().docs.IsCurrentChanged(), insert);
    }

    // The close button applies too, and colouring leaves the changed mark alone.
    void colorDialogClosedApplies() {
        Window w;
        w.window.editor().setText("some text");
        w.window.logic().docs.SetCurrentChanged(false);
        // The caret starts at 4. The checks after the dialog closes show it moved to 0 with
        // nothing selected, while the text and the changed flag are untouched.
        w.window.editor().setSelStart(4);
        whenShown<frmColor>([](frmColor* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Color"));
            dialog->close();
        });
        w.window.menus().mnuColors->trigger();
        QCOMPARE(w.window.editor().selStart(), 0);
        QCOMPARE(w.window.editor().selLength(), 0);
        QVERIFY(!w.window.logic().docs.IsCurrentChanged());
        QCOMPARE(w.window.editor().text(), QString("some text"));
    }

    void printSelectionToPdf_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("printed"); // as pdftotext gives it back
        // Offsets count the CR LF as two characters. In the second row, "charlie" starts at 12,
        // and the 19 characters run through CR, LF and "delta echo", ending before " foxtrot". In
        // the last row the length is 0, so the whole text is printed whatever the caret.
        QTest::newRow("selection inside a line")
            << "alpha bravo charlie\r\ndelta echo" << 6 << 5 << "bravo";
        QTest::newRow("selection over lines")
            << "alpha bravo charlie\r\ndelta echo foxtrot" << 12 << 19 << "charlie\ndelta echo";
        QTest::newRow("whole text") << "alpha\r\nbravo" << 3 << 0 << "alpha\nbravo";
    }
    void printSelectionToPdf() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, printed);
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        Window w;
        w.window.editor().setText(text);
        w.window.editor().setSelStart(selStart);
        w.window.editor().setSelLength(selLength);
        QsciPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = w.dir.filePath("printed.pdf");
        printer.setOutputFileName(pdf);
        QVERIFY(w.window.printTo(printer));
        QVERIFY(QFileInfo(pdf).size() > 0);
        // pdftotext ends pages with form feeds, and trimmed() drops the trailing newlines, leaving
        // only the printed words to compare.
        QString got = pdfText(pdf);
        got.remove(QLatin1Char('\f'));
        QCOMPARE(got.trimmed(), printed);
        // Printing changes neither the text nor the selection on screen.
        QCOMPARE(w.window.editor().text(), text);
        QCOMPARE(w.window.editor().selStart(), selStart);
        QCOMPARE(w.window.editor().selLength(), selLength);
    }

    // Paper is white with black text whatever the screen's colours, each form feed starts
    // a sheet, and the text keeps clear of the edge most printers cannot print on.
    void printedPagesLookLikePaper() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
            QStandardPaths::findExecutable("pdftoppm").isEmpty())
            QSKIP("pdftotext and pdftoppm are needed (package poppler-utils)");
        Window w;
        w.window.editor().setBackColor(0xC0FFFF); // light yellow
        w.window.editor().setTextColor(0x0000C0); // dark red
        w.window.editor().setText("first page\r\n\f\r\nsecond page\fthird page");
        QsciPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = w.dir.filePath("paper.pdf");
        printer.setOutputFileName(pdf);
        QVERIFY(w.window.printTo(printer));
        // SkipEmptyParts drops the empty piece after the last page's form feed. The bare form feed
        // on its own line and the one inside the third line both start a page, giving three.
        const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages[0].trimmed(), QString("first page"));
        QCOMPARE(pages[1].trimmed(), QString("second page"));
        QCOMPARE(pages[2].trimmed(), QString("third page"));

        // Where the words start, in points from the paper's top left corner.
        const QString boxes = pdfText(pdf, {"-bbox"});
        // In the -bbox output each word is an element carrying its xMin and yMin in points. Each
        // of the six words (two per page) must start at least 15 mm in from the left and from the
        // top: 15 / 25.4 * 72 is about 42.5 points, less 0.5 of slack.
        const QRegularExpression word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"");
        int words = 0;
        for (auto m = word.globalMatch(boxes); m.hasNext(); ++words) {
            const auto hit = m.next();
            QVERIFY2(hit.captured(1).toDouble() >= 15 / 25.4 * 72 - 0.5,
                     qPrintable(hit.captured()));
            QVERIFY2(hit.captured(2).toDouble() >= 15 / 25.4 * 72 - 0.5,
                     qPrintable(hit.captured()));
        }
        QCOMPARE(words, 6);

        // Rendered, the first page holds white paper and black ink only.
        QProcess render;
        // Only page 1 is rendered, at 30 dpi. pdftoppm adds the page number to the "page" prefix,
        // so the file is found by pattern rather than by name.
        render.start("pdftoppm",
                     {"-r", "30", "-f", "1", "-l", "1", "-png", pdf, w.dir.filePath("page")});
        QVERIFY(render.waitForFinished(60000));
        const QDir dir(w.dir.path());
        const QStringList images = dir.entryList({"page*.png"});
        QCOMPARE(images.size(), 1);
        const QImage image(dir.filePath(images[0]));
        QVERIFY(!image.isNull());
        QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white));
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::white));
        // A grey pixel has equal red, green and blue, so anti-aliased black text passes, but any
        // trace of the yellow background or red text fails the check.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                QVERIFY2(c.red() == c.green() && c.green() == c.blue(),
                         qPrintable(QString("%1,%2 %3").arg(x).arg(y).arg(c.name())));
            }
    }
};

QTEST_MAIN(TestTools)
#include "tst_tools.moc"
