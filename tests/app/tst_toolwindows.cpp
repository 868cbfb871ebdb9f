// The calculator, calendar and date/time format windows on real widgets (offscreen), and
// what F1, F2 and F4 put into the main window's editor.
#include "app/CalendarGrid.h"
#include "app/MainMenus.h"
#include "app/ScintillaEditor.h"
#include "app/ToolWindows.h"
#include "app/frmCalculator.h"
#include "app/frmCalendar.h"
#include "app/frmDateTimeFormat.h"
#include "app/frmMain.h"
#include "shell/MainWindowLogic.h"
#include "shell/Registry.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <Qsci/qsciscintilla.h>
#include <QtTest>

using namespace tavo;

namespace {
// The members are built in the order declared: the registry file lives in the temporary dir, and
// the main window is built on the registry. Destruction runs in reverse, so the window goes first.
// The unique_ptr lets a test destroy the window early while the dir and registry still exist.
struct Window {
    QTemporaryDir dir;
    Registry registry{dir.filePath("tavo.ini")};
    std::unique_ptr<frmMain> window = std::make_unique<frmMain>(registry);

    Window() {
        // The window is started with the temporary dir and an empty second argument, then shown
        // and waited for. Focus, active-window and key tests need a window that is really exposed.
        window->startUp(dir.path(), QString());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    MainMenus& menus() { return window->menus(); }
    ScintillaEditor& editor() { return window->editor(); }
    // Opens the calculator through its menu item (F4) and returns what the tools object holds.
    // Later tests rely on a second call returning the same object while one is open, and on a null
    // result after it unloads.
    frmCalculator* openCalculator() {
        menus().mnuInsertFromCalc->trigger();
        return window->tools().calculator();
    }
};

// Answers the next modal box with Return and hands back the texts of its labels.
void answerNextBox(QStringList* texts, QString* caption) {
    // Fires 50 ms later from the event loop the modal box runs in. The caller queues it before the
    // action that raises the box, and the pointers it writes to must stay valid until then. It
    // answers only whichever modal widget is active at that moment.
    QTimer::singleShot(50, [texts, caption] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        *caption = box->windowTitle();
        for (QLabel* l : box->findChildren<QLabel*>())
            if (!l->text().isEmpty()) *texts << l->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
}
} // namespace

class TestToolWindows : public QObject {
    Q_OBJECT
private slots:
    void menuItems() {
        Window w;
        QCOMPARE(w.menus().mnuInsert->title(), QStringLiteral("Insert"));
        QCOMPARE(w.menus().mnuEditTimeNow->text(), QStringLiteral("Time / Date (Now)"));
        QCOMPARE(w.menus().mnuEditTimeNow->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(w.menus().mnuEditTime->text(), QStringLiteral("Time / Date (Calendar)"));
        QCOMPARE(w.menus().mnuEditTime->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(w.menus().mnuInsertFromCalc->text(), QStringLiteral("From Calculator"));
        QCOMPARE(w.menus().mnuInsertFromCalc->shortcut(), QKeySequence(Qt::Key_F4));
        QCOMPARE(w.menus().mnuDateTimeFormat->text(), QStringLiteral("Date/Time Format"));
    }

    void calculatorWindow() {
        Window w;
        frmCalculator* calc = w.openCalculator();
        QVERIFY(calc);
        QVERIFY(calc->isVisible());
        // The title is checked with its leading space, exactly as the window sets it.
        QCOMPARE(calc->windowTitle(), QStringLiteral(" Calculator"));
        QVERIFY(calc->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(calc->windowFlags() & Qt::Tool);
        QCOMPARE(calc->display()->text(), QStringLiteral("0."));
        QStringList captions;
        for (QPushButton* b : calc->findChildren<QPushButton*>())
            captions << b->text();
        // Sorting makes the comparison independent of the order in which the buttons were created.
        captions.sort();
        QCOMPARE(captions.join(' '),
                 QStringLiteral("% + - . / 0 1 2 3 4 5 6 7 8 9 = C CANCEL CE OK x"));
        // The main window stays usable: typing goes on in the editor.
        QVERIFY(!QApplication::activeModalWidget());
        QTest::keyClicks(w.editor().widget(), "ab");
        QCOMPARE(w.editor().text(), QStringLiteral("ab"));
    }

    void okInsertsAtTheCaretAndKeepsTheState() {
        Window w;
        w.editor().setText(QStringLiteral("sum: !"));
        // The caret at 5 sits between "sum: " and "!", so the result lands there.
        w.editor().setSelStart(5);
        frmCalculator* calc = w.openCalculator();
        QTest::keyClicks(calc, "5+3");
        QTest::mouseClick(calc->findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
        // 5+3 gives 8. OK inserts it at the caret and hides the calculator without destroying it.
        QCOMPARE(w.editor().text(), QStringLiteral("sum: 8!"));
        QVERIFY(!calc->isVisible());
        // Reopened: the same calculator with the last result; an operator continues.
        QCOMPARE(w.openCalculator(), calc);
        // A result shows without the trailing dot that typed entries carry ("0.", "42."). Pressing
        // "*2" continues from 8, giving 16, inserted after the 8 placed before: "sum: 816!".
        QCOMPARE(calc->display()->text(), QStringLiteral("8"));
        QTest::keyClicks(calc, "*2");
        QTest::keyClick(calc, Qt::Key_Return);
        QCOMPARE(w.editor().text(), QStringLiteral("sum: 816!"));
    }

    void secondF4JoinsTheOpenCalculator() {
        Window w;
        frmCalculator* calc = w.openCalculator();
        QTest::keyClicks(calc, "42");
        // While the calculator is open, the menu item hands back the same window, and the entry
        // typed so far stays on the display.
        QCOMPARE(w.openCalculator(), calc);
        QVERIFY(calc->isVisible());
        QCOMPARE(calc->display()->text(), QStringLiteral("42."));
    }

    void cancelUnloads_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
        QTest::newRow("Alt+Up") << int(Qt::Key_Up) << int(Qt::AltModifier);
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
        // Key 0 marks the row that closes through the window's close() instead of a key.
        QTest::newRow("close button") << 0 << 0;
    }
    void cancelUnloads() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Window w;
        frmCalculator* calc = w.openCalculator();
        QTest::keyClicks(calc, "7");
        if (key)
            QTest::keyClick(calc, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        else
            calc->close();
        // The calculator may be deleted after an event-loop turn, so its pointer is polled until
        // null. Nothing is inserted, and the next one opens blank at "0.", not at "7.".
        QTRY_VERIFY(!w.window->tools().calculator());
        QCOMPARE(w.editor().text(), QString());
        QCOMPARE(w.openCalculator()->display()->text(), QStringLiteral("0."));
    }

    void clipboardCopyAndPaste() {
        Window w;
        frmCalculator* calc = w.openCalculator();
        QTest::keyClicks(calc, "5");
        QTest::keyClick(calc, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("5"));
        // A pasted "1.50" stays an open entry: typing 7 gives "1.57", not "1.507", so the trailing
        // zero is not kept. Ctrl+Insert copies and Shift+Insert pastes, like Ctrl+C and Ctrl+V.
        QGuiApplication::clipboard()->setText(QStringLiteral("1.50"));
        QTest::keyClick(calc, Qt::Key_Insert, Qt::ShiftModifier);
        QTest::keyClicks(calc, "7");
        QCOMPARE(calc->display()->text(), QStringLiteral("1.57"));
        QTest::keyClick(calc, Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1.57"));
        // Pasting "12abc" takes only the leading number, shown as the entry "12.".
        QGuiApplication::clipboard()->setText(QStringLiteral("12abc"));
        QTest::keyClick(calc, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(calc->display()->text(), QStringLiteral("12."));
    }

    void toolTipForLongDisplays() {
        Window w;
        frmCalculator* calc = w.openCalculator();
        // Nine digits give no tooltip. The tenth gives one holding the full display text, dot
        // included.
        QTest::keyClicks(calc, "123456789");
        QCOMPARE(calc->display()->toolTip(), QString());
        QTest::keyClicks(calc, "0");
        QCOMPARE(calc->display()->toolTip(), QStringLiteral("1234567890."));
    }

    // Regression: 1.23456789012346e+30 showed as "56789012346e+30", its left end cut off.
    void longDisplayShowsItsMostSignificantPart() {
        Window w;
        frmCalculator* calc = w.openCalculator();
        QGuiApplication::clipboard()->setText(QStringLiteral("1.23456789012346e+30"));
        QTest::keyClick(calc, Qt::Key_V, Qt::ControlModifier);
        QLabel* display = calc->display();
        const QString shown = display->text();
        QVERIFY2(shown.startsWith("1.234") && shown.endsWith("e+30"), qPrintable(shown));
        // The shown text must fit within the label's contents width, while the tooltip keeps the
        // whole value.
        QVERIFY(display->fontMetrics().horizontalAdvance(shown) <= display->contentsRect().width());
        QCOMPARE(display->toolTip(), QStringLiteral("1.23456789012346e+30"));
    }

    void divideByZeroMessage() {
        Window w;
        frmCalculator* calc = w.openCalculator();
        QStringList texts;
        QString caption;
        answerNextBox(&texts, &caption);
        // The box is answered by the timer queued above. The display goes back to the first
        // operand, "7.", and the divisor is dropped.
        QTest::keyClicks(calc, "7/0=");
        QCOMPARE(caption, QStringLiteral("Calculator"));
        QVERIFY(texts.contains(QStringLiteral("Can't divide by zero")));
        QCOMPARE(calc->display()->text(), QStringLiteral("7."));
    }

    // Regression: after "Can't divide by zero" the focus went back to the main window, and
    // the next keys typed into the document.
    void calculatorKeepsTheKeyboardAfterAMessage() {
        Window w;
        frmCalculator* calc = w.openCalculator();
        // The pointer is cast to QWidget* so both sides of QTRY_COMPARE have the same type.
        QWidget* calcWindow = calc;
        QTRY_COMPARE(QApplication::activeWindow(), calcWindow);
        QStringList texts;
        QString caption;
        answerNextBox(&texts, &caption);
        QTest::keyClicks(calc, "7/0=");
        QVERIFY(texts.contains(QStringLiteral("Can't divide by zero")));
        QTRY_COMPARE(QApplication::activeWindow(), calcWindow);
        QCOMPARE(QApplication::focusWidget(), calcWindow);
        // Keys sent to whatever has focus must reach the calculator: 5+5= shows 10 there, and the
        // editor stays empty.
        QTest::keyClicks(QApplication::focusWidget(), "5+5=");
        QCOMPARE(w.editor().text(), QString());
        QCOMPARE(calc->display()->text(), QStringLiteral("10"));
    }

    void resultGoesToTheDocumentCurrentAtOk() {
        Window w;
        w.editor().setText(QStringLiteral("first"));
        frmCalculator* calc = w.openCalculator();
        QTest::keyClicks(calc, "6*7");
        // A new document becomes current while the calculator is open, and text is typed into it
        // before Return is pressed in the calculator.
        w.window->logic().files.FileNew();
        QTest::keyClicks(w.editor().widget(), "second ");
        QTest::keyClick(calc, Qt::Key_Return);
        // 6*7 gives 42, which lands in the document current when Return is pressed. The earlier
        // one, read through doc(1), keeps "first".
        QCOMPARE(w.editor().text(), QStringLiteral("second 42"));
        QCOMPARE(w.window->logic().docs.doc(1).docText.toString(), QStringLiteral("first"));
    }

    void closingTheDocumentWhileOpen() {
        Window w;
        frmCalculator* calc = w.openCalculator();
        w.window->logic().files.FileNew();
        QTest::keyClicks(calc, "9");
        // The second document is unchanged: it closes without a prompt.
        w.window->logic().docs.CloseCurrentTab();
        QTest::keyClick(calc, Qt::Key_Return);
        QCOMPARE(w.editor().text(), QStringLiteral("9"));
    }

    void exitWhileOpen() {
        Window w;
        frmCalculator* calc = w.openCalculator();
        QTest::keyClicks(calc, "12+");
        // The main window closes even with the calculation "12+" unfinished, and the calculator
        // unloads with it.
        QVERIFY(w.window->close());
        QTRY_VERIFY(!w.window->tools().calculator());
        w.window.reset();
    }

    void destroyedWhileOpen() {
        Window w;
        // QPointer turns null when the object is deleted. Destroying the main window takes the
        // open calculator with it.
        QPointer<frmCalculator> calc = w.openCalculator();
        QTest::keyClicks(calc, "3");
        w.window.reset();
        QVERIFY(!calc);
    }

    void timeNow() {
        Window w;
        // With the format "yyyy", the selected "xx" is replaced by the current year, with a blank
        // on each side.
        w.window->logic().tools.gDateTimeFormat = QStringLiteral("yyyy");
        w.editor().setText(QStringLiteral("[xx]"));
        w.editor().setSelStart(1);
        w.editor().setSelLength(2);
        w.menus().mnuEditTimeNow->trigger();
        QCOMPARE(w.editor().text(), QStringLiteral("[ %1 ]").arg(QDate::currentDate().year()));
    }

    // The help table's description column fits the window: its centred header is in sight
    // and every description can be read without scrolling sideways.
    void calendarHelpTableFitsTheWindow() {
        frmCalendar cal;
        // Help is opened on a shown window, and events are processed so the header sizes are final
        // before they are measured.
        cal.prepare(QDateTime(QDate(2024, 1, 31), QTime(14, 30, 15)), QStringLiteral("Hh:Mm"),
                    QString());
        cal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cal));
        QTest::mouseClick(cal.helpButton(), Qt::LeftButton);
        QTableWidget* table = cal.helpTable();
        QVERIFY(table->isVisible());
        QCoreApplication::processEvents();
        const QHeaderView* header = table->horizontalHeader();
        const int viewport = table->viewport()->width();
        const int left = header->sectionViewportPosition(1);
        const int right = left + header->sectionSize(1);
        // Column 1's section must lie wholly inside the viewport, from its viewport position to
        // that position plus its size.
        QVERIFY2(left >= 0 && right <= viewport,
                 qPrintable(QString("%1..%2 of %3").arg(left).arg(right).arg(viewport)));
        QVERIFY(header->sectionSize(1) >= header->fontMetrics().horizontalAdvance("Description "));
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Description "));
        // Each description is wrapped to a little less than its cell's width. The height it needs
        // must not exceed the cell's, so no row hides text.
        for (int row = 0; row < table->rowCount(); ++row) {
            const QRect cell = table->visualItemRect(table->item(row, 1));
            const QRect needed =
                table->fontMetrics().boundingRect(QRect(0, 0, cell.width() - 6, 10000),
                                                  Qt::TextWordWrap, table->item(row, 1)->text());
            QVERIFY2(needed.height() <= cell.height(), qPrintable(table->item(row, 1)->text()));
        }
    }

    void calendarWindow() {
        frmCalendar cal;
        cal.prepare(QDateTime(QDate(2024, 1, 31), QTime(14, 30, 15)), QStringLiteral("Hh:Mm"),
                    QString());
        QCOMPARE(cal.windowTitle(), QStringLiteral("Select Date"));
        QCOMPARE(cal.monthLabel()->text(), QStringLiteral("January 2024"));
        QStringList fields;
        for (int i = 0; i < 4; ++i)
            fields << cal.timeField(i)->text();
        // The time 14:30:15 shows in twelve-hour form: "02", "30", "15", "PM".
        QCOMPARE(fields, QStringList({"02", "30", "15", "PM"}));
        QCOMPARE(cal.formatBox()->count(), 6);
        QCOMPARE(cal.formatBox()->currentText(), QStringLiteral("Hh:Mm"));
        QCOMPARE(cal.helpTable()->rowCount(), 27);
        QCOMPARE(cal.helpTable()->horizontalHeaderItem(1)->text(), QStringLiteral("Description "));
        QCOMPARE(cal.helpTable()->item(26, 1)->text(),
                 QStringLiteral("Twelve-hour clock, with (a or p)."));
        // Measured before show and compared after help is toggled on and off. The window more than
        // doubles its width for the help table and returns to exactly the same width.
        const int narrow = cal.width();
        cal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cal));
        QTest::mouseClick(cal.helpButton(), Qt::LeftButton);
        QVERIFY(cal.width() > narrow * 2);
        QTest::mouseClick(cal.helpButton(), Qt::LeftButton);
        QCOMPARE(cal.width(), narrow);

        // PageDown from 31 January goes to the next month and keeps the day where it can. 2024 is
        // a leap year, so 31 is clamped to 29 February.
        QTest::keyClick(cal.grid(), Qt::Key_PageDown);
        QCOMPARE(cal.grid()->current(), QDate(2024, 2, 29));
        QCOMPARE(cal.monthLabel()->text(), QStringLiteral("February 2024"));
        // Right steps one day (29 February to 1 March) and Up steps back a week (1 March to 23
        // February). arrow(0) goes back a year to 2023-02-23, and arrow(2) forward a month to
        // 2023-03-23.
        QTest::keyClick(cal.grid(), Qt::Key_Right);
        QCOMPARE(cal.grid()->current(), QDate(2024, 3, 1));
        QTest::keyClick(cal.grid(), Qt::Key_Up);
        QCOMPARE(cal.grid()->current(), QDate(2024, 2, 23));
        QTest::mouseClick(cal.arrow(0), Qt::LeftButton);
        QCOMPARE(cal.grid()->current(), QDate(2023, 2, 23));
        QTest::mouseClick(cal.arrow(2), Qt::LeftButton);
        QCOMPARE(cal.grid()->current(), QDate(2023, 3, 23));
        QTest::mouseDClick(cal.arrow(1), Qt::LeftButton);
        QVERIFY(cal.grid()->current() < QDate(2023, 3, 1));
        // Moving around the grid, or clicking the arrows, does not accept the dialog.
        QVERIFY(!cal.accepted());
    }

    void calendarTimeFields() {
        frmCalendar cal;
        cal.prepare(QDateTime(QDate(2024, 1, 31), QTime(0, 0, 0)), QString(), QString());
        cal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cal));
        QLineEdit* hour = cal.timeField(0);
        QLineEdit* minute = cal.timeField(1);
        hour->setFocus();
        hour->clear();
        // After typing "13" the hour field reads "01", and "7x5" in the minute field leaves "00":
        // text that does not make a valid value is not kept as typed.
        QTest::keyClicks(hour, "13");
        QCOMPARE(hour->text(), QStringLiteral("01"));
        minute->setFocus();
        minute->clear();
        QTest::keyClicks(minute, "7x5");
        QCOMPARE(minute->text(), QStringLiteral("00"));
        // Down at "00" stays at "00", and up gives "01". At hour "12", up gives "01", so the hour
        // steps from 12 to 1.
        QTest::mouseClick(cal.downButton(), Qt::LeftButton);
        QCOMPARE(minute->text(), QStringLiteral("00"));
        QTest::mouseClick(cal.upButton(), Qt::LeftButton);
        QCOMPARE(minute->text(), QStringLiteral("01"));
        hour->setFocus();
        hour->setText(QStringLiteral("12"));
        QTest::mouseClick(cal.upButton(), Qt::LeftButton);
        QCOMPARE(hour->text(), QStringLiteral("01"));
        QLineEdit* amPm = cal.timeField(3);
        amPm->setFocus();
        // "p" sets PM, "x" is ignored, and up switches PM to AM. With hour 1 AM, minute 1 and
        // second 0, the accepted time is 01:01:00 on the prepared date.
        QTest::keyClicks(amPm, "p");
        QCOMPARE(amPm->text(), QStringLiteral("PM"));
        QTest::keyClicks(amPm, "x");
        QCOMPARE(amPm->text(), QStringLiteral("PM"));
        QTest::mouseClick(cal.upButton(), Qt::LeftButton);
        QCOMPARE(amPm->text(), QStringLiteral("AM"));
        QTest::keyClick(amPm, Qt::Key_Return);
        QVERIFY(cal.accepted());
        QCOMPARE(cal.chosenDateTime(), QDateTime(QDate(2024, 1, 31), QTime(1, 1, 0)));
    }

