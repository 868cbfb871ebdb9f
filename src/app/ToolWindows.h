// The insertion tools' windows as the main window uses them: the calculator (F4), the
// calendar (F2), the time now (F1) and the Date / Time Format dialog.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tavo {

class MainWindowLogic;
class UiPort;
class frmCalculator;

class ToolWindows : public QObject {
    Q_OBJECT
public:
    ToolWindows(QWidget* owner, MainWindowLogic& logic, UiPort& ui);
    ~ToolWindows() override;

    // Opens the calculator, or brings the open one forward: a second F4 joins the same
    // calculator. Its "OK" inserts at the caret of the document shown at that moment.
    void InsertFromCalc();
    void InsertTimeNow();
    void InsertFromCalendar();
    void ChooseDateTimeFormat();

    // The loaded calculator, null when it is not loaded.
    frmCalculator* calculator() const;

private:
    QWidget* m_owner;
    MainWindowLogic& m_logic;
    UiPort& m_ui;
    QPointer<frmCalculator> m_calculator;
};

} // namespace tavo
