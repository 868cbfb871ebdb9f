// The date-format language: the built-in samples, tokens in either case, the minute/month
// rule, the twelve-hour clock and the weeks.
#include "tools/DateFormatter.h"

#include <QtTest>

using namespace tavo;

class TestDateFormatter : public QObject {
    Q_OBJECT
private slots:
    // There is one row per built-in format, named after the format itself, so a failing row shows
    // which format's sample no longer matches.
    void builtInSamples_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("sample");
        for (const BuiltInDateFormat& f : DateFormatter::BuiltInFormats())
            QTest::newRow(qPrintable(f.format)) << f.format << f.sample;
    }
    // Each built-in format applied to the sample moment must reproduce the sample text listed for
    // it.
    void builtInSamples() {
        QFETCH(QString, format);
        QFETCH(QString, sample);
        QCOMPARE(DateFormatter::Format(DateFormatter::SampleMoment(), format), sample);
    }

    // Pins the list to seven entries. The sixth is the 24-hour time format, and the default is the
    // fifth entry's format.
    void builtInList() {
        const QList<BuiltInDateFormat> list = DateFormatter::BuiltInFormats();
        QCOMPARE(list.size(), 7);
        QCOMPARE(list.at(5).format, QStringLiteral("Hh:Mm:Ss"));
        QCOMPARE(list.at(5).sample, QStringLiteral("23:59:59"));
        QCOMPARE(DateFormatter::DefaultFormat(), list.at(4).format);
    }

    // Tokens are matched without regard to case and longest first. A run of letters longer than
    // any token splits into the longest token followed by the rest, as the ddddd, mmmmm and yyy
    // rows show.
    void tokens_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        // Sample moment: Thursday 4 July 1776, 23:59:59.
        QTest::newRow("d") << "d"
                           << "4";
        QTest::newRow("dd") << "dd"
                            << "04";
        QTest::newRow("ddd") << "ddd"
                             << "Thu";
        QTest::newRow("dddd") << "dddd"
                              << "Thursday";
        QTest::newRow("ddddd: longest first") << "ddddd"
                                              << "Thursday4";
        // dddddd counts days from 30 December 1899, since that date gives 0 in otherDates. Dates
        // before it therefore come out negative.
        QTest::newRow("dddddd: serial") << "dddddd"
                                        << "-45103";
        // w is the weekday counted from Sunday as 1, so Thursday gives 5; ww is the week of the
        // year.
        QTest::newRow("w") << "w"
                           << "5";
        QTest::newRow("ww") << "ww"
                            << "27";
        QTest::newRow("m") << "m"
                           << "7";
        QTest::newRow("mm") << "mm"
                            << "07";
        QTest::newRow("mmm") << "mmm"
                             << "Jul";
        QTest::newRow("mmmm") << "mmmm"
                              << "July";
        // mmmmm splits into mmmm then m, and with no hour before it the trailing m is the month
        // again.
        QTest::newRow("mmmmm") << "mmmmm"
                               << "July7";
        QTest::newRow("q") << "q"
                           << "3";
        // y is the day of the year. 1776 is a leap year, so 31+29+31+30+31+30 = 182 days come
        // before July, and adding 4 gives 186.
        QTest::newRow("y") << "y"
                           << "186";
        QTest::newRow("yy") << "yy"
                            << "76";
        // yyy splits into yy then y, so it prints 76 followed by the day of the year, 186.
        QTest::newRow("yyy") << "yyy"
                             << "76186";
        QTest::newRow("yyyy") << "yyyy"
                              << "1776";
        QTest::newRow("h") << "h"
                           << "23";
        QTest::newRow("Hh") << "Hh"
                            << "23";
        QTest::newRow("N") << "N"
                           << "59";
        QTest::newRow("Nn") << "Nn"
                            << "59";
        QTest::newRow("S") << "S"
                           << "59";
        QTest::newRow("Ss") << "Ss"
                            << "59";
        // Any AM/PM-style token puts the hour on the twelve-hour clock, and the marker keeps the
        // case it was written in.
        QTest::newRow("AM/PM") << "AM/PM"
                               << "PM";
        QTest::newRow("am/pm") << "am/pm"
                               << "pm";
        QTest::newRow("A/P") << "A/P"
                             << "P";
        QTest::newRow("a/p") << "a/p"
                             << "p";
        QTest::newRow("AMPM") << "AMPM"
                              << "PM";
        QTest::newRow("ampm") << "ampm"
                              << "pm";
        QTest::newRow("upper-case letters") << "DDDD MMMM YYYY"
                                            << "Thursday July 1776";
        QTest::newRow("separators") << "d/m:y"
                                    << "4/7:186";
        QTest::newRow("other characters copied") << "[yyyy]-x.,!"
                                                 << "[1776]-x.,!";
        // Letters that start no token are copied unchanged, so a lone a or P is not a twelve-hour
        // marker.
        QTest::newRow("lone a copied") << "a"
                                       << "a";
        QTest::newRow("lone P copied") << "P"
                                       << "P";
        // M is the month token in upper case too. Since "AM" alone is not a complete marker, A is
        // copied and M gives the month.
        QTest::newRow("AM alone: A copied, M the month") << "AM"
                                                         << "A7";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("weekday names") << "dddd, mmmm d"
                                       << "Thursday, July 4";
    }
    void tokens() {
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(DateFormatter::Format(DateFormatter::SampleMoment(), format), text);
    }

    // The letter m means minute only when it follows an hour token directly or with only a colon,
    // blank or slash between. Any other character, another token in between, or a longer m run
    // makes it the month.
    void minuteOrMonth_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        // 3 February 2021, 14:05:09.
        QTest::newRow("m alone is month") << "m"
                                          << "2";
        QTest::newRow("after hour with colon") << "h:m"
                                               << "14:5";
        QTest::newRow("mm after Hh") << "Hh:Mm"
                                     << "14:05";
        QTest::newRow("directly after hour") << "hhmm"
                                             << "1405";
        QTest::newRow("after hour and blank") << "h m"
                                              << "14 5";
        QTest::newRow("after hour and slash") << "h/mm"
                                              << "14/05";
        // The hyphen is not one of the allowed gap characters, so mm here is the month, 02.
        QTest::newRow("other character between") << "h-mm"
                                                 << "14-02";
        // The seconds token sits between the hour and m, so m goes back to being the month, 2.
        QTest::newRow("after another token") << "h:s:m"
                                             << "14:9:2";
        QTest::newRow("mmm after hour is month") << "h:mmm"
                                                 << "14:Feb";
        QTest::newRow("month then minute") << "mm/dd hh:mm"
                                           << "02/03 14:05";
        // Only the mm right after the hour is a minute. The second mm follows the minute rather
        // than an hour, so it is the month.
        QTest::newRow("second m after minute") << "h:mm:mm"
                                               << "14:05:02";
    }
    void minuteOrMonth() {
        QFETCH(QString, format);
        QFETCH(QString, text);
        const QDateTime when(QDate(2021, 2, 3), QTime(14, 5, 9));
        QCOMPARE(DateFormatter::Format(when, format), text);
    }

    // The twelve-hour clock maps hour 0 to 12 and 13 to 1, and 12:00 counts as PM while 11:59 is
    // AM. Without a marker the hour stays on the 24-hour clock.
    void twelveHourClock_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("00:05 with AM/PM") << QTime(0, 5) << "h:Mm AM/PM"
                                          << "12:05 AM";
        QTest::newRow("00:05 without") << QTime(0, 5) << "h:Mm"
                                       << "0:05";
        QTest::newRow("12:00 is PM") << QTime(12, 0) << "h AMPM"
                                     << "12 PM";
        QTest::newRow("11:59 is AM") << QTime(11, 59) << "h a/p"
                                     << "11 a";
        QTest::newRow("13h") << QTime(13, 0) << "Hh am/pm"
                             << "01 pm";
        // The marker switches the hour to the twelve-hour clock even when it comes before the hour
        // token, so the whole format is scanned before any hour is printed.
        QTest::newRow("token before hour") << QTime(23, 0) << "AMPM h"
                                           << "PM 11";
        QTest::newRow("lone a keeps 24 h") << QTime(23, 0) << "h a"
                                           << "23 a";
        // "Mma" reads as the minute token Mm followed by a lone a, which is copied and leaves the
        // 24-hour clock in place.
        QTest::newRow("calendar list entry") << QTime(15, 7) << "Hh:Mma"
                                             << "15:07a";
    }
    void twelveHourClock() {
        QFETCH(QTime, time);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(DateFormatter::Format(QDateTime(QDate(2021, 2, 3), time), format), text);
    }

    // Weeks begin on Sunday and week 1 holds 1 January. A year that starts on a Saturday therefore
    // has a one-day first week, and week 2 begins the next day.
    void weeks_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text"); // "w ww"
        QTest::newRow("Sunday 1 Jan 2023") << QDate(2023, 1, 1) << "1 1";
        QTest::newRow("Saturday 7 Jan 2023") << QDate(2023, 1, 7) << "7 1";
        QTest::newRow("Sunday 8 Jan 2023") << QDate(2023, 1, 8) << "1 2";
        QTest::newRow("Saturday 1 Jan 2022") << QDate(2022, 1, 1) << "7 1";
        QTest::newRow("Sunday 2 Jan 2022") << QDate(2022, 1, 2) << "1 2";
        // 2000 starts on a Saturday and, being a leap year, ends on a Sunday, which opens a 54th
        // week. 2023 starts on a Sunday, so its last day falls in week 53.
        QTest::newRow("leap year ends in week 54") << QDate(2000, 12, 31) << "1 54";
        QTest::newRow("31 Dec 2023") << QDate(2023, 12, 31) << "1 53";
    }
    void weeks() {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(DateFormatter::Format(QDateTime(date, QTime(0, 0)), QStringLiteral("w ww")), text);
    }

    void otherDates_data() {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("serial of 30 Dec 1899")
            << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << "dddddd"
            << "0";
        // The time of day does not change the serial: noon on 1 January 2000 still gives the whole
        // day count 36526.
        QTest::newRow("serial of 1 Jan 2000")
            << QDateTime(QDate(2000, 1, 1), QTime(12, 0)) << "dddddd"
            << "36526";
        QTest::newRow("quarter 4") << QDateTime(QDate(2020, 10, 1), QTime(0, 0)) << "q"
                                   << "4";
        QTest::newRow("leap day of year") << QDateTime(QDate(2020, 12, 31), QTime(0, 0)) << "y"
                                          << "366";
        QTest::newRow("yy of 2005") << QDateTime(QDate(2005, 1, 1), QTime(0, 0)) << "yy"
                                    << "05";
        // h, n and s are not padded, so each field prints a single digit just after midnight.
        QTest::newRow("midnight") << QDateTime(QDate(2005, 1, 1), QTime(0, 0, 7)) << "h:n:s"
                                  << "0:0:7";
    }
    void otherDates() {
        QFETCH(QDateTime, when);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(DateFormatter::Format(when, format), text);
    }

    // Box text equal to a built-in sample maps back to that sample's format. Anything else is
    // taken as a format typed by the user and returned untouched, spaces included.
    void formatForChoice_data() {
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QString>("format");
        QTest::newRow("selected at load") << "23:59:59"
                                          << "Hh:Mm:Ss";
        QTest::newRow("first sample") << "Jul. 4, 1776"
                                      << "mmm. D, yyyy";
        QTest::newRow("typed") << "dddd mmmm d"
                               << "dddd mmmm d";
        QTest::newRow("typed, kept unchanged") << " Hh "
                                               << " Hh ";
    }
    void formatForChoice() {
        QFETCH(QString, boxText);
        QFETCH(QString, format);
        QCOMPARE(DateFormatter::FormatForChoice(boxText), format);
    }

    // The help table has 27 entries, opening with the time separator and closing with the
    // lower-case twelve-hour marker.
    void helpTableTokens() {
        const QList<DateFormatToken> tokens = DateFormatter::Tokens();
        QCOMPARE(tokens.size(), 27);
        QCOMPARE(tokens.first().token, QStringLiteral(":"));
        QCOMPARE(tokens.first().description, QStringLiteral("Time separator"));
        QCOMPARE(tokens.last().token, QStringLiteral("a/p"));
        QCOMPARE(tokens.last().description, QStringLiteral("Twelve-hour clock, with (a or p)."));
    }
};

QTEST_GUILESS_MAIN(TestDateFormatter)
#include "tst_dateformatter.moc"
