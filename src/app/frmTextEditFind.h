// The Find dialog: modeless, owned by the main window and kept above it. It runs one plain
// search and closes; Find Next (F3) repeats it. FindDialogLogic decides what each event does.
#pragma once

#include "search/FindDialogLogic.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tavo {

class Editor;
class SearchEngine;

class frmTextEditFind : public QDialog {
    Q_OBJECT
public:
    frmTextEditFind(SearchEngine& search, Editor& editor, QWidget* owner);

    // Loads the controls from the editor and the search state and shows the dialog.
    void loadAndShow();

    QLineEdit* txtFind;
    QPushButton* cmdFind;
    QPushButton* cmdCancel;
    QGroupBox* fraDirection;
    QRadioButton* optDirection[2];
    QCheckBox* chkCase;

public slots:
    // Escape (and closing the window by other means) acts as Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void findClicked();
    void cancelClicked();

    FindDialogLogic m_logic;
};

} // namespace tavo
