// The calculator: a small topmost tool window beside the editor that does not block the
// main window. "OK" hides it (keeping its state) and hands the result on through
// resultReady; the owner inserts it wherever the caret is at that moment, so nothing
// waits for the calculator. Cancelling unloads it (the window deletes itself).
#pragma once

#include "tools/Calculator.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace tavo {

class UiPort;

class frmCalculator : public QWidget {
    Q_OBJECT
public:
    frmCalculator(UiPort& ui, QWidget* owner);

    Calculator& calc() { return m_calc; }
    QLabel* display() const { return lbL; }

    // Shows the calculator (centred the first time) on top and gives it the keyboard.
    void open();

    // The buttons' actions, also reached from the keyboard.
    void pressOk();
    void cancel();

signals:
    void resultReady(double result);
    void cancelled();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    // Whether the calculator acts on this key itself.
    static bool ownsKey(const QKeyEvent* event);
    void copy();
    void paste();

    UiPort& m_ui;
    Calculator m_calc;
    bool m_placed = false;
    bool m_unloading = false;

    QLabel* lbL;
    QPushButton* cmdNum[10];
    QPushButton* cmdDecimal;
    QPushButton* cmdC;
    QPushButton* cmdCE;
    QPushButton* cmdOp[5];
    QPushButton* cmdPerc;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
};

} // namespace tavo
