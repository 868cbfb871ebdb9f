#include "shell/MainWindowLogic.h"

#include "assoc/FileAssociations.h"
#include "core/Editor.h"
#include "core/EncodingList.h"
#include "core/InputMessageBox.h"
#include "shell/CommandLine.h"
#include "shell/InstanceChannel.h"
#include "shell/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace tavo {

namespace {
constexpr int NoWrap = 1000000; // twips: wider than any line
} // namespace

MainWindowLogic::MainWindowLogic(Editor& editor, UiPort& ui, Registry& registry, QObject* parent)
    : QObject(parent), m_guardedUi(ui), docs(editor, m_guardedUi, tabs, status),
      files(docs, editor, m_guardedUi, tabs, status, recent),
      diskChanges(docs, editor, m_guardedUi, tabs, status, files),
      encodings(docs, editor, status, files, diskChanges),
      session(docs, editor, tabs, m_guardedUi, files),
      recovery(docs, editor, tabs, status, m_guardedUi), edit(editor, m_guardedUi, docs, files),
      textMenu(edit, editor, m_guardedUi), documentText(edit, editor, m_guardedUi),
      pdf(docs, editor, m_guardedUi, files), search(editor, m_guardedUi), comDlg(docs, editor),
      tools(editor, docs), clips(editor, m_guardedUi, docs), spelling(registry, m_guardedUi),
      m_editor(editor), m_ui(m_guardedUi), m_registry(registry) {
    connect(&editor, &Editor::changed, this, &MainWindowLogic::onEditorChanged);
    connect(&editor, &Editor::clicked, this, &MainWindowLogic::DoCounters);
    connect(&editor, &Editor::keyPressed, this, &MainWindowLogic::DoCounters);
    connect(&editor, &Editor::keyUp, this, &MainWindowLogic::DoCounters);
    // Commands move the caret too (Find Next, Replace, Skip to Line, the transforms).
    connect(&editor, &Editor::caretMoved, this, &MainWindowLogic::DoCounters);
    connect(&editor, &Editor::mouseUp, this, [this](int button, int, int x, int y) {
        if (button == 2) emit contextMenuRequested(x, y);
    });
    connect(&editor, &Editor::dropped, this, &MainWindowLogic::onDrop);
    connect(&docs, &DocumentClsHandler::documentSwitched, &clips, &ClipLibrary::GetCurrentClipList);
    connect(&docs, &DocumentClsHandler::documentSwitched, this, [this] {
        m_caretColumn.forget();
        DoCounters();
    });
    connect(&recent, &RecentFiles::changed, this, &MainWindowLogic::storeRecentFiles);
    files.showWindow = [this] { emit showWindowRequested(); };
    files.resizeNote = [this] { emit layoutNeeded(); };
    comDlg.fillLineNumbers = [this] { emit layoutNeeded(); };
    comDlg.caretMoved = [this] { DoCounters(); };
    // Every choice is stored when it is made, so a crash loses none of them.
    comDlg.lookChanged = [this] { SaveSettings(); };
    tools.formatChanged = [this] { SaveSettings(); };
    m_guardedUi.idleAgain = [this] {
        if (!m_pendingHandOffs.isEmpty()) runPendingHandOffs();
    };
    files.selectClipList = [this] { clips.GetCurrentClipList(); };
    files.mayOverwrite = [this](const QString& path) { return diskChanges.mayOverwrite(path); };
    files.keepTextForSave = [this](const TextFormat& format) {
        return recovery.copyForSave(format);
    };
    files.saveEnded = [this](bool saved) { recovery.saveEnded(saved); };
    connect(&files, &FileCommands::fileChangedMeanwhile, &diskChanges, &DiskChangeCommands::check);
    files.readRule = [this](const QString& path) { return encodings.ruleFor(path); };
    files.saved = [this](const QString& oldPath, const QString& path) {
        encodings.documentSaved(oldPath, path);
    };
    // Each document is compared with its file as it comes into view.
    connect(&files, &FileCommands::fileStamped, &diskChanges, &DiskChangeCommands::check);
    connect(&docs, &DocumentClsHandler::documentSwitched, &diskChanges, &DiskChangeCommands::check);
    connect(&tabs, &TabStrip::selectionChanged, &diskChanges, &DiskChangeCommands::check);
    edit.copied = [this](const QString& text) { clips.recordCopied(text); };
}

