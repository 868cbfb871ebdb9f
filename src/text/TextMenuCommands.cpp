/*
 * Carries out the Text menu's commands by handing the edit frame (EditCommands) a target and a
 * lambda that maps the chosen text to its new text. Commands that need answers check first that
 * the frame is not busy, then ask through input boxes on the UI port, and stop with nothing
 * changed on an empty or rejected answer. Answers are captured by value, so a transform needs
 * nothing from this object when it runs. Transforms that can make the text longer check the
 * result's length first and throw TransformRefused rather than build a result that is too long.
 */
#include "text/TextMenuCommands.h"

#include "core/Editor.h"
#include "core/InputMessageBox.h"
#include "core/LeadingNumber.h"
#include "text/CaseTransforms.h"
#include "text/Characters.h"
#include "text/EditCommands.h"
#include "text/LineLayout.h"
#include "text/LineStripping.h"
#include "text/TransformRefused.h"
#include "text/VulgarWordList.h"

namespace tavo {

namespace {
using Target = EditCommands::Target;
} // namespace

TextMenuCommands::TextMenuCommands(EditCommands& edit, Editor& editor, UiPort& ui)
    : m_edit(edit), m_editor(editor), m_ui(ui) {}

// The input box gets an empty title; defaultText pre-fills the answer.
QString TextMenuCommands::ask(const QString& prompt, const QString& defaultText) {
    return ShowInputBox(m_ui, prompt, QString(), defaultText);
}

int TextMenuCommands::ColPos() const {
    // Columns count characters, as the column commands do.
    const int lineStart = m_editor.lineIndex(-1);
    return int(
        CharacterCount(m_editor.textSnapshot().mid(lineStart, m_editor.selStart() - lineStart)));
}

int TextMenuCommands::SelectionEndColumn() const {
    // Adds the selection's character count to the caret column, which gives the column after the
    // selection only when the selection lies on one line. Example: caret at column 4 with "abc"
    // selected gives 7.
    return ColPos() + int(CharacterCount(m_editor.selText()));
}

// ---- Format -------------------------------------------------------------------------------

void TextMenuCommands::SpecialCharacters() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return tavo::SpecialCharacters(s); });
}

void TextMenuCommands::TabsToSpaces() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return tavo::TabsToSpaces(s); });
}

void TextMenuCommands::VulgarWords() {
    m_edit.applyTransform(Target::W, [](const QString& s) { return MaskVulgarWords(s); });
}

void TextMenuCommands::JustifyLeft() {
    m_edit.applyTransform(Target::L, [](const QString& s) {
        // The length is checked before JustifyLines builds anything. A result that would be too
        // long throws TransformRefused, and the frame then changes nothing.
        TransformRefused::checkLength(JustifiedLength(s, tavo::JustifyLeft));
        return JustifyLines(s, tavo::JustifyLeft);
    });
}

void TextMenuCommands::JustifyRight() {
    m_edit.applyTransform(Target::L, [](const QString& s) {
        TransformRefused::checkLength(JustifiedLength(s, tavo::JustifyRight));
        return JustifyLines(s, tavo::JustifyRight);
    });
}

void TextMenuCommands::JustifyCenter() {
    m_edit.applyTransform(Target::L, [](const QString& s) {
        TransformRefused::checkLength(JustifiedLength(s, tavo::JustifyCenter));
        return JustifyLines(s, tavo::JustifyCenter);
    });
}

void TextMenuCommands::Wrap() {
    // This is checked before any question is asked, so the user is not prompted for a command that
    // cannot run yet.
    if (m_edit.isBusy()) return;
    const std::optional<int> width =
        WrapWidthFromAnswer(ask(QStringLiteral("Wrap text to what line length?")));
    // An answer that WrapWidthFromAnswer does not accept is reported with WrapWidthRejected's
    // text, and the text stays unchanged.
    if (!width) {
        ShowMessageBox(m_ui, WrapWidthRejected(), 0, QString());
        return;
    }
    // The width is copied into the lambda, because the transform may run after this call has
    // returned.
    m_edit.applyTransform(Target::L, [w = *width](const QString& s) { return WrapLines(s, w); });
}

void TextMenuCommands::UnWrap() {
    m_edit.applyTransform(Target::L, [](const QString& s) { return UnwrapLines(s); });
}

void TextMenuCommands::UpperCase() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return tavo::UpperCase(s); });
}

void TextMenuCommands::LowerCase() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return tavo::LowerCase(s); });
}

void TextMenuCommands::ProperCase() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return tavo::ProperCase(s); });
}

