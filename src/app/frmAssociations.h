// Options > Associations: the extensions whose files Tavo should open, ticked in a sorted
// list. The list's rules live in AssociationsList; this dialog shows them and applies the
// ticks through the platform when it closes (OK or the close button alike).
#pragma once

#include "assoc/AssociationsList.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace tavo {

class FileAssociations;
class Registry;
class UiPort;

class frmAssociations : public QDialog {
    Q_OBJECT
public:
    frmAssociations(FileAssociations& platform, Registry& registry, UiPort& ui, QString currentFile,
                    QWidget* owner = nullptr);

    // Shows the dialog modally; the ticks are applied when it closes.
    void showAndApply();

    QListWidget* list() const { return lstExtensions; }

protected:
    void done(int result) override;

private:
    void refill();
    void takeTicks();
    QString highlighted() const;

    FileAssociations& m_platform;
    Registry& m_registry;
    UiPort& m_ui;
    QString m_currentFile;
    AssociationsList m_list;
    QListWidget* lstExtensions = nullptr;
    bool m_applied = false;
};

} // namespace tavo