void MainWindowLogic::storeRecentFiles() {
    QStringList paths;
    for (int i = 1; i <= RecentFiles::Count; ++i)
        paths.append(recent.caption(i));
    Settings(m_registry).setRecentFiles(paths);
}

void MainWindowLogic::onEditorChanged() {
    status.setText(1, QStringLiteral("X"));
    DoCounters();
    docs.AddUndoStep();
    docs.SetCurrentChanged(true);
    // The counters ran before this step was recorded: without this, Undo stays disabled
    // after a command run from the menu until the next key or click in the editor.
    emit undoRedoChanged(docs.CanUndoCurrent(), docs.CanRedoCurrent());
}

void MainWindowLogic::DoCounters() {
    LineCount = m_editor.lineCount();
    LinePos = m_editor.lineFromChar(-1) + 1;
    CharPos = m_editor.selStart();
    ColPos = m_caretColumn.column(m_editor.textSnapshot(), m_editor.lineIndex(-1), CharPos);
    status.setText(2, QString::number(LinePos) + QLatin1Char(':') + QString::number(ColPos));
    emit undoRedoChanged(docs.CanUndoCurrent(), docs.CanRedoCurrent());
}

void MainWindowLogic::onDrop(const DropData& data, DropEffect* effect) {
    const DropEffect chosen = data.ctrlHeld ? DropEffect::Copy : DropEffect::Move;
    if (data.hasText) {
        *effect = chosen;
        m_editor.setSelText(data.text);
    } else if (!data.fileNames.isEmpty()) {
        *effect = chosen;
        for (const QString& name : data.fileNames)
            files.OpenFile(name);
    } else {
        *effect = DropEffect::None;
    }
}

void MainWindowLogic::UndoCurrent() {
    docs.UndoCurrent();
    emit undoRedoChanged(docs.CanUndoCurrent(), docs.CanRedoCurrent());
}

void MainWindowLogic::RedoCurrent() {
    docs.RedoCurrent();
    emit undoRedoChanged(docs.CanUndoCurrent(), docs.CanRedoCurrent());
}

void MainWindowLogic::LoadFontAndColors() {
    const Settings settings(m_registry);
    m_editor.setFont(settings.font());
    const EditorColors colors = settings.colors();
    m_editor.setTextColor(colors.text);
    m_editor.setBackColor(colors.back);
    docs.SetCurrentChanged(false);
}

void MainWindowLogic::LoadOptions() {
    const Settings settings(m_registry);
    m_wordWrap = settings.option(Settings::WordWrap);
    if (m_wordWrap) m_editor.setRightMargin(0);
    files.gCreateBakFiles = settings.option(Settings::CreateBakFiles);
    m_lineNumbers = settings.option(Settings::LineNumbers);
    recovery.setEnabled(settings.option(Settings::KeepRecoveryCopies));
    m_reopenFiles = settings.option(Settings::ReopenFiles);
    docs.setSnapshotLimit(settings.undoHistory());
    const std::optional<EncodingList::Entry> other =
        EncodingList::find(settings.read(Settings::OtherFilesEncoding));
    encodings.otherFiles.encoding =
        other ? other->format : EncodingList::find(Settings::OtherFilesEncoding.fallback())->format;
    encodings.otherFiles.detect = settings.option(Settings::DetectEncoding);
    const QString format = settings.read(Settings::DateTimeFormat);
    if (!format.isEmpty()) tools.gDateTimeFormat = format;
    emit optionsChanged();
}

void MainWindowLogic::SaveSettings() {
    // The editor colours the whole text alike, so its text colour is read directly:
    // no character has to be selected (or a space written into an empty document) first.
    SettingsValues values;
    values.dateTimeFormat = tools.gDateTimeFormat;
    values.wordWrap = m_wordWrap;
    values.createBakFiles = files.gCreateBakFiles;
    values.lineNumbers = m_lineNumbers;
    values.font = m_editor.font();
    values.colors.text = m_editor.textColor();
    values.colors.back = m_editor.backColor();
    Settings(m_registry).save(values);
}

