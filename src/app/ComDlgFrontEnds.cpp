#include "app/ComDlgFrontEnds.h"

#include "app/ScintillaEditor.h"

#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <QFontDialog>
#include <QFontInfo>
#include <QPrintDialog>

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
    // A private editor holding just the text to print: the visible one would print whole
    // lines around a selection, and its text and scroll position stay untouched.
    ScintillaEditor paper;
    paper.setFont(look.font());
    paper.setTextColor(look.textColor());
    paper.setBackColor(look.backColor());
    paper.setText(text);
    return printer.printRange(paper.widget()) != 0;
}

} // namespace tavo
