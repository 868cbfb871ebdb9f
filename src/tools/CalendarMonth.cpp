/*
 * Lays out one month on a seven-column grid and maps between day numbers, grid cells and pixel
 * points. The constructor fixes the month's 1st, its weekday offset and its day count. cellOf,
 * cellRect, textPosition and dayAt all derive from that offset, so for the same cell size a point
 * from dayAt and a rectangle from cellRect agree. Move and StepForKey are static: a key gives a
 * step, the step moves a date, and the dialog builds a new month from the result.
 */
#include "tools/CalendarMonth.h"

#include "tools/DateFormatter.h"

#include <Qt>

namespace tavo {

// QDate::dayOfWeek counts Monday 1 to Sunday 7, so % 7 turns Sunday into 0 and leaves Monday to
// Saturday as 1 to 6.
CalendarMonth::CalendarMonth(const QDate& date)
    : m_first(date.year(), date.month(), 1), m_offset(m_first.dayOfWeek() % 7),
      m_dayCount(m_first.daysInMonth()) {}

QPoint CalendarMonth::cellOf(int day) const {
    // The zero-based index of the day in the grid, read row by row: with the 1st on a Wednesday
    // (offset 3), day 10 gives e = 12, which is column 5, row 1.
    const int e = m_offset + day - 1;
    return QPoint(e % 7, e / 7);
}

QRect CalendarMonth::cellRect(int day, const QSize& cell) const {
    const QPoint c = cellOf(day);
    return QRect(c.x() * cell.width(), c.y() * cell.height(), cell.width(), cell.height());
}

// Centring uses integer division, so an odd leftover pixel goes to the right and bottom. A text
// wider than its cell gets a negative offset and spills out on both sides.
QPoint CalendarMonth::textPosition(int day, const QSize& cell, const QSize& textSize) const {
    const QPoint c = cellOf(day);
    return QPoint(c.x() * cell.width() + (cell.width() - textSize.width()) / 2,
                  c.y() * cell.height() + (cell.height() - textSize.height()) / 2);
}

int CalendarMonth::dayAt(const QPoint& point, const QSize& cell) const {
    // A zero or negative cell size would divide by zero. Negative coordinates would truncate
    // toward zero into column or row 0 and hit a wrong day, so both cases return 0 first.
    if (cell.width() <= 0 || cell.height() <= 0 || point.x() < 0 || point.y() < 0) return 0;
    const int column = point.x() / cell.width();
    const int row = point.y() / cell.height();
    // A point right of the seventh column would otherwise count as next row's Sunday.
    if (column > 6) return 0;
    // This is the inverse of cellOf: column 2, row 0 with offset 3 gives day 0, and the range
    // check turns that blank before the 1st into 0.
    const int day = column + 7 * row - m_offset + 1;
    return day >= 1 && day <= m_dayCount ? day : 0;
}

bool CalendarMonth::isBold(int day, const QDate& today) const {
    return day == today.day() && today.month() == m_first.month() && today.year() == m_first.year();
}

QString CalendarMonth::caption() const {
    return DateFormatter::Format(QDateTime(m_first, QTime(0, 0)), QStringLiteral("mmmm yyyy"));
}

// Integer division drops the remainder: an inner area of 141 by 121 pixels gives cells of 20 by
// 20.
QSize CalendarMonth::CellSize(const QSize& inner) {
    return QSize((inner.width() - 1) / 7, (inner.height() - 1) / 6);
}

QDate CalendarMonth::Move(const QDate& date, Step step) {
    // QDate's month and year arithmetic already takes the last day of a shorter month.
    switch (step) {
    case Step::DayBack:
        return date.addDays(-1);
    case Step::DayForward:
        return date.addDays(1);
    case Step::WeekBack:
        return date.addDays(-7);
    case Step::WeekForward:
        return date.addDays(7);
    case Step::MonthBack:
        return date.addMonths(-1);
    case Step::MonthForward:
        return date.addMonths(1);
    case Step::YearBack:
        return date.addYears(-1);
    case Step::YearForward:
        return date.addYears(1);
    }
    // This is reached only for a Step value outside the listed ones, and the date comes back
    // unchanged.
    return date;
}

std::optional<CalendarMonth::Step> CalendarMonth::StepForKey(int key) {
    // Only the arrow and page keys map to steps. YearBack and YearForward have no key here, and
    // any other key gives nothing.
    switch (key) {
    case Qt::Key_Left:
        return Step::DayBack;
    case Qt::Key_Right:
        return Step::DayForward;
    case Qt::Key_Up:
        return Step::WeekBack;
    case Qt::Key_Down:
        return Step::WeekForward;
    case Qt::Key_PageUp:
        return Step::MonthBack;
    case Qt::Key_PageDown:
        return Step::MonthForward;
    default:
        return std::nullopt;
    }
}

QStringList CalendarMonth::FormatList(const QString& callerFormat) {
    QStringList list{QStringLiteral("mmm dd, yyyy"), QStringLiteral("mm/dd/yyyy"),
                     QStringLiteral("mm/dd/yy"), QStringLiteral("mmm dd, yyyy Hh:Mma"),
                     QStringLiteral("yyyymmdd")};
    // The caller's format is appended without checking for duplicates, so it can appear twice in
    // the list.
    if (!callerFormat.isEmpty()) list.append(callerFormat);
    return list;
}

} // namespace tavo
