// Files changed by another program: each open document's file is compared with what Tavo
// last read or wrote when the window becomes active, when the document comes into view and
// when a save begins. A file-system watcher adds prompt notice, but nothing depends on it
// (watchers miss changes over network file systems and after renames).
#pragma once

#include "core/DiskChangeWatch.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace tavo {

class DocumentClsHandler;
class Editor;
class FileCommands;
class StatusPanels;
class TabStrip;
class UiPort;

class DiskChangeCommands : public QObject {
    Q_OBJECT
public:
    DiskChangeCommands(DocumentClsHandler& docs, Editor& editor, UiPort& ui, TabStrip& tabs,
                       StatusPanels& status, FileCommands& files, QObject* parent = nullptr);

    // What the window shows above the current document (change None: nothing).
    struct Notice {
        DiskChange change = DiskChange::None;
        QString text;
    };
    const Notice& notice() const { return m_notice; }

    // What a tab shows after the name of a document whose file is gone.
    static inline const QString MissingMark = QStringLiteral(" (missing)");

    // Compares every open document's file with its stamp. A file that is gone marks its
    // document changed and says so on its tab; a change to the current document's file
    // becomes the notice, unless the user has answered that very change already.
    void check();
    // The notice's buttons. Reload reads the file into the current document as one step
    // that Undo takes back; over unsaved changes it asks first. Keep leaves the document as
    // it is and the notice away until the file changes again. A file replaced by something
    // that is not a regular file offers Keep and Save As instead of Reload.
    bool reload();
    void keep();
    // For a file replaced by something Tavo cannot read: the text under another name.
    void saveAs();
    // Save's question when the file changed since Tavo read or wrote it (No is the default).
    bool mayOverwrite(const QString& path);

    // Watches the open documents' files for prompt notice (the window turns it on).
    void setWatching(bool on);
    bool isWatching() const { return m_watching; }

signals:
    void noticeChanged();

private:
    void setNotice(const Notice& notice);
    void markMissing(int slot, bool missing);
    void syncWatcher();

    DocumentClsHandler& m_docs;
    Editor& m_editor;
    UiPort& m_ui;
    TabStrip& m_tabs;
    StatusPanels& m_status;
    FileCommands& m_files;
    Notice m_notice;
    FileStamp m_noticeStamp; // the file as it was when the notice was made
    bool m_watching = false;
    QFileSystemWatcher m_watcher;
    QTimer m_settle; // a save by another program comes as several events: one check for them
};

} // namespace tavo
