// The calendar's day grid: one month, Sunday in the first column, today's number bold
// while its month is on show, the current day framed so it looks sunken. Where things sit
// comes from CalendarMonth; this only draws and reports keys and clicks.
#pragma once

#include <QDate>
#include <QFrame>

namespace tavo {

class CalendarGrid : public QFrame {
    Q_OBJECT
public:
    explicit CalendarGrid(QWidget* parent = nullptr);

    QDate current() const { return m_current; }
    void setCurrent(const QDate& date);
    // Pixels of one day's cell.
    QSize cellSize() const;

    // Overridable for tests; the present day otherwise.
    QDate today;

signals:
    // A navigation key or a press on a day moved the current date.
    void currentChanged(const QDate& date);
    void accepted();
    void cancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QDate m_current;
    bool m_pressed = false;
};

} // namespace tavo
