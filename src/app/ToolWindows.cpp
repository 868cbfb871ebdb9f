#include "app/ToolWindows.h"

#include "app/frmCalculator.h"
#include "app/frmCalendar.h"
#include "app/frmDateTimeFormat.h"
#include "shell/MainWindowLogic.h"

#include <QDateTime>
#include <QWidget>

namespace tavo {

ToolWindows::ToolWindows(QWidget* owner, MainWindowLogic& logic, UiPort& ui)
    : m_owner(owner), m_logic(logic), m_ui(ui) {}

ToolWindows::~ToolWindows() {
    // The calculator refers to the UI port; it must not outlive it.
    delete m_calculator.data();
}

frmCalculator* ToolWindows::calculator() const {
    return m_calculator.data();
}

void ToolWindows::InsertFromCalc() {
    if (!m_calculator) {
        m_calculator = new frmCalculator(m_ui, m_owner);
        // Nothing waits for the calculator: its result goes to whatever document is
        // current when "OK" is pressed, so closing documents meanwhile is harmless.
        connect(m_calculator, &frmCalculator::resultReady, this, [this](double result) {
            m_logic.tools.InsertCalcResult(result);
            m_owner->activateWindow();
        });
    }
    m_calculator->open();
}

void ToolWindows::InsertTimeNow() {
    m_logic.tools.InsertTimeNow(QDateTime::currentDateTime());
}

void ToolWindows::InsertFromCalendar() {
    QDateTime when = QDateTime::currentDateTime();
    QString format = m_logic.tools.gDateTimeFormat;
    const bool accepted = frmCalendar::GetDate(m_owner, &when, &format);
    m_logic.tools.InsertCalendarDate(accepted, when, format);
}

void ToolWindows::ChooseDateTimeFormat() {
    QString format = m_logic.tools.gDateTimeFormat;
    if (frmDateTimeFormat::Choose(m_owner, &format)) m_logic.tools.setDateTimeFormat(format);
}

} // namespace tavo
