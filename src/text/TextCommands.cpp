/*
 * Binds the Format, Insert, Strip and Compress menu commands to the text transforms. Each command
 * hands EditCommands::applyTransform a lambda that maps a QString to its replacement, together
 * with a Target value. Commands that need input first return when m_edit is busy, then ask through
 * ask() and stop on an empty or rejected answer before any transform runs. Answers are captured by
 * value, so the lambda holds its own copies, and m_editor is read only to offer column defaults.
 */
#include "text/TextCommands.h"

#include "core/Editor.h"
#include "shell/LeadingNumber.h"
#include "text/CaseTransforms.h"
#include "text/EditCommands.h"
#include "text/LineLayout.h"
#include "text/LineStripping.h"
#include "text/VulgarWordList.h"
#include "tools/InputMessageBox.h"

namespace tavo {

namespace {
using Target = EditCommands::Target;
} // namespace

// Only references are kept: edit, editor and ui must outlive this object.
TextCommands::TextCommands(EditCommands& edit, Editor& editor, UiPort& ui)
    : m_edit(edit), m_editor(editor), m_ui(ui) {}

QString TextCommands::ask(const QString& prompt, const QString& defaultText) {
    return ShowInputBox(m_ui, prompt, QString(), defaultText);
}

// Zero-based offset of the selection start from the index that lineIndex(-1) returns.
int TextCommands::ColPos() const {
    return m_editor.selStart() - m_editor.lineIndex(-1);
}

// Column just past the selection as a zero-based offset, which is the selection's last column
// counted from 1.
int TextCommands::SelectionEndColumn() const {
    return ColPos() + int(m_editor.selText().size());
}

// ---- Format -------------------------------------------------------------------------------

void TextCommands::SpecialCharacters() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return tavo::SpecialCharacters(s); });
}

void TextCommands::TabsToSpaces() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return tavo::TabsToSpaces(s); });
}

void TextCommands::VulgarWords() {
    m_edit.applyTransform(Target::W, [](const QString& s) { return MaskVulgarWords(s); });
}

void TextCommands::JustifyLeft() {
    m_edit.applyTransform(Target::L,
                          [](const QString& s) { return JustifyLines(s, tavo::JustifyLeft); });
}

void TextCommands::JustifyRight() {
    m_edit.applyTransform(Target::L,
                          [](const QString& s) { return JustifyLines(s, tavo::JustifyRight); });
}

void TextCommands::JustifyCenter() {
    m_edit.applyTransform(Target::L,
                          [](const QString& s) { return JustifyLines(s, tavo::JustifyCenter); });
}

void TextCommands::Wrap() {
    // Returns before the prompt when busy, so no answer is asked for and then dropped.
    if (m_edit.isBusy()) return;
    const std::optional<int> width =
        WrapWidthFromAnswer(ask(QStringLiteral("Wrap text to what line length?")));
    // A rejected width shows the WrapWidthRejected text and leaves the text unchanged.
    if (!width) {
        ShowMessageBox(m_ui, WrapWidthRejected(), 0, QString());
        return;
    }
    // The width is copied into the lambda, so the transform does not depend on this call's locals.
    m_edit.applyTransform(Target::L, [w = *width](const QString& s) { return WrapLines(s, w); });
}

void TextCommands::UnWrap() {
    m_edit.applyTransform(Target::L, [](const QString& s) { return UnwrapLines(s); });
}

void TextCommands::UpperCase() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return tavo::UpperCase(s); });
}

void TextCommands::LowerCase() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return tavo::LowerCase(s); });
}

void TextCommands::ProperCase() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return tavo::ProperCase(s); });
}

void TextCommands::ToggleCase() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return tavo::ToggleCase(s); });
}

void TextCommands::ClownCase() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return tavo::ClownCase(s); });
}

void TextCommands::Scramble() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return ScrambleText(s); });
}

void TextCommands::Reverse() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return ReverseText(s); });
}

// ---- Insert -------------------------------------------------------------------------------

