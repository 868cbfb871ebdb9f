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
    QsciScintilla* view = paper.widget();
    view->SendScintilla(QsciScintillaBase::SCI_SETPRINTMAGNIFICATION, printer.magnification());
    view->SendScintilla(QsciScintillaBase::SCI_SETPRINTWRAPMODE, long(printer.wrapMode()));
    const QRect area(0, 0, printer.width(), printer.height());

    // The pages are laid out here across the form-feed sections, rather than a section at a
    // time by the printer, so that the range chosen in the print dialog counts the pages of
    // the whole text, and no blank page stands for a section outside it.
    struct Page {
        qsizetype section;
        long start;
        long end;
    };
    QList<Page> pages;
    const QStringList sections = ComDlg::PrintPages(text);
    const int to = printer.toPage();
    for (qsizetype s = 0; s < sections.size() && (to <= 0 || pages.size() < to); ++s) {
        paper.setText(sections[s]);
        const long end = view->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        long at = 0;
        do { // an empty section is an empty page
            long next = end;
            if (at < end) {
                next = view->SendScintilla(QsciScintillaBase::SCI_FORMATRANGE, 0UL, &painter, area,
                                           at, end);
                if (next <= at) next = end; // nothing fits: the rest goes on this page
            }
            pages.append({s, at, next});
            at = next;
        } while (at < end && (to <= 0 || pages.size() < to));
    }

    const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    const QList<int> order = ComDlg::PrintedPages(int(pages.size()), printer.fromPage(), to,
                                                  printer.pageOrder() == QPrinter::LastPageFirst);
    qsizetype shown = -1;
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (const int number : order) {
            const Page& page = pages[number - 1];
            if (!first && !printer.newPage()) return false;
            first = false;
            if (page.section != shown) {
                paper.setText(sections[page.section]);
                shown = page.section;
            }
            if (page.end > page.start)
                view->SendScintilla(QsciScintillaBase::SCI_FORMATRANGE, 1UL, &painter, area,
                                    page.start, page.end);
        }
    }
    return painter.end();
}

} // namespace tavo
