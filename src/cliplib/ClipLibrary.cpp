#include "cliplib/ClipLibrary.h"

#include "core/DocumentClsHandler.h"
#include "core/Editor.h"
#include "core/FileErrorText.h"
#include "core/InputMessageBox.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tavo {

namespace {
const QString LibSuffix = QStringLiteral(".lib");
// Left out of the chooser: the library kept for the program itself.
const QString HiddenLibrary = QStringLiteral("DEFAULT.lib");
const QString CrLf = QStringLiteral("\r\n");

// List boxes sort without regard to letter case; equal names keep a fixed order.
void sortForList(QStringList& items) {
    std::stable_sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

// A clip name stores nothing when its cleaned first line is empty.
bool isBlankName(const QString& name) {
    const QString first = name.left(name.indexOf(u'\r'));
    return std::all_of(first.begin(), first.end(), [](QChar c) { return c == u' '; });
}
} // namespace

const QString ClipLibrary::ClipboardEntry = QStringLiteral("<clipboard>");
const QString ClipLibrary::SelectionMark = QStringLiteral("<%SEL%>");

ClipLibrary::ClipLibrary(Editor& editor, UiPort& ui, DocumentClsHandler& docs, QObject* parent)
    : QObject(parent), m_editor(editor), m_ui(ui), m_docs(docs) {}

void ClipLibrary::setFolder(const QString& folder) {
    m_folder = folder;
    tpClipLib.setFolder(folder);
}

QString ClipLibrary::libraryNameError(const QString& name) {
    if (name.trimmed().isEmpty()) return QStringLiteral("A library name can't be empty.");
    // The chooser's first entry is the clipboard history; a library of that name could
    // never be chosen.
    if (name.trimmed().compare(ClipboardEntry, Qt::CaseInsensitive) == 0)
        return QStringLiteral("A library name can't be \"") + ClipboardEntry +
               QStringLiteral("\": that entry is the clipboard history.");
    if (name.contains(u'/') || name.contains(u'\\'))
        return QStringLiteral("A library name can't contain \"/\" or \"\\\".");
    if (name.startsWith(u'.')) return QStringLiteral("A library name can't start with \".\".");
    for (QChar c : name)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("A library name can't hold control characters.");
    return {};
}

QString ClipLibrary::toggleToolTip() const {
    return m_expanded ? QStringLiteral("Hide Clip Library") : QStringLiteral("Show Clip Library");
}

QString ClipLibrary::comboText() const {
    return m_comboIndex >= 0 && m_comboIndex < m_comboItems.size() ? m_comboItems.at(m_comboIndex)
                                                                   : QString();
}

QString ClipLibrary::selectedItem() const {
    return m_listIndex >= 0 && m_listIndex < m_listItems.size() ? m_listItems.at(m_listIndex)
                                                                : QString();
}

void ClipLibrary::ToggleClipPanel() {
    m_expanded = !m_expanded;
    emit panelToggled();
    if (m_expanded)
        emit focusChooserRequested();
    else
        m_editor.setFocus();
}

QStringList ClipLibrary::libraryNames() const {
    QStringList names;
    if (m_folder.isEmpty()) return names;
    // Sorted by name: the order a user expects, whatever order the file system keeps.
    const QStringList files = QDir(m_folder).entryList({QStringLiteral("*.lib")}, QDir::Files,
                                                       QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files) {
        // Library files are found by their exact name, so only ".lib" in this case counts.
        if (!file.endsWith(LibSuffix) || file == HiddenLibrary) continue;
        const QString name = file.chopped(LibSuffix.size());
        if (libraryNameError(name).isEmpty()) names.append(name);
    }
    return names;
}

void ClipLibrary::RefreshLibraryList() {
    m_comboItems = QStringList{ClipboardEntry} + libraryNames();
    m_comboIndex = -1;
    emit comboChanged();
    selectLibrary(0);
}

void ClipLibrary::selectLibrary(int index) {
    if (index < 0 || index >= m_comboItems.size()) return;
    m_comboIndex = index;
    emit comboChanged();
    ShowClipList(m_comboItems.at(index));
}

void ClipLibrary::selectClip(int row) {
    m_listIndex = row >= 0 && row < m_listItems.size() ? row : -1;
}

void ClipLibrary::ShowClipList(const QString& name) {
    const QString shown = name.isEmpty() ? comboText() : name;
    if (shown == ClipboardEntry) {
        ListClipboardHistory();
        setClipCommandsEnabled(false);
        return;
    }
    if (m_folder.isEmpty() || !libraryNameError(shown).isEmpty()) return;
    SwitchLibrary(shown + LibSuffix);
    // A library that could not be read shows empty and takes no clips until it is read.
    setClipCommandsEnabled(!tpClipLib.loadFailed());
    QStringList keys;
    for (int id = 0; id <= tpClipLib.TupleCount(); ++id) {
        const QString key = tpClipLib.GetTupleKeyByID(id);
        if (!key.isEmpty()) keys.append(key);
    }
    setListItems(keys, -1);
}

void ClipLibrary::SwitchLibrary(const QString& fileName) {
    if (m_dirty) saveLibrary();
    setListItems({}, -1);
    const bool read = tpClipLib.LoadTuples(fileName);
    // A library file that vanished leaves the store empty but bound to the library shown
    // before; bind it to the one now shown, so the empty store is never written there.
    if (tpClipLib.fileName() != fileName) tpClipLib.bindFile(fileName);
    m_dirty = false;
    if (!read)
        ShowMessageBox(m_ui,
                       QStringLiteral("Can't read clip library: ") + CrLf +
                           tpClipLib.pathOf(fileName) + CrLf + tpClipLib.loadError() + CrLf + CrLf +
                           QStringLiteral("The file is left as it is; no clip can be added to "
                                          "it until it can be read."),
                       48, QString());
}

void ClipLibrary::ListClipboardHistory() {
    QStringList keys;
    for (int id = 0; id <= tpClipboard.TupleCount(); ++id)
        if (!tpClipboard.GetTupleByID(id).isEmpty()) keys.append(tpClipboard.GetTupleKeyByID(id));
    setListItems(keys, keys.isEmpty() ? -1 : 0);
}

void ClipLibrary::GetCurrentClipList() {
    const QString ext = m_docs.gCurrentExt;
    // The extension is the text after the first full stop of the whole path, which may
    // hold a folder separator: such a name is no library.
    if (m_folder.isEmpty() || !libraryNameError(ext).isEmpty()) return;
    if (!QFileInfo(QDir(m_folder).filePath(ext + LibSuffix)).isFile()) return;
    int index = m_comboItems.indexOf(ext);
    if (index < 0) {
        // Created after the chooser was built: add it, keeping the entry shown.
        const QString current = comboText();
        m_comboItems = QStringList{ClipboardEntry} + libraryNames();
        m_comboIndex = m_comboItems.indexOf(current);
        emit comboChanged();
        index = m_comboItems.indexOf(ext);
    }
    if (index < 0) return; // a library the chooser never shows
    m_comboIndex = index;
    emit comboChanged();
    ShowClipList(ext);
}

void ClipLibrary::InsertClip() {
    const QString item = selectedItem();
    if (m_listIndex < 0) return;
    const QString selection = m_editor.selText();
    QString text;
    if (comboText() != ClipboardEntry)
        text = tpClipLib.GetTuple(item).replace(SelectionMark, selection);
    else
        text = tpClipboard.GetTuple(item);
    m_editor.setSelText(text);
}

void ClipLibrary::CreateNewLibrary() {
    const QString answer = ShowInputBox(m_ui, QStringLiteral("Library Name"), QString(), QString(),
                                        -1, -1, QString(), -1, false);
    if (answer.isEmpty()) return;
    // Surrounding spaces would only make two libraries that look alike.
    const QString name = answer.trimmed();
    if (const QString error = libraryNameError(name); !error.isEmpty()) {
        ShowMessageBox(m_ui, error + CrLf + QStringLiteral("\"") + answer + QStringLiteral("\""),
                       48, QString());
        return;
    }
    if (m_folder.isEmpty()) {
        ShowMessageBox(m_ui, QStringLiteral("There is no folder to keep clip libraries in."), 48,
                       QString());
        return;
    }
    const QString fileName = name + LibSuffix;
    // An existing library of that name starts again empty, but only when the user says
    // so: No, the default, keeps it.
    if (QFileInfo(tpClipLib.pathOf(fileName)).isFile()) {
        const int replace = ShowMessageBox(
            m_ui,
            QStringLiteral("The Clip Library '") + name + QStringLiteral("' exists already.") +
                CrLf + QStringLiteral("Replace it with an empty library? Its clips will be lost."),
            256 + 48 + 4, QString()); // Yes, No; No is the default
        if (replace != AnswerYes) return;
    }
    // The file is replaced in one step, so a failure leaves it, and the library shown, as
    // they were.
    const SaveResult created = TextFile::writeBytes(tpClipLib.pathOf(fileName), QByteArray());
    if (!created.ok) {
        reportFileError(QStringLiteral("Can't create clip library: "), fileName, created);
        return;
    }
    if (m_dirty) saveLibrary();
    tpClipLib.Clear();
    tpClipLib.LoadTuples(fileName);
    m_dirty = false;
    RefreshLibraryList();
    const int index = m_comboItems.indexOf(name);
    if (index >= 0) selectLibrary(index);
}

void ClipLibrary::DeleteLibrary() {
    const int answer = ShowMessageBox(m_ui,
                                      QStringLiteral("Delete the Clip Library '") +
                                          tpClipLib.GetTupleFileName() + QStringLiteral("'?"),
                                      36, QString());
    if (answer != AnswerYes) return;
    const QString fileName = tpClipLib.fileName();
    const SaveResult deleted = tpClipLib.DeleteTupleFile();
    if (!deleted.ok) {
        reportFileError(QStringLiteral("Can't delete clip library: "), fileName, deleted);
        return;
    }
    m_dirty = false;
    RefreshLibraryList();
}

void ClipLibrary::AddClip() {
    if (!m_clipCommandsEnabled) return;
    const QString selection = m_editor.selText();
    ClipEdit(selection, selection, true);
    ShowClipList(QString());
}

void ClipLibrary::EditClip() {
    if (!m_clipCommandsEnabled || m_listIndex < 0) return;
    const QString item = selectedItem();
    ClipEdit(item, tpClipLib.GetTuple(item), false);
    ShowClipList(QString());
}

void ClipLibrary::DeleteClip() {
    if (!m_clipCommandsEnabled || selectedItem().isEmpty()) return;
    tpClipLib.DeleteTuple(selectedItem());
    m_dirty = true;
    ShowClipList(QString());
}

void ClipLibrary::ClipEdit(const QString& ClipName, const QString& ClipText, bool AddMode) {
    QString name = ClipName;
    QString text = ClipText;
    // Refused before anything changes, since what is stored must read back as it was; the
    // editor then comes back with what was typed, to be corrected or cancelled.
    for (;;) {
        if (!editClipDialog || !editClipDialog(&name, &text)) return;
        const QString error = clsTuple::storeError(name, text);
        if (error.isEmpty()) break;
        ShowMessageBox(m_ui, error + CrLf + QStringLiteral("The clip is not stored as it is."), 48,
                       QString());
    }
    // The file holds line breaks as CR LF only, as the editor does.
    text = clsTuple::withCrLf(text);
    if (!AddMode) {
        tpClipLib.DeleteTuple(ClipName);
        m_dirty = true;
    }
    if (!isBlankName(name)) {
        tpClipLib.SetTuple(name, text);
        m_dirty = true;
    }
    if (m_dirty) saveLibrary();
}

void ClipLibrary::recordCopied(const QString& text) {
    tpClipboard.SetTuple(text, text);
    if (comboText() == ClipboardEntry) ListClipboardHistory();
}

void ClipLibrary::setListItems(QStringList items, int index) {
    sortForList(items);
    m_listItems = items;
    m_listIndex = index;
    emit listChanged();
}

void ClipLibrary::setClipCommandsEnabled(bool enabled) {
    m_clipCommandsEnabled = enabled;
    emit clipCommandsChanged(enabled);
}

bool ClipLibrary::saveLibrary() {
    // Tried once: after a failure the file stays as it was and the next load shows that.
    m_dirty = false;
    const QString fileName = tpClipLib.fileName();
    if (fileName.isEmpty()) return true;
    const SaveResult saved = tpClipLib.SaveTuples();
    if (saved.ok) return true;
    reportFileError(QStringLiteral("Can't save clip library: "), fileName, saved);
    return false;
}

void ClipLibrary::reportFileError(const QString& what, const QString& fileName,
                                  const SaveResult& result) {
    ShowMessageBox(m_ui,
                   what + CrLf + tpClipLib.pathOf(fileName) + CrLf +
                       FileErrorText(result.systemError, result.error),
                   64, QString());
}

} // namespace tavo
