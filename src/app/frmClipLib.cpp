/*
 * Edits one clip in a fixed-size modal dialog laid out in twips. edit loads the name and the text,
 * converting CR LF to line feeds for the text box, then runs the dialog. Only on OK does it write
 * both back, with the text converted again. ClipEdit makes a dialog for that single call.
 */
#include "app/frmClipLib.h"

#include "app/DialogPlacement.h"
#include "tools/BoxLayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tavo {

namespace {
QRect px(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}
// Twips. The design height of 3540 counts the title bar; the client area is made tall
// enough for the buttons at its foot.
constexpr int DesignWidth = 5220;
// The buttons' top of 3210 plus their height of 285 plus a margin of 75 gives 3570 twips of client
// area.
constexpr int ClientHeight = 3210 + 285 + 75;

// The boxes show line feeds; the program's texts use CR LF.
QString toBox(QString text) {
    // For example "a\r\nb" shows as "a\nb", and fromBox turns it back into "a\r\nb".
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}
QString fromBox(QString text) {
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}
} // namespace

frmClipLib::frmClipLib(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmClipLib"));
    setWindowTitle(QStringLiteral("Clip Library"));

    auto* nameLabel = new QLabel(QStringLiteral("Clip Name"), this);
    nameLabel->setGeometry(px(75, 45, 1635, 285));
    txtClipName = new QLineEdit(this);
    txtClipName->setObjectName(QStringLiteral("txtClipName"));
    txtClipName->setGeometry(px(75, 315, 5070, 285));
    nameLabel->setBuddy(txtClipName);

    auto* textLabel = new QLabel(QStringLiteral("Clip Text"), this);
    textLabel->setGeometry(px(75, 720, 1635, 285));
    txtClipText = new QPlainTextEdit(this);
    txtClipText->setObjectName(QStringLiteral("txtClipText"));
    txtClipText->setGeometry(px(75, 990, 5070, 2145));
    txtClipText->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtClipText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtClipText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves to the next control instead of entering a tab character.
    txtClipText->setTabChangesFocus(true);
    textLabel->setBuddy(txtClipText);

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(px(75, 3210, 825, 285));
    cmdCancel->setAutoDefault(false);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(px(4320, 3210, 825, 285));
    cmdOK->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    // Enter in the name box means OK; in the text box it starts a new line.
    connect(txtClipName, &QLineEdit::returnPressed, this, &QDialog::accept);

    setFixedSize(TwipsToPixels(DesignWidth), TwipsToPixels(ClientHeight));
    setModal(true);
}

bool frmClipLib::edit(QString* name, QString* text) {
    txtClipName->setText(*name);
    // Shows the start of a long name rather than its end.
    txtClipName->setCursorPosition(0);
    txtClipText->setPlainText(toBox(*text));
    // Centred before exec so the dialog opens in place; on cancel *name and *text are left as they
    // were.
    move(CentredOver(parentWidget(), frameGeometry().size()));
    txtClipName->setFocus();
    if (exec() != Accepted) return false;
    *name = txtClipName->text();
    *text = fromBox(txtClipText->toPlainText());
    return true;
}

bool frmClipLib::ClipEdit(QWidget* owner, QString* name, QString* text) {
    // The dialog lives on the stack and is gone when this returns.
    frmClipLib dialog(ResolveDialogOwner(owner));
    return dialog.edit(name, text);
}

} // namespace tavo
