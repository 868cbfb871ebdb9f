#include "app/frmSpellCheck.h"

#include "app/DialogPlacement.h"
#include "app/QtUi.h"
#include "core/TextFile.h"
#include "spell/SpellCheck.h"
#include "tools/BoxLayout.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QValidator>

namespace tavo {

namespace {

QRect px(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

QFont sansSerif(double points, bool bold = false) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Typed keys are filtered one by one; pasted text may hold anything the dictionary file
// can store (a space or a comma only separates words when they are added): every
// character but an unpaired surrogate.
class StorableValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return TextFile::canEncode(input, TextEncoding::Utf8) ? Acceptable : Invalid;
    }
};

} // namespace

frmSpellCheck::frmSpellCheck(Editor& editor, const QString& dictionaryPath, QWidget* owner)
    : QDialog(owner), m_ui(std::make_unique<QtUi>(this)),
      m_check(std::make_unique<tavo::SpellCheck>(editor, *m_ui, dictionaryPath)) {
    setObjectName(QStringLiteral("frmSpellCheck"));
    setWindowTitle(QStringLiteral("Spell Check"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsToPixels(4890), TwipsToPixels(2700));
    setFont(sansSerif(8.25));

    lblWords = new QLabel(QStringLiteral("Misspelled Word(s)"), this);
    lblWords->setGeometry(px(60, 30, 1545, 255));

    txtCurrent = new QLineEdit(this);
    txtCurrent->setObjectName(QStringLiteral("txtCurrent"));
    txtCurrent->setGeometry(px(60, 240, 1845, 375));
    txtCurrent->setFont(sansSerif(9.75));
    txtCurrent->setValidator(new StorableValidator(txtCurrent));
    txtCurrent->installEventFilter(this);

    lstWords = new QListWidget(this);
    lstWords->setObjectName(QStringLiteral("lstWords"));
    lstWords->setGeometry(px(60, 630, 1845, 1815));
    lstWords->setFont(sansSerif(8.25, true));

    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        int top;
    } buttons[] = {{&cmdCorrect, "cmdCorrect", "Correct", 240},
                   {&cmdSkip, "cmdSkip", "Skip", 860},
                   {&cmdAdd, "cmdAdd", "Add to dict.", 1480},
                   {&cmdQuit, "cmdQuit", "Done", 2100}};
    for (const auto& b : buttons) {
        *b.button = new QPushButton(QString::fromLatin1(b.caption), this);
        (*b.button)->setObjectName(QString::fromLatin1(b.name));
        (*b.button)->setGeometry(px(1950, b.top, 1005, 345));
        (*b.button)->setAutoDefault(false);
    }

    lblSuggestions = new QLabel(QStringLiteral("Suggestions"), this);
    lblSuggestions->setGeometry(px(3000, 30, 1365, 285));
    // The look-alike fonts run wider than the design's: a caption is never cut off.
    for (QLabel* label : {lblWords, lblSuggestions})
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());

    lstSuggestions = new QListWidget(this);
    lstSuggestions->setObjectName(QStringLiteral("lstSuggestions"));
    lstSuggestions->setGeometry(px(2970, 240, 1845, 2205));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(px(60, 2490, 4785, 135));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setVisible(false);

    tavo::SpellCheck& check = *m_check;
    connect(cmdCorrect, &QPushButton::clicked, &check, &tavo::SpellCheck::Correct);
    connect(cmdSkip, &QPushButton::clicked, &check, &tavo::SpellCheck::Skip);
    connect(cmdAdd, &QPushButton::clicked, &check, &tavo::SpellCheck::Add);
    // A dictionary file that could not be read takes no words until it is read again.
    cmdAdd->setEnabled(check.canAdd());
    connect(cmdQuit, &QPushButton::clicked, &check, &tavo::SpellCheck::Done);
    connect(txtCurrent, &QLineEdit::textEdited, &check, &tavo::SpellCheck::setCurrent);
    connect(lstWords, &QListWidget::currentRowChanged, &check, [&check](int row) {
        if (row >= 0 && row != check.selectedWord()) check.selectWord(row);
    });
    connect(lstSuggestions, &QListWidget::currentRowChanged, &check,
            [&check](int row) { check.clickSuggestion(row); });
    connect(lstSuggestions, &QListWidget::itemClicked, &check,
            [this, &check](QListWidgetItem* item) {
                check.clickSuggestion(lstSuggestions->row(item));
            });

    connect(&check, &tavo::SpellCheck::wordsChanged, this, &frmSpellCheck::fillWords);
    connect(&check, &tavo::SpellCheck::wordSelected, this, [this](int index) {
        const QSignalBlocker block(lstWords);
        lstWords->setCurrentRow(index);
    });
    connect(&check, &tavo::SpellCheck::suggestionsChanged, this, &frmSpellCheck::fillSuggestions);
    connect(&check, &tavo::SpellCheck::currentChanged, this, [this](const QString& text) {
        if (txtCurrent->text() != text) txtCurrent->setText(text);
    });
    connect(&check, &tavo::SpellCheck::progressShown, ProgressBar1, &QWidget::setVisible);
    connect(&check, &tavo::SpellCheck::progressChanged, this, [this](int percent) {
        ProgressBar1->setValue(percent);
        // Drawn at once, without running the event loop inside the pass.
        if (ProgressBar1->isVisible()) ProgressBar1->repaint();
    });
    connect(&check, &tavo::SpellCheck::done, this, &QWidget::close, Qt::QueuedConnection);
}

frmSpellCheck::~frmSpellCheck() = default;

void frmSpellCheck::SpellCheck() {
    move(CentredOver(parentWidget(), frameGeometry().size()));
    show();
    // Owned by the disabled main window, the dialog itself stays usable, and it takes the
    // keyboard: the main window can do nothing with it meanwhile.
    setEnabled(true);
    activateWindow();
    txtCurrent->setFocus();
    m_check->FindMisspelledWords();
}

void frmSpellCheck::fillWords() {
    const QSignalBlocker block(lstWords);
    lstWords->clear();
    lstWords->addItems(m_check->words());
    lstWords->setCurrentRow(m_check->selectedWord());
}

void frmSpellCheck::fillSuggestions() {
    const QSignalBlocker block(lstSuggestions);
    lstSuggestions->clear();
    for (const Suggestion& s : m_check->suggestions()) {
        auto* item = new QListWidgetItem(s.word, lstSuggestions);
        item->setData(Qt::UserRole, s.score);
    }
    lstSuggestions->setCurrentRow(m_check->selectedSuggestion());
}

bool frmSpellCheck::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtCurrent && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys that type a character are checked; Tab, Escape, Backspace and Delete, the
        // movement keys and shortcuts (Ctrl+A, Ctrl+V) type none and go their usual way.
        const QString typed = key->text();
        const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (!command && !typed.isEmpty() && typed.at(0).isPrint() &&
            !tavo::SpellCheck::AcceptsKey(typed.at(0)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmSpellCheck::reject() {
    m_check->Done();
}

void frmSpellCheck::closeEvent(QCloseEvent* event) {
    // However the dialog closes, the dictionary is saved and the spell check ends.
    m_check->Close();
    event->accept();
    emit closed();
}

} // namespace tavo
