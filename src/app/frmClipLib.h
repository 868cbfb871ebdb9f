// The clip editor: a clip's name and text, OK and Cancel. The library logic decides what
// is stored; this dialog only asks.
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavo {

class frmClipLib : public QDialog {
    Q_OBJECT
public:
    explicit frmClipLib(QWidget* owner = nullptr);

    QLineEdit* txtClipName = nullptr;
    QPlainTextEdit* txtClipText = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOK = nullptr;

    // Fills the boxes (texts with CR LF line breaks) and shows the dialog modally. On OK
    // returns true with the boxes' texts in *name and *text.
    bool edit(QString* name, QString* text);

    // A dialog for one use, owned by `owner`.
    static bool ClipEdit(QWidget* owner, QString* name, QString* text);
};

} // namespace tavo
