/*
 * Builds and drives the calculator tool window. Buttons and keys both feed a Calculator held by
 * value, and after each input refresh redraws the display label from it, fitted to the label's
 * width. OK hides the window but keeps it and its state, and emits resultReady with the value.
 * Cancelling (CANCEL, the close button, F4, Alt+Up/Down, or a key the Calculator reports as
 * cancel) hides it, emits cancelled and deletes it later. The window holds the focus while its
 * buttons take none, so all keys arrive at keyPressEvent, and event() claims them before the
 * owner's shortcuts can.
 */
#include "app/frmCalculator.h"

#include "app/DialogPlacement.h"
#include "core/InputMessageBox.h"
#include "core/UiPort.h"
#include "tools/BoxLayout.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace tavo {

namespace {

QRect px(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

QFont buttonFont(double points) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

} // namespace

frmCalculator::frmCalculator(UiPort& ui, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(ui) {
    setObjectName(QStringLiteral("frmCalculator"));
    setWindowTitle(QStringLiteral(" Calculator"));
    setFixedSize(TwipsToPixels(1920), TwipsToPixels(2265));
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    // The window itself must be able to hold the keyboard focus, because no button ever takes it.
    setFocusPolicy(Qt::StrongFocus);

    lbL = new QLabel(this);
    lbL->setObjectName(QStringLiteral("lbL"));
    lbL->setGeometry(px(105, 105, 1740, 225));
    lbL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbL->setAutoFillBackground(true);
    QPalette field = lbL->palette();
    field.setColor(QPalette::Window, field.color(QPalette::Base));
    field.setColor(QPalette::WindowText, field.color(QPalette::Text));
    lbL->setPalette(field);
    // Plain text, so whatever the calculator displays is never read as markup.
    lbL->setTextFormat(Qt::PlainText);

    auto button = [this](const QString& caption, const QString& name, const QRect& at,
                         double points) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(at);
        b->setFont(buttonFont(points));
        // The window takes every key itself; the buttons are for the mouse.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };

    const int columns[3] = {105, 420, 735};
    const int rows[3] = {1170, 810, 450}; // 1-3, 4-6, 7-9
    // Digits 1 to 9 fill a three-by-three grid from the bottom row up. For 5, (5-1)%3 = 1 picks
    // the column at 420 and (5-1)/3 = 1 picks the row at 810, the middle of the grid.
    for (int d = 1; d <= 9; ++d)
        cmdNum[d] = button(QString::number(d), QStringLiteral("cmdNum%1").arg(d),
                           px(columns[(d - 1) % 3], rows[(d - 1) / 3], 300, 300), 8.25);
    cmdNum[0] =
        button(QStringLiteral("0"), QStringLiteral("cmdNum0"), px(105, 1530, 600, 300), 8.25);
    for (int d = 0; d <= 9; ++d)
        connect(cmdNum[d], &QPushButton::clicked, this, [this, d] {
            m_calc.digit(d);
            refresh();
        });
    cmdDecimal =
        button(QStringLiteral("."), QStringLiteral("cmdDecimal"), px(720, 1530, 315, 285), 8.25);
    connect(cmdDecimal, &QPushButton::clicked, this, [this] {
        m_calc.decimalPoint();
        refresh();
    });
    cmdC = button(QStringLiteral("C"), QStringLiteral("cmdC"), px(1050, 450, 405, 285), 8.25);
    connect(cmdC, &QPushButton::clicked, this, [this] {
        m_calc.clear();
        refresh();
    });
    cmdCE = button(QStringLiteral("CE"), QStringLiteral("cmdCE"), px(1470, 450, 405, 285), 8.25);
    connect(cmdCE, &QPushButton::clicked, this, [this] {
        m_calc.clearEntry();
        refresh();
    });

    struct OpButton {
        const char* caption;
        int left, top;
        double points;
    };
    const OpButton ops[5] = {{"/", 1470, 1170, 8.25},
                             {"+", 1050, 810, 12},
                             {"x", 1050, 1170, 9.75},
                             {"-", 1470, 810, 12},
                             {"=", 1050, 1530, 12}};
    for (int i = 0; i < 5; ++i) {
        // The caption's single character is what op receives, so multiplication is passed as 'x'.
        const QChar o = QLatin1Char(ops[i].caption[0]);
        cmdOp[i] = button(QString(o), QStringLiteral("cmdOp%1").arg(i),
                          px(ops[i].left, ops[i].top, 405, 285), ops[i].points);
        connect(cmdOp[i], &QPushButton::clicked, this, [this, o] {
            m_calc.op(o);
            refresh();
        });
    }
    cmdPerc =
        button(QStringLiteral("%"), QStringLiteral("cmdPerc"), px(1470, 1530, 405, 285), 8.25);
    connect(cmdPerc, &QPushButton::clicked, this, [this] {
        m_calc.percent();
        refresh();
    });
    cmdOk = button(QStringLiteral("OK"), QStringLiteral("cmdOk"), px(120, 1890, 855, 300), 8.25);
    connect(cmdOk, &QPushButton::clicked, this, &frmCalculator::pressOk);
    cmdCancel = button(QStringLiteral("CANCEL"), QStringLiteral("cmdCancel"),
                       px(1020, 1890, 855, 300), 8.25);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCalculator::cancel);

    m_calc.showMessage = [this](const QString& text) {
        ShowMessageBox(m_ui, text, 48, QStringLiteral("Calculator"));
        // The closed box hands the activation to its owner, the main window: the keys that
        // follow are meant for the calculator.
        if (isVisible()) {
            activateWindow();
            setFocus();
        }
    };
    refresh();
}

void frmCalculator::open() {
    if (!m_placed) {
        move(CentredOver(nullptr, frameGeometry().size()));
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
    setFocus();
}

void frmCalculator::refresh() {
    // ShownText decides how much of the display fits. The predicate tells it whether a candidate
    // string's pixel width fits inside the label's contents.
    const QFontMetrics metrics(lbL->font());
    const int room = lbL->contentsRect().width();
    lbL->setText(Calculator::ShownText(m_calc.display, [&](const QString& text) {
        return metrics.horizontalAdvance(text) <= room;
    }));
    lbL->setToolTip(m_calc.toolTip());
}

void frmCalculator::pressOk() {
    // The display is refreshed before hiding, so reopening the kept window shows the state after
    // OK.
    const double result = m_calc.ok();
    refresh();
    hide();
    emit resultReady(result);
}

void frmCalculator::cancel() {
    // Cancel can be reached twice before the deferred deletion runs, for example by a key followed
    // by a close event. The flag makes the second call do nothing, so cancelled is emitted only
    // once.
    if (m_unloading) return;
    m_unloading = true;
    hide();
    emit cancelled();
    // Deleting later lets the button click or key event that called this finish first. Once the
    // window is gone, the owner's QPointer reads null and the next F4 builds a fresh calculator.
    deleteLater();
}

void frmCalculator::copy() {
    m_ui.setClipboardText(m_calc.copyText());
}

void frmCalculator::paste() {
    m_calc.paste(m_ui.clipboardText());
    refresh();
}

bool frmCalculator::ownsKey(const QKeyEvent* event) {
    const int key = event->key();
    // Keypad keys carry KeypadModifier; dropping it lets numeric-pad keys match the plain-key
    // tests, so keypad 7 counts as 7 with no modifier.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_F4 && mods == Qt::NoModifier) return true;
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::AltModifier) return true;
    if ((key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_Insert) &&
        mods == Qt::ControlModifier)
        return true;
    if (key == Qt::Key_Insert && mods == Qt::ShiftModifier) return true;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ||
        key == Qt::Key_Backspace)
        return true;
    // Any other key belongs to the calculator when it types a printable character without Ctrl or
    // Alt. Shift is allowed, so shifted characters count too.
    return (mods & (Qt::ControlModifier | Qt::AltModifier)) == 0 && !event->text().isEmpty() &&
           event->text().at(0).isPrint();
}

