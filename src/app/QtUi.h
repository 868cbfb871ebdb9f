// The UI port on real widgets: the program's own message and input boxes, the file
// dialog, the multi-document save list, the system clipboard and the busy pointer.
#pragma once

#include "core/FileDialogFolder.h"
#include "core/UiPort.h"

#include <QPointer>
#include <QWidget>

namespace tavo {

class QtUi : public UiPort {
public:
    explicit QtUi(QWidget* owner);

    int messageBox(const QString& prompt, int flags, const QString& caption) override;
    QString inputBox(const InputBoxRequest& request) override;
    QString askFileName(const FileDialogRequest& request) override;
    int askSaveChanges(const QList<SaveChangesEntry>& entries, QList<int>* selectedSlots) override;

    QString clipboardText() override;
    void setClipboardText(const QString& text) override;
    bool clipboardHasText() override;
    bool clipboardTextIsOwn() override;

    void setBusyCursor(bool busy) override;
    void processEvents() override;
    // Work that has not ended after Progress::ShowAfterMs gets a StatusProgress in the main
    // window's status bar; until then the window simply waits.
    void runWithProgress(const QString& label, Progress& progress,
                         const std::function<void()>& work) override;

    // Where every file dialog of this run opens, shared by all of them.
    static FileDialogFolder& dialogFolder();

private:
    QWidget* owner() const;

    QPointer<QWidget> m_owner;
    bool m_busy = false;
};

} // namespace tavo
