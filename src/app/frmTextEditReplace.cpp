/*
 * Builds the Replace dialog as a modeless, self-deleting tool window with a close button, laid out
 * in twips, whose boxes and buttons feed a ReplaceDialogLogic. Edits and checkbox toggles update
 * the logic's fields as they happen. Find Next, Replace and Replace All call into the logic
 * without closing, so only Cancel or the close button ends the dialog. The logic's defaultButton
 * decides whether Find Next or Replace answers Enter, and showDefaultButton reruns after each
 * change to the replacement text. loadAndShow opens the logic, fills the controls from it and
 * shows the window.
 */
#include "app/frmTextEditReplace.h"

#include "app/DialogPlacement.h"
#include "app/WindowFuncs.h"
#include "tools/BoxLayout.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace tavo {

namespace {

QRect px(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

// The design sizes suit the design font; a wider fallback font must not clip a caption.
void fitCaption(QWidget* w) {
    w->resize(std::max(w->width(), w->sizeHint().width()), w->height());
}

} // namespace

frmTextEditReplace::frmTextEditReplace(SearchEngine& search, Editor& editor, QWidget* owner)
    : QDialog(owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_logic(search, editor) {
    setObjectName(QStringLiteral("frmTextEditReplace"));
    setWindowTitle(QStringLiteral("Replace"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(8.25);
    setFont(f);
    setFixedSize(TwipsToPixels(5430), TwipsToPixels(1485));

    auto* findLabel = new QLabel(QStringLiteral("Fi&nd What:"), this);
    findLabel->setGeometry(px(60, 150, 1455, 255));
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setGeometry(px(1290, 90, 2865, 315));
    txtFind->setToolTip(QStringLiteral("Text to Find"));
    findLabel->setBuddy(txtFind);

    auto* replaceLabel = new QLabel(QStringLiteral("Replace With:"), this);
    replaceLabel->setGeometry(px(60, 480, 1425, 255));
    txtReplace = new QLineEdit(this);
    txtReplace->setObjectName(QStringLiteral("txtReplace"));
    txtReplace->setGeometry(px(1290, 420, 2865, 315));

    chkCase = new QCheckBox(QStringLiteral("Match &Case"), this);
    chkCase->setObjectName(QStringLiteral("chkCase"));
    chkCase->setGeometry(px(1290, 810, 2115, 255));
    chkCase->setToolTip(QStringLiteral("Case Sensitivity"));
    chkRegEx = new QCheckBox(QStringLiteral("Use Regular Expression"), this);
    chkRegEx->setObjectName(QStringLiteral("chkRegEx"));
    chkRegEx->setGeometry(px(1290, 1140, 2145, 255));

    // The buttons stack down the right edge, 350 twips apart and 315 tall; index 0 to 3 ties each
    // top, caption and name to the cmd field assigned below.
    const int tops[4] = {60, 410, 760, 1110};
    const char* captions[4] = {"Find Next", "Replace", "Replace All", "Cancel"};
    const char* names[4] = {"cmdFindNext", "cmdReplace", "cmdReplaceAll", "cmdCancel"};
    QPushButton* buttons[4];
    for (int i = 0; i < 4; ++i) {
        buttons[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        buttons[i]->setObjectName(QString::fromLatin1(names[i]));
        buttons[i]->setGeometry(px(4320, tops[i], 1035, 315));
        // Only the chosen default button answers Enter, not whichever has the focus.
        buttons[i]->setAutoDefault(false);
    }
    cmdFindNext = buttons[0];
    cmdReplace = buttons[1];
    cmdReplaceAll = buttons[2];
    cmdCancel = buttons[3];

    fitCaption(findLabel);
    fitCaption(replaceLabel);
    fitCaption(chkCase);
    fitCaption(chkRegEx);

    connect(txtFind, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_logic.findTextChanged(text); });
    connect(txtReplace, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_logic.replaceTextChanged(text);
        showDefaultButton();
    });
    // Checkbox state is written straight into the logic; toggled also fires when loadAndShow sets
    // the boxes from those same fields.
    connect(chkCase, &QCheckBox::toggled, this, [this](bool on) { m_logic.matchCase = on; });
    connect(chkRegEx, &QCheckBox::toggled, this,
            [this](bool on) { m_logic.regularExpression = on; });
    connect(cmdFindNext, &QPushButton::clicked, this, [this] { m_logic.findNextClicked(); });
    connect(cmdReplace, &QPushButton::clicked, this, [this] { m_logic.replaceClicked(); });
    connect(cmdReplaceAll, &QPushButton::clicked, this, [this] { m_logic.replaceAllClicked(); });
    // Closing with WA_DeleteOnClose set deletes the dialog; the logic is not called.
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
}

void frmTextEditReplace::loadAndShow() {
    m_logic.open();
    {
        // Both boxes are filled with signals blocked, so loading is not an edit; showDefaultButton
        // runs below because the replace handler did not.
        const QSignalBlocker blockFind(txtFind);
        const QSignalBlocker blockReplace(txtReplace);
        txtFind->setText(m_logic.findText);
        txtReplace->setText(m_logic.replaceText);
    }
    txtFind->selectAll();
    chkCase->setChecked(m_logic.matchCase);
    chkRegEx->setChecked(m_logic.regularExpression);
    showDefaultButton();
    move(CentredOver(parentWidget(), frameGeometry().size()));
    KeepOnTop(this);
    show();
    raise();
    activateWindow();
}

void frmTextEditReplace::showDefaultButton() {
    // Exactly one of the two buttons is default: Replace when the logic names ReplaceButton, Find
    // Next otherwise.
    const bool replace = m_logic.defaultButton == ReplaceDialogLogic::ReplaceButton;
    cmdFindNext->setDefault(!replace);
    cmdReplace->setDefault(replace);
}

void frmTextEditReplace::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Whenever the dialog becomes the active window, focus returns to the find box.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) txtFind->setFocus();
}

} // namespace tavo
