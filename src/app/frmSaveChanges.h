// The list of changed documents offered for saving when several tabs are open at exit.
#pragma once

#include "core/UiPort.h"
#include "tools/MessageBoxKeys.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace tavo {

class frmSaveChanges : public QDialog {
    Q_OBJECT
public:
    explicit frmSaveChanges(QWidget* owner = nullptr);

    // Lists the entries, all selected, and waits for an answer: 6 "Yes", 7 "No",
    // 2 "Cancel", 0 when closed otherwise or when there is nothing to list. On "Yes"
    // *selectedSlots receives the slots of the entries still selected, top to bottom.
    int CheckForMultiSave(const QList<SaveChangesEntry>& entries, QList<int>* selectedSlots);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answer(int result);
    // Y and N (alone or with Alt) press Yes and No, as in the one-document box; the list
    // would otherwise take the letters to look for an entry.
    bool pressByLetter(QEvent* event);

    QListWidget* List1;
    QPushButton* m_buttons[3] = {};
    MessageBoxKeys m_keys;
    int m_result = 0;
};

} // namespace tavo
