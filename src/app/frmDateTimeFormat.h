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
    // Opens on `format`, the one in use: its sample selected, or typed into the box.
    explicit frmDateTimeFormat(const QString& format, QWidget* owner = nullptr);

    QComboBox* combo() const { return cmbDateFormat; }

    // The format the box stands for now: OK with nothing touched gives back the format
    // the dialog opened on.
    QString chosenFormat() const;

    // Shows the dialog modally on *format. On "OK" *format receives the chosen format and
    // the result is true; "CANCEL" and the close button leave it alone.
    static bool Choose(QWidget* owner, QString* format);

private:
    QString m_openedFormat;
    QString m_openedText;
    QComboBox* cmbDateFormat;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;
};

} // namespace tavo
