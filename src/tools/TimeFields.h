// The calendar's time picker: hour (1 to 12), minute, second and "AM"/"PM" kept as the
// texts of four small fields, with the rules for typing into them, the range resets and
// the up/down steps.
#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>

namespace tavo {

class TimeFields {
public:
    enum Field { Hour = 0, Minute = 1, Second = 2, AmPm = 3 };

    // Hour on the twelve-hour clock with "AM" or "PM", each number with two digits.
    static TimeFields FromTime(const QTime& time);

    QString text[4];

    // Whether a typed character goes into the hour, minute or second field: digits and
    // Backspace only.
    static bool AcceptsCharacter(QChar c);
    // The AM/PM field's text after a typed character: "a"/"A" gives "AM", "p"/"P" gives
    // "PM"; anything else leaves it as it is.
    static QString AmPmAfterCharacter(const QString& current, QChar c);
    // The text a field holds after a change: an hour outside 1 to 12 becomes "01", a
    // minute or second outside 0 to 59 becomes "00".
    static QString Checked(int field, const QString& text);
    // The up/down buttons: the last two characters of "0" followed by the value one up
    // or down, then checked; the AM/PM field toggles ("AM" to "PM", anything else to "AM").
    static QString Stepped(int field, const QString& text, bool up);

    // The hour of the day from the hour and AM/PM fields: with "PM" 12 stays and 1 to 11
    // give 13 to 23; otherwise 12 gives 0 and 1 to 11 stay.
    int hourOfDay() const;
    QTime time() const;
    // The day of `date` with the time of the fields.
    QDateTime on(const QDate& date) const { return QDateTime(date, time()); }
};

} // namespace tavo
