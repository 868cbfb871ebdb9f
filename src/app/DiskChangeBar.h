// The bar above the editor that tells of a change another program made to the current
// document's file, with Reload and Keep (Keep and Save As when no regular file is there). It
// shows what the disk-change commands decide.
#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace tavo {

class DiskChangeCommands;

class DiskChangeBar : public QFrame {
    Q_OBJECT
public:
    DiskChangeBar(DiskChangeCommands& commands, QWidget* parent = nullptr);

    QLabel* message() const { return m_message; }
    QPushButton* reloadButton() const { return m_reload; }
    QPushButton* keepButton() const { return m_keep; }
    QPushButton* saveAsButton() const { return m_saveAs; }

signals:
    // A button was pressed: the editor takes the focus back.
    void answered();

private:
    void refresh();

    DiskChangeCommands& m_commands;
    QLabel* m_message = nullptr;
    QPushButton* m_reload = nullptr;
    QPushButton* m_keep = nullptr;
    QPushButton* m_saveAs = nullptr;
};

} // namespace tavo
