// The progress of a long operation in the main window's status bar: what it is, how far it
// has come and a Cancel button. While it shows, the rest of the program takes no input (the
// operation is still inside the command that started it): keys and clicks elsewhere are
// dropped, Escape cancels and closing a window waits.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tavo {

class StatusProgress : public QWidget {
    Q_OBJECT
public:
    StatusProgress(const QString& label, QWidget* parent = nullptr);
    ~StatusProgress() override;

    void setPercent(int percent);
    // The label as drawn: the whole text, or its middle elided where room is short.
    QString shownLabel() const;
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    void cancelRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_label;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
};

} // namespace tavo
