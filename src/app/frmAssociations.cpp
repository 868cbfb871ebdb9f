/*
 * Builds and runs the File Associations dialog, a checkable list of extensions kept in step with
 * an AssociationsList. Each list-changing button copies the widget's ticks back into the list
 * (takeTicks), changes the list, then rebuilds the widget from it (refill), so the widget is only
 * a view of m_list. Every way of closing passes through done, which applies the ticks through the
 * platform once and stores the list's text in the settings.
 */
#include "app/frmAssociations.h"

#include "app/DialogPlacement.h"
#include "core/InputMessageBox.h"
#include "core/UiPort.h"
#include "shell/Settings.h"
#include "tools/BoxLayout.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>

namespace tavo {

namespace {
// Converts a rectangle given in twips to pixels.
QRect twips(int x, int y, int w, int h) {
    return {TwipsToPixels(x), TwipsToPixels(y), TwipsToPixels(w), TwipsToPixels(h)};
}
} // namespace

frmAssociations::frmAssociations(FileAssociations& platform, Registry& registry, UiPort& ui,
                                 QString currentFile, QWidget* owner)
    : QDialog(owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_platform(platform), m_registry(registry), m_ui(ui), m_currentFile(std::move(currentFile)) {
    setObjectName(QStringLiteral("frmAssociations"));
    setWindowTitle(QStringLiteral("File Associations"));
    setModal(true);
    // The design's outer size, used as the inside: the list and buttons keep their places.
    setFixedSize(TwipsToPixels(2955), TwipsToPixels(2850));

    lstExtensions = new QListWidget(this);
    lstExtensions->setObjectName(QStringLiteral("lstExtensions"));
    lstExtensions->setGeometry(twips(30, 30, 1515, 2760));

    // All buttons share one column and one size; only the top, in twips, differs.
    auto button = [this](const char* name, const QString& caption, int top) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twips(1590, top, 1335, 435));
        return b;
    };
    QPushButton* cmdAddCurrent = button("cmdAddCurrent", QStringLiteral("Add Current"), 30);
    QPushButton* cmdAddNew = button("cmdAddNew", QStringLiteral("Add New"), 480);
    QPushButton* cmdDelete = button("cmdDelete", QStringLiteral("Delete"), 930);
    QPushButton* cmdOK = button("cmdOK", QStringLiteral("OK"), 2400);
    cmdOK->setDefault(true);

    connect(cmdAddCurrent, &QPushButton::clicked, this, [this] {
        // The ticks are taken first because refill rebuilds every item from m_list and would
        // otherwise lose ticks the user changed in the widget.
        takeTicks();
        m_list.addCurrent(m_currentFile);
        refill();
    });
    connect(cmdAddNew, &QPushButton::clicked, this, [this] {
        takeTicks();
        const QString answer =
            ShowInputBox(m_ui, QStringLiteral("New file extension to associate with Tavo"),
                         QString(), QString());
        // An empty answer leaves the list untouched.
        if (answer.isEmpty()) return;
        const QString refused = m_list.addNew(answer);
        // The list is redrawn before any refusal is shown, so the message appears over the list as
        // it now stands.
        refill();
        if (!refused.isEmpty()) ShowMessageBox(m_ui, refused, 48, QString());
    });
    connect(cmdDelete, &QPushButton::clicked, this, [this] {
        const QString entry = highlighted();
        // Nothing happens when no row is highlighted or the list refuses to delete that entry. The
        // ticks are taken only once the delete goes ahead.
        if (entry.isEmpty() || !m_list.canDelete(entry)) return;
        takeTicks();
        const QString failure = m_list.remove(entry, m_platform);
        refill();
        if (!failure.isEmpty()) ShowMessageBox(m_ui, failure, 48, QString());
    });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // The stored association text seeds the list before the first fill.
    m_list.open(Settings(m_registry).read(Settings::Associations));
    refill();
}

void frmAssociations::refill() {
    // The highlight is kept by its extension text, because clearing the widget deletes the old
    // items.
    const QString keep = highlighted();
    lstExtensions->clear();
    for (const AssociationsList::Entry& e : m_list.entries()) {
        auto* item = new QListWidgetItem(e.extension, lstExtensions);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(e.ticked ? Qt::Checked : Qt::Unchecked);
        if (e.extension == keep) lstExtensions->setCurrentItem(item);
    }
}

void frmAssociations::takeTicks() {
    for (int row = 0; row < lstExtensions->count(); ++row) {
        const QListWidgetItem* item = lstExtensions->item(row);
        m_list.setTicked(item->text(), item->checkState() == Qt::Checked);
    }
}

QString frmAssociations::highlighted() const {
    // Returns an empty string when the widget does not exist yet or no row is current.
    const QListWidgetItem* item = lstExtensions ? lstExtensions->currentItem() : nullptr;
    return item ? item->text() : QString();
}

void frmAssociations::showAndApply() {
    // Centres the dialog's frame over its parent. exec then blocks until done has run.
    move(CentredOver(parentWidget(), frameGeometry().size()));
    exec();
}

void frmAssociations::done(int result) {
    // OK and the close button both apply: there is no way to leave without it.
    if (!m_applied) {
        // The flag limits the apply, the settings write and the error box to the first call of
        // done, even if done is reached again.
        m_applied = true;
        takeTicks();
        const QStringList failures =
            m_list.apply(m_platform, QCoreApplication::applicationFilePath());
        // The list's text is stored even when some platform writes failed.
        Settings(m_registry).write(Settings::Associations, m_list.assocText());
        if (!failures.isEmpty())
            ShowMessageBox(m_ui,
                           QStringLiteral("Some associations could not be written:") +
                               QStringLiteral("\r\n") + failures.join(QStringLiteral("\r\n")),
                           48, QString());
    }
    QDialog::done(result);
}

} // namespace tavo
