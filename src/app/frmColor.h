// The Color dialog: a swatch for the text colour and one for the back colour, each opening
// the platform's colour picker, with "Apply" and "OK". The caller applies once more after
// the dialog, however it was closed.
#pragma once

#include "tools/ColorSwatches.h"

#include <QDialog>

#include <functional>

class QPushButton;

namespace tavo {

class frmColor : public QDialog {
    Q_OBJECT
public:
    // apply: what "Apply" does with the swatches.
    frmColor(ColorSwatches& swatches, std::function<void(const ColorSwatches&)> apply,
             QWidget* owner = nullptr);

    QPushButton* cmdColor[2] = {};
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdOK = nullptr;

    // The platform's colour picker over `owner`, starting at `initial`; false when cancelled.
    static bool ShowColorDialog(QWidget* owner, RgbColor initial, RgbColor* chosen);

private:
    void showSwatches();

    ColorSwatches& m_swatches;
};

} // namespace tavo
