// The calendar without widgets: the month grid, the hit test, the navigation steps and the
// time fields.
#include "tools/CalendarMonth.h"
#include "tools/TimeFields.h"

#include <QtTest>

using namespace tavo;

// Registers the Step enum with Qt's meta-type system so that QTest::addColumn and QFETCH in the
// steps table can carry it as a column value.
Q_DECLARE_METATYPE(tavo::CalendarMonth::Step)

class TestCalendar : public QObject {
    Q_OBJECT
private slots:
    // The offset is the column of the 1st, with Sunday as column 0, and cellOf gives
    // QPoint(column, row). Day d sits at index offset + d - 1, so July 1776 puts the 31st at index
    // 1 + 30 = 31, which is column 31 % 7 = 3 and row 31 / 7 = 4. Feb 2015 puts the 28th at index
    // 27, giving (6, 3) and only four rows. July 2023 puts the 31st at index 6 + 30 = 36, giving
    // (1, 5) and a sixth row.
    void monthLayout_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("count");
        QTest::addColumn<QPoint>("lastCell");
        QTest::newRow("July 1776, Monday 1st") << QDate(1776, 7, 4) << 1 << 31 << QPoint(3, 4);
        QTest::newRow("Feb 2015 fits four rows") << QDate(2015, 2, 10) << 0 << 28 << QPoint(6, 3);
        QTest::newRow("leap February") << QDate(2024, 2, 1) << 4 << 29 << QPoint(4, 4);
        QTest::newRow("Saturday 1st, 31 days: six rows")
            << QDate(2023, 7, 1) << 6 << 31 << QPoint(1, 5);
    }
    // Each row's date falls somewhere inside the month, not on the 1st, so the layout must depend
    // only on year and month. The 1st always sits in row 0 at the offset column.
    void monthLayout() {
        QFETCH(QDate, date);
        QFETCH(int, offset);
        QFETCH(int, count);
        QFETCH(QPoint, lastCell);
        const CalendarMonth month(date);
        QCOMPARE(month.offset(), offset);
        QCOMPARE(month.dayCount(), count);
        QCOMPARE(month.cellOf(1), QPoint(offset, 0));
        QCOMPARE(month.cellOf(count), lastCell);
    }

    // The sizes straddle a boundary. 146 x 86 and 141 x 85 both give 20 x 14 cells, while one
    // pixel less each way, 140 x 84, drops to 19 x 13.
    void cellSize() {
        QCOMPARE(CalendarMonth::CellSize(QSize(146, 86)), QSize(20, 14));
        QCOMPARE(CalendarMonth::CellSize(QSize(141, 85)), QSize(20, 14));
        QCOMPARE(CalendarMonth::CellSize(QSize(140, 84)), QSize(19, 13));
    }

    // The text is centred within its cell. Day 1 is at index 1, so x = 20 + (20 - 6) / 2 = 27 and
    // y = (14 - 10) / 2 = 2. Day 13 is at index 13, which is column 6 and row 1, so x = 120 + (20
    // - 12) / 2 = 124 and y = 14 + 2. Day 8 is at index 8, whose cell starts at (20, 14).
    void textCentredInCell() {
        const CalendarMonth month(QDate(1776, 7, 1)); // offset 1
        const QSize cell(20, 14);
        QCOMPARE(month.textPosition(1, cell, QSize(6, 10)), QPoint(20 + 7, 2));
        QCOMPARE(month.textPosition(13, cell, QSize(12, 10)), QPoint(6 * 20 + 4, 14 + 2));
        QCOMPARE(month.cellRect(8, cell), QRect(20, 14, 20, 14));
    }

    // The point becomes column x / 20 and row y / 14, and then index row * 7 + column minus the
    // offset of 1. (65, 60) is column 3, row 4, index 31, the 31st. (85, 60) is index 32, which is
    // past 31 days, so it gives 0. Row 5 and negative points give 0 as well.
    void hitTest_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("day");
        // July 1776: the 1st is a Monday; cells 20 x 14.
        QTest::newRow("Sunday before the 1st") << QPoint(5, 5) << 0;
        QTest::newRow("the 1st") << QPoint(25, 5) << 1;
        QTest::newRow("left edge of the 1st") << QPoint(20, 0) << 1;
        QTest::newRow("last pixel of the 6th") << QPoint(139, 13) << 6;
        QTest::newRow("the 4th") << QPoint(85, 10) << 4;
        QTest::newRow("the 7th, second row") << QPoint(0, 14) << 7;
        QTest::newRow("the 31st") << QPoint(65, 60) << 31;
        QTest::newRow("after the 31st") << QPoint(85, 60) << 0;
        QTest::newRow("sixth row") << QPoint(5, 75) << 0;
        QTest::newRow("negative") << QPoint(-1, 5) << 0;
    }
    void hitTest() {
        QFETCH(QPoint, point);
        QFETCH(int, day);
        QCOMPARE(CalendarMonth(QDate(1776, 7, 4)).dayAt(point, QSize(20, 14)), day);
    }

    // The spare pixel right of the seventh column used to hit the next row's Sunday.
    void pointRightOfTheGridHitsNoDay() {
        // At x = 140 the column would be 140 / 20 = 7, one past the last. Folding that into row *
        // 7 + column would land on index 7 for row 0 and index 14 for y = 20 (row 1), so both
        // points must give 0 instead.
        const CalendarMonth month(QDate(1776, 7, 4));
        QCOMPARE(month.dayAt(QPoint(140, 5), QSize(20, 14)), 0);
        QCOMPARE(month.dayAt(QPoint(140, 20), QSize(20, 14)), 0);
    }

    // A day is bold only when day, month and year all match today. The same day number in another
    // month or another year is not bold.
    void boldOnlyInTodaysMonth() {
        const QDate today(2026, 12, 13);
        QVERIFY(CalendarMonth(QDate(2026, 12, 1)).isBold(13, today));
        QVERIFY(!CalendarMonth(QDate(2026, 12, 1)).isBold(12, today));
        QVERIFY(!CalendarMonth(QDate(2026, 11, 1)).isBold(13, today));
        QVERIFY(!CalendarMonth(QDate(2025, 12, 1)).isBold(13, today));
    }

    void caption() {
        QCOMPARE(CalendarMonth(QDate(1776, 7, 4)).caption(), QStringLiteral("July 1776"));
    }

    // Month and year steps keep the day of the month unless the target month is shorter, in which
    // case the day drops to its last day. 31 Jan goes to 28 Feb, or to 29 Feb in a leap year, and
    // 29 Feb goes to 28 Feb a year away. Day and week steps cross month and year ends.
    void steps_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<CalendarMonth::Step>("step");
        QTest::addColumn<QDate>("to");
        using S = CalendarMonth::Step;
        QTest::newRow("day back over month")
            << QDate(2024, 3, 1) << S::DayBack << QDate(2024, 2, 29);
        QTest::newRow("day forward over year")
            << QDate(2023, 12, 31) << S::DayForward << QDate(2024, 1, 1);
        QTest::newRow("week back") << QDate(2024, 3, 3) << S::WeekBack << QDate(2024, 2, 25);
        QTest::newRow("week forward") << QDate(2024, 3, 28) << S::WeekForward << QDate(2024, 4, 4);
        QTest::newRow("31 Jan month forward")
            << QDate(2023, 1, 31) << S::MonthForward << QDate(2023, 2, 28);
        QTest::newRow("31 Jan leap") << QDate(2024, 1, 31) << S::MonthForward << QDate(2024, 2, 29);
        QTest::newRow("31 Mar month back")
            << QDate(2024, 3, 31) << S::MonthBack << QDate(2024, 2, 29);
        QTest::newRow("month keeps day")
            << QDate(2024, 3, 15) << S::MonthForward << QDate(2024, 4, 15);
        QTest::newRow("29 Feb year forward")
            << QDate(2024, 2, 29) << S::YearForward << QDate(2025, 2, 28);
        QTest::newRow("29 Feb year back")
            << QDate(2024, 2, 29) << S::YearBack << QDate(2023, 2, 28);
    }
    void steps() {
        QFETCH(QDate, from);
        QFETCH(CalendarMonth::Step, step);
        QFETCH(QDate, to);
        // Move is static and takes the date and the step, so navigation needs no CalendarMonth
        // instance.
        QCOMPARE(CalendarMonth::Move(from, step), to);
    }

    // The arrow keys step by a day or a week and the page keys by a month. For a key with no step,
    // such as Home, StepForKey returns a value that tests false.
    void navigationKeys() {
        using S = CalendarMonth::Step;
        QCOMPARE(CalendarMonth::StepForKey(Qt::Key_Left), S::DayBack);
        QCOMPARE(CalendarMonth::StepForKey(Qt::Key_Right), S::DayForward);
        QCOMPARE(CalendarMonth::StepForKey(Qt::Key_Up), S::WeekBack);
        QCOMPARE(CalendarMonth::StepForKey(Qt::Key_Down), S::WeekForward);
        QCOMPARE(CalendarMonth::StepForKey(Qt::Key_PageUp), S::MonthBack);
        QCOMPARE(CalendarMonth::StepForKey(Qt::Key_PageDown), S::MonthForward);
        QVERIFY(!CalendarMonth::StepForKey(Qt::Key_Home));
    }

    // The default list has five formats. Passing a format appends it as a sixth entry even when it
    // is already in the list, as "yyyymmdd" is, and the passed format always goes last.
    void formatList() {
        const QStringList list = CalendarMonth::FormatList();
        QCOMPARE(list, QStringList({"mmm dd, yyyy", "mm/dd/yyyy", "mm/dd/yy", "mmm dd, yyyy Hh:Mma",
                                    "yyyymmdd"}));
        QCOMPARE(CalendarMonth::FormatList(QStringLiteral("yyyymmdd")).size(), 6);
        QCOMPARE(CalendarMonth::FormatList(QStringLiteral("h")).last(), QStringLiteral("h"));
    }

    // The fields are 12-hour and zero-padded: hour, minute, second, then AM or PM. Hour 0 shows as
    // "12" AM and hour 12 as "12" PM. time() must turn the four texts back into the same QTime.
    void fieldsFromTime_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("afternoon") << QTime(14, 30, 15) << QStringList{"02", "30", "15", "PM"};
        QTest::newRow("midnight") << QTime(0, 0, 0) << QStringList{"12", "00", "00", "AM"};
        QTest::newRow("noon") << QTime(12, 5, 9) << QStringList{"12", "05", "09", "PM"};
        QTest::newRow("morning") << QTime(9, 59, 59) << QStringList{"09", "59", "59", "AM"};
    }
    void fieldsFromTime() {
        QFETCH(QTime, time);
        QFETCH(QStringList, fields);
        const TimeFields f = TimeFields::FromTime(time);
        QCOMPARE(QStringList({f.text[0], f.text[1], f.text[2], f.text[3]}), fields);
        QCOMPARE(f.time(), time);
    }

    // 12 AM maps to 0 and 12 PM stays 12, while other PM hours gain 12, so 01 PM is 13. Any AM/PM
    // text other than "PM", even an empty one, counts as AM.
    void hourOfDay_data() {
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("amPm");
        QTest::addColumn<int>("hourOfDay");
        QTest::newRow("12 AM") << "12"
                               << "AM" << 0;
        QTest::newRow("1 AM") << "01"
                              << "AM" << 1;
        QTest::newRow("11 AM") << "11"
                               << "AM" << 11;
        QTest::newRow("12 PM") << "12"
                               << "PM" << 12;
        QTest::newRow("1 PM") << "01"
                              << "PM" << 13;
        QTest::newRow("11 PM") << "11"
                               << "PM" << 23;
        QTest::newRow("other text counts as AM") << "05"
                                                 << "" << 5;
    }
    void hourOfDay() {
        QFETCH(QString, hour);
        QFETCH(QString, amPm);
        QFETCH(int, hourOfDay);
        // The fields start from midnight and only the hour and AM/PM texts are replaced, so
        // minutes and seconds stay at zero and cannot affect the result.
        TimeFields f = TimeFields::FromTime(QTime(0, 0));
        f.text[TimeFields::Hour] = hour;
        f.text[TimeFields::AmPm] = amPm;
        QCOMPARE(f.hourOfDay(), hourOfDay);
    }

    void acceptedDateTime() {
        TimeFields f = TimeFields::FromTime(QTime(14, 30, 15));
        // The day comes from the grid, the time from the fields.
        QCOMPARE(f.on(QDate(2024, 2, 4)), QDateTime(QDate(2024, 2, 4), QTime(14, 30, 15)));
    }

    // Only digits and character 8, backspace, pass into the numeric fields. A typed 'a' or 'P', in
    // either case, sets AM or PM, and any other character leaves the text as it was.
    void typedCharacters() {
        QVERIFY(TimeFields::AcceptsCharacter(QLatin1Char('0')));
        QVERIFY(TimeFields::AcceptsCharacter(QLatin1Char('9')));
        QVERIFY(TimeFields::AcceptsCharacter(QChar(8)));
        QVERIFY(!TimeFields::AcceptsCharacter(QLatin1Char('a')));
        QVERIFY(!TimeFields::AcceptsCharacter(QLatin1Char('-')));
        QCOMPARE(TimeFields::AmPmAfterCharacter("PM", QLatin1Char('a')), QStringLiteral("AM"));
        QCOMPARE(TimeFields::AmPmAfterCharacter("AM", QLatin1Char('P')), QStringLiteral("PM"));
        QCOMPARE(TimeFields::AmPmAfterCharacter("AM", QLatin1Char('x')), QStringLiteral("AM"));
    }

    // Field 0 is the hour, 1 the minute and 2 the second. An hour out of 1..12, or an empty hour,
    // becomes "01", but a lone "1" survives so that "12" can still be typed. Minutes and seconds
    // out of 0..59 become "00", yet an empty minute stays empty.
    void checked_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("hour 13") << 0 << "13"
                                 << "01";
        QTest::newRow("hour 0") << 0 << "00"
                                << "01";
        QTest::newRow("hour empty") << 0 << ""
                                    << "01";
        QTest::newRow("hour 1 while typing") << 0 << "1"
                                             << "1";
        QTest::newRow("hour 12") << 0 << "12"
                                 << "12";
        QTest::newRow("minute 75") << 1 << "75"
                                   << "00";
        QTest::newRow("minute 59") << 1 << "59"
                                   << "59";
        QTest::newRow("minute empty") << 1 << ""
                                      << "";
        QTest::newRow("second 60") << 2 << "60"
                                   << "00";
        QTest::newRow("second -1") << 2 << "-1"
                                   << "00";
    }
    void checked() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(TimeFields::Checked(field, text), result);
    }

    // Stepping up wraps: hour 12 goes to 01 and minute 59 to 00. Stepping down stops at the floor:
    // hour 01 and minute 00 stay put. The result is zero-padded, so "5" up gives "06". Field 3
    // toggles AM and PM, and any other text becomes AM.
    void stepped_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("result");
        QTest::newRow("hour 12 up") << 0 << "12" << true << "01";
        QTest::newRow("hour 05 up") << 0 << "05" << true << "06";
        QTest::newRow("hour 01 down") << 0 << "01" << false << "01";
        QTest::newRow("hour 10 down") << 0 << "10" << false << "09";
        QTest::newRow("minute 00 down") << 1 << "00" << false << "00";
        QTest::newRow("minute 59 up") << 1 << "59" << true << "00";
        QTest::newRow("minute 5 up") << 1 << "5" << true << "06";
        QTest::newRow("second 30 down") << 2 << "30" << false << "29";
        QTest::newRow("AM up") << 3 << "AM" << true << "PM";
        QTest::newRow("PM down") << 3 << "PM" << false << "AM";
        QTest::newRow("other to AM") << 3 << "xx" << true << "AM";
    }
    void stepped() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(bool, up);
        QFETCH(QString, result);
        QCOMPARE(TimeFields::Stepped(field, text, up), result);
    }
};

QTEST_GUILESS_MAIN(TestCalendar)
#include "tst_calendar.moc"
