#include "tools/TimeFields.h"

#include "core/LeadingNumber.h"

namespace tavo {

namespace {
int fieldValue(const QString& text) {
    return RoundHalfEven(LeadingNumber(text));
}
} // namespace

TimeFields TimeFields::FromTime(const QTime& time) {
    TimeFields fields;
    int hour = time.hour() % 12;
    if (hour == 0) hour = 12;
    fields.text[Hour] = QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
    fields.text[Minute] = QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0'));
    fields.text[Second] = QStringLiteral("%1").arg(time.second(), 2, 10, QLatin1Char('0'));
    fields.text[AmPm] = time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    return fields;
}

bool TimeFields::AcceptsCharacter(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QChar(8);
}

QString TimeFields::AmPmAfterCharacter(const QString& current, QChar c) {
    if (c == QLatin1Char('a') || c == QLatin1Char('A')) return QStringLiteral("AM");
    if (c == QLatin1Char('p') || c == QLatin1Char('P')) return QStringLiteral("PM");
    return current;
}

QString TimeFields::Checked(int field, const QString& text) {
    const int v = fieldValue(text);
    if (field == Hour) return v < 1 || v > 12 ? QStringLiteral("01") : text;
    if (field == Minute || field == Second) return v < 0 || v > 59 ? QStringLiteral("00") : text;
    return text;
}

QString TimeFields::Stepped(int field, const QString& text, bool up) {
    if (field == AmPm)
        return text == QLatin1String("AM") ? QStringLiteral("PM") : QStringLiteral("AM");
    const int v = fieldValue(text) + (up ? 1 : -1);
    return Checked(field, (QStringLiteral("0") + QString::number(v)).right(2));
}

int TimeFields::hourOfDay() const {
    const int h = fieldValue(text[Hour]);
    // The program only ever writes "AM" or "PM"; anything else counts as the morning.
    if (text[AmPm] == QLatin1String("PM")) return h == 12 ? 12 : h + 12;
    return h == 12 ? 0 : h;
}

QTime TimeFields::time() const {
    // Out-of-range values cannot stay in the fields, but a time is built by adding, so
    // a stray value would roll over rather than give an invalid time.
    const int seconds =
        hourOfDay() * 3600 + fieldValue(text[Minute]) * 60 + fieldValue(text[Second]);
    return QTime(0, 0).addSecs(seconds);
}

} // namespace tavo
