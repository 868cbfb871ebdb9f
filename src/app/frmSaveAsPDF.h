// The Save As PDF dialog: document information, font, size, rotation and page size. It
// only shows the entries; PdfExport proposes them, asks for the file and writes it.
#pragma once

#include "pdf/SaveAsPdfChoices.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tavo {

class PdfExport;

class frmSaveAsPDF : public QDialog {
    Q_OBJECT
public:
    explicit frmSaveAsPDF(PdfExport& pdf, QWidget* owner = nullptr);

    SaveAsPdfEntries entries() const;
    void setEntries(const SaveAsPdfEntries& entries);

    QLineEdit* txtAuthor;
    QLineEdit* txtTitle;
    QLineEdit* txtSubject;
    QLineEdit* txtKeywords;
    QComboBox* cmbFont;
    QComboBox* cmbFontSize;
    QComboBox* cmbRotation;
    QComboBox* cmbPageSize;
    QPushButton* btnClose;
    QPushButton* btnConvert;

public slots:
    // CANCEL, Escape and the close box: the next opening starts afresh.
    void reject() override;

private:
    void convert();

    PdfExport& m_pdf;
};

} // namespace tavo
