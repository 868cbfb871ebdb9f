// The spell-check dialog: the misspelled words, the correction box, the suggestions and
// the four buttons. It shows a SpellCheck and forwards its events to it; the main window
// stays disabled until it closes.
#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace tavo {

class Editor;
class QtUi;
class SpellCheck;

class frmSpellCheck : public QDialog {
    Q_OBJECT
public:
    // Loads the dictionary from dictionaryPath. The dialog deletes itself when it closes.
    frmSpellCheck(Editor& editor, const QString& dictionaryPath, QWidget* owner);
    ~frmSpellCheck() override;

    // Shows the dialog and lists the misspelled words; with nothing to report it says so
    // and closes. Returns at once: the user works in the dialog until it closes.
    void SpellCheck();

    tavo::SpellCheck& logic() { return *m_check; }

    QLabel* lblWords;
    QLineEdit* txtCurrent;
    QListWidget* lstWords;
    QPushButton* cmdCorrect;
    QPushButton* cmdSkip;
    QPushButton* cmdAdd;
    QPushButton* cmdQuit;
    QLabel* lblSuggestions;
    QListWidget* lstSuggestions;
    QProgressBar* ProgressBar1;

signals:
    // The dialog has closed (it is deleted soon after).
    void closed();

public slots:
    // Escape ends the spell check as Done does.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fillWords();
    void fillSuggestions();

    std::unique_ptr<QtUi> m_ui;
    std::unique_ptr<tavo::SpellCheck> m_check;
};

} // namespace tavo
