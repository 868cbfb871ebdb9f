// The search state and commands of the main window: plain Find / Find Next, regular-
// expression find and replace, plain Replace All and Skip to Line, all on the editor.
// Replacements are written through the editor, whose change notification records the
// undo step.
#pragma once

#include <QString>

#include <functional>

namespace tavo {

class Editor;
class RegExp;
class UiPort;

class SearchEngine {
public:
    SearchEngine(Editor& editor, UiPort& ui);

    // The plain find string last taken from a dialog.
    QString gFindString;
    // Nonzero: plain search matches case.
    int gFindCase = 0;
    // 1 searches towards the end, anything else towards the beginning.
    int gFindDirection = 1;
    // The selection start when the last search ended.
    int gCurPos = 0;
    // The next search is the first since a dialog opened or its find text changed.
    bool gFirstTime = false;

    // Plain search for gFindString from the selection, without wrapping around.
    void FindIt();
    // Empty ReplacementText: find next. Otherwise replace the next match (Multiples false,
    // the replacement taken literally) or every match (Multiples true, $ references
    // expanded; $1 is the whole match).
    void FindItRegEx(const QString& rPattern, bool IgnoreCase, bool Multiples,
                     const QString& ReplacementText);
    // Every occurrence of find in the whole text replaced, as one edit.
    void ReplaceAllPlain(const QString& find, const QString& replacement, bool matchCase);

    // F3: repeats the last plain search, or opens the Find dialog when there is none.
    void FindNext();
    // Asks for a line number and goes there.
    void SkipToLine();

    // Opens the Find dialog (wired by the main window).
    std::function<void()> openFindDialog;

    // The longest text Replace All may make (-1: the largest text a document may hold); a
    // longer one is refused with a message and the text stays as it was.
    void setResultLimit(qint64 characters) { m_resultLimit = characters; }

private:
    qint64 resultLimit() const;

    // Shows a failure of the regular-expression engine; true when there was one.
    bool reportEngineError(const QString& pattern, const RegExp& re);

    Editor& m_editor;
    UiPort& m_ui;
    qint64 m_resultLimit = -1;
};

} // namespace tavo
