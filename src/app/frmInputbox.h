// The program's own one-line input box: a question icon, the prompt, "Ok" and "Cancel",
// and the answer field, which starts with the default text fully selected. Only "Ok",
// "Cancel" and Escape close it.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavo {

class frmInputbox : public QDialog {
    Q_OBJECT
public:
    explicit frmInputbox(QWidget* owner = nullptr);

    // Shows the box modally and returns the field's text on "Ok", "" on "Cancel" or
    // Escape. xPos/yPos are in twips; a negative value centres over the owner. The help
    // file and context are accepted for callers' sake; the box offers no help.
    QString dwInputbox(const QString& prompt, const QString& title, const QString& def,
                       int xPos = -1, int yPos = -1, const QString& helpFile = {}, int context = -1,
                       bool numericOnly = false);

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void finish(const QString& result);

    QLabel* lblText;
    QLineEdit* txtInput;
    QPushButton* cmdButton[2];
    QLabel* icon;
    bool m_numericOnly = false;
    bool m_closing = false;
    QString m_result;
};

} // namespace tavo