void MainWindowLogic::toggleWordWrap() {
    m_wordWrap = !m_wordWrap;
    m_editor.setRightMargin(m_wordWrap ? 0 : NoWrap);
    emit optionsChanged();
    SaveSettings();
    DoCounters();
}

void MainWindowLogic::toggleLineNumbers() {
    m_lineNumbers = !m_lineNumbers;
    emit optionsChanged();
    emit layoutNeeded();
    SaveSettings();
}

void MainWindowLogic::toggleCreateBakFiles() {
    files.gCreateBakFiles = !files.gCreateBakFiles;
    emit optionsChanged();
    SaveSettings();
}

void MainWindowLogic::toggleReopenFiles() {
    m_reopenFiles = !m_reopenFiles;
    Settings(m_registry).setOption(Settings::ReopenFiles, m_reopenFiles);
    emit optionsChanged();
}

void MainWindowLogic::chooseUndoHistory() {
    InputBoxRequest request; // what is asked, and the text the box starts with
    request.title = QStringLiteral("Undo History");
    request.prompt = QStringLiteral("How many versions of each document Undo keeps "
                                    "(%1 to %2):")
                         .arg(clsDocument::FewestSnapshots)
                         .arg(clsDocument::MostSnapshots);
    request.defaultText = QString::number(docs.snapshotLimit());
    for (;;) {
        const QString answer = ShowInputBox(m_ui, request.prompt, request.title,
                                            request.defaultText, -1, -1, {}, -1, true);
        if (answer.isEmpty()) return; // Cancel
        if (const std::optional<int> snapshots = Settings::UndoHistoryFromText(answer)) {
            docs.setSnapshotLimit(*snapshots);
            Settings(m_registry).write(Settings::UndoHistory, QString::number(*snapshots));
            emit undoRedoChanged(docs.CanUndoCurrent(), docs.CanRedoCurrent());
            return;
        }
        constexpr int Exclamation = 48;
        ShowMessageBox(m_ui,
                       QStringLiteral("Enter a whole number from %1 to %2.")
                           .arg(clsDocument::FewestSnapshots)
                           .arg(clsDocument::MostSnapshots),
                       Exclamation, request.title);
        request.defaultText = answer;
    }
}

void MainWindowLogic::chooseOtherFilesEncoding(const QString& name) {
    Settings settings(m_registry);
    if (name == Detect) {
        encodings.otherFiles.detect = true;
    } else if (const std::optional<EncodingList::Entry> entry = EncodingList::find(name)) {
        encodings.otherFiles = {entry->format, false, false};
        settings.write(Settings::OtherFilesEncoding, entry->name);
    } else {
        return;
    }
    settings.setOption(Settings::DetectEncoding, encodings.otherFiles.detect);
    emit optionsChanged();
}

void MainWindowLogic::endSession() {
    if (m_reopenFiles) session.store();
}

void MainWindowLogic::startUp(const QString& startFolder, const QString& commandLine) {
    // The file-list type, at every start: cheap when nothing changed. Failures stay silent
    // here; the Associations dialog reports them when the user asks for something.
    if (associations)
        associations->AssociateExtension(QStringLiteral("tavo"), QStringLiteral("TavoBatch"),
                                         QStringLiteral("Tavo Batch"),
                                         QCoreApplication::applicationFilePath(), QString());
    clips.ToggleClipPanel(); // the panel starts collapsed
    LoadFontAndColors();
    LoadOptions();
    std::array<QString, RecentFiles::Count> stored;
    const Settings settings(m_registry);
    for (int i = 1; i <= RecentFiles::Count; ++i)
        stored[i - 1] = settings.recentFile(i);
    recent.LoadRecentFiles(stored);
    clips.RefreshLibraryList();
    clips.ShowClipList(QString());

    status.setText(1, QString());
    m_editor.setSelLength(0);
    docs.SetCurrentChanged(false);
    // Before the command line's files: one of them may be a restored document already.
    recovery.finishCutShortSaves();
    // A restored document's file may have changed since the crash: the bar says so at once.
    if (recovery.offerRestore() > 0) diskChanges.check();
    if (!commandLine.trimmed().isEmpty()) {
        for (const QString& name : ParseCommandLine(commandLine))
            OpenCommandLineName(name, startFolder);
    } else if (m_reopenFiles) {
        // Reopening is no new use of the files: the recent files stay in their order.
        std::array<QString, RecentFiles::Count> before;
        for (int i = 1; i <= RecentFiles::Count; ++i)
            before[i - 1] = recent.caption(i);
        session.reopen();
        recent.LoadRecentFiles(before);
        storeRecentFiles();
    }
    // A window without a tab would leave the editor's text with no document to belong to.
    if (tabs.count() == 0) {
        docs.NewDocument(QString());
        docs.SetCurrentChanged(false);
        status.setText(1, QString());
    }
    DoCounters();
}

