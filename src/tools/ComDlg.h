// The commands behind the platform's colour, font and print dialogs: Options > "Colors",
// Options > "Font" and File > "Print". The dialogs themselves are passed in as functions,
// so the rules around them (what is applied, what the document's changed mark does, what
// gets printed) run without widgets.
#pragma once

#include "core/Editor.h"
#include "tools/ColorSwatches.h"

#include <functional>
#include <optional>

namespace tavo {

class DocumentClsHandler;

// What the platform's font dialog hands back after OK.
struct FontChoice {
    QString family;
    int sizeTenths = 80; // point size in tenths of a point
    int weight = 400;    // 100 to 900; 700 is bold
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};

class ComDlg {
public:
    // Tenths of a point to whole points, halves to the even neighbour (105 -> 10,
    // 115 -> 12); never below 1, which the editor could not show.
    static int PointSizeFromTenths(int tenths);
    // A point size as the dialog counts it.
    static int TenthsFromPointSize(double points);
    // The editor's font after OK in the font dialog: face name, size, bold (weight 700 or
    // more) and the three effects are taken; the weight follows bold and the character
    // set stays.
    static EditorFont FontFromChoice(const EditorFont& current, const FontChoice& choice);
    // The font the dialog opens with.
    static FontChoice ChoiceFromFont(const EditorFont& font);

    ComDlg(DocumentClsHandler& docs, Editor& editor);

    // Options > "Colors". showDialog runs the Color dialog modally on the swatches (its
    // "Apply" calls applyColors); however it is closed, the swatches are applied once more.
    // Colouring is not a change to the document: its changed mark is kept.
    void Colors(const std::function<void(ColorSwatches&)>& showDialog);
    void applyColors(const ColorSwatches& swatches);

    // Options > "Font". showDialog returns the choice, or nothing when cancelled. The
    // changed mark is kept and the gutter follows the font either way.
    void Font(const std::function<std::optional<FontChoice>(const FontChoice&)>& showDialog);

    // File > "Print": the text that goes to paper, the selection or else the whole text.
    QString PrintTarget() const;
    // The printed pages of a text: a form feed ends a page, and a line break right after
    // it is its own, so the next page starts on the following line. A form feed at the very
    // end leaves no blank page behind; an empty text is one empty page.
    static QStringList PrintPages(const QString& text);
    // The pages (numbered from 1) that go to paper out of `pageCount` laid out, in the order
    // they print: the range chosen in the print dialog, which counts through the whole text
    // and not within each form-feed section (`from` and `to` 0 for all pages), last page
    // first when the printer is set so.
    static QList<int> PrintedPages(int pageCount, int from, int to, bool lastFirst);
    // Nearer the paper's edge most printers cannot print at all.
    static constexpr double MinimumPrintMarginMm = 15.0;

    // Brings the line-number gutter in line with the editor's font.
    std::function<void()> fillLineNumbers;
    // The caret moved (applying colours leaves it at the start): refresh the counters.
    std::function<void()> caretMoved;
    // A font or colours were applied: the settings store them at once.
    std::function<void()> lookChanged;

private:
    DocumentClsHandler& m_docs;
    Editor& m_editor;
};

} // namespace tavo
