// A UI port for tests: answers come from queues filled by the test, and every request is
// recorded. An empty queue answers 0 / "" like a box closed with Escape or cancelled.
#pragma once

#include "core/UiPort.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ScriptedUi : public tavo::UiPort {
public:
    struct Message {
        QString prompt;
        int flags = 0;
        QString caption;
    };
    struct SaveChangesAnswer {
        int result = 0;
        QList<int> selectedSlots;
    };

    // Answers, taken front first.
    QList<int> messageAnswers;
    QStringList inputAnswers;
    QStringList fileAnswers;
    QList<SaveChangesAnswer> saveChangesAnswers;

    // What was asked, in order.
    QList<Message> messages;
    QList<tavo::InputBoxRequest> inputRequests;
    QList<tavo::FileDialogRequest> fileRequests;
    QList<QList<tavo::SaveChangesEntry>> saveChangesRequests;

    // Runs inside every message box before it is answered, as events do while a real box
    // is open.
    std::function<void()> whileAsking;

    QString clipboard;
    bool clipboardOwn = false; // the clipboard's text counts as copied in Tavo
    int busyBalance = 0;       // +1 per setBusyCursor(true), -1 per setBusyCursor(false)
    bool busy = false;
    int processEventsCalls = 0;

    int messageBox(const QString& prompt, int flags, const QString& caption) override;
    QString inputBox(const tavo::InputBoxRequest& request) override;
    QString askFileName(const tavo::FileDialogRequest& request) override;
    int askSaveChanges(const QList<tavo::SaveChangesEntry>& entries,
                       QList<int>* selectedSlots) override;

    QString clipboardText() override { return clipboard; }
    void setClipboardText(const QString& text) override { clipboard = text; }
    bool clipboardTextIsOwn() override { return clipboardOwn; }
    void setBusyCursor(bool on) override;
    void processEvents() override { ++processEventsCalls; }

    // Long jobs run in place; with cancelJobs, as if Cancel had been pressed first.
    QStringList jobLabels;
    bool cancelJobs = false;
    std::function<void()> whileWorking; // runs as each job starts, as the window's events do
    void runWithProgress(const QString& label, tavo::Progress& progress,
                         const std::function<void()>& work) override;
};