void TextCommands::TextAtColumn() {
    if (m_edit.isBusy()) return;
    const QString insert = ask(QStringLiteral("Text to be inserted"));
    // An empty text to insert, or an empty column answer, ends the command with no change.
    if (insert.isEmpty()) return;
    // Offers the zero-based ColPos() as the default, unlike Columns, which counts from 1.
    const QString answer = ask(QStringLiteral("Column to insert at:"), QString::number(ColPos()));
    if (answer.isEmpty()) return;
    // A negative column has no position to insert at: nothing changes.
    const std::optional<int> column = InsertColumnFromAnswer(answer);
    if (!column) return;
    m_edit.applyTransform(Target::L, [insert, c = *column](const QString& s) {
        return InsertAtColumn(s, insert, c);
    });
}

void TextCommands::DoubleSpacing() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return tavo::DoubleSpacing(s); });
}

// ---- Strip --------------------------------------------------------------------------------

void TextCommands::BlankLines() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return StripBlankLines(s); });
}

// Strips the lines holding content, so it keeps the lines without it. The match ignores letter
// case.
void TextCommands::LinesContainingContent() {
    if (m_edit.isBusy()) return;
    const QString content = ask(QStringLiteral("Content:"));
    if (content.isEmpty()) return;
    m_edit.applyTransform(Target::L, [content](const QString& s) {
        return FilterLines(s, content, KeepLines::WithoutContent);
    });
}

// Strips the lines lacking content, so only the lines that hold it stay.
void TextCommands::LinesNotContainingContent() {
    if (m_edit.isBusy()) return;
    const QString content = ask(QStringLiteral("Content:"));
    if (content.isEmpty()) return;
    m_edit.applyTransform(Target::L, [content](const QString& s) {
        return FilterLines(s, content, KeepLines::WithContent);
    });
}

void TextCommands::Columns() {
    if (m_edit.isBusy()) return;
    // Defaults are the selection's first and last columns counted from 1. A selection starting at
    // offset 4 with 3 characters offers 5 and 7. Answers round halves to even, so 2.5 gives 2.
    const int first = RoundHalfEven(
        LeadingNumber(ask(QStringLiteral("Starting Column?"), QString::number(ColPos() + 1))));
    // A 0 for either answer ends the command without a change, as StripColumnsFromAnswers
    // describes.
    if (first == 0) return;
    const int last = RoundHalfEven(
        LeadingNumber(ask(QStringLiteral("Ending Column?\r\n(-1 to cut to the end of the line)"),
                          QString::number(SelectionEndColumn()))));
    // A last of -1 passes through as ColumnsToLineEnd and cuts to the end of every line.
    if (last == 0) return;
    m_edit.applyTransform(Target::W,
                          [first, last](const QString& s) { return StripColumns(s, first, last); });
}

void TextCommands::Tabs() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return StripTabs(s); });
}

void TextCommands::TrailingSpaces() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return StripTrailingSpaces(s); });
}

void TextCommands::LeadingCharacters() {
    if (m_edit.isBusy()) return;
    // Offers ">" as the default. The prefix is removed as often as a line starts with it, so ">>a"
    // becomes "a".
    const QString prefix =
        ask(QStringLiteral("Leading Character(s) to strip?"), QStringLiteral(">"));
    if (prefix.isEmpty()) return;
    m_edit.applyTransform(Target::S,
                          [prefix](const QString& s) { return StripLeadingText(s, prefix); });
}

// ---- Compress and sort --------------------------------------------------------------------

void TextCommands::JoinLines() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return tavo::JoinLines(s); });
}

void TextCommands::CompressSpaces() {
    // CollapseRuns changes text only for a one-character run, so a single space and a single tab
    // are passed.
    m_edit.applyTransform(Target::S,
                          [](const QString& s) { return CollapseRuns(s, QStringLiteral(" ")); });
}

void TextCommands::CompressTabs() {
    m_edit.applyTransform(Target::S,
                          [](const QString& s) { return CollapseRuns(s, QStringLiteral("\t")); });
}

void TextCommands::SortLines() {
    // A final line break stays at the end and is not sorted as an empty line.
    m_edit.applyTransform(Target::S, [](const QString& s) { return tavo::SortLines(s); });
}

} // namespace tavo
