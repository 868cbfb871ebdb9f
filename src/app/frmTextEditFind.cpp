/*
 * Builds the Find dialog as a modeless, self-deleting tool window laid out in twips, and hands
 * every user event to a FindDialogLogic that holds the find text, direction, case flag and whether
 * Find may be pressed. loadAndShow asks the logic to open, copies its state into the controls
 * without firing the text handler, then centres, raises and activates the window. Find, and Enter
 * when the logic allows it, close the dialog by accept. Cancel, Escape and any other close go
 * through cancelClicked before the base reject.
 */
#include "app/frmTextEditFind.h"

#include "app/DialogPlacement.h"
#include "app/WindowFuncs.h"
#include "tools/BoxLayout.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <algorithm>

namespace tavo {

namespace {

// Converts a design rectangle in twips to pixels, one coordinate at a time.
QRect px(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

QFont dialogFont(bool bold) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(8.25);
    f.setBold(bold);
    return f;
}

// The design sizes suit the design font; a wider fallback font must not clip a caption.
void fitCaption(QWidget* w) {
    w->resize(std::max(w->width(), w->sizeHint().width()), w->height());
}

} // namespace

frmTextEditFind::frmTextEditFind(SearchEngine& search, Editor& editor, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_logic(search, editor) {
    setObjectName(QStringLiteral("frmTextEditFind"));
    setWindowTitle(QStringLiteral("Find"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFont(dialogFont(true));
    // The dialog itself gets the bold font, so only the label inherits it; the edit box, buttons,
    // frame and checkbox are each set to this regular one.
    const QFont regular = dialogFont(false);
    setFixedSize(TwipsToPixels(4800), TwipsToPixels(990));

    auto* label = new QLabel(QStringLiteral("Fi&nd What:"), this);
    label->setGeometry(px(120, 120, 975, 255));

    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setFont(regular);
    txtFind->setGeometry(px(1140, 60, 2355, 315));
    txtFind->setToolTip(QStringLiteral("Text to Find"));
    label->setBuddy(txtFind);

    cmdFind = new QPushButton(QStringLiteral("Find"), this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setGeometry(px(3660, 90, 1035, 315));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(px(3660, 570, 1035, 315));
    for (QPushButton* b : {cmdFind, cmdCancel}) {
        b->setFont(regular);
        // Enter belongs to the find box, which decides for itself.
        b->setAutoDefault(false);
    }

    fraDirection = new QGroupBox(QStringLiteral("Direction"), this);
    fraDirection->setObjectName(QStringLiteral("fraDirection"));
    fraDirection->setFont(regular);
    optDirection[0] = new QRadioButton(QStringLiteral("&Up"), fraDirection);
    optDirection[0]->setToolTip(QStringLiteral("Search to Beginning of Document"));
    optDirection[1] = new QRadioButton(QStringLiteral("&Down"), fraDirection);
    optDirection[1]->setToolTip(QStringLiteral("Search to End of Document"));
    // The frame's title and its buttons each need their room, which the style and the font
    // decide: the frame is laid out to hold both, and the dialog grows to hold the frame.
    auto* directions = new QHBoxLayout(fraDirection);
    directions->setContentsMargins(TwipsToPixels(60), 0, TwipsToPixels(60), 0);
    directions->addWidget(optDirection[0]);
    directions->addWidget(optDirection[1]);
    const QSize need = fraDirection->sizeHint();
    QRect frame = px(1890, 420, 1605, 495);
    // Only the size grows, up to the frame's size hint, and the position stays; a hint wider than
    // the 1605-twip design width wins.
    frame.setSize(frame.size().expandedTo(need));
    fraDirection->setGeometry(frame);
    // A 75-twip margin is kept under the frame: when the grown frame plus that margin passes the
    // 990-twip design height, the fixed height is raised to fit.
    if (frame.bottom() + TwipsToPixels(75) > height())
        setFixedSize(width(), frame.bottom() + TwipsToPixels(75));
    for (int i = 0; i < 2; ++i) {
        optDirection[i]->setObjectName(QStringLiteral("optDirection%1").arg(i));
        // Each button reports its own index, 0 for Up and 1 for Down, the same index loadAndShow
        // uses on optDirection.
        connect(optDirection[i], &QRadioButton::clicked, this,
                [this, i] { m_logic.directionClicked(i); });
    }
    optDirection[1]->setChecked(true);

    chkCase = new QCheckBox(QStringLiteral("Match &Case"), this);
    chkCase->setObjectName(QStringLiteral("chkCase"));
    chkCase->setFont(regular);
    chkCase->setGeometry(px(150, 630, 1335, 255));
    chkCase->setToolTip(QStringLiteral("Case Sensitivity"));

    fitCaption(label);
    fitCaption(chkCase);

    connect(txtFind, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_logic.findTextChanged(text);
        // After every edit the button follows the logic's findEnabled.
        cmdFind->setEnabled(m_logic.findEnabled);
    });
    connect(txtFind, &QLineEdit::returnPressed, this, [this] {
        // Enter closes the dialog only when the logic returns true.
        if (m_logic.enterPressed()) accept();
    });
    connect(chkCase, &QCheckBox::clicked, this, [this](bool on) { m_logic.caseClicked(on); });
    connect(cmdFind, &QPushButton::clicked, this, &frmTextEditFind::findClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTextEditFind::cancelClicked);
}

void frmTextEditFind::loadAndShow() {
    m_logic.open();
    {
        // Blocking signals keeps the restored text from reaching the logic as a user edit, which
        // is why the button state is set by hand below.
        const QSignalBlocker block(txtFind);
        txtFind->setText(m_logic.findText);
    }
    txtFind->selectAll();
    cmdFind->setEnabled(m_logic.findEnabled);
    optDirection[m_logic.direction]->setChecked(true);
    chkCase->setChecked(m_logic.matchCase);
    // Centring uses the frame geometry, so the title bar counts in the placement.
    move(CentredOver(parentWidget(), frameGeometry().size()));
    KeepOnTop(this);
    show();
    raise();
    activateWindow();
}

void frmTextEditFind::findClicked() {
    m_logic.findClicked();
    accept();
}

void frmTextEditFind::cancelClicked() {
    m_logic.cancelClicked();
    // The base reject is called directly, because this class's reject calls back into
    // cancelClicked and would recurse.
    QDialog::reject();
}

void frmTextEditFind::reject() {
    cancelClicked();
}

void frmTextEditFind::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus goes to the find box each time the dialog is shown.
    txtFind->setFocus();
}

} // namespace tavo
