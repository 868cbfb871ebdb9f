// Opening and saving documents and the File menu's commands: New, Open, Refresh from
// file, Save, Save As, file lists, the recent files and both save prompts.
#pragma once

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
struct LoadedText;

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
    // whose documents are still changed afterwards.
    int CheckForMultiSave(QList<int>* unsaved = nullptr);

    // Hooks into the main window.
    std::function<void()> showWindow;
    std::function<void()> resizeNote;
    std::function<void()> selectClipList; // picks the clip library for gCurrentExt

private:
    void showOpenError(const QString& name, const LoadedText& loaded);
    // Reads and decodes a file on the UI port's worker, with progress and Cancel.
    LoadedText loadWithProgress(const QString& path);
    // The new tab for a file read already (or for a name with no file yet: loaded null).
    void openDocument(const QString& name, const LoadedText* loaded);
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
};

} // namespace tavo
