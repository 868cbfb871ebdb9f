/*
 * Shows the clip library as a toggle button, a title, a library chooser and a clip list, and
 * passes user actions on to ClipLibrary. Clicks and selections go straight to ClipLibrary slots.
 * Its change signals run `showToggle`, `showCombo` and `showList`, which rebuild the widgets from
 * the library's state with the widgets' signals blocked, so a rebuild does not come back as a new
 * selection. Positions are given in twips, converted to pixels and applied again on every resize.
 * A right-button release on the list emits `popupRequested` with the screen position.
 */
#include "app/ClipPanel.h"

#include "cliplib/ClipLibrary.h"
#include "tools/BoxLayout.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

namespace tavo {

namespace {
// Each of the four twips values is converted on its own through TwipsToPixels.
QRect px(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}
} // namespace

ClipPanel::ClipPanel(ClipLibrary& clips, QWidget* parent) : QFrame(parent), m_clips(clips) {
    setObjectName(QStringLiteral("fraClipLib"));
    setFrameShape(QFrame::NoFrame);

    cmdClipLib = new QToolButton(this);
    cmdClipLib->setObjectName(QStringLiteral("cmdClipLib"));
    cmdClipLib->setAutoRaise(true);
    cmdClipLib->setFocusPolicy(Qt::NoFocus);

    lblClipLib = new QLabel(QStringLiteral("Clip Library"), this);
    lblClipLib->setObjectName(QStringLiteral("lblClipLib"));
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setStyleHint(QFont::SansSerif);
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    lblClipLib->setFont(bold);

    cmbClipLib = new QComboBox(this);
    cmbClipLib->setObjectName(QStringLiteral("cmbClipLib"));
    cmbClipLib->setEditable(false);
    cmbClipLib->setToolTip(QStringLiteral("Select Clip Library"));

    // The logic sorts the names; the widget keeps the order it is given.
    lstClipLib = new QListWidget(this);
    lstClipLib->setObjectName(QStringLiteral("lstClipLib"));
    lstClipLib->setSortingEnabled(false);
    // The filter sits on the viewport because the list's mouse events are delivered there and not
    // to the list widget itself.
    lstClipLib->viewport()->installEventFilter(this);

    connect(cmdClipLib, &QToolButton::clicked, &clips, &ClipLibrary::ToggleClipPanel);
    connect(cmbClipLib, &QComboBox::activated, &clips, &ClipLibrary::selectLibrary);
    connect(lstClipLib, &QListWidget::currentRowChanged, &clips, &ClipLibrary::selectClip);
    // The item check skips a double click that hit no item.
    connect(lstClipLib, &QListWidget::itemDoubleClicked, &clips, [&clips](QListWidgetItem* item) {
        if (item) clips.InsertClip();
    });

    connect(&clips, &ClipLibrary::panelToggled, this, &ClipPanel::showToggle);
    connect(&clips, &ClipLibrary::comboChanged, this, &ClipPanel::showCombo);
    connect(&clips, &ClipLibrary::listChanged, this, &ClipPanel::showList);
    connect(&clips, &ClipLibrary::focusChooserRequested, this, [this] { cmbClipLib->setFocus(); });

    // The three calls fill the widgets once at construction, because the library's signals only
    // arrive after later changes.
    showToggle();
    showCombo();
    showList();
}

void ClipPanel::showToggle() {
    const bool expanded = m_clips.expanded();
    // Collapsed, the arrow points to where the panel opens; open, to where it closes.
    cmdClipLib->setIcon(
        style()->standardIcon(expanded ? QStyle::SP_ArrowRight : QStyle::SP_ArrowLeft));
    cmdClipLib->setToolTip(m_clips.toggleToolTip());
    // The panel's width follows the library's state and is converted from twips, so collapsing and
    // expanding resize the whole panel.
    setFixedWidth(TwipsToPixels(m_clips.panelWidth()));
    // Out of sight while collapsed, so they take no keyboard focus either.
    lblClipLib->setVisible(expanded);
    cmbClipLib->setVisible(expanded);
    lstClipLib->setVisible(expanded);
}

void ClipPanel::showCombo() {
    // Blocking signals keeps the clear and the new index from being reported as the user's own
    // choice.
    const QSignalBlocker block(cmbClipLib);
    const QStringList items = m_clips.comboItems();
    QStringList shown;
    for (int i = 0; i < cmbClipLib->count(); ++i)
        shown << cmbClipLib->itemText(i);
    // The items are rebuilt only when their texts differ, so a change of selection alone keeps the
    // existing entries.
    if (shown != items) {
        cmbClipLib->clear();
        cmbClipLib->addItems(items);
    }
    cmbClipLib->setCurrentIndex(m_clips.comboIndex());
}

void ClipPanel::showList() {
    // Without the blocker, `clear` and `setCurrentRow` would fire `currentRowChanged` and call
    // `selectClip` back with a row the library did not choose.
    const QSignalBlocker block(lstClipLib);
    lstClipLib->clear();
    lstClipLib->addItems(m_clips.listItems());
    lstClipLib->setCurrentRow(m_clips.listIndex());
    // With a negative index no row is current, and clearing the selection makes sure no row is
    // left highlighted.
    if (m_clips.listIndex() < 0) lstClipLib->clearSelection();
}

void ClipPanel::placeControls() {
    cmdClipLib->setGeometry(px(60, 60, 240, 240));
    lblClipLib->setGeometry(px(375, 90, 1500, 240));
    QRect combo = px(375, 315, 2040, 315);
    // The combo is kept at least as tall as its size hint, so the font's text is not clipped when
    // the twips height is smaller.
    combo.setHeight(qMax(combo.height(), cmbClipLib->sizeHint().height()));
    cmbClipLib->setGeometry(combo);
    QRect list = px(375, 720, 2040, 0);
    // The list starts at 720 twips or 4 pixels below the combo, whichever is lower, and fills the
    // rest of the panel; a panel shorter than that gives it a height of 0.
    list.moveTop(qMax(list.top(), combo.bottom() + 4));
    list.setHeight(qMax(0, height() - list.top()));
    lstClipLib->setGeometry(list);
}

void ClipPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    placeControls();
}

bool ClipPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstClipLib->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            emit popupRequested(mouse->globalPosition().toPoint());
            // Returning true consumes the right-button release, so the list itself does not act on
            // it.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace tavo
