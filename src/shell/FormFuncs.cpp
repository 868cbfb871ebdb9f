/*
 * Builds registry-style key paths and converts the main window's stored placement strings to a
 * clamped rectangle and back. Key paths trim spaces, then turn characters outside the key set into
 * "-". Restoring rounds each stored number, fits the size into the screen first and then the
 * position.
 */
#include "shell/FormFuncs.h"

#include "core/LeadingNumber.h"
#include "shell/Settings.h"

namespace tavo {

namespace {

bool isKeyChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
           u == u'.';
}

// Trims spaces only, as the stored key names always have.
QString trimSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// The backslash survives only for ApplicationKey, where it separates key levels; WindowKey passes
// only X, so the backslash after programFolder also becomes "-".
QString replaceNonKeyChars(QString text, bool keepBackslash) {
    for (QChar& c : text) {
        if (!isKeyChar(c) && !(keepBackslash && c == QLatin1Char('\\'))) c = QLatin1Char('-');
    }
    return text;
}

int storedTwips(const QString& text) {
    return RoundHalfEven(LeadingNumber(text));
}

} // namespace

QString ApplicationKey(const QString& company, const QString& product) {
    return replaceNonKeyChars(
        trimSpaces(QStringLiteral("SOFTWARE\\") + company + QLatin1Char('\\') + product), true);
}

QString WindowKey(const QString& company, const QString& programFolder, const QString& exeBaseName,
                  const QString& windowName) {
    const QString x =
        programFolder + QLatin1Char('\\') + exeBaseName + QLatin1Char('-') + windowName;
    return QStringLiteral("SOFTWARE\\") + company + QStringLiteral("\\forms\\") +
           replaceNonKeyChars(trimSpaces(x), false);
}

Placement RestorePlacement(const StoredPlacement& stored, const QRect& screen,
                           const QSize& designSize) {
    const int h = storedTwips(stored.h);
    const int w = storedTwips(stored.w);
    // Positions are kept relative to the available area while clamping.
    qint64 top = qint64(storedTwips(stored.t)) - screen.top();
    qint64 left = qint64(storedTwips(stored.l)) - screen.left();
    int height = designSize.height();
    int width = designSize.width();

    if (h > 0) height = h;
    if (w > 0) width = w;
    // The floor of 500 comes before the cap, so on an area smaller than 500 the window still fits.
    if (height < 500) height = 500;
    if (height > screen.height()) height = screen.height();
    if (width < 500) width = 500;
    if (width > screen.width()) width = screen.width();
    if (top < 0) top = 0;
    // Since height is at most the area's height here, this bound is never negative. For example,
    // an area 9000 tall with height 6000 moves top 5000 to 3000.
    if (top > screen.height() - height) top = screen.height() - height;
    if (left < 0) left = 0;
    if (left > screen.width() - width) left = screen.width() - width;

    Placement result;
    result.geometry = QRect(int(screen.left() + left), int(screen.top() + top), width, height);
    bool found = false;
    // found stays false when s holds no number, and the state stays Normal.
    const int state = RoundHalfEven(LeadingNumber(stored.s, &found));
    // An unknown state number is refused, which leaves the window normal.
    if (found && state >= 0 && state <= 2) result.state = WindowState(state);
    return result;
}

QList<QPair<QString, QString>> SavePlacement(WindowState state, const QRect& geometry) {
    QList<QPair<QString, QString>> values;
    values.append({Settings::PlacementState.key(), QString::number(int(state))});
    if (state != WindowState::Normal) return values;
    values.append({Settings::PlacementHeight.key(), QString::number(geometry.height())});
    values.append({Settings::PlacementWidth.key(), QString::number(geometry.width())});
    values.append({Settings::PlacementTop.key(), QString::number(geometry.top())});
    values.append({Settings::PlacementLeft.key(), QString::number(geometry.left())});
    return values;
}

} // namespace tavo
