/*
 * Formats a date and time with a pattern of letter tokens, and pairs built-in patterns with the
 * sample texts shown in the format box. Format reads the pattern once, left to right. At each
 * position it tries, in order, an AM/PM token, a separator, a letter run, and otherwise copies a
 * literal character. An AM/PM token anywhere in the pattern switches every hour token to a
 * twelve-hour clock. FormatForChoice and ChoiceForFormat translate between a sample and its
 * pattern, and pass unknown text through unchanged.
 */
#include "tools/DateFormatter.h"

namespace tavo {

namespace {

const char* const MonthNames[] = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};
const char* const DayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                "Thursday", "Friday", "Saturday"};

// Tokens made of one repeated letter, longest first within each letter.
struct Run {
    char letter;
    int lengths[4];
};
// Each letter lists its token lengths longest first, and zeros fill unused slots. A run longer
// than any length splits: "ddddd" is read as dddd then d, and "yyy" as yy then y.
const Run Runs[] = {
    {'d', {6, 4, 3, 2}}, // "d" alone is handled with the others below
    {'w', {2, 0, 0, 0}}, {'m', {4, 3, 2, 0}}, {'y', {4, 2, 0, 0}},
    {'h', {2, 0, 0, 0}}, {'n', {2, 0, 0, 0}}, {'s', {2, 0, 0, 0}},
};

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// How many times `letter` repeats at `pos`, in either case.
int runLength(const QString& format, qsizetype pos, char letter) {
    int n = 0;
    while (pos + n < format.size() && format.at(pos + n).toLower() == QLatin1Char(letter))
        ++n;
    return n;
}

bool startsWithNoCase(const QString& format, qsizetype pos, QLatin1StringView token) {
    // mid stops at the end of the text, so a token that would run past the end never matches.
    return format.mid(pos, token.size()).compare(token, Qt::CaseInsensitive) == 0;
}

const QLatin1StringView AmPmTokens[] = {QLatin1StringView("am/pm"), QLatin1StringView("ampm"),
                                        QLatin1StringView("a/p")};

// The AM/PM token at pos, or an empty view.
QLatin1StringView amPmTokenAt(const QString& format, qsizetype pos) {
    // The comparison ignores case, so AMPM, AmPm and am/pm all match.
    for (QLatin1StringView token : AmPmTokens)
        if (startsWithNoCase(format, pos, token)) return token;
    return {};
}

bool hasAmPmToken(const QString& format) {
    // Every position is tested, not only token starts, so the clock is decided before any output
    // is written.
    for (qsizetype i = 0; i < format.size(); ++i)
        if (!amPmTokenAt(format, i).isEmpty()) return true;
    return false;
}

QString two(int n) {
    // Pads to two digits with a leading zero: 7 gives "07".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Week 1 is the week (Sunday to Saturday) that holds 1 January.
int weekOfYear(const QDate& date) {
    // If the year's first day is a Tuesday, jan1 is 2. Day 5 of the year gives (4 + 2) / 7 + 1 =
    // 1, and day 6, the following Sunday, gives 2.
    const int jan1 = QDate(date.year(), 1, 1).dayOfWeek() % 7; // Sunday 0
    return (date.dayOfYear() - 1 + jan1) / 7 + 1;
}

} // namespace

QString DateFormatter::DefaultFormat() {
    return QStringLiteral("yyyy/Mm/Dd h:Mm:Ss AMPM");
}

QString DateFormatter::Format(const QDateTime& when, const QString& format) {
    const QDate date = when.date();
    const QTime time = when.time();
    const bool twelveHour = hasAmPmToken(format);
    int hour = time.hour();
    // Hour 0 becomes 12, and 13 to 23 become 1 to 11. The designator below still reads the 24-hour
    // hour.
    if (twelveHour) {
        hour %= 12;
        if (hour == 0) hour = 12;
    }
    const int weekday = date.dayOfWeek() % 7; // Sunday 0

    QString out;
    bool afterHour = false; // only separators or blanks since the last hour token
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        const QChar lower = c.toLower();

        const QLatin1StringView amPm = amPmTokenAt(format, i);
        if (!amPm.isEmpty()) {
            // The case of the token's first character picks the case of the designator, so "Am/pm"
            // prints "AM".
            const bool upper = c.isUpper();
            QString designator = time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            // a/p keeps only the first letter, "A" or "P".
            if (amPm == QLatin1StringView("a/p")) designator.truncate(1);
            out += upper ? designator : designator.toLower();
            i += amPm.size();
            afterHour = false;
            continue;
        }
        // Separators and blanks are copied as they stand and do not clear afterHour. So in "h:mm"
        // the "mm" after the colon is read as minutes.
        if (c == QLatin1Char(':') || c == QLatin1Char('/') || isBlank(c)) {
            out += c;
            ++i;
            continue;
        }
        int length = 0;
        for (const Run& run : Runs) {
            if (lower != QLatin1Char(run.letter)) continue;
            const int available = runLength(format, i, run.letter);
            for (int candidate : run.lengths)
                if (candidate > 0 && candidate <= available) {
                    length = candidate;
                    break;
                }
            // A run shorter than every listed length still takes one character, as a single-letter
            // token.
            if (length == 0) length = 1;
            break;
        }
        // q is not in Runs, so each q is its own one-letter token and "qq" prints the quarter
        // twice.
        if (length == 0 && lower == QLatin1Char('q')) length = 1;
        // Any other character is copied literally and ends the hour context, so an m after it
        // means the month.
        if (length == 0) {
            out += c;
            ++i;
            afterHour = false;
            continue;
        }

        const char letter = char(lower.unicode());
        bool hourToken = false;
        switch (letter) {
        case 'd':
            // Only lengths 1 to 4 and 6 can reach here. Length 6 prints the number of days from
            // the fixed base date in the code to the date.
            if (length == 1)
                out += QString::number(date.day());
            else if (length == 2)
                out += two(date.day());
            else if (length == 3)
                out += QString::fromLatin1(DayNames[weekday]).left(3);
            else if (length == 4)
                out += QString::fromLatin1(DayNames[weekday]);
            else
                out += QString::number(QDate(1899, 12, 30).daysTo(date));
            break;
        case 'w':
            // One w is the weekday from Sunday 1 to Saturday 7. Two give the week of the year.
            out += QString::number(length == 1 ? weekday + 1 : weekOfYear(date));
            break;
        case 'm':
            // m means minutes only in one or two letters and only right after an hour token, with
            // separators and blanks in between allowed. "mmm" and "mmmm" are always month names.
            if (length <= 2 && afterHour)
                out += length == 1 ? QString::number(time.minute()) : two(time.minute());
            else if (length == 1)
                out += QString::number(date.month());
            else if (length == 2)
                out += two(date.month());
            else if (length == 3)
                out += QString::fromLatin1(MonthNames[date.month() - 1]).left(3);
            else
                out += QString::fromLatin1(MonthNames[date.month() - 1]);
            break;
        case 'q':
            out += QString::number((date.month() - 1) / 3 + 1);
            break;
        case 'y':
            // A single y is the day of the year, not a year.
            if (length == 1)
                out += QString::number(date.dayOfYear());
            else if (length == 2)
                out += two(((date.year() % 100) + 100) % 100);
            else
                out += QString::number(date.year());
            break;
        case 'h':
            out += length == 1 ? QString::number(hour) : two(hour);
            hourToken = true;
            break;
        case 'n':
            out += length == 1 ? QString::number(time.minute()) : two(time.minute());
            break;
        case 's':
            out += length == 1 ? QString::number(time.second()) : two(time.second());
            break;
        }
        // Every token other than h clears the hour context. In "h dd mm", the dd token clears it,
        // so mm prints the month.
        afterHour = hourToken;
        i += length;
    }
    return out;
}