    void calendarClickOnADayAccepts() {
        frmCalendar cal;
        cal.prepare(QDateTime(QDate(2024, 2, 10), QTime(14, 30, 15)), QString(), QString());
        cal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cal));
        // February 2024 starts on a Thursday: the 4th is the Sunday of the second row.
        const QSize cell = cal.grid()->cellSize();
        // Half a cell in from the left, and a cell and a half down from the top of the contents,
        // is the centre of the first column in the second row.
        const QPoint at = cal.grid()->contentsRect().topLeft() +
                          QPoint(cell.width() / 2, cell.height() + cell.height() / 2);
        QTest::mouseClick(cal.grid(), Qt::LeftButton, {}, at);
        QVERIFY(cal.accepted());
        // A single click accepts, and the chosen date keeps the time the dialog was prepared with.
        QCOMPARE(cal.chosenDateTime(), QDateTime(QDate(2024, 2, 4), QTime(14, 30, 15)));
    }

    void getDateAcceptAndCancel() {
        Window w;
        w.window->logic().tools.gDateTimeFormat = QStringLiteral("yyyy");
        // Escape after picking another format: nothing inserted, the format stays.
        QTimer::singleShot(50, [] {
            auto* cal = qobject_cast<frmCalendar*>(QApplication::activeModalWidget());
            QVERIFY(cal);
            cal->formatBox()->setCurrentIndex(0);
            QTest::keyClick(cal->grid(), Qt::Key_Escape);
        });
        w.menus().mnuEditTime->trigger();
        QCOMPARE(w.editor().text(), QString());
        QCOMPARE(w.window->logic().dateTimeFormat(), QStringLiteral("yyyy"));
        // Enter with another format: inserted with a blank on each side, format kept.
        QTimer::singleShot(50, [] {
            auto* cal = qobject_cast<frmCalendar*>(QApplication::activeModalWidget());
            QVERIFY(cal);
            // Format index 4 prints the date as Qt's "yyyyMMdd" would, and is stored as
            // "yyyymmdd". The stored notation differs from Qt's, using "mm" for the month.
            cal->formatBox()->setCurrentIndex(4);
            QTest::keyClick(cal->grid(), Qt::Key_Return);
        });
        w.menus().mnuEditTime->trigger();
        QCOMPARE(w.editor().text(),
                 QStringLiteral(" %1 ").arg(QDate::currentDate().toString("yyyyMMdd")));
        QCOMPARE(w.window->logic().dateTimeFormat(), QStringLiteral("yyyymmdd"));
    }

    void dateTimeFormatDialog() {
        Window w;
        w.window->logic().tools.gDateTimeFormat = QStringLiteral("yyyy");
        QTimer::singleShot(50, [] {
            auto* dialog = qobject_cast<frmDateTimeFormat*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Date / Time Format"));
            // The combo has seven entries. The format in use, "yyyy", matches no sample, so it
            // shows as typed.
            QCOMPARE(dialog->combo()->count(), 7);
            QCOMPARE(dialog->combo()->currentText(), QStringLiteral("yyyy"));
            // Samples show as text for a fixed date and time but store their format: choosing
            // "23:59:59" stores "Hh:Mm:Ss".
            dialog->combo()->setCurrentIndex(5);
            QCOMPARE(dialog->combo()->currentText(), QStringLiteral("23:59:59"));
            QTest::mouseClick(dialog->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        });
        w.menus().mnuDateTimeFormat->trigger();
        QCOMPARE(w.window->logic().dateTimeFormat(), QStringLiteral("Hh:Mm:Ss"));

        QTimer::singleShot(50, [] {
            auto* dialog = qobject_cast<frmDateTimeFormat*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Text typed into the combo is stored as typed when OK is pressed.
            dialog->combo()->setEditText(QStringLiteral("dddd mmmm d"));
            QTest::mouseClick(dialog->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        });
        w.menus().mnuDateTimeFormat->trigger();
        QCOMPARE(w.window->logic().dateTimeFormat(), QStringLiteral("dddd mmmm d"));

        QTimer::singleShot(50, [] {
            auto* dialog = qobject_cast<frmDateTimeFormat*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Cancel discards the choice, so the format typed in the previous step stays.
            dialog->combo()->setCurrentIndex(0);
            QTest::mouseClick(dialog->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
        });
        w.menus().mnuDateTimeFormat->trigger();
        QCOMPARE(w.window->logic().dateTimeFormat(), QStringLiteral("dddd mmmm d"));
    }

    // The dialog opens on the format in use, so OK without touching anything keeps it.
    void dateTimeFormatOpensOnFormatInUse_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("index");
        // Each row gives the format in use, the text the combo shows for it, and the expected
        // index. A sample format shows as its sample text with its index; any other format shows
        // as typed with index -1. That holds even for "23:59:59", which reads like a sample's text
        // but is not that sample's format.
        QTest::newRow("first sample") << "mmm. D, yyyy"
                                      << "Jul. 4, 1776" << 0;
        QTest::newRow("another sample") << "m/d/yyyy"
                                        << "7/4/1776" << 1;
        QTest::newRow("last sample") << "h:Mm:Ss AMPM"
                                     << "11:59:59 PM" << 6;
        QTest::newRow("own format") << "dddd, mmmm d"
                                    << "dddd, mmmm d" << -1;
        QTest::newRow("own format reading like a sample") << "23:59:59"
                                                          << "23:59:59" << -1;
    }
    void dateTimeFormatOpensOnFormatInUse() {
        QFETCH(QString, format);
        QFETCH(QString, shown);
        QFETCH(int, index);
        Window w;
        w.window->logic().tools.gDateTimeFormat = format;
        bool seen = false;
        QTimer::singleShot(50, [&] {
            auto* dialog = qobject_cast<frmDateTimeFormat*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            seen = true;
            QCOMPARE(dialog->combo()->currentText(), shown);
            QCOMPARE(dialog->combo()->currentIndex(), index);
            // Return in the combo may already close the dialog. OK is pressed only if the dialog
            // is still showing, so either way it ends accepted with the format unchanged.
            QTest::keyClick(dialog->combo(), Qt::Key_Return);
            if (dialog->isVisible())
                QTest::mouseClick(dialog->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        });
        w.menus().mnuDateTimeFormat->trigger();
        QVERIFY(seen);
        QCOMPARE(w.window->logic().dateTimeFormat(), format);
    }
};

QTEST_MAIN(TestToolWindows)
#include "tst_toolwindows.moc"
