/*
 * Keeps two colour buttons in step with a shared ColorSwatches. Clicking one opens the platform
 * picker through ShowColorDialog, stores the choice in the swatches and repaints both buttons.
 * Apply hands the swatches to the caller's callback without closing; OK accepts.
 */
#include "app/frmColor.h"

#include "app/DialogPlacement.h"
#include "tools/BoxLayout.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace tavo {

namespace {
QColor toQColor(RgbColor c) {
    // RgbColor packs red in the low byte, then green, then blue, so 0x0000FF becomes QColor(255,
    // 0, 0); fromQColor packs them the other way.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

RgbColor fromQColor(const QColor& c) {
    return RgbColor(c.red()) | (RgbColor(c.green()) << 8) | (RgbColor(c.blue()) << 16);
}
} // namespace

frmColor::frmColor(ColorSwatches& swatches, std::function<void(const ColorSwatches&)> apply,
                   QWidget* owner)
    : QDialog(owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_swatches(swatches) {
    setWindowTitle(QStringLiteral("Color"));
    auto* layout = new QGridLayout(this);
    const char* captions[2] = {"Font Color", "Back Color"};
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(QString::fromLatin1(captions[i]), this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        cmdColor[i] = new QPushButton(this);
        cmdColor[i]->setObjectName(QStringLiteral("cmdColor%1").arg(i));
        cmdColor[i]->setFixedSize(TwipsToPixels(1005), TwipsToPixels(345));
        cmdColor[i]->setAutoDefault(false);
        connect(cmdColor[i], &QPushButton::clicked, this, [this, i] {
            // Index 0 is the text colour and 1 the back colour; chosen is read only when the
            // picker was not cancelled.
            RgbColor chosen = 0;
            if (ShowColorDialog(this, m_swatches.color(i), &chosen)) {
                m_swatches.choose(i, chosen);
                showSwatches();
            }
        });
        layout->addWidget(label, i, 0);
        layout->addWidget(cmdColor[i], i, 1);
    }
    cmdApply = new QPushButton(QStringLiteral("Apply"), this);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    for (QPushButton* b : {cmdApply, cmdOK})
        b->setFixedSize(TwipsToPixels(1005), TwipsToPixels(345) + 2);
    cmdOK->setDefault(true);
    connect(cmdApply, &QPushButton::clicked, this,
            [this, apply = std::move(apply)] { apply(m_swatches); });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(cmdApply, 2, 0);
    layout->addWidget(cmdOK, 2, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    showSwatches();
    // The size is settled before moving, since centring uses the frame's size.
    adjustSize();
    move(CentredOver(ResolveDialogOwner(owner), frameGeometry().size()));
}

void frmColor::showSwatches() {
    for (int i = 0; i < 2; ++i)
        cmdColor[i]->setStyleSheet(
            QStringLiteral("background-color: %1;").arg(toQColor(m_swatches.color(i)).name()));
}

bool frmColor::ShowColorDialog(QWidget* owner, RgbColor initial, RgbColor* chosen) {
    // A fresh set of custom colours on every call: nothing carries over between uses.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, Qt::black);
    const QColor color = QColorDialog::getColor(toQColor(initial), owner);
    // getColor returns an invalid colour on cancel, which leaves *chosen untouched.
    if (!color.isValid()) return false;
    *chosen = fromQColor(color);
    return true;
}

} // namespace tavo
