// The UI front ends the core talks to: message box, input box, file dialog, the
// multi-document save dialog, clipboard and the busy pointer. The app implements it
// with Qt dialogs; tests use ScriptedUi.
#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace tavo {

class Progress;

struct InputBoxRequest {
    QString prompt;
    QString title;
    QString defaultText;
    int xPos = -1; // twips; negative centres over the owner
    int yPos = -1;
    QString helpFile;
    int context = -1;
    bool numericOnly = false;
};

struct FileDialogRequest {
    QString filterName; // "Text Files (*.txt)"
    QString pattern;    // "*.txt"
    bool saveForm = false;
    QString initialName; // what the name field starts with (save form only)
};

// One entry of the "Save Changes to the following files?" list.
struct SaveChangesEntry {
    QString caption;
    int slot = 0;
};

class UiPort {
public:
    virtual ~UiPort() = default;

    // Returns the button code (1 OK .. 7 No), 0 when closed with Escape or on failure.
    virtual int messageBox(const QString& prompt, int flags, const QString& caption) = 0;
    // Returns the answer, "" on Cancel or failure.
    virtual QString inputBox(const InputBoxRequest& request) = 0;
    // Returns the chosen path, "" when cancelled.
    virtual QString askFileName(const FileDialogRequest& request) = 0;
    // Shows the list (every entry selected at first). Returns 0 (closed), 6 Yes, 7 No or
    // 2 Cancel; on Yes *selectedSlots holds the slots of the selected entries, top to bottom.
    virtual int askSaveChanges(const QList<SaveChangesEntry>& entries,
                               QList<int>* selectedSlots) = 0;

    // The clipboard is shared with other programs, which expect LF line breaks: a port on the
    // desktop's clipboard hands them the text with its CR LF breaks made LF
    // (DesktopClipboardText), and keeps the text as given beside it for this program.
    virtual QString clipboardText() = 0;
    virtual void setClipboardText(const QString& text) = 0;
    // Whether the clipboard holds text at all (an empty text counts as none).
    virtual bool clipboardHasText() { return !clipboardText().isEmpty(); }
    // Whether the clipboard's text was put there by this program (this run or another):
    // clipboardText() then gives it exactly as it was given, breaks and all.
    virtual bool clipboardTextIsOwn() { return false; }

    virtual void setBusyCursor(bool busy) { Q_UNUSED(busy); }
    // Lets pending window events run inside long loops.
    virtual void processEvents() {}
    // Runs `work`, which reports to `progress` and stops when it is cancelled, and returns
    // when it has ended. A window runs it on a worker thread, so `work` must not touch the
    // user interface, and shows `label`, the progress and a Cancel button once it takes
    // longer than Progress::ShowAfterMs.
    virtual void runWithProgress(const QString& label, Progress& progress,
                                 const std::function<void()>& work) {
        Q_UNUSED(label);
        Q_UNUSED(progress);
        work();
    }
};

} // namespace tavo
