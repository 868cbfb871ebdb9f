// The calendar and time picker behind GetDate: a month grid, a twelve-hour time picker
// and the format box with its help table. Modal and topmost; each GetDate builds it
// afresh.
#pragma once

#include "tools/TimeFields.h"

#include <QDateTime>
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tavo {

class CalendarGrid;

class frmCalendar : public QDialog {
    Q_OBJECT
public:
    explicit frmCalendar(QWidget* owner = nullptr);

    // Shows the calendar over owner, starting from userDate with dateFormat in the format
    // box. On acceptance both receive the chosen values and the result is true; on cancel
    // they stay as they were.
    static bool GetDate(QWidget* owner, QDateTime* userDate, QString* dateFormat,
                        const QString& title = QString());

    // The steps of GetDate before and after showing, for tests that drive the window.
    void prepare(const QDateTime& userDate, const QString& dateFormat, const QString& title);
    bool accepted() const { return m_accepted; }
    QDateTime chosenDateTime() const;
    QString chosenFormat() const;

    CalendarGrid* grid() const { return picMonth; }
    QLineEdit* timeField(int i) const { return txtTime[i]; }
    QComboBox* formatBox() const { return cmbDateFormat; }
    QLabel* monthLabel() const { return lblMonth; }
    QTableWidget* helpTable() const { return List1; }
    QPushButton* upButton() const { return cmdUpTime; }
    QPushButton* downButton() const { return cmdDownTime; }
    QPushButton* helpButton() const { return Command1; }
    QLabel* arrow(int i) const; // 0 "<<", 1 "<", 2 ">", 3 ">>"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

public slots:
    void accept() override;

private:
    void moveTo(const QDate& date);
    void showMonth();
    void onTimeChanged(int field);
    void step(bool up);
    void toggleHelp();

    bool m_accepted = false;
    int m_focusedField = 0;

    QLabel* lblMonth;
    QLabel* lblPrevYear;
    QLabel* lblPrev;
    QLabel* lblNext;
    QLabel* lblNextYear;
    CalendarGrid* picMonth;
    QLabel* Label2;
    QLineEdit* txtTime[4];
    QPushButton* cmdUpTime;
    QPushButton* cmdDownTime;
    QLabel* Label1;
    QComboBox* cmbDateFormat;
    QPushButton* Command1;
    QTableWidget* List1;
};

} // namespace tavo
