#include "core/FileCommands.h"

#include "core/DocumentClsHandler.h"
#include "core/Editor.h"
#include "core/FileErrorText.h"
#include "core/FileFuncs.h"
#include "core/FileStamp.h"
#include "core/InputMessageBox.h"
#include "core/Progress.h"
#include "core/RecentFiles.h"
#include "core/SafeFile.h"
#include "core/StatusPanels.h"
#include "core/TabStrip.h"
#include "core/TextFile.h"
#include "core/UiPort.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tavo {

namespace {
const QString TextFilter = QStringLiteral("Text Files (*.txt)");
const QString TextPattern = QStringLiteral("*.txt");
const QString CrLf = QStringLiteral("\r\n");

} // namespace

QString FileCommands::unencodableQuestion(const QString& text, const TextFormat& format) {
    return QStringLiteral("Some characters of this text cannot be stored in the file's "
                          "encoding (%1): the first is %2.")
               .arg(TextFile::encodingName(format), TextFile::unencodableNote(text, format)) +
           CrLf + QStringLiteral("Save the file as UTF-8 instead?");
}

void FileCommands::showOpenError(const QString& name, const LoadedText& loaded) {
    ShowMessageBox(m_ui,
                   QStringLiteral("Can't open file: ") + CrLf + name + CrLf +
                       FileErrorText(loaded.systemError, loaded.error),
                   64, QString());
}

FileCommands::FileCommands(DocumentClsHandler& docs, Editor& editor, UiPort& ui, TabStrip& tabs,
                           StatusPanels& status, RecentFiles& recent, QObject* parent)
    : QObject(parent), m_docs(docs), m_editor(editor), m_ui(ui), m_tabs(tabs), m_status(status),
      m_recent(recent) {
    m_docs.checkForSave = [this] { return CheckForSave(); };
}

void FileCommands::OpenFile(const QString& fileName) {
    QString name = fileName;
    name.remove(QLatin1Char('"'));
    call(showWindow);
    // From the command line, a second start, a file list, the recent files or a drop: a
    // mangled name would open another file, or a new document a save would create anew.
    if (!IsFaithfulFileName(name)) {
        ShowMessageBox(m_ui,
                       QStringLiteral("Can't open file: ") + CrLf + name + CrLf +
                           UnfaithfulFileNameReason(),
                       64, QString());
        return;
    }

    if (const int slot = m_docs.FindOpenDocument(name); slot != 0) {
        m_docs.SwitchToDocument(slot);
        return;
    }
    if (FileExtension(name) == QLatin1String("tavo")) {
        m_docs.gCurrentExt = QStringLiteral("tavo");
        ReadFileList(name);
        return;
    }

    // Anything at that name that cannot be read as a regular file (unreadable, a folder, a
    // pipe, a device, too large) must not open as an empty document that a later Save would
    // write over it.
    // Taken before reading: a change made while the file is read shows at the next check.
    const FileStamp stamp = FileStamp::of(name);
    LoadedText loaded;
    const bool exists = QFileInfo::exists(name);
    if (exists) {
        // Panel 3 says so while the file is read; a file that does not open leaves it as it was.
        const QString shownPath = m_status.text(3);
        m_status.setText(3, QString());
        m_status.setText(3, QStringLiteral("Loading..."));
        loaded = loadWithProgress(name);
        if (!loaded.ok) m_status.setText(3, shownPath);
        if (loaded.cancelled) return; // the user's choice: nothing to report
        if (!loaded.ok) {
            showOpenError(name, loaded);
            return;
        }
    }
    openDocument(name, exists ? &loaded : nullptr, stamp);
}

LoadedText FileCommands::loadWithProgress(const QString& path) {
    Progress progress;
    LoadedText loaded;
    m_ui.runWithProgress(QStringLiteral("Opening ") + QFileInfo(path).fileName(), progress,
                         [&, rule = readRule ? readRule(path) : ReadRule()] {
                             loaded = TextFile::load(path, rule, &progress);
                         });
    return loaded;
}

