// The date-format language: a format string read from left to right, tokens replaced by
// parts of a date and time, every other character copied. Used by Time / Date (Now), the
// calendar and `tavo-text date`.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace tavo {

struct DateFormatToken {
    QString token;
    QString description;
};

struct BuiltInDateFormat {
    QString sample; // what the format prints for 4 July 1776, 23:59:59
    QString format;
};

class DateFormatter {
public:
    // The format Tavo starts with when none is stored.
    static QString DefaultFormat();

    // Tokens match in either case and the longest token wins. "m"/"mm" right after an
    // hour token (only ":", "/" or blanks between) is the minute, elsewhere the month. Any
    // AM/PM token ("AM/PM", "am/pm", "A/P", "a/p", "AMPM") puts the hours on the
    // twelve-hour clock; the designator's case follows the token's first letter.
    // "dddddd" prints the date serial number: whole days since 30 December 1899
    // (negative before it). A lone "a" or "p" that starts no AM/PM token is copied
    // unchanged. Names are English, separators "/" and ":".
    static QString Format(const QDateTime& when, const QString& format);

    // The tokens with their descriptions, in the order of the calendar's help table.
    static QList<DateFormatToken> Tokens();
    // The Date / Time Format dialog's list: sample and format, by position.
    static QList<BuiltInDateFormat> BuiltInFormats();
    // What the Date / Time Format dialog's box stands for: a listed sample gives its
    // format, any other text is a format typed by hand and used unchanged.
    static QString FormatForChoice(const QString& boxText);
    // What the dialog's box opens with for the format in use: its sample when it is a
    // built-in format, else the format itself, as typed by hand.
    static QString ChoiceForFormat(const QString& format);
    // The moment the built-in samples show.
    static QDateTime SampleMoment();
};

} // namespace tavo
