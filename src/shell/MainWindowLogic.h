// Everything the main window does that is not drawing: the editor's event handling,
// the caret counters, the options, the stored font and colours, start-up and the exit
// rules. The window itself only wires menus, panels and ports to this.
#pragma once

#include "cliplib/ClipLibrary.h"
#include "core/CaretColumn.h"
#include "core/DiskChangeCommands.h"
#include "core/DocumentClsHandler.h"
#include "core/EncodingCommands.h"
#include "core/FileCommands.h"
#include "core/RecentFiles.h"
#include "core/SessionCommands.h"
#include "core/StatusPanels.h"
#include "core/TabStrip.h"
#include "pdf/PdfExport.h"
#include "search/SearchEngine.h"
#include "shell/CrashRecovery.h"
#include "shell/GuardedUi.h"
#include "shell/HandOff.h"
#include "shell/SpellLanguageChoice.h"
#include "text/DocumentTextCommands.h"
#include "text/EditCommands.h"
#include "text/TextMenuCommands.h"
#include "tools/ComDlg.h"
#include "tools/ToolInserts.h"

#include <QList>
#include <QObject>

#include <functional>

namespace tavo {

class Editor;
class FileAssociations;
class Registry;
class UiPort;
struct DropData;
enum class DropEffect;

class MainWindowLogic : public QObject {
    Q_OBJECT
    // First: every part below talks to the user through it.
    GuardedUi m_guardedUi;

public:
    MainWindowLogic(Editor& editor, UiPort& ui, Registry& registry, QObject* parent = nullptr);

    TabStrip tabs;
    StatusPanels status;
    RecentFiles recent;
    DocumentClsHandler docs;
    FileCommands files;
    // Files changed, replaced or removed by another program.
    DiskChangeCommands diskChanges;
    // Encodings and line breaks: the File menu's choices and what other files read as.
    EncodingCommands encodings;
    // The files of the last normal exit, for "Reopen Files at Start".
    SessionCommands session;
    // Recovery copies of unsaved text; keeps none until main() gives it a folder.
    CrashRecovery recovery;
    EditCommands edit;
    TextMenuCommands textMenu;
    DocumentTextCommands documentText; // HTML, numbers, keyphrase, word count
    PdfExport pdf;

    SearchEngine search;
    // Colours, font and printing.
    ComDlg comDlg;
    ToolInserts tools;
    ClipLibrary clips;
    // Options > "Spelling Language" and the dictionary a spell check uses.
    SpellLanguageChoice spelling;

    // Where file associations are registered (start-up registers the file-list type); none
    // in tests, so they never touch the user's desktop settings.
    FileAssociations* associations = nullptr;

    // Caret counters, refreshed by DoCounters.
    int LineCount = 0;
    int LinePos = 0;
    int ColPos = 0; // in characters: a surrogate pair is one
    int CharPos = 0;

    bool wordWrap() const { return m_wordWrap; }
    bool lineNumbers() const { return m_lineNumbers; }
    bool createBakFiles() const { return files.gCreateBakFiles; }
    bool reopenFiles() const { return m_reopenFiles; }
    QString dateTimeFormat() const { return tools.gDateTimeFormat; }

    void DoCounters();
    void LoadFontAndColors();
    void LoadOptions();
    void SaveSettings();

    void toggleWordWrap();
    void toggleLineNumbers();
    void toggleCreateBakFiles();
    void toggleReopenFiles();
    // Options > "Undo History…": asks for the snapshots each document keeps (10 to 1000).
    void chooseUndoHistory();
    // Options > "Encoding of Other Files": an encoding's name, or Detect.
    void chooseOtherFilesEncoding(const QString& name);
    static inline const QString Detect = QStringLiteral("Detect");

    // A normal exit: with "Reopen Files at Start" on, the open files are remembered.
    void endSession();

    // Start-up from the folder Tavo was started in and its command line.
    void startUp(const QString& startFolder, const QString& commandLine);
    // Opens one name from a command line; relative names resolve against `folder`.
    void OpenCommandLineName(const QString& name, const QString& folder);
    // A second start's command line, handed over to this instance. It waits while a box,
    // a dialog or a file operation is open (opening a file under "Save Changes First?"
    // would change the document the question is about) and runs once none is.
    void receiveHandOff(const HandOff& handOff);
    // The window's part of "nothing is open": no modal dialog of its own is showing.
    std::function<bool()> windowIdle;
    int pendingHandOffs() const { return int(m_pendingHandOffs.size()); }

    // The exit prompts. False stops the exit. The caller saves settings and placement
    // either way.
    bool queryExit();

    void UndoCurrent();
    void RedoCurrent();

signals:
    void undoRedoChanged(bool canUndo, bool canRedo);
    void optionsChanged();
    void layoutNeeded();
    void contextMenuRequested(int x, int y);
    void showWindowRequested();
    // activationToken: what the second start was given to come to the front with, or "".
    void raiseWindowRequested(const QString& activationToken);

private:
    void onEditorChanged();
    void storeRecentFiles();
    void runPendingHandOffs();
    void onDrop(const DropData& data, DropEffect* effect);
    // Names the documents whose changes kept the program from ending.
    void reportExitStopped(const QList<int>& unsaved);
    QString appKey() const;

    Editor& m_editor;
    UiPort& m_ui;
    CaretColumn m_caretColumn;
    Registry& m_registry;
    bool m_wordWrap = false;
    bool m_lineNumbers = false;
    bool m_reopenFiles = false;
    QList<HandOff> m_pendingHandOffs;
    bool m_handOffRunScheduled = false;
};

} // namespace tavo