void MainWindowLogic::OpenCommandLineName(const QString& name, const QString& folder) {
    const QString cleaned = tavo::OpenCommandLineName(name);
    if (cleaned.isEmpty()) return;
    const QString path = QFileInfo(cleaned).isRelative()
                             ? QDir::cleanPath(QDir(folder).absoluteFilePath(cleaned))
                             : cleaned;
    files.OpenFile(path);
}

void MainWindowLogic::receiveHandOff(const HandOff& handOff) {
    m_pendingHandOffs.append(handOff);
    runPendingHandOffs();
}

void MainWindowLogic::runPendingHandOffs() {
    // Never from inside the code that just closed a box: from the event loop, a moment later.
    if (m_handOffRunScheduled) return;
    m_handOffRunScheduled = true;
    // A transform still running on the worker counts as a command too: its result belongs
    // to the document that is current now.
    const bool busy = m_guardedUi.isBusy() || edit.isBusy() || (windowIdle && !windowIdle());
    QTimer::singleShot(busy ? 100 : 0, this, [this] {
        m_handOffRunScheduled = false;
        if (m_pendingHandOffs.isEmpty()) return;
        if (m_guardedUi.isBusy() || edit.isBusy() || (windowIdle && !windowIdle())) {
            // A dialog the port does not know of (the window's own) is still open.
            runPendingHandOffs();
            return;
        }
        const HandOff handOff = m_pendingHandOffs.takeFirst();
        emit raiseWindowRequested(handOff.activationToken);
        for (const QString& name : ParseCommandLine(handOff.commandLine))
            OpenCommandLineName(name, handOff.workingFolder);
        if (!m_pendingHandOffs.isEmpty()) runPendingHandOffs();
    });
}

bool MainWindowLogic::queryExit() {
    // Cancel stops the exit, and so do Escape and the boxes' close buttons (0), so that no
    // change is ever dropped by accident; an explicit No lets the document's changes go.
    // A document answered Yes whose save failed or was cancelled stops it too, and the user
    // is told which, since its text is still only here.
    if (tabs.count() == 1) {
        if (!docs.IsCurrentChanged()) return true;
        const int answer = files.CheckForSave();
        if (answer != AnswerYes && answer != AnswerNo) return false;
        if (answer == AnswerYes && docs.IsCurrentChanged()) {
            reportExitStopped({docs.currentSlot()});
            return false;
        }
        return true;
    }
    bool anyChanged = false;
    for (int slot = 0; slot < docs.slotCount(); ++slot)
        anyChanged = anyChanged || (!docs.doc(slot).isClosed() && docs.doc(slot).docTextChanged);
    if (!anyChanged) return true;
    QList<int> unsaved;
    const int result = files.CheckForMultiSave(&unsaved);
    if (result != AnswerYes && result != AnswerNo) return false;
    if (!unsaved.isEmpty()) {
        reportExitStopped(unsaved);
        return false;
    }
    return true;
}

void MainWindowLogic::reportExitStopped(const QList<int>& unsaved) {
    QStringList names;
    for (int slot : unsaved) {
        const QString name = docs.doc(slot).docFileName;
        names << QLatin1Char('"') + (name.isEmpty() ? QStringLiteral("<Untitled>") : name) +
                     QLatin1Char('"');
    }
    ShowMessageBox(m_ui,
                   QStringLiteral("The changes to %1 were not saved, so Tavo keeps running.")
                       .arg(names.join(QStringLiteral(", "))),
                   48, QStringLiteral("Tavo"));
}

} // namespace tavo
