/*
 * Builds the Save As PDF dialog from design positions in twips: four labelled line edits for
 * document information, then four drop-downs under two underlined headings and four captions. The
 * drop-downs may need more width than the design gives, so the constructor widens them from left
 * to right, moving what lies to their right and then lengthening the fields, the OK button and the
 * dialog by the total. Entries come in from PdfExport::OpeningEntries through setEntries and go
 * out through entries() when OK is pressed. convert asks PdfExport for a file, hides the dialog,
 * saves and accepts, while reject reports the cancel to PdfExport first.
 */
#include "app/frmSaveAsPDF.h"

#include "app/DialogPlacement.h"
#include "pdf/PdfExport.h"
#include "tools/BoxLayout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavo {

namespace {

QRect px(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

// Copies the widget's current font, so the bold variant keeps its family and size.
QFont boldFont(const QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    return f;
}

// A caption placed at its design position, as wide as its text needs.
QLabel* caption(QWidget* parent, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->move(TwipsToPixels(left), TwipsToPixels(top));
    label->adjustSize();
    return label;
}

QComboBox* dropDown(QWidget* parent, const QString& name, const QStringList& items,
                    const QRect& geometry) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    box->setGeometry(geometry);
    return box;
}

} // namespace

frmSaveAsPDF::frmSaveAsPDF(PdfExport& pdf, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_pdf(pdf) {
    setObjectName(QStringLiteral("frmSaveAsPDF"));
    setWindowTitle(QStringLiteral("Save As PDF"));

    // One row per field, each row 465 twips below the last; the label and the field share the
    // row's top.
    const struct {
        const char* text;
        const char* name;
        int top;
        QLineEdit** field;
    } fields[] = {{"Author", "txtAuthor", 135, &txtAuthor},
                  {"Title", "txtTitle", 600, &txtTitle},
                  {"Subject", "txtSubject", 1065, &txtSubject},
                  {"Keywords", "txtKeywords", 1530, &txtKeywords}};
    for (const auto& f : fields) {
        auto* label = new QLabel(QString::fromLatin1(f.text), this);
        label->setFont(boldFont(label));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The label is centred on its field's row, which is taller than the label.
        label->setGeometry(px(150, f.top, 1125, 360));
        *f.field = new QLineEdit(this);
        (*f.field)->setObjectName(QString::fromLatin1(f.name));
        (*f.field)->setGeometry(px(1380, f.top, 5100, 360));
        label->setBuddy(*f.field);
    }

    QLabel* headings[2];
    for (int i = 0; i < 2; ++i) {
        // "Font" sits over the font face and size lists at 1380; "Page" sits over rotation and
        // page size at 4140.
        headings[i] = caption(this, QString::fromLatin1(i == 0 ? "Font" : "Page"),
                              i == 0 ? 1380 : 4140, 2010);
        QFont f = boldFont(headings[i]);
        f.setUnderline(true);
        headings[i]->setFont(f);
        // Sized again because bold underlined text is wider than the plain text caption()
        // measured.
        headings[i]->adjustSize();
    }
    // Kept in the same order as the lists below, so caption i moves with list i.
    QLabel* captions[] = {caption(this, QStringLiteral("Face"), 1380, 2250),
                          caption(this, QStringLiteral("Size"), 2940, 2250),
                          caption(this, QStringLiteral("Rotation"), 4140, 2250),
                          caption(this, QStringLiteral("Size"), 5220, 2250)};

    cmbFont = dropDown(this, QStringLiteral("cmbFont"), SaveAsPdfChoices::FontItems(),
                       px(1380, 2490, 1545, 315));
    cmbFontSize = dropDown(this, QStringLiteral("cmbFontSize"), SaveAsPdfChoices::FontSizeItems(),
                           px(2910, 2490, 780, 315));
    // Created empty because rotation items carry a value alongside their text, which addItems
    // cannot attach.
    cmbRotation = dropDown(this, QStringLiteral("cmbRotation"), {}, px(4140, 2490, 1050, 315));
    for (const RotationItem& item : SaveAsPdfChoices::RotationItems())
        cmbRotation->addItem(item.text, item.value);
    cmbPageSize = dropDown(this, QStringLiteral("cmbPageSize"), SaveAsPdfChoices::PageSizeItems(),
                           px(5190, 2490, 1305, 315));

    // The design widths leave no room for this style's drop-down arrows: a list that needs
    // more grows, and whatever lies to its right moves along by as much.
    QComboBox* lists[] = {cmbFont, cmbFontSize, cmbRotation, cmbPageSize};
    // shift holds the total growth of the lists already placed; if the font list needs 20 px more
    // and the size list 10 px more, the size list moves 20 px, the rotation list 30 px and shift
    // ends at 30 plus any later growth.
    int shift = 0;
    for (int i = 0; i < 4; ++i) {
        // Moved by the growth of the lists to its left before its own growth is measured.
        QRect g = lists[i]->geometry().translated(shift, 0);
        const QSize need = lists[i]->sizeHint();
        const int growth = qMax(0, need.width() - g.width());
        g.setWidth(g.width() + growth);
        // A taller list grows downward only; nothing below is moved for it.
        g.setHeight(qMax(g.height(), need.height()));
        lists[i]->setGeometry(g);
        captions[i]->move(captions[i]->pos() + QPoint(shift, 0));
        // Only the "Page" heading moves, with the rotation list under it; "Font" stays because the
        // first list is never shifted.
        if (i == 2) headings[1]->move(headings[1]->pos() + QPoint(shift, 0));
        shift += growth;
    }
    // The fields grow by the full shift so their right edges keep pace with the widened row of
    // lists.
    for (QLineEdit* field : {txtAuthor, txtTitle, txtSubject, txtKeywords})
        field->resize(field->width() + shift, field->height());

    btnClose = new QPushButton(QStringLiteral("CANCEL"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(px(1380, 2880, 1350, 420));
    btnClose->setFont(boldFont(btnClose));
    // With auto-default off, focusing CANCEL does not make it the default, so Enter keeps pressing
    // OK.
    btnClose->setAutoDefault(false);
    btnConvert = new QPushButton(QStringLiteral("OK"), this);
    btnConvert->setObjectName(QStringLiteral("btnConvert"));
    // Shifted with the lists so it stays under the right end of the widened row.
    btnConvert->setGeometry(px(5130, 2880, 1350, 420).translated(shift, 0));
    btnConvert->setFont(boldFont(btnConvert));
    btnConvert->setDefault(true);

    const QString unsupported =
        QStringLiteral("The PDF fonts show only the characters of Windows-1252 (Western); "
                       "any other character is written as \"?\".");
    btnConvert->setToolTip(unsupported);
    cmbFont->setToolTip(unsupported);

    connect(btnClose, &QPushButton::clicked, this, &frmSaveAsPDF::reject);
    connect(btnConvert, &QPushButton::clicked, this, &frmSaveAsPDF::convert);

    // Proposed entries are shown before sizing; values not among a list's items fall back as
    // setEntries describes.
    setEntries(m_pdf.OpeningEntries());
    // Design width in twips plus the pixel growth of the lists.
    setFixedSize(TwipsToPixels(6690) + shift, TwipsToPixels(3405));
    move(CentredOver(owner, frameGeometry().size()));
}

SaveAsPdfEntries frmSaveAsPDF::entries() const {
    SaveAsPdfEntries e;
    e.author = txtAuthor->text();
    e.title = txtTitle->text();
    e.subject = txtSubject->text();
    e.keywords = txtKeywords->text();
    e.font = cmbFont->currentText();
    e.fontSize = cmbFontSize->currentText();
    // Rotation is read back as its shown text, the same text setEntries looks up; the value stored
    // with each item is not used here.
    e.rotation = cmbRotation->currentText();
    e.pageSize = cmbPageSize->currentText();
    return e;
}

void frmSaveAsPDF::setEntries(const SaveAsPdfEntries& e) {
    txtAuthor->setText(e.author);
    txtTitle->setText(e.title);
    txtSubject->setText(e.subject);
    txtKeywords->setText(e.keywords);
    // findText gives -1 for a value not in the list, and qMax turns that into the first item.
    cmbFont->setCurrentIndex(qMax(0, cmbFont->findText(e.font)));
    cmbFontSize->setCurrentIndex(qMax(0, cmbFontSize->findText(e.fontSize)));
    cmbRotation->setCurrentIndex(qMax(0, cmbRotation->findText(e.rotation)));
    cmbPageSize->setCurrentIndex(qMax(0, cmbPageSize->findText(e.pageSize)));
}

void frmSaveAsPDF::convert() {
    // The file dialog opens over this one: a modal dialog never stays above newer ones.
    const QString path = m_pdf.AskOutputName();
    if (path.isEmpty()) return; // stays open with its entries
    // Hidden before writing, so the dialog is already gone while SaveTo runs.
    hide();
    // On failure the logic keeps the entries for the next opening.
    m_pdf.SaveTo(path, entries());
    // Reached whatever SaveTo did, since its outcome is not checked here.
    done(Accepted);
}

void frmSaveAsPDF::reject() {
    // Reached for CANCEL, Escape and the close box; convert ends through done and never passes
    // here.
    m_pdf.Cancelled();
    QDialog::reject();
}

} // namespace tavo