bool frmCalculator::event(QEvent* event) {
    // A tool window shares its owner's shortcuts; the main window's F4 or Ctrl+C must not
    // take the calculator's own keys.
    if (event->type() == QEvent::ShortcutOverride && ownsKey(static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver the key to this window as a key press instead of
        // firing a matching shortcut.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void frmCalculator::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_F4 && mods == Qt::NoModifier) ||
        ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::AltModifier)) {
        cancel();
        return;
    }
    if ((key == Qt::Key_C && mods == Qt::ControlModifier) ||
        (key == Qt::Key_Insert && mods == Qt::ControlModifier)) {
        copy();
        return;
    }
    if ((key == Qt::Key_V && mods == Qt::ControlModifier) ||
        (key == Qt::Key_Insert && mods == Qt::ShiftModifier)) {
        paste();
        return;
    }
    // Return, Enter, Escape and Backspace become the character codes 13, 27 and 8, so
    // typeCharacter handles every key as a single character. Other keys use the first character
    // they type.
    QChar typed;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        typed = QChar(13);
    else if (key == Qt::Key_Escape)
        typed = QChar(27);
    else if (key == Qt::Key_Backspace)
        typed = QChar(8);
    else if (!event->text().isEmpty())
        typed = event->text().at(0);
    // A key that types nothing, such as an arrow, goes to QWidget's default handling.
    if (typed.isNull()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // typeCharacter decides what the character means. OK and cancel take the same paths as the
    // buttons, and only a handled key needs a redraw.
    switch (m_calc.typeCharacter(typed)) {
    case Calculator::KeyResult::Ok:
        pressOk();
        break;
    case Calculator::KeyResult::Cancel:
        cancel();
        break;
    case Calculator::KeyResult::Handled:
        refresh();
        break;
    case Calculator::KeyResult::Ignored:
        break;
    }
}

void frmCalculator::closeEvent(QCloseEvent* event) {
    // The close button cancels like "CANCEL"; closing after OK (the window is hidden then)
    // only happens when the program ends.
    event->accept();
    // The event is accepted before cancel runs, so the window closes. cancel then hides it, emits
    // cancelled and schedules the deletion.
    cancel();
}

} // namespace tavo
