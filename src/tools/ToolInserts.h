// What the insertion tools put into the document: the time now (F1), the calendar's date
// (F2) and the calculator's result (F4), and the current date/time format they share.
// Each writes at the editor's caret, so the value always lands in the document shown at
// that moment.
#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace tavo {

class DocumentClsHandler;
class Editor;

class ToolInserts {
public:
    ToolInserts(Editor& editor, DocumentClsHandler& docs);

    // The format F1 and the calendar use; "dtf" in the settings.
    QString gDateTimeFormat;
    // Makes `format` current; formatChanged runs when it differs from the one before.
    void setDateTimeFormat(const QString& format);
    std::function<void()> formatChanged;

    // One blank, the moment in gDateTimeFormat, one blank, replacing the selection.
    void InsertTimeNow(const QDateTime& now);
    // After the calendar: on acceptance inserts the chosen moment in the chosen format
    // with a blank before and after; either way the format handed back becomes current.
    void InsertCalendarDate(bool accepted, const QDateTime& chosen, const QString& format);
    // The calculator's result as text, replacing the selection.
    void InsertCalcResult(double result);

private:
    void insert(const QString& text);

    Editor& m_editor;
    DocumentClsHandler& m_docs;
};

} // namespace tavo
