/*
 * Draws one month of day numbers inside a sunken frame and turns keys and mouse clicks into moves
 * of the current date and accept or cancel signals. CalendarMonth supplies cell sizes, text
 * positions, bold days, hit testing and key steps, while this widget keeps only the current date,
 * `today` and a flag that links a press to its release. `setCurrent` repaints only when the date
 * really changes, and the handlers emit `currentChanged` after it. A click on a day emits
 * `currentChanged` on the press and `accepted` on the release.
 */
#include "app/CalendarGrid.h"

#include "tools/CalendarMonth.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tavo {

// Both dates start as the present day; `today` is public, so a test can overwrite it before the
// first paint.
CalendarGrid::CalendarGrid(QWidget* parent)
    : QFrame(parent), today(QDate::currentDate()), m_current(QDate::currentDate()) {
    setObjectName(QStringLiteral("picMonth"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    // StrongFocus lets the grid take focus by Tab or by click, so the arrow keys reach
    // `keyPressEvent`.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
}

// An invalid date or the date already shown changes nothing and causes no repaint.
void CalendarGrid::setCurrent(const QDate& date) {
    if (!date.isValid() || date == m_current) return;
    m_current = date;
    update();
}

QSize CalendarGrid::cellSize() const {
    return CalendarMonth::CellSize(contentsRect().size());
}

void CalendarGrid::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    // Translating by the contents origin keeps CalendarMonth's positions inside the two-pixel
    // sunken border; `mousePressEvent` subtracts the same origin.
    painter.translate(contentsRect().topLeft());
    const CalendarMonth month(m_current);
    const QSize cell = cellSize();
    QFont regular = font();
    regular.setBold(false);
    QFont bold = regular;
    bold.setBold(true);
    painter.setPen(palette().color(QPalette::WindowText));
    for (int day = 1; day <= month.dayCount(); ++day) {
        painter.setFont(month.isBold(day, today) ? bold : regular);
        const QString number = QString::number(day);
        // The metrics are taken per day from the font just chosen, because a bold number is wider
        // than a regular one.
        const QFontMetrics metrics(painter.font());
        const QSize textSize(metrics.horizontalAdvance(number), metrics.height());
        const QPoint at = month.textPosition(day, cell, textSize);
        painter.drawText(QRect(at, textSize), Qt::AlignLeft | Qt::AlignTop, number);
    }
    // The current day looks sunken: shadow on the left and top, highlight right and below.
    const QRect r = month.cellRect(m_current.day(), cell);
    // The corners span one whole cell: a 30x20 cell at (60,40) gives lower left (60,60), upper
    // right (90,40) and lower right (90,60).
    const QPoint lowerLeft(r.left(), r.top() + cell.height());
    const QPoint upperLeft = r.topLeft();
    const QPoint upperRight(r.left() + cell.width(), r.top());
    const QPoint lowerRight(r.left() + cell.width(), r.top() + cell.height());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(lowerLeft, upperLeft);
    painter.drawLine(upperLeft, upperRight);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(upperRight, lowerRight);
    painter.drawLine(lowerRight, lowerLeft);
}

void CalendarGrid::keyPressEvent(QKeyEvent* event) {
    // When the key is a navigation step, `currentChanged` is emitted even if `setCurrent` ignored
    // the move, so listeners then get the unchanged date.
    if (const auto step = CalendarMonth::StepForKey(event->key())) {
        setCurrent(CalendarMonth::Move(m_current, *step));
        emit currentChanged(m_current);
        return; // consumed
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit accepted();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        emit cancelled();
        return;
    }
    // Other keys go to QFrame, which leaves them unhandled so they can reach the parent.
    QFrame::keyPressEvent(event);
}

void CalendarGrid::mousePressEvent(QMouseEvent* event) {
    const CalendarMonth month(m_current);
    const QPoint at = event->position().toPoint() - contentsRect().topLeft();
    // `dayAt` gets the point in the same contents-relative frame that painting uses.
    const int day = month.dayAt(at, cellSize());
    // A miss (a day of 0 or less) keeps the date, but the press is still recorded, so its release
    // still accepts.
    if (day > 0) {
        // The hit day lies in the month on show, so the year and month are taken from the current
        // date.
        setCurrent(QDate(m_current.year(), m_current.month(), day));
        emit currentChanged(m_current);
    }
    m_pressed = true;
}

void CalendarGrid::mouseReleaseEvent(QMouseEvent* event) {
    Q_UNUSED(event);
    // The click that follows a press accepts, whether or not the press hit a day.
    if (m_pressed) {
        m_pressed = false;
        emit accepted();
    }
}

// Qt sends the second press of a double click here and not to `mousePressEvent`, so `m_pressed`
// stays false and the following release emits nothing more.
void CalendarGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    Q_UNUSED(event);
    emit accepted();
}

} // namespace tavo
