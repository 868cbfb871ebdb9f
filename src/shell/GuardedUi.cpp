/*
 * Passes each box, dialog, event-loop and progress call on to the inner port through guarded(),
 * which raises the open-call depth for the length of the call. When the outermost call returns or
 * throws, idleAgain runs. Nested calls, such as a box opened during processEvents, fire it only
 * once, when the outer one ends.
 */
#include "shell/GuardedUi.h"

namespace tavo {

int GuardedUi::messageBox(const QString& prompt, int flags, const QString& caption) {
    return guarded([&] { return m_inner.messageBox(prompt, flags, caption); });
}

QString GuardedUi::inputBox(const InputBoxRequest& request) {
    return guarded([&] { return m_inner.inputBox(request); });
}

QString GuardedUi::askFileName(const FileDialogRequest& request) {
    return guarded([&] { return m_inner.askFileName(request); });
}

int GuardedUi::askSaveChanges(const QList<SaveChangesEntry>& entries, QList<int>* selectedSlots) {
    return guarded([&] { return m_inner.askSaveChanges(entries, selectedSlots); });
}

void GuardedUi::processEvents() {
    guarded([&] {
        m_inner.processEvents();
        return 0;
    });
}

void GuardedUi::runWithProgress(const QString& label, Progress& progress,
                                const std::function<void()>& work) {
    // The depth stays raised for all of the work, so isBusy() is true until the work has finished.
    guarded([&] { m_inner.runWithProgress(label, progress, work); });
}

} // namespace tavo
