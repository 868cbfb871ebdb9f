// What the Replace dialog does, without the widgets: the state of its controls, which
// button Enter presses, and what each button does to the editor and the search state.
#pragma once

#include <QString>

namespace tavo {

class Editor;
class SearchEngine;

class ReplaceDialogLogic {
public:
    enum DefaultButton { FindNextButton, ReplaceButton };

    ReplaceDialogLogic(SearchEngine& search, Editor& editor);

    // The controls.
    QString findText;
    QString replaceText;
    bool matchCase = false;
    bool regularExpression = false;
    DefaultButton defaultButton = FindNextButton;

    // Loads the controls: the editor's selected text as the find text, both boxes
    // unchecked; the next search is a first search.
    void open();

    void findTextChanged(const QString& text);
    // Typing a replacement makes Replace the button Enter presses.
    void replaceTextChanged(const QString& text);
    void findNextClicked();
    void replaceClicked();
    void replaceAllClicked();

private:
    void plainFind();

    SearchEngine& m_search;
    Editor& m_editor;
};

} // namespace tavo
