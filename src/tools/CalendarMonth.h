// The calendar's month: where each day sits in the seven-by-six grid (Sunday in the first
// column), which day a point hits, and how the navigation steps move the current date.
// Sizes are in pixels; the dialog only draws what this computes.
#pragma once

#include <QDate>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavo {

class CalendarMonth {
public:
    enum class Step {
        DayBack,
        DayForward,
        WeekBack,
        WeekForward,
        MonthBack,
        MonthForward,
        YearBack,
        YearForward
    };

    // The month of `date` (any day in it).
    explicit CalendarMonth(const QDate& date);

    // Weekday of the 1st, Sunday 0 to Saturday 6.
    int offset() const { return m_offset; }
    int dayCount() const { return m_dayCount; }
    const QDate& first() const { return m_first; }

    // Column and row (0 to 6, 0 to 5) of a day of this month.
    QPoint cellOf(int day) const;
    QRect cellRect(int day, const QSize& cell) const;
    // Top-left corner of a text of the given size centred in the day's cell.
    QPoint textPosition(int day, const QSize& cell, const QSize& textSize) const;
    // The day under a point of the grid, or 0 when the point hits no day of the month.
    int dayAt(const QPoint& point, const QSize& cell) const;
    // Today's number is bold only while today's month is on show.
    bool isBold(int day, const QDate& today) const;
    // "mmmm yyyy", e.g. "July 1776".
    QString caption() const;

    // One cell of a grid whose drawing area is `inner` pixels: one pixel is kept for the
    // frame's last line, the rest split into seven columns and six rows.
    static QSize CellSize(const QSize& inner);
    // Month and year steps keep the day of the month, or take the last day of a shorter
    // target month.
    static QDate Move(const QDate& date, Step step);
    // The step a navigation key on the grid asks for (Qt key codes).
    static std::optional<Step> StepForKey(int key);
    // The format box's list; a non-empty caller's format is appended (even if listed).
    static QStringList FormatList(const QString& callerFormat = QString());

private:
    QDate m_first;
    int m_offset = 0;
    int m_dayCount = 0;
};

} // namespace tavo