void FileCommands::openDocument(const QString& name, const LoadedText* loaded,
                                const FileStamp& stamp) {
    m_docs.gCurrentFile.clear();
    m_status.setText(3, QString());
    m_status.setText(3, QStringLiteral("Loading..."));
    m_ui.setBusyCursor(true);
    m_docs.NewDocument(name, loaded);
    m_ui.setBusyCursor(false);
    m_docs.gCurrentExt = FileExtension(name);
    call(selectClipList);
    m_docs.SetCurrentChanged(false);
    m_status.setText(1, QString());
    m_recent.AddRecentFile(name);
    m_docs.gCurrentFile = name;
    m_status.setText(3, name);
    m_docs.current().docStamp = stamp;
    call(resizeNote);
    emit fileStamped();
}

bool FileCommands::FileSave() {
    if (m_docs.gCurrentFile.isEmpty()) {
        m_docs.gCurrentFile = AskFileName(TextFilter, TextPattern, true, QString());
        if (m_docs.gCurrentFile.isEmpty()) return false;
    }
    const QString path = m_docs.gCurrentFile;
    const QString oldPath = m_docs.current().docFileNameFull;
    m_status.setText(3, path);
    // A restored document may carry a name an older build took in.
    if (!IsFaithfulFileName(path)) {
        ShowMessageBox(
            m_ui, QStringLiteral("Can't save file: ") + path + CrLf + UnfaithfulFileNameReason(),
            64, QString());
        return false;
    }

    // Never over a change made by another program that the user has not been asked about.
    if (mayOverwrite && !mayOverwrite(path)) return false;

    clsDocument& doc = m_docs.current();
    const QString text = m_editor.text();
    TextFormat format = doc.docFormat;
    if (!TextFile::canEncode(text, format)) {
        // Never replace characters behind the user's back.
        const int answer = ShowMessageBox(m_ui, unencodableQuestion(text, format), 36, QString());
        if (answer != AnswerYes) return false;
        format.encoding = TextEncoding::Utf8;
        format.codec.clear();
    }

    if (!writeDocument(path, text, format)) return false;
    // The recovery copy goes before the save counts as done.
    if (saveEnded) saveEnded(true);

    doc.docStamp = FileStamp::of(path);
    doc.docAnswered = FileStamp();
    doc.docFileMissing = false;
    doc.docFormat = format;
    m_docs.ShowEncoding();
    doc.docFileNameFull = path;
    doc.docFileName = FileNamePart(path);
    doc.docExtension = FileExtension(path);
    m_tabs.setCaption(m_tabs.selectedIndex(), FileNamePart(path));
    m_recent.AddRecentFile(path);
    m_docs.SetCurrentChanged(false);
    m_status.setText(1, QString());
    if (saved) saved(oldPath, path);
    emit fileStamped();
    return true;
}

