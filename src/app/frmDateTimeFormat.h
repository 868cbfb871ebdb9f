// Options > "Date/Time Format": pick one of the built-in formats by its sample, or type a
// format of one's own.
#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

namespace tavo {

class frmDateTimeFormat : public QDialog {
    Q_OBJECT
public:
    explicit frmDateTimeFormat(QWidget* owner = nullptr);

    QComboBox* combo() const { return cmbDateFormat; }

    // Shows the dialog modally. On "OK" *format receives the chosen format and the result
    // is true; "CANCEL" and the close button leave it alone.
    static bool Choose(QWidget* owner, QString* format);

private:
    QComboBox* cmbDateFormat;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;
};

} // namespace tavo
