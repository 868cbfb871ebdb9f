// The Replace dialog: modeless, owned by the main window and kept above it; it stays open
// for any number of finds and replacements. ReplaceDialogLogic decides what each event does.
#pragma once

#include "search/ReplaceDialogLogic.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tavo {

class Editor;
class SearchEngine;

class frmTextEditReplace : public QDialog {
    Q_OBJECT
public:
    frmTextEditReplace(SearchEngine& search, Editor& editor, QWidget* owner);

    // Loads the controls from the editor's selection and shows the dialog.
    void loadAndShow();

    QLineEdit* txtFind;
    QLineEdit* txtReplace;
    QCheckBox* chkCase;
    QCheckBox* chkRegEx;
    QPushButton* cmdFindNext;
    QPushButton* cmdReplace;
    QPushButton* cmdReplaceAll;
    QPushButton* cmdCancel;

protected:
    void changeEvent(QEvent* event) override;

private:
    void showDefaultButton();

    ReplaceDialogLogic m_logic;
};

} // namespace tavo
