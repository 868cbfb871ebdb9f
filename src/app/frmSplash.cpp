/*
 * Builds the About box as a frameless, always-on-top, modal dialog of fixed size, whose border
 * comes from a raised box frame filling the window. A header row puts the application icon, when
 * one is set, beside the product and company names. Below it come the version, the system's own
 * name, the document facts and the licence line. showAbout builds the box on the stack, centres it
 * over the resolved owner and blocks in exec until a key or mouse press ends it with result 0.
 */
#include "app/frmSplash.h"

#include "app/DialogPlacement.h"
#include "tools/AboutInfo.h"
#include "tools/BoxLayout.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QSysInfo>

namespace tavo {

namespace {

// Every label shows plain text with word wrap and vertical centring; a points value of zero or
// less keeps the inherited font, as the document facts label does.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, qreal points, bool bold,
                  Qt::Alignment align = Qt::AlignLeft) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(align | Qt::AlignVCenter);
    if (points > 0) {
        QFont f(QStringLiteral("Arial"));
        f.setStyleHint(QFont::SansSerif);
        f.setPointSizeF(points);
        f.setBold(bold);
        label->setFont(f);
    }
    return label;
}

} // namespace

frmSplash::frmSplash(const QString& currentFile, bool altered, qint64 length, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // The size is given as a design measure in twips, converted to pixels; the box cannot be
    // resized.
    setFixedSize(TwipsToPixels(4650), TwipsToPixels(3615));
    setModal(true);

    // Without a title bar the box draws its own border.
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Raised);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto* header = new QHBoxLayout;
    const QIcon appIcon = QApplication::windowIcon();
    if (!appIcon.isNull()) {
        auto* imgLogo = new QLabel(frame);
        imgLogo->setObjectName(QStringLiteral("imgLogo"));
        const int side = TwipsToPixels(495);
        // scaled forces exactly side by side pixels even when the icon hands back a pixmap of
        // another size.
        imgLogo->setPixmap(appIcon.pixmap(side, side).scaled(side, side));
        imgLogo->setFixedSize(side, side);
        header->addWidget(imgLogo, 0, Qt::AlignTop);
    }
    auto* names = new QVBoxLayout;
    names->addWidget(makeLabel(frame, "lblProductName", QStringLiteral("Tavo"), 14.25, true));
    names->addWidget(makeLabel(frame, "lblCompany", QStringLiteral("Oskarn"), 8.25, false));
    header->addLayout(names, 1);

    QString info = AboutInfoText(currentFile, altered, length);
    info.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QLabel* lblInfo = makeLabel(frame, "lblInfo", info, 0, false);
    // This replaces makeLabel's vertical centring, so the facts start at the top of the stretching
    // area the layout gives them.
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* layout = new QVBoxLayout(frame);
    layout->addLayout(header);
    layout->addWidget(
        makeLabel(frame, "lblVersion", AboutVersionText(), 9.75, true, Qt::AlignRight));
    // The system Tavo runs on, by its own name: a fixed platform name would be wrong here.
    layout->addWidget(
        makeLabel(frame, "lblPlatform", QSysInfo::prettyProductName(), 12, true, Qt::AlignRight));
    layout->addWidget(lblInfo, 1);
    layout->addWidget(makeLabel(frame, "lblDisclaimer",
                                QStringLiteral("Copyright (C) 2026 Tavo developers. Licensed "
                                               "under the GNU GPL version 3 or later."),
                                8.25, false));
}

void frmSplash::showAbout(QWidget* owner, const QString& currentFile, bool altered, qint64 length) {
    QWidget* parent = ResolveDialogOwner(owner);
    frmSplash box(currentFile, altered, length, parent);
    box.move(CentredOver(parent, box.size()));
    box.exec();
}

// Every key, Escape and Enter included, is accepted here and ends the box with result 0, so none
// reaches QDialog's own key handling.
void frmSplash::keyPressEvent(QKeyEvent* event) {
    event->accept();
    done(0);
}

void frmSplash::mousePressEvent(QMouseEvent* event) {
    // The base handler runs first, then the box closes whatever button was pressed.
    QDialog::mousePressEvent(event);
    done(0);
}

} // namespace tavo
