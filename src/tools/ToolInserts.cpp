/*
 * Writes the time now, the calendar's date and the calculator's result over the editor's
 * selection. It keeps the date/time format that both date inserts read and the calendar hands
 * back.
 */
#include "tools/ToolInserts.h"

#include "core/DocumentClsHandler.h"
#include "core/Editor.h"
#include "tools/Calculator.h"
#include "tools/DateFormatter.h"

namespace tavo {

ToolInserts::ToolInserts(Editor& editor, DocumentClsHandler& docs)
    : gDateTimeFormat(DateFormatter::DefaultFormat()), m_editor(editor), m_docs(docs) {}

void ToolInserts::insert(const QString& text) {
    m_editor.setSelText(text);
    // Every insert through this helper marks the current document as changed.
    m_docs.SetCurrentChanged(true);
}

void ToolInserts::InsertTimeNow(const QDateTime& now) {
    insert(QLatin1Char(' ') + DateFormatter::Format(now, gDateTimeFormat) + QLatin1Char(' '));
}

void ToolInserts::InsertCalendarDate(bool accepted, const QDateTime& chosen,
                                     const QString& format) {
    if (accepted)
        insert(QLatin1Char(' ') + DateFormatter::Format(chosen, format) + QLatin1Char(' '));
    // This runs even when the calendar was cancelled, so a format picked there stays current.
    setDateTimeFormat(format);
}

void ToolInserts::setDateTimeFormat(const QString& format) {
    // An unchanged format returns before the callback, so listeners hear only of real changes.
    if (format == gDateTimeFormat) return;
    gDateTimeFormat = format;
    if (formatChanged) formatChanged();
}

void ToolInserts::InsertCalcResult(double result) {
    m_editor.setSelText(Calculator::NumberText(result));
}

} // namespace tavo