bool FileCommands::writeDocument(const QString& path, const QString& text,
                                 const TextFormat& format) {
    clsDocument& doc = m_docs.current();
    SafeFile::Options options;
    options.backup = gCreateBakFiles ? SafeFile::Backup::Keep : SafeFile::Backup::None;
    QString entry;
    bool copyMade = false;
    options.beginInPlace = [&](const QString& target, const QString& safetyCopy) {
        FileResult r;
        if (m_journal.folder().isEmpty()) {
            r.ok = true; // nowhere to announce it (a test, a batch run): as any other file
            return r;
        }
        SaveJournal::Entry e;
        e.file = target;
        e.safetyCopy = safetyCopy;
        if (keepTextForSave) e.recoveryId = keepTextForSave(format);
        copyMade = true;
        QString error;
        entry = m_journal.add(e, &error);
        r.ok = !entry.isEmpty();
        if (!r.ok)
            r.error = QStringLiteral("The file has to be rewritten in place, and that cannot be "
                                     "announced in ") +
                      m_journal.folder() + QStringLiteral(": ") + error;
        return r;
    };
    options.endInPlace = [&](bool written) {
        // A written text's copy goes first: the entry must not outlive what it names.
        if (written && saveEnded) saveEnded(true);
        m_journal.remove(entry);
        entry.clear();
    };
    options.keepLeftover = [this](const QString& leftover) { return m_journal.names(leftover); };

    for (;;) {
        copyMade = false;
        const FileStamp found = FileStamp::of(path);
        options.expected = found;
        const SaveResult result = TextFile::save(path, text, format, options);
        if (result.ok) return true;
        // Made for this save and named by no entry any more: the usual rules decide whether
        // the unsaved text keeps it.
        if (copyMade && entry.isEmpty() && saveEnded) saveEnded(false);
        if (result.changedMeanwhile) {
            // Never over a change made while the save ran: the same question as before one.
            const int answer = ShowMessageBox(
                m_ui,
                path + QStringLiteral(" has been changed by another program since it was "
                                      "opened. Overwrite it?"),
                4 + 48 + 256, QString());
            if (answer == AnswerYes) continue;
            emit fileChangedMeanwhile();
            return false;
        }
        // Rewritten in place and put back: the file is the one Tavo knew, newly stamped, so
        // no change by another program is shown for this attempt.
        if (result.restored && doc.docStamp == found) doc.docStamp = FileStamp::of(path);
        ShowMessageBox(m_ui,
                       QStringLiteral("Can't save file: ") + path + CrLf +
                           FileErrorText(result.systemError, result.error),
                       64, QString());
        return false;
    }
}

void FileCommands::FileNew() {
    m_docs.NewDocument(QString());
    m_docs.gCurrentFile.clear();
    m_status.setText(3, QString());
    m_docs.SetCurrentChanged(false);
    m_status.setText(1, QString()); // the new document has no changes to mark
}

void FileCommands::FileOpenProc() {
    const QString path = AskFileName(TextFilter, TextPattern, false, QString());
    if (!path.isEmpty()) OpenFile(path);
}

void FileCommands::RefreshFromFile() {
    if (m_docs.gCurrentFile.isEmpty()) return;
    if (ShowMessageBox(m_ui, QStringLiteral("Re-load original file?"), 4, QString()) != AnswerYes)
        return;
    const QString path = m_docs.gCurrentFile;
    const FileStamp stamp = FileStamp::of(path);
    // Read first: when the file cannot be read any more, the document and its tab stay.
    const LoadedText loaded = loadWithProgress(path);
    if (loaded.cancelled) return;
    if (!loaded.ok) {
        showOpenError(path, loaded);
        return;
    }
    m_docs.SetCurrentChanged(false);
    m_docs.CloseDocument(m_docs.currentSlot());
    openDocument(path, &loaded, stamp);
}

void FileCommands::SaveAs() {
    const QString path = AskFileName(TextFilter, TextPattern, true, QString());
    if (path.isEmpty()) return;
    m_docs.gCurrentFile = path;
    m_status.setText(3, path);
    FileSave();
}

void FileCommands::SaveFileList() {
    const QString path = AskFileName(QStringLiteral("Tavo File Lists (*.tavo)"),
                                     QStringLiteral("*.tavo"), true, QStringLiteral("FileList"));
    if (path.isEmpty()) return;
    QString list;
    for (int slot = 0; slot < m_docs.slotCount(); ++slot) {
        const QString& full = m_docs.doc(slot).docFileNameFull;
        if (!full.isEmpty()) list += full + CrLf;
    }
    // A list that could not be written is said so: "File List Saved" over a failed write
    // would leave the user trusting a file that is not there.
    const SaveResult result = TextFile::writeBytes(path, list.toUtf8());
    if (!result.ok) {
        ShowMessageBox(m_ui,
                       QStringLiteral("Can't save file: ") + path + CrLf +
                           FileErrorText(result.systemError, result.error),
                       64, QString());
        return;
    }
    ShowMessageBox(m_ui, QStringLiteral("File List Saved"), 64, QString());
}

