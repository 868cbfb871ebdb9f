// Opening and saving documents and the File menu's commands: New, Open, Refresh from
// file, Save, Save As, file lists, the recent files and both save prompts.
#pragma once

#include "core/SaveJournal.h"
#include "core/TextFile.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

namespace tavo {

class DocumentClsHandler;
class Editor;
class RecentFiles;
class StatusPanels;
class TabStrip;
class UiPort;
struct FileStamp;
struct LoadedText;
struct TextFormat;

class FileCommands : public QObject {
    Q_OBJECT
public:
    FileCommands(DocumentClsHandler& docs, Editor& editor, UiPort& ui, TabStrip& tabs,
                 StatusPanels& status, RecentFiles& recent, QObject* parent = nullptr);

    bool gCreateBakFiles = false;

    void OpenFile(const QString& fileName);
    // Returns true when the current document was written.
    bool FileSave();
    void FileNew();
    void FileOpenProc();
    void RefreshFromFile();
    void SaveAs();
    void SaveFileList();
    void ReadFileList(const QString& path);
    QString AskFileName(const QString& filterName, const QString& pattern, bool saveForm,
                        const QString& proposedName);
    int CheckForSave();
    // The list of changed documents at exit. On Yes, *unsaved receives the selected slots
    // whose documents are still changed afterwards without an explicit No to their own
    // question (a save that failed or was cancelled, Cancel, Escape).
    int CheckForMultiSave(QList<int>* unsaved = nullptr);

    // Reads and decodes a file on the UI port's worker, with progress and Cancel, by the
    // reading rule for its name.
    LoadedText loadWithProgress(const QString& path);
    void showOpenError(const QString& name, const LoadedText& loaded);
    // Save's question when the format's encoding cannot hold the text: it names the first
    // character it cannot hold and its line, and offers UTF-8 instead.
    static QString unencodableQuestion(const QString& text, const TextFormat& format);

    // Hooks into the main window.
    std::function<void()> showWindow;
    std::function<void()> resizeNote;
    std::function<void()> selectClipList; // picks the clip library for gCurrentExt
    // Asked when a save of the current document to `path` begins; false stops the save.
    std::function<bool(const QString& path)> mayOverwrite;
    // Before a file is rewritten in place: the current document's recovery copy must hold the
    // text being saved, in the format it is saved in, synced. Returns the copy's id ("" when
    // there is none).
    std::function<QString(const TextFormat& format)> keepTextForSave;
    // A save ended: the current document's recovery copy goes now when its text was written
    // (before the save reports success, so a kill right after it offers nothing stale), or
    // when it was made for the save alone.
    std::function<void(bool saved)> saveEnded;

    // Where in-place rewrites are announced (the recovery folder; "" announces none).
    void setJournalFolder(const QString& folder) { m_journal.setFolder(folder); }
    const SaveJournal& journal() const { return m_journal; }
    // How the file at a path is read (none: the default rule).
    std::function<ReadRule(const QString& path)> readRule;
    // After the current document was written to `path` (it was `oldPath`).
    std::function<void(const QString& oldPath, const QString& path)> saved;

signals:
    // The current document's file was just read or written: its stamp is new.
    void fileStamped();
    // A save found the file changed by another program and left it alone.
    void fileChangedMeanwhile();

private:
    // The new tab for a file read already (or for a name with no file yet: loaded null).
    // stamp: the file as it was just before it was read.
    void openDocument(const QString& name, const LoadedText* loaded, const FileStamp& stamp);
    // Writes the current document's text to `path` safely, announcing an in-place rewrite in
    // the journal first. A file changed by another program while it is saved is left alone
    // and Save's Overwrite question asked.
    bool writeDocument(const QString& path, const QString& text, const TextFormat& format);
    void call(const std::function<void()>& hook) {
        if (hook) hook();
    }

    DocumentClsHandler& m_docs;
    Editor& m_editor;
    UiPort& m_ui;
    TabStrip& m_tabs;
    StatusPanels& m_status;
    RecentFiles& m_recent;
    QSet<QString> m_listsBeingRead; // stops a file list that names itself
    SaveJournal m_journal;
};

} // namespace tavo
