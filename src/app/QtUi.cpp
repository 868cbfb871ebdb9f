#include "app/QtUi.h"

#include "app/ClipboardMime.h"
#include "app/DialogPlacement.h"
#include "app/NameOnlyIconProvider.h"
#include "app/StatusProgress.h"
#include "app/frmInputbox.h"
#include "app/frmMsgBox.h"
#include "app/frmSaveChanges.h"
#include "core/Progress.h"
#include "text/EditFuncs.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>

#include <chrono>
#include <future>

namespace tavo {

QtUi::QtUi(QWidget* owner) : m_owner(owner) {}

QWidget* QtUi::owner() const {
    return ResolveDialogOwner(m_owner.data());
}

int QtUi::messageBox(const QString& prompt, int flags, const QString& caption) {
    // A notice must not appear under an hourglass left by the command that raised it.
    setBusyCursor(false);
    frmMsgBox box(owner());
    return box.dwMessageBox(prompt, flags, caption);
}

QString QtUi::inputBox(const InputBoxRequest& r) {
    frmInputbox box(owner());
    return box.dwInputbox(r.prompt, r.title, r.defaultText, r.xPos, r.yPos, r.helpFile, r.context,
                          r.numericOnly);
}

FileDialogFolder& QtUi::dialogFolder() {
    // The process's working folder is the folder Tavo was started in: it never changes.
    static FileDialogFolder folder(QDir::currentPath());
    return folder;
}

QString QtUi::askFileName(const FileDialogRequest& request) {
    // Qt's own dialog, so that it shows icons and types by name only (see
    // NameOnlyIconProvider): no path the user types may leave the window waiting on a read.
    // The provider outlives the dialog, whose file-system model uses it to the end.
    NameOnlyIconProvider icons;
    QFileDialog dialog(owner(), request.saveForm ? QStringLiteral("Save") : QStringLiteral("Load"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    dialog.setIconProvider(&icons);
    if (request.saveForm) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // "*" rather than "*.*": here names without a dot (README, Makefile) are files too.
    dialog.setNameFilters({request.filterName, QStringLiteral("All Files (*)")});
    dialog.selectNameFilter(request.filterName);
    if (request.pattern.startsWith(QLatin1String("*.")) && request.pattern.size() > 2)
        dialog.setDefaultSuffix(request.pattern.mid(2));

    // The process's working folder is left alone: every dialog shares one folder of its own.
    const QString initial = request.saveForm ? request.initialName : QString();
    dialog.setDirectory(dialogFolder().folderFor(initial));
    if (!initial.isEmpty()) dialog.selectFile(QFileInfo(initial).fileName());

    if (dialog.exec() != QDialog::Accepted) return QString();
    const QString path = dialog.selectedFiles().value(0);
    dialogFolder().chosen(path);
    return path;
}

int QtUi::askSaveChanges(const QList<SaveChangesEntry>& entries, QList<int>* selectedSlots) {
    frmSaveChanges dialog(owner());
    return dialog.CheckForMultiSave(entries, selectedSlots);
}

QString QtUi::clipboardText() {
    QString own;
    if (OwnMimeText(QGuiApplication::clipboard()->mimeData(), &own)) return own;
    return QGuiApplication::clipboard()->text();
}

void QtUi::setClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setMimeData(DesktopMimeData(text));
}

bool QtUi::clipboardTextIsOwn() {
    return OwnMimeText(QGuiApplication::clipboard()->mimeData());
}

bool QtUi::clipboardHasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText() && !data->text().isEmpty();
}

void QtUi::setBusyCursor(bool busy) {
    if (busy == m_busy) return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtUi::processEvents() {
    QCoreApplication::processEvents();
}

void QtUi::runWithProgress(const QString& label, Progress& progress,
                           const std::function<void()>& work) {
    std::future<void> done = std::async(std::launch::async, work);
    // Most work ends before anything needs showing: then no event runs in between.
    if (done.wait_for(std::chrono::milliseconds(Progress::ShowAfterMs)) !=
        std::future_status::ready) {
        const bool wasBusy = m_busy;
        setBusyCursor(false); // the Cancel button must look clickable
        auto* window = qobject_cast<QMainWindow*>(m_owner.data());
        StatusProgress panel(label);
        if (window)
            window->statusBar()->addPermanentWidget(&panel);
        else
            panel.show();
        panel.setPercent(progress.percent());
        QObject::connect(&panel, &StatusProgress::cancelRequested, &panel,
                         [&progress] { progress.cancel(); });
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            panel.setPercent(progress.percent());
            if (done.wait_for(std::chrono::seconds(0)) == std::future_status::ready) loop.quit();
        });
        poll.start(40);
        loop.exec();
        if (window) {
            window->statusBar()->removeWidget(&panel);
            // What follows (the editor taking a large text) keeps the event loop away for a
            // moment: the status bar must not show a Cancel that no longer works meanwhile.
            panel.hide();
            window->statusBar()->repaint();
        }
        setBusyCursor(wasBusy);
    }
    done.get(); // passes on anything the work threw
}

} // namespace tavo
