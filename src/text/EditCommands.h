// The Edit menu's commands and the frame every Text menu command runs in: which part of
// the text a command works on, writing its result back as one edit, the Tab key's
// indentation, plain-text paste, Copy To and Insert from File.
//
// A transform of a large target runs on a worker thread (TransformRunner) while the
// window stays usable; its result is written only into the document that started it,
// whichever tab is in view by then, and only when that text is still as it was. No other
// Text command starts meanwhile. A transform that fails, on either path (out of memory,
// or refused with a TransformRefused), changes nothing and the user is told.
#pragma once

#include "core/TextSnapshot.h"
#include "text/EditFuncs.h"
#include "text/TransformRunner.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace tavo {

class DocumentClsHandler;
class Editor;
class FileCommands;
class UiPort;

class EditCommands : public QObject {
    Q_OBJECT
public:
    // S: the selection when there is one, else the whole text. L: the same, with the
    // selection widened to whole lines first. W: always the whole text. C: at the caret,
    // replacing the selection (the transform gets the empty text).
    enum class Target { S, L, W, C };
    using Transform = TransformRunner::Transform;

    // Targets at least this long are transformed on the worker thread.
    static constexpr int DefaultAsyncThreshold = 256 * 1024;

    EditCommands(Editor& editor, UiPort& ui, DocumentClsHandler& docs, FileCommands& files,
                 QObject* parent = nullptr);

    // Reads the target, transforms it and writes the result back to the same target.
    // False when nothing was started (another transform is still running) or the transform
    // failed at once (the text is unchanged and the user was told).
    bool applyTransform(Target target, Transform transform);
    // True while a transform runs on the worker: Text commands wait for it.
    bool isBusy() const { return m_runner.isRunning(); }
    void setAsyncThreshold(int characters) { m_asyncThreshold = characters; }

    void SelectWholeLines();
    // The Tab key, and the Indent items (shift: Decrease).
    void TabKey(int shift);
    void IndentIncrease() { TabKey(0); }
    void IndentDecrease() { TabKey(1); }

    void PasteText();
    void EditCopyProc();
    void EditCutProc();
    void Delete();
    void SelectAll();
    void CopyTo();
    void InsertFromFile();
    EditMenuState menuState() const;

    // Called with every text Copy or Cut puts on the clipboard (the clipboard history).
    std::function<void(const QString&)> copied;

signals:
    void busyChanged(bool busy);
    // A transform that ran on the worker has ended; written is false when its result was
    // dropped.
    void transformFinished(bool written);

private:
    void onKeyDown(int key, int shift, bool* swallow);
    // The transform's result, or nothing when it failed (after telling the user).
    std::optional<QString> runHere(const Transform& transform, const QString& input);
    // refusal: what a TransformRefused said; empty for any other failure.
    void showFailure(const QString& refusal);
    void write(bool whole, const QString& result);
    void onTransformFinished(bool ok, const QString& result, const QString& refusal);

    // What a running transform was started on.
    struct Pending {
        bool whole = false;
        int slot = 0;
        QString fileName;
        quintptr buffer = 0;
        TextSnapshot text;
        int selStart = 0;
        int selLength = 0;
    };

    Editor& m_editor;
    UiPort& m_ui;
    DocumentClsHandler& m_docs;
    FileCommands& m_files;
    TransformRunner m_runner;
    Pending m_pending;
    int m_asyncThreshold = DefaultAsyncThreshold;
};

} // namespace tavo