void TextMenuCommands::ToggleCase() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return tavo::ToggleCase(s); });
}

void TextMenuCommands::ClownCase() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return tavo::ClownCase(s); });
}

void TextMenuCommands::Scramble() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return ScrambleText(s); });
}

void TextMenuCommands::Reverse() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return ReverseText(s); });
}

// ---- Insert -------------------------------------------------------------------------------

void TextMenuCommands::TextAtColumn() {
    if (m_edit.isBusy()) return;
    const QString insert = ask(QStringLiteral("Text to be inserted"));
    // An empty text or an empty column answer ends the command with nothing changed.
    if (insert.isEmpty()) return;
    // The caret's own column is offered as the default insert position.
    const QString answer = ask(QStringLiteral("Column to insert at:"), QString::number(ColPos()));
    if (answer.isEmpty()) return;
    // A negative column has no position to insert at: nothing changes.
    const std::optional<int> column = InsertColumnFromAnswer(answer);
    if (!column) return;
    m_edit.applyTransform(Target::L, [insert, c = *column](const QString& s) {
        // The length check includes the inserted text, so inserting on many lines cannot grow the
        // result past the limit.
        TransformRefused::checkLength(InsertAtColumnLength(s, insert, c));
        return InsertAtColumn(s, insert, c);
    });
}

void TextMenuCommands::DoubleSpacing() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return tavo::DoubleSpacing(s); });
}

// ---- Strip --------------------------------------------------------------------------------

void TextMenuCommands::BlankLines() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return StripBlankLines(s); });
}

void TextMenuCommands::LinesContainingContent() {
    if (m_edit.isBusy()) return;
    const QString content = ask(QStringLiteral("Content:"));
    if (content.isEmpty()) return;
    // Stripping the lines that contain the content means keeping the lines without it. The command
    // below does the opposite and keeps WithContent.
    m_edit.applyTransform(Target::L, [content](const QString& s) {
        return FilterLines(s, content, KeepLines::WithoutContent);
    });
}

void TextMenuCommands::LinesNotContainingContent() {
    if (m_edit.isBusy()) return;
    const QString content = ask(QStringLiteral("Content:"));
    if (content.isEmpty()) return;
    m_edit.applyTransform(Target::L, [content](const QString& s) {
        return FilterLines(s, content, KeepLines::WithContent);
    });
}

void TextMenuCommands::Columns() {
    if (m_edit.isBusy()) return;
    // The prompts count columns from 1 while ColPos counts from 0, hence the +1. Example: caret at
    // column 4 with "abc" selected offers 5 as the first column and 7 as the last, the three
    // selected characters.
    const int first = RoundHalfEven(
        LeadingNumber(ask(QStringLiteral("Starting Column?"), QString::number(ColPos() + 1))));
    // A first or last column that comes out as 0 after rounding ends the command with nothing
    // changed.
    if (first == 0) return;
    const int last = RoundHalfEven(
        LeadingNumber(ask(QStringLiteral("Ending Column?\r\n(-1 to cut to the end of the line)"),
                          QString::number(SelectionEndColumn()))));
    if (last == 0) return;
    m_edit.applyTransform(Target::W,
                          [first, last](const QString& s) { return StripColumns(s, first, last); });
}

void TextMenuCommands::Tabs() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return StripTabs(s); });
}

void TextMenuCommands::TrailingSpaces() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return StripTrailingSpaces(s); });
}

void TextMenuCommands::LeadingCharacters() {
    if (m_edit.isBusy()) return;
    // ">" is offered as the default prefix to strip.
    const QString prefix =
        ask(QStringLiteral("Leading Character(s) to strip?"), QStringLiteral(">"));
    if (prefix.isEmpty()) return;
    m_edit.applyTransform(Target::S,
                          [prefix](const QString& s) { return StripLeadingText(s, prefix); });
}

// ---- Compress and sort --------------------------------------------------------------------

void TextMenuCommands::JoinLines() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return tavo::JoinLines(s); });
}

void TextMenuCommands::CompressSpaces() {
    // Runs of a single space are collapsed; CompressTabs below does the same with a tab.
    m_edit.applyTransform(Target::S,
                          [](const QString& s) { return CollapseRuns(s, QStringLiteral(" ")); });
}

void TextMenuCommands::CompressTabs() {
    m_edit.applyTransform(Target::S,
                          [](const QString& s) { return CollapseRuns(s, QStringLiteral("\t")); });
}

void TextMenuCommands::SortLines() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return tavo::SortLines(s); });
}

} // namespace tavo
