/*
 * Answers the UI port from the test's queues and records each request. An empty queue gives a
 * default answer: 0, an empty string, or an empty SaveChangesAnswer.
 */
#include "ScriptedUi.h"

#include "core/Progress.h"

int ScriptedUi::messageBox(const QString& prompt, int flags, const QString& caption) {
    messages.append({prompt, flags, caption});
    // The hook runs after the message is recorded and before an answer is taken, so it can inspect
    // the request or queue answers.
    if (whileAsking) whileAsking();
    return messageAnswers.isEmpty() ? 0 : messageAnswers.takeFirst();
}

QString ScriptedUi::inputBox(const tavo::InputBoxRequest& request) {
    inputRequests.append(request);
    return inputAnswers.isEmpty() ? QString() : inputAnswers.takeFirst();
}

QString ScriptedUi::askFileName(const tavo::FileDialogRequest& request) {
    fileRequests.append(request);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

int ScriptedUi::askSaveChanges(const QList<tavo::SaveChangesEntry>& entries,
                               QList<int>* selectedSlots) {
    saveChangesRequests.append(entries);
    const SaveChangesAnswer answer =
        saveChangesAnswers.isEmpty() ? SaveChangesAnswer{} : saveChangesAnswers.takeFirst();
    if (selectedSlots) *selectedSlots = answer.selectedSlots;
    return answer.result;
}

void ScriptedUi::setBusyCursor(bool on) {
    // Counting lets tests check that each busy-on was matched by a busy-off; busy only holds the
    // last call.
    busyBalance += on ? 1 : -1;
    busy = on;
}

void ScriptedUi::runWithProgress(const QString& label, tavo::Progress& progress,
                                 const std::function<void()>& work) {
    jobLabels.append(label);
    // Cancelling before work runs means the job sees the cancel from its first check.
    if (cancelJobs) progress.cancel();
    if (whileWorking) whileWorking();
    work();
}
