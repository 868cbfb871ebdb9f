/*
 * Converts between the editor's font and the font dialog's choice. It runs the Colors and Font
 * commands around dialogs passed in as functions, and restores the document's changed mark after
 * each. The print helpers pick the text to print, split it into form-feed pages, and list which
 * page numbers print and in what order. The callbacks fillLineNumbers, caretMoved and lookChanged
 * are each called only when set.
 */
#include "tools/ComDlg.h"

#include "core/DocumentClsHandler.h"
#include "core/LeadingNumber.h"

#include <algorithm>
#include <cmath>

namespace tavo {

int ComDlg::PointSizeFromTenths(int tenths) {
    // 125 tenths gives 12.5, which rounds to 12, and 135 gives 14. Sizes of 0 to 4 tenths would
    // round to 0 and are raised to 1.
    return std::max(1, RoundHalfEven(tenths / 10.0));
}

int ComDlg::TenthsFromPointSize(double points) {
    return int(std::lround(points * 10));
}

EditorFont ComDlg::FontFromChoice(const EditorFont& current, const FontChoice& choice) {
    EditorFont font = current;
    font.name = choice.family;
    font.size = PointSizeFromTenths(choice.sizeTenths);
    // Weight 600 counts as regular and 800 as bold. The stored weight is always 400 or 700.
    font.bold = choice.weight >= 700;
    font.weight = font.bold ? 700 : 400;
    font.italic = choice.italic;
    font.underline = choice.underline;
    font.strikethrough = choice.strikeout;
    return font;
}

FontChoice ComDlg::ChoiceFromFont(const EditorFont& font) {
    FontChoice choice;
    choice.family = font.name;
    // A size of 0 or less opens the dialog at 8 points, which is 80 tenths.
    choice.sizeTenths = TenthsFromPointSize(font.size > 0 ? font.size : 8);
    // A stored weight wins. Without one, the bold flag picks 400 or 700.
    choice.weight = font.weight > 0 ? font.weight : (font.bold ? 700 : 400);
    choice.italic = font.italic;
    choice.underline = font.underline;
    choice.strikeout = font.strikethrough;
    return choice;
}

ComDlg::ComDlg(DocumentClsHandler& docs, Editor& editor) : m_docs(docs), m_editor(editor) {}

void ComDlg::Colors(const std::function<void(ColorSwatches&)>& showDialog) {
    // The mark is read before the dialog so it can be put back after applying colours, which
    // writes to the editor.
    const bool wasChanged = m_docs.IsCurrentChanged();
    ColorSwatches swatches;
    swatches.load(m_editor);
    // Without a dialog function, the colours just loaded are applied back over the text.
    if (showDialog) showDialog(swatches);
    // There is no way to leave the dialog without applying.
    applyColors(swatches);
    m_docs.SetCurrentChanged(wasChanged);
}

void ComDlg::applyColors(const ColorSwatches& swatches) {
    swatches.apply(m_editor);
    if (caretMoved) caretMoved();
    if (lookChanged) lookChanged();
}

void ComDlg::Font(const std::function<std::optional<FontChoice>(const FontChoice&)>& showDialog) {
    // The editor's font belongs to the whole control, so an empty text needs no blank
    // written into it first (that blank would also land in the undo history).
    const bool wasChanged = m_docs.IsCurrentChanged();
    const std::optional<FontChoice> choice =
        showDialog ? showDialog(ChoiceFromFont(m_editor.font())) : std::nullopt;
    // A cancelled dialog leaves the font untouched. The mark is still restored and the gutter
    // still refilled.
    if (choice) m_editor.setFont(FontFromChoice(m_editor.font(), *choice));
    m_docs.SetCurrentChanged(wasChanged);
    if (fillLineNumbers) fillLineNumbers();
    if (choice && lookChanged) lookChanged();
}

QString ComDlg::PrintTarget() const {
    return m_editor.selLength() > 0 ? m_editor.selText() : m_editor.text();
}

QStringList ComDlg::PrintPages(const QString& text) {
    // The form feed U+000C splits the pages and is itself dropped from every page.
    QStringList pages = text.split(QChar(0x000C));
    // The loop starts at 1 because the first page has no form feed before it.
    for (qsizetype i = 1; i < pages.size(); ++i) {
        QString& page = pages[i];
        if (page.startsWith(QLatin1String("\r\n")))
            page.remove(0, 2);
        else if (page.startsWith(QLatin1Char('\n')) || page.startsWith(QLatin1Char('\r')))
            page.remove(0, 1);
    }
    // Only a final empty piece is dropped. A text ending in a form feed gives no blank last page,
    // while an empty text still yields one empty page.
    if (pages.size() > 1 && pages.last().isEmpty()) pages.removeLast();
    return pages;
}

QList<int> ComDlg::PrintedPages(int pageCount, int from, int to, bool lastFirst) {
    const int first = std::max(from, 1);
    // With 10 pages, from 0 and to 12 give pages 1 to 10, while from 4 and to 2 give an empty
    // list.
    const int last = to > 0 ? std::min(to, pageCount) : pageCount;
    QList<int> pages;
    for (int page = first; page <= last; ++page)
        pages.append(page);
    if (lastFirst) std::reverse(pages.begin(), pages.end());
    return pages;
}

} // namespace tavo
