#include "app/ComDlgFrontEnds.h"

#include "app/ScintillaEditor.h"

#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <QFontDialog>
#include <QFontInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>

#include <algorithm>

namespace tavo {

std::optional<FontChoice> ShowFontDialog(QWidget* owner, const FontChoice& initial) {
    QFont font(initial.family);
    // A stored name the system only has a look-alike for ("Courier") would leave the
    // dialog's list without a selection: offer the face actually used.
    font.setFamily(QFontInfo(font).family());
    font.setPointSizeF(initial.sizeTenths / 10.0);
    font.setWeight(QFont::Weight(std::clamp(initial.weight, 100, 900)));
    font.setItalic(initial.italic);
    font.setUnderline(initial.underline);
    font.setStrikeOut(initial.strikeout);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, owner);
    if (!ok) return std::nullopt;
    FontChoice choice;
    choice.family = chosen.family();
    choice.sizeTenths = ComDlg::TenthsFromPointSize(chosen.pointSizeF());
    choice.weight = chosen.weight();
    choice.italic = chosen.italic();
    choice.underline = chosen.underline();
    choice.strikeout = chosen.strikeOut();
    return choice;
}

bool ShowPrintDialog(QWidget* owner, const QString& text, const Editor& look) {
    QsciPrinter printer;
    QPrintDialog dialog(&printer, owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    return PrintText(printer, text, look);
}

bool PrintText(QsciPrinter& printer, const QString& text, const Editor& look) {
    // The printer's own page layout, with margins no printer cuts off.
    QPageLayout layout = printer.pageLayout();
    const QMarginsF had = layout.margins(QPageLayout::Millimeter);
    const double least = ComDlg::MinimumPrintMarginMm;
    printer.setFullPage(false);
    printer.setPageMargins(QMarginsF(std::max(had.left(), least), std::max(had.top(), least),
                                     std::max(had.right(), least), std::max(had.bottom(), least)),
                           QPageLayout::Millimeter);
    // A private editor holding just the text to print: the visible one would print whole
    // lines around a selection, and its text and scroll position stay untouched. Paper
    // gets black text on white whatever the screen's colours are.
    ScintillaEditor paper;
    paper.setFont(look.font());
    paper.setTextColor(0x000000);
    paper.setBackColor(0xFFFFFF);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QStringList pages = ComDlg::PrintPages(text);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0 && !printer.newPage()) return false;
        paper.setText(pages[i]);
        if (!printer.printRange(paper.widget(), painter)) return false;
    }
    return painter.end();
}

} // namespace tavo