void FileCommands::ReadFileList(const QString& path) {
    // Each list is read once per open, however the lists name each other.
    const QString key = QFileInfo(path).absoluteFilePath();
    if (m_listsBeingRead.contains(key)) return;
    const bool outermost = m_listsBeingRead.isEmpty();
    m_listsBeingRead.insert(key);

    // Through the same reader as documents: a pipe, a device or a link to one is refused
    // instead of hanging the window or filling the memory.
    const LoadedText list = TextFile::load(path);
    if (!list.ok) {
        ShowMessageBox(m_ui,
                       QStringLiteral("ERROR: ") +
                           (list.systemError ? QStringLiteral("#") : QString()) +
                           FileErrorText(list.systemError, list.error, QStringLiteral(" ")),
                       0, QString());
        m_ui.setBusyCursor(false);
    } else {
        // Any line break ends a name, so a list written or edited on Linux (LF) or an old
        // Mac (CR) reads as well as one with CR LF; white space at either end (tabs too) is
        // no part of a name, as a list edited by hand may carry some.
        QStringList names;
        QStringList refused;
        for (const QString& line :
             list.text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
            QString name = line.trimmed();
            if (name.isEmpty()) continue;
            // A list that is not UTF-8 as a whole was read a byte per character: each name
            // is taken by its own bytes, which name the file only when they are UTF-8.
            if (list.format.encoding == TextEncoding::Windows1252) {
                const QByteArray bytes = TextFile::encode(name, list.format);
                if (!IsFaithfulFileName(bytes)) {
                    refused.append(name);
                    continue;
                }
                name = QFile::decodeName(bytes);
            }
            names.append(name);
        }
        if (!refused.isEmpty())
            ShowMessageBox(m_ui,
                           QStringLiteral("Can't open file: ") + CrLf + refused.join(CrLf) + CrLf +
                               UnfaithfulFileNameReason(),
                           64, QString());
        for (const QString& name : names)
            OpenFile(name);
    }
    if (outermost) m_listsBeingRead.clear();
}

QString FileCommands::AskFileName(const QString& filterName, const QString& pattern, bool saveForm,
                                  const QString& proposedName) {
    FileDialogRequest request;
    request.filterName = filterName;
    request.pattern = pattern;
    request.saveForm = saveForm;
    if (saveForm) request.initialName = proposedName.isEmpty() ? m_docs.gCurrentFile : proposedName;
    QString path = m_ui.askFileName(request);
    const int nul = path.indexOf(QChar(0));
    if (nul >= 0) path.truncate(nul);
    // The dialog lists every file of a folder, those with undecodable names too: one of them
    // chosen must not be read or written under its mangled name.
    if (!path.isEmpty() && !IsFaithfulFileName(path)) {
        ShowMessageBox(m_ui, path + CrLf + UnfaithfulFileNameReason(), 64, QString());
        return QString();
    }
    return path;
}

int FileCommands::CheckForSave() {
    const int answer = ShowMessageBox(m_ui, QStringLiteral("Save Changes First?"), 35,
                                      m_docs.current().docFileName);
    if (answer == AnswerYes) FileSave();
    return answer;
}

int FileCommands::CheckForMultiSave(QList<int>* unsaved) {
    QList<SaveChangesEntry> entries;
    for (int slot = 0; slot < m_docs.slotCount(); ++slot) {
        const clsDocument& d = m_docs.doc(slot);
        if (d.isClosed() || !d.docTextChanged) continue;
        entries.append(
            {d.docFileName.isEmpty() ? QStringLiteral("<Untitled>") : d.docFileName, slot});
    }
    if (entries.isEmpty()) return 0;
    QList<int> selected;
    const int result = m_ui.askSaveChanges(entries, &selected);
    if (result == AnswerYes) {
        for (int slot : selected) {
            const int answer = m_docs.SwitchAndAskSave(slot);
            if (unsaved && answer != AnswerNo && m_docs.doc(slot).docTextChanged)
                unsaved->append(slot);
        }
    }
    return result;
}

} // namespace tavo
