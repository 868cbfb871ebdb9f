// The Text menu's commands: each asks its questions first, then runs its transform through
// the edit frame on its target (see EditCommands).
#pragma once

#include <QString>

namespace tavo {

class EditCommands;
class Editor;
class UiPort;

class TextMenuCommands {
public:
    TextMenuCommands(EditCommands& edit, Editor& editor, UiPort& ui);

    // Format > Convert
    void SpecialCharacters();
    void TabsToSpaces();
    void VulgarWords();
    // Format > Justify, Wrap, Un-Wrap
    void JustifyLeft();
    void JustifyRight();
    void JustifyCenter();
    void Wrap();
    void UnWrap();
    // Format > case and order of characters
    void UpperCase();
    void LowerCase();
    void ProperCase();
    void ToggleCase();
    void ClownCase();
    void Scramble();
    void Reverse();
    // Insert
    void TextAtColumn();
    void DoubleSpacing();
    // Strip
    void BlankLines();
    void LinesContainingContent();
    void LinesNotContainingContent();
    void Columns();
    void Tabs();
    void TrailingSpaces();
    void LeadingCharacters();
    // Compress
    void JoinLines();
    void CompressSpaces();
    void CompressTabs();
    void SortLines();

    // The caret's column counted from 0, and the column after the selection on its line, in
    // characters (a surrogate pair is one).
    int ColPos() const;
    int SelectionEndColumn() const;

private:
    QString ask(const QString& prompt, const QString& defaultText = QString());

    EditCommands& m_edit;
    Editor& m_editor;
    UiPort& m_ui;
};

} // namespace tavo