QList<DateFormatToken> DateFormatter::Tokens() {
    // The list is built fresh on each call from this fixed table and keeps the table's order.
    static const char* const table[][2] = {
        {":", "Time separator"},
        {"/", "Date separator"},
        {"d", "Day (1 - 31)."},
        {"dd", "Day (01 - 31)."},
        {"ddd", "Day (Sun - Sat)."},
        {"dddd", "Day (Sunday - Saturday)."},
        {"dddddd", "Date serial number."},
        {"w", "Day of the week (1 - 7)."},
        {"ww", "Week of the year (1 - 54)."},
        {"m", "Month (1 - 12)."},
        {"mm", "Month (01 - 12)."},
        {"mmm", "Month (Jan - Dec)."},
        {"mmmm", "Month (January - December)."},
        {"q", "Quarter of the year (1 - 4)."},
        {"y", "Day of the year (1 - 366)."},
        {"yy", "Year as a 2-digit number (00 - 99)."},
        {"yyyy", "Year as a 4-digit number (100 - 9999)."},
        {"h", "Hour (0 - 23)."},
        {"Hh", "Hour (00 - 23)."},
        {"N", "Minute (0 - 59)."},
        {"Nn", "Minute (00 - 59)."},
        {"S", "Second (0 - 59)."},
        {"Ss", "Second (00 - 59)."},
        {"AM/PM", "Twelve-hour clock with (AM or PM)."},
        {"am/pm", "Twelve-hour clock, with (am or pm)."},
        {"A/P", "Twelve-hour clock, with (A or P)."},
        {"a/p", "Twelve-hour clock, with (a or p)."},
    };
    QList<DateFormatToken> tokens;
    for (const auto& row : table)
        tokens.append({QString::fromLatin1(row[0]), QString::fromLatin1(row[1])});
    return tokens;
}

QList<BuiltInDateFormat> DateFormatter::BuiltInFormats() {
    // The lookups below compare whole strings exactly and with case, and the first matching row
    // wins.
    return {
        {QStringLiteral("Jul. 4, 1776"), QStringLiteral("mmm. D, yyyy")},
        {QStringLiteral("7/4/1776"), QStringLiteral("m/d/yyyy")},
        {QStringLiteral("4/7/1776"), QStringLiteral("d/m/yyyy")},
        {QStringLiteral("17760704 23:59:59"), QStringLiteral("yyyyMmDd Hh:Mm:Ss")},
        {QStringLiteral("1776/07/04 11:59:59 PM"), QStringLiteral("yyyy/Mm/Dd h:Mm:Ss AMPM")},
        {QStringLiteral("23:59:59"), QStringLiteral("Hh:Mm:Ss")},
        {QStringLiteral("11:59:59 PM"), QStringLiteral("h:Mm:Ss AMPM")},
    };
}

QString DateFormatter::FormatForChoice(const QString& boxText) {
    for (const BuiltInDateFormat& f : BuiltInFormats())
        if (f.sample == boxText) return f.format;
    // Text that is not a sample is taken as a pattern itself, so a custom format typed into the
    // box passes through.
    return boxText;
}

QString DateFormatter::ChoiceForFormat(const QString& format) {
    for (const BuiltInDateFormat& f : BuiltInFormats())
        if (f.format == format) return f.sample;
    // A pattern with no built-in sample is shown as itself.
    return format;
}

QDateTime DateFormatter::SampleMoment() {
    return QDateTime(QDate(1776, 7, 4), QTime(23, 59, 59));
}

} // namespace tavo
