// The Text menu's HTML, numbers-to-words and keyphrase commands and Help's word count:
// what they ask, which text they take, and the notices they show afterwards.
#pragma once

#include <QString>

namespace tavo {

class Editor;
class UiPort;

class DocumentTextCommands {
public:
    DocumentTextCommands(Editor& editor, UiPort& ui);

    // Selection, or the whole text when nothing is selected.
    void StripHTMLCommand();
    void CompressHTMLCommand();
    void NumbersToTextCommand();
    void ReadabilityCommand();
    // Always the whole text.
    void EncodeCommand();
    void DecodeCommand();

private:
    // Replaces the selection, or the whole text when nothing is selected, by `result` of
    // its own text; returns the length of the text it took.
    template <typename Transform> qsizetype transformSelectionOrAll(Transform transform);
    QString askKeyphrase();

    Editor& m_editor;
    UiPort& m_ui;
};

} // namespace tavo
