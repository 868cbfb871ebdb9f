/*
 * Shows an always-on-top tool dialog listing changed documents, with Yes, No and Cancel buttons
 * whose clicks store a code and end the dialog. CheckForMultiSave refills the list on each call,
 * each item carrying its slot in Qt::UserRole, runs the dialog modally and on Yes collects the
 * slots still selected. Letter keys are intercepted on the dialog and, through an event filter, on
 * the list, and matched against the button captions by MessageBoxKeys, so a letter press and a
 * click end the same way.
 */
#include "app/frmSaveChanges.h"

#include "app/DialogPlacement.h"
#include "tools/BoxLayout.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace tavo {

frmSaveChanges::frmSaveChanges(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Tavo"));
    setFixedSize(TwipsToPixels(5895), TwipsToPixels(4170));

    auto* label = new QLabel(QStringLiteral("Save Changes to the following files?"), this);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // Clicking toggles an entry, so several can be picked without modifier keys.
    List1->setSelectionMode(QAbstractItemView::MultiSelection);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const struct {
        const char* name;
        const char* caption;
        int result;
    } defs[] = {{"Yes", "&Yes", 6}, {"No", "&No", 7}, {"Cancel", "Cancel", 2}};
    QStringList captions;
    for (int i = 0; i < 3; ++i) {
        const auto& def = defs[i];
        auto* b = new QPushButton(QString::fromLatin1(def.caption), this);
        b->setObjectName(QStringLiteral("cmd") + QString::fromLatin1(def.name));
        const int result = def.result;
        connect(b, &QPushButton::clicked, this, [this, result] { answer(result); });
        buttons->addWidget(b);
        // Yes is the default, so Enter presses it unless another button has the focus.
        if (result == 6) b->setDefault(true);
        m_buttons[i] = b;
        captions << b->text();
    }
    // Built from the captions as shown, with index 0, Yes, as the default.
    m_keys = MessageBoxKeys(captions, 0);
    // Letters typed while the list has the focus reach pressByLetter first.
    List1->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(List1, 1);
    layout->addLayout(buttons);
}

int frmSaveChanges::CheckForMultiSave(const QList<SaveChangesEntry>& entries,
                                      QList<int>* selectedSlots) {
    m_result = 0;
    // Cleared before anything else, so a caller never sees slots left from an earlier call,
    // whatever the answer.
    if (selectedSlots) selectedSlots->clear();
    List1->clear();
    for (const SaveChangesEntry& e : entries) {
        auto* item = new QListWidgetItem(
            e.caption.isEmpty() ? QStringLiteral("<Untitled>") : e.caption, List1);
        item->setData(Qt::UserRole, e.slot);
        // Every entry starts selected; in MultiSelection mode a click deselects it.
        item->setSelected(true);
    }
    // With nothing to list the dialog is never shown and the answer is 0.
    if (List1->count() == 0) return 0;

    move(CentredOver(parentWidget(), frameGeometry().size()));
    setModal(true);
    exec();

    // Row order gives the top-to-bottom order; slots are collected only on Yes and only when a
    // list was passed.
    if (m_result == 6 && selectedSlots) {
        for (int row = 0; row < List1->count(); ++row) {
            const QListWidgetItem* item = List1->item(row);
            if (item->isSelected()) selectedSlots->append(item->data(Qt::UserRole).toInt());
        }
    }
    return m_result;
}

bool frmSaveChanges::pressByLetter(QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter, Escape and Space keep their usual meaning in the list and on the buttons.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape)
        return false;
    // -1 tells MessageBoxKeys that no button counts as focused.
    const MessageBoxKeys::Outcome o = m_keys.key(key->key(), key->modifiers(), -1);
    if (o.action != MessageBoxKeys::Action::Press) return false;
    // Accepting a ShortcutOverride makes Qt send the key on as a KeyPress, which the next pass
    // through here clicks.
    key->accept();
    // A claimed shortcut comes back as a key press; Alt+Y would otherwise click only after
    // the button's own shortcut delay.
    if (event->type() == QEvent::KeyPress) m_buttons[o.button]->click();
    return true;
}

bool frmSaveChanges::event(QEvent* event) {
    if (pressByLetter(event)) return true;
    return QDialog::event(event);
}

bool frmSaveChanges::eventFilter(QObject* watched, QEvent* event) {
    if (pressByLetter(event)) return true;
    return QDialog::eventFilter(watched, event);
}

void frmSaveChanges::answer(int result) {
    // A close by the close box never reaches here, so CheckForMultiSave returns the 0 it set.
    m_result = result;
    done(result);
}

} // namespace tavo
