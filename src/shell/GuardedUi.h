// A UI port that passes everything on to the real one and counts how many of its boxes,
// dialogs and event-loop runs are open. While one is, the window is inside a command:
// work that arrives from outside (a second start's files) must wait until it ends.
#pragma once

#include "core/UiPort.h"

#include <functional>

namespace tavo {

class GuardedUi : public UiPort {
public:
    explicit GuardedUi(UiPort& inner) : m_inner(inner) {}

    bool isBusy() const { return m_depth > 0; }
    // Called each time the last open box or event-loop run has ended.
    std::function<void()> idleAgain;

    int messageBox(const QString& prompt, int flags, const QString& caption) override;
    QString inputBox(const InputBoxRequest& request) override;
    QString askFileName(const FileDialogRequest& request) override;
    int askSaveChanges(const QList<SaveChangesEntry>& entries, QList<int>* selectedSlots) override;
    QString clipboardText() override { return m_inner.clipboardText(); }
    void setClipboardText(const QString& text) override { m_inner.setClipboardText(text); }
    bool clipboardHasText() override { return m_inner.clipboardHasText(); }
    bool clipboardTextIsOwn() override { return m_inner.clipboardTextIsOwn(); }
    void setBusyCursor(bool busy) override { m_inner.setBusyCursor(busy); }
    void processEvents() override;
    void runWithProgress(const QString& label, Progress& progress,
                         const std::function<void()>& work) override;

private:
    template <typename F> auto guarded(F&& call) {
        ++m_depth;
        struct Leave {
            GuardedUi& ui;
            ~Leave() {
                if (--ui.m_depth == 0 && ui.idleAgain) ui.idleAgain();
            }
        } leave{*this};
        return call();
    }

    UiPort& m_inner;
    int m_depth = 0;
};

} // namespace tavo
