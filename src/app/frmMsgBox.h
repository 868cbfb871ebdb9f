// The program's own message box: an icon, a fixed-pitch prompt that sizes the box, and up
// to three buttons stacked at the right. The box sees every key before its buttons and
// asks MessageBoxKeys what it does: Escape closes it with result 0, Enter presses the
// focused button (the default one when none has the focus), a mnemonic letter its button.
#pragma once

#include "tools/MessageBoxKeys.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace tavo {

class frmMsgBox : public QDialog {
    Q_OBJECT
public:
    explicit frmMsgBox(QWidget* owner = nullptr);

    // Lays the box out for prompt and flags, shows it modally over its owner and returns
    // the pressed button's code, 0 when closed with Escape.
    int dwMessageBox(const QString& prompt, int flags, const QString& caption);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    MessageBoxKeys::Outcome outcome(const QKeyEvent* event) const;
    bool handleKey(QKeyEvent* event);
    // Alt with a mnemonic letter would go to the button's own shortcut, which clicks it
    // only after a delay: the box claims such keys so that they arrive as key presses.
    bool claimShortcut(QEvent* event) const;
    void buttonPressed(QPushButton* button);

    QLabel* lbText;
    QPushButton* cmdButton[3];
    QLabel* IconImage[4];
    int m_result = 0;
    MessageBoxKeys m_keys;
};

} // namespace tavo
