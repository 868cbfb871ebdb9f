// What the Find dialog does, without the widgets: the state of its controls and the effect
// of each event on the search state. The dialog mirrors these fields.
#pragma once

#include <QString>

namespace tavo {

class Editor;
class SearchEngine;

class FindDialogLogic {
public:
    FindDialogLogic(SearchEngine& search, Editor& editor);

    // The controls.
    QString findText;
    bool findEnabled = false;
    int direction = 1; // 0 Up, 1 Down
    bool matchCase = false;

    // Loads the controls: the editor's selected text or else the last find string, the
    // last direction and case choice; the next search is a first search.
    void open();

    void findTextChanged(const QString& text);
    // Enter in the find box. True when it acted as a click on Find (the dialog closes).
    bool enterPressed();
    void directionClicked(int index);
    void caseClicked(bool checked);
    // Runs the search; the dialog closes afterwards.
    void findClicked();
    // Keeps the typed text and case choice for a later Find Next; the dialog closes.
    void cancelClicked();

private:
    SearchEngine& m_search;
    Editor& m_editor;
};

} // namespace tavo
