/*
 * Builds one modal message box whose widgets are made once and reused, then laid out and shown
 * again for each prompt. dwMessageBox decodes the flags, shows the matching icon and sizes the
 * label to the wrapped prompt. It then gets the box geometry from MessageBoxLayout, labels and
 * shows only the needed buttons, and runs exec until a button or key ends the dialog. Every key
 * path (event, eventFilter on the buttons, keyPressEvent) asks m_keys through outcome what the key
 * does. A click stores the code read from the button's caption, while a key that closes the box
 * leaves m_result at 0.
 */
#include "app/frmMsgBox.h"

#include "app/DialogPlacement.h"
#include "tools/BoxLayout.h"
#include "tools/MessageBoxFlags.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace tavo {

namespace {

// Each of the four design values in twips is converted on its own, so right and bottom edges round
// separately from left and top.
QRect px(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

// Prompts separate lines with CR LF; a label wants plain line feeds.
QString displayText(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

frmMsgBox::frmMsgBox(QWidget* owner) : QDialog(owner) {
    const BoxDesign& d = kMessageBoxDesign;
    QFont formFont(QStringLiteral("Tahoma"));
    formFont.setPointSizeF(8.25);
    formFont.setStyleHint(QFont::SansSerif);
    setFont(formFont);

    lbText = new QLabel(this);
    lbText->setObjectName(QStringLiteral("lbText"));
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setPointSizeF(8.25);
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    lbText->setFont(fixed);
    // Plain text keeps a prompt that contains markup-like characters from being read as rich text.
    lbText->setTextFormat(Qt::PlainText);
    lbText->setWordWrap(true);
    lbText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    for (int i = 0; i < 3; ++i) {
        cmdButton[i] = new QPushButton(this);
        cmdButton[i]->setObjectName(QStringLiteral("cmdButton%1").arg(i));
        cmdButton[i]->setGeometry(px(d.buttonLeft, d.buttonTop[i], d.buttonWidth, d.buttonHeight));
        cmdButton[i]->hide();
        // The filter lets the box judge a key before a focused button acts on it.
        cmdButton[i]->installEventFilter(this);
        QPushButton* b = cmdButton[i];
        // Capturing the button rather than the index lets buttonPressed read the caption set for
        // the current showing.
        connect(b, &QPushButton::clicked, this, [this, b] { buttonPressed(b); });
    }
    cmdButton[0]->setDefault(true);

    // The order fixes the indices dwMessageBox relies on: 0 Stop, 1 Question, 2 Exclamation, 3
    // Information.
    const QStyle::StandardPixmap icons[4] = {
        QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxWarning,
        QStyle::SP_MessageBoxInformation};
    const int iconPx = TwipsToPixels(d.iconSize);
    for (int i = 0; i < 4; ++i) {
        IconImage[i] = new QLabel(this);
        IconImage[i]->setObjectName(QStringLiteral("IconImage%1").arg(i));
        IconImage[i]->setGeometry(px(d.iconLeft, d.iconTop, d.iconSize, d.iconSize));
        IconImage[i]->setPixmap(style()->standardIcon(icons[i]).pixmap(iconPx, iconPx));
        IconImage[i]->hide();
    }
}

int frmMsgBox::dwMessageBox(const QString& prompt, int flags, const QString& caption) {
    const BoxDesign& d = kMessageBoxDesign;
    // Reset each showing, so a box closed by a key without a click returns 0 rather than the
    // previous result.
    m_result = 0;

    const MessageBoxStyle st = SplitMessageBoxFlags(flags);
    // A previous showing's icon would otherwise stay visible beside the new one.
    for (QLabel* icon : IconImage)
        icon->hide();
    switch (st.icon) {
    case MessageBoxIcon::Stop:
        IconImage[0]->show();
        break;
    case MessageBoxIcon::Question:
        IconImage[1]->show();
        break;
    case MessageBoxIcon::Exclamation:
        IconImage[2]->show();
        break;
    case MessageBoxIcon::Information:
        IconImage[3]->show();
        break;
    case MessageBoxIcon::None:
        break;
    }

    // The label keeps its design width and grows downward to fit the wrapped prompt; a
    // word longer than the width widens it.
    const QString text = displayText(prompt);
    lbText->setText(text);
    const int designWidth = TwipsToPixels(d.labelWidth);
    // The 100000-pixel height leaves wrapping unbounded, so need.height() is the wrapped prompt's
    // full height; need.width() exceeds designWidth only when one word cannot be broken.
    const QRect need = QFontMetrics(lbText->font())
                           .boundingRect(QRect(0, 0, designWidth, 100000),
                                         Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    const int labelHeight = need.height();
    const BoxGeometry g = MessageBoxLayout(qMax(designWidth, need.width()), labelHeight,
                                           ScreenWidthFor(parentWidget()), caption.isEmpty());
    lbText->setGeometry(TwipsToPixels(d.labelLeft), TwipsToPixels(d.labelTop), g.labelWidth,
                        labelHeight);

    for (int i = 0; i < 3; ++i) {
        // Buttons past the flag's caption list are hidden; with two captions, buttons 0 and 1 show
        // and button 2 stays hidden.
        const bool used = i < st.buttons.size();
        cmdButton[i]->setText(used ? st.buttons.at(i) : QString());
        // Only the left edge moves; each button keeps the vertical design position set in the
        // constructor.
        cmdButton[i]->move(g.buttonLeft, cmdButton[i]->y());
        cmdButton[i]->setVisible(used);
    }

    // A frame and title bar even without a caption: a box without one could not be moved off
    // the text it is about.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    setWindowTitle(caption);
    setFixedSize(g.width, g.height);
    move(CentredOver(parentWidget(), size()));
    setModal(true);
    // Rebuilt each showing because captions and default button change with the flags.
    m_keys = MessageBoxKeys(st.buttons, st.defaultButton);
    for (int i = 0; i < 3; ++i)
        cmdButton[i]->setDefault(i == st.defaultButton);
    // isVisibleTo is used because the dialog itself is not shown yet, so plain isVisible would be
    // false for every button.
    if (cmdButton[st.defaultButton]->isVisibleTo(this)) cmdButton[st.defaultButton]->setFocus();

    // Blocks until done is called, either by buttonPressed with the caption's code or by handleKey
    // with 0.
    exec();
    return m_result;
}

MessageBoxKeys::Outcome frmMsgBox::outcome(const QKeyEvent* event) const {
    int focused = -1;
    for (int i = 0; i < 3; ++i) {
        // Stays -1 when no visible button holds the focus, telling MessageBoxKeys that nothing is
        // focused.
        if (cmdButton[i]->isVisible() && focusWidget() == cmdButton[i]) focused = i;
    }
    return m_keys.key(event->key(), event->modifiers(), focused);
}

bool frmMsgBox::handleKey(QKeyEvent* event) {
    const MessageBoxKeys::Outcome o = outcome(event);
    switch (o.action) {
    case MessageBoxKeys::Action::Close:
        done(0);
        return true;
    case MessageBoxKeys::Action::Press:
        // Clicking goes through buttonPressed, so a key yields the same caption-derived code as
        // the mouse.
        cmdButton[o.button]->click();
        return true;
    case MessageBoxKeys::Action::Swallow:
        return true;
    case MessageBoxKeys::Action::PassOn:
        break;
    }
    return false;
}

bool frmMsgBox::claimShortcut(QEvent* event) const {
    if (event->type() != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Only keys that would press a button are claimed; any other key remains free to act as a
    // shortcut.
    if (outcome(key).action != MessageBoxKeys::Action::Press) return false;
    key->accept();
    return true;
}

bool frmMsgBox::event(QEvent* event) {
    // Covers the override when it arrives at the dialog itself; eventFilter covers it when a
    // button has the focus.
    if (claimShortcut(event)) return true;
    return QDialog::event(event);
}

bool frmMsgBox::eventFilter(QObject* watched, QEvent* event) {
    if (claimShortcut(event)) return true;
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event))) return true;
    return QDialog::eventFilter(watched, event);
}

void frmMsgBox::keyPressEvent(QKeyEvent* event) {
    // Unhandled keys get QDialog's default handling.
    if (!handleKey(event)) QDialog::keyPressEvent(event);
}

void frmMsgBox::buttonPressed(QPushButton* button) {
    m_result = MessageBoxButtonCode(button->text()); // by the text it shows: "&Yes" is Yes
    // done makes exec return, but dwMessageBox returns m_result, which this line has just set.
    done(m_result);
}

} // namespace tavo
