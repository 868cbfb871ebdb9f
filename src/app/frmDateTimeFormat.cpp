/*
 * Offers the built-in date formats by their sample text in an editable box, which also accepts any
 * typed format. The box opens on the sample for the format in use, or else on the format itself.
 * chosenFormat turns the box's text back into a format.
 */
#include "app/frmDateTimeFormat.h"

#include "app/DialogPlacement.h"
#include "tools/BoxLayout.h"
#include "tools/DateFormatter.h"

#include <QComboBox>
#include <QPushButton>

namespace tavo {

namespace {
QRect px(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}
} // namespace

frmDateTimeFormat::frmDateTimeFormat(const QString& format, QWidget* owner)
    : QDialog(owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_openedFormat(format), m_openedText(DateFormatter::ChoiceForFormat(format)) {
    setObjectName(QStringLiteral("frmDateTimeFormat"));
    setWindowTitle(QStringLiteral("Date / Time Format"));
    resize(TwipsToPixels(2985), TwipsToPixels(1095));

    cmbDateFormat = new QComboBox(this);
    cmbDateFormat->setObjectName(QStringLiteral("cmbDateFormat"));
    cmbDateFormat->setEditable(true);
    cmbDateFormat->setInsertPolicy(QComboBox::NoInsert);
    cmbDateFormat->setGeometry(px(150, 120, 2685, 315));
    const QList<BuiltInDateFormat> formats = DateFormatter::BuiltInFormats();
    for (int i = 0; i < formats.size(); ++i)
        cmbDateFormat->addItem(formats.at(i).sample, i);
    // OK without touching anything keeps the format in use.
    const int sample = cmbDateFormat->findText(m_openedText, Qt::MatchExactly);
    // A sample is selected only when ChoiceForFormat mapped the format to different text.
    // Otherwise, or when no item matches, the index is -1 and the next line puts the raw format in
    // the box.
    cmbDateFormat->setCurrentIndex(m_openedText != format ? sample : -1);
    if (cmbDateFormat->currentIndex() < 0) cmbDateFormat->setEditText(format);

    cmdCancel = new QPushButton(QStringLiteral("CANCEL"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(px(150, 540, 1335, 435));
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(px(1530, 540, 1335, 435));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

bool frmDateTimeFormat::Choose(QWidget* owner, QString* format) {
    frmDateTimeFormat dialog(*format, owner);
    dialog.move(CentredOver(owner, dialog.frameGeometry().size()));
    // On cancel *format keeps its old value.
    if (dialog.exec() != Accepted) return false;
    *format = dialog.chosenFormat();
    return true;
}

QString frmDateTimeFormat::chosenFormat() const {
    // The box as it opened stands for the format in use, even one that reads like a sample.
    const QString text = cmbDateFormat->currentText();
    // Unchanged text returns the opened format verbatim, so a format whose text equals a sample is
    // not swapped for that sample's format. Any other text goes through FormatForChoice.
    return text == m_openedText ? m_openedFormat : DateFormatter::FormatForChoice(text);
}

} // namespace tavo
