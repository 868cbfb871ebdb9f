/*
 * Builds and runs the program's modal one-line input box. The constructor creates the label, the
 * field, the two buttons and the icon once, at fixed design positions. Each dwInputbox call resets
 * the answer, fits the label to the wrapped prompt, sets the layout's widths and positions, puts
 * in the default text with an optional digits-only validator, places the window and blocks in
 * exec(). "Ok", "Cancel" and Escape (through reject) all end in finish(), which stores the answer
 * and sets m_closing. closeEvent lets a close through only after that, and in numeric mode the key
 * filter and the validator together keep new non-digits out.
 */
#include "app/frmInputbox.h"

#include "app/DialogPlacement.h"
#include "tools/BoxLayout.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QValidator>

namespace tavo {

namespace {

// Converts a rectangle given in twips to pixels, each of the four values on its own.
QRect px(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

// Counts the characters outside '0'..'9': "12a-3" gives 2, and an empty string gives 0.
int nonDigits(const QString& s) {
    int n = 0;
    for (QChar c : s)
        n += (c < QLatin1Char('0') || c > QLatin1Char('9')) ? 1 : 0;
    return n;
}

// Typed keys are filtered one by one; this catches pasted and dropped text too. An edit
// may not add characters other than digits (a non-numeric default text may stay). The
// field already holds the edited text while it is validated, so the last accepted text
// is kept here.
class DigitsOnlyValidator : public QValidator {
public:
    DigitsOnlyValidator(const QString& start, QObject* parent)
        : QValidator(parent), m_accepted(start) {}
    State validate(QString& input, int&) const override {
        // Only the count of non-digits is compared. With "abc" accepted (3), the edit "ab1c" still
        // has 3 and passes, while "abc." has 4 and is refused. Deleting a non-digit lowers the
        // count, and that lower count becomes the new limit.
        if (nonDigits(input) > nonDigits(m_accepted)) return Invalid;
        m_accepted = input;
        return Acceptable;
    }

private:
    // Mutable because validate() is const but must remember each accepted text.
    mutable QString m_accepted;
};

} // namespace

frmInputbox::frmInputbox(QWidget* owner) : QDialog(owner) {
    const BoxDesign& d = kInputBoxDesign;

    lblText = new QLabel(this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setTextFormat(Qt::PlainText);
    lblText->setWordWrap(true);
    lblText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    txtInput = new QLineEdit(this);
    txtInput->setObjectName(QStringLiteral("txtInput"));
    txtInput->setGeometry(px(d.inputLeft, d.inputTop, d.inputWidth, d.inputHeight));
    // Lets eventFilter drop printable non-digit keys before the field handles them.
    txtInput->installEventFilter(this);

    const char* captions[2] = {"Ok", "Cancel"};
    for (int i = 0; i < 2; ++i) {
        cmdButton[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdButton[i]->setObjectName(QStringLiteral("cmdButton%1").arg(i));
        cmdButton[i]->setGeometry(px(d.buttonLeft, d.buttonTop[i], d.buttonWidth, d.buttonHeight));
    }
    // As the default button, "Ok" answers Enter pressed in the field.
    cmdButton[0]->setDefault(true);
    connect(cmdButton[0], &QPushButton::clicked, this, [this] { finish(txtInput->text()); });
    // Cancel answers "", which is also what "Ok" gives for an empty field; finish() turns both
    // into Rejected.
    connect(cmdButton[1], &QPushButton::clicked, this, [this] { finish(QString()); });

    icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setGeometry(px(d.iconLeft, d.iconTop, d.iconSize, d.iconSize));
    const int iconPx = TwipsToPixels(d.iconSize);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(iconPx, iconPx));
}

QString frmInputbox::dwInputbox(const QString& prompt, const QString& title, const QString& def,
                                int xPos, int yPos, const QString& helpFile, int context,
                                bool numericOnly) {
    Q_UNUSED(helpFile);
    Q_UNUSED(context);
    const BoxDesign& d = kInputBoxDesign;
    // Reset on every call, because the same box may be shown again. m_closing false keeps
    // window-manager close requests refused until a button or Escape answers.
    m_result.clear();
    m_closing = false;
    m_numericOnly = numericOnly;

    QString text = prompt;
    // CRLF is replaced first so that it becomes one line break; after that, lone CRs become breaks
    // too.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lblText->setText(text);
    const int designWidth = TwipsToPixels(d.labelWidth);
    // The prompt is measured at the design width with an unlimited height. A word too long to wrap
    // makes need.width() exceed designWidth, and qMax then widens the layout to fit it.
    const QRect need = QFontMetrics(lblText->font())
                           .boundingRect(QRect(0, 0, designWidth, 100000),
                                         Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    const int labelHeight = need.height();
    const BoxGeometry g = InputBoxLayout(qMax(designWidth, need.width()), labelHeight,
                                         ScreenWidthFor(parentWidget()), title.isEmpty());
    lblText->setGeometry(TwipsToPixels(d.labelLeft), TwipsToPixels(d.labelTop), g.labelWidth,
                         labelHeight);
    // Buttons keep their design height on the form and only take the layout's left edge.
    for (QPushButton* b : cmdButton)
        b->move(g.buttonLeft, b->y());
    txtInput->setGeometry(txtInput->x(), g.inputTop, g.inputWidth, txtInput->height());

    // The previous call's validator is detached and deleted before the new default is set, so its
    // remembered text never judges this call's input.
    if (const QValidator* previous = txtInput->validator()) {
        txtInput->setValidator(nullptr);
        delete previous;
    }
    txtInput->setText(def);
    // Created after setText, with the default as its first accepted text, so a non-numeric default
    // may stay but cannot gain further non-digits.
    if (numericOnly) txtInput->setValidator(new DigitsOnlyValidator(def, txtInput));
    txtInput->selectAll();

    // A frame and title bar even without a title: a box without one could not be moved off
    // the text it asks about.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    setWindowTitle(title);
    setFixedSize(g.width, g.height);
    // Starts centred over the owner; a non-negative coordinate replaces only its own axis. For
    // example, xPos 1440 with yPos -1 sets x to TwipsToPixels(1440) and keeps the centred y.
    QPoint at = CentredOver(parentWidget(), size());
    if (xPos >= 0) at.setX(TwipsToPixels(xPos));
    if (yPos >= 0) at.setY(TwipsToPixels(yPos));
    move(at);
    setModal(true);

    // Blocks until finish() calls done(); m_result then holds the answer.
    exec();
    return m_result;
}

void frmInputbox::finish(const QString& result) {
    m_result = result;
    m_closing = true;
    // An empty answer ends the dialog as Rejected, a non-empty one as Accepted.
    done(result.isEmpty() ? Rejected : Accepted);
}

// Escape reaches reject(); routing it through finish() sets m_closing so the close is allowed, and
// the answer is "".
void frmInputbox::reject() {
    finish(QString());
}

bool frmInputbox::eventFilter(QObject* watched, QEvent* event) {
    // Filters only the answer field, and only in numeric mode; returning true swallows the key.
    if (watched == txtInput && m_numericOnly && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // Control characters (Backspace, shortcuts) pass; printable non-digits are dropped.
        if (!typed.isEmpty() && typed.at(0).isPrint() &&
            (typed.at(0) < QLatin1Char('0') || typed.at(0) > QLatin1Char('9')))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmInputbox::closeEvent(QCloseEvent* event) {
    // The window manager's close request is ignored: only the buttons and Escape answer.
    if (!m_closing) {
        // Close requests not started by finish() are ignored, so the box stays open.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmInputbox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus is given after the base class has shown the window, so the field takes it each time
    // the box appears.
    txtInput->setFocus();
}

} // namespace tavo
