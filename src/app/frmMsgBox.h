// The program's own message box: an icon, a fixed-pitch prompt that sizes the box, and up
// to three buttons stacked at the right. The box sees every key before its buttons:
// Escape closes it with result 0, Enter presses the first button.
#pragma once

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
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool handleKey(QKeyEvent* event);
    void buttonPressed(QPushButton* button);

    QLabel* lbText;
    QPushButton* cmdButton[3];
    QLabel* IconImage[4];
    int m_result = 0;
    int m_default = 0; // the button Enter presses
};

} // namespace tavo
