#include "core/DocumentClsHandler.h"

#include "core/Editor.h"
#include "core/FileFuncs.h"
#include "core/InputMessageBox.h"
#include "core/StatusPanels.h"
#include "core/TabStrip.h"
#include "core/TextFile.h"

namespace tavo {

DocumentClsHandler::DocumentClsHandler(Editor& editor, UiPort& ui, TabStrip& tabs,
                                       StatusPanels& status, QObject* parent)
    : QObject(parent), m_editor(editor), m_ui(ui), m_tabs(tabs), m_status(status) {
    m_tabs.onClick = [this] { tabClicked(); };
    InitDocuments();
}

void DocumentClsHandler::InitDocuments() {
    for (const auto& d : gDocs)
        if (d->docBuffer) m_editor.releaseBuffer(d->docBuffer);
    gDocs.clear();
    gDocs.push_back(std::make_unique<clsDocument>());
    gDocs.back()->setSnapshotLimit(m_snapshotLimit);
    gCurrentDoc = 0;
}

int DocumentClsHandler::FindFreeSlot() {
    for (int slot = slotCount() - 1; slot >= 1; --slot)
        if (gDocs[slot]->isClosed()) return slot;
    gDocs.push_back(std::make_unique<clsDocument>());
    gDocs.back()->setSnapshotLimit(m_snapshotLimit);
    return slotCount() - 1;
}

void DocumentClsHandler::setSnapshotLimit(int limit) {
    m_snapshotLimit = limit;
    for (const auto& d : gDocs)
        d->setSnapshotLimit(limit);
}

void DocumentClsHandler::NewDocument(const QString& fullPath, const LoadedText* loaded) {
    const int slot = FindFreeSlot();
    clsDocument& outgoing = *gDocs[gCurrentDoc];
    // Its stored selection stays as it was; whoever keeps the caret elsewhere takes it now.
    if (!outgoing.isClosed()) emit leavingForNew(gCurrentDoc);
    gCurrentDoc = slot;
    clsDocument& d = *gDocs[slot];
    d.docFileNameFull = fullPath;
    d.docFileName = FileNamePart(fullPath);
    d.docExtension = FileExtension(fullPath);
    d.docFormat = TextFormat();
    d.docStamp = d.docAnswered = FileStamp(); // the caller stamps what it read
    d.docFileMissing = false;
    if (loaded) {
        d.docText = loaded->text;
        d.docFormat = loaded->format;
    } else {
        d.docText = fullPath.isEmpty() ? QString() : ReadTextFile(m_ui, fullPath, &d.docFormat);
    }

    // A document of its own in the editor; the outgoing one keeps its text in its buffer. A
    // slot closed while in view (no tab left) still has its buffer, and reuses it.
    if (!d.docBuffer) d.docBuffer = m_editor.createBuffer();
    m_editor.showBuffer(d.docBuffer);
    d.docScrollPos = QPoint();
    // A slot closed while in view gave up its buffer only now that another is shown.
    if (&outgoing != &d && outgoing.isClosed() && outgoing.docBuffer) {
        m_editor.releaseBuffer(outgoing.docBuffer);
        outgoing.docBuffer = 0;
    }

    d.URUpdating = true; // the starting text is no step of its own: it is the history's base
    m_editor.setText(d.docText.toString());
    d.URUpdating = false;
    d.StartHistory(m_editor);

    m_tabs.insertAtLeft(TabKey(slot),
                        fullPath.isEmpty() ? QStringLiteral("Untitled") : FileNamePart(fullPath));
    m_tabs.select(0);
    ShowEncoding();
}

int DocumentClsHandler::FindOpenDocument(const QString& fullPath) const {
    // Letter case tells files apart where the file system does.
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    for (int slot = 0; slot < slotCount(); ++slot)
        if (gDocs[slot]->docFileNameFull.compare(fullPath, cs) == 0) return slot;
    // Another name for a file that is open (a symbolic or hard link, another letter case on
    // a file system that ignores it) is the same file: the same device and inode, as they
    // are now.
    if (fullPath.isEmpty()) return 0;
    const FileStamp wanted = FileStamp::of(fullPath);
    if (!wanted.exists || (wanted.device == 0 && wanted.inode == 0)) return 0;
    for (int slot = 1; slot < slotCount(); ++slot) {
        const clsDocument& d = *gDocs[slot];
        if (d.isClosed() || d.docFileNameFull.isEmpty()) continue;
        const FileStamp open = FileStamp::of(d.docFileNameFull);
        if (open.exists && open.device == wanted.device && open.inode == wanted.inode) return slot;
    }
    return 0;
}

void DocumentClsHandler::SwitchToDocument(int slot) {
    if (slot == gCurrentDoc || slot < 0 || slot >= slotCount()) return;
    clsDocument& out = *gDocs[gCurrentDoc];
    out.docSellength = m_editor.selLength();
    out.docSelStart = m_editor.selStart();
    out.docText = m_editor.textSnapshot();
    out.docScrollPos = m_editor.scrollPos();

    gCurrentDoc = slot;
    clsDocument& in = *gDocs[slot];
    gCurrentFile = in.docFileNameFull;
    gCurrentExt = FileExtension(gCurrentFile);
    const bool wasChanged = in.docTextChanged;
    // With the document's own buffer in view the write finds nothing to replace; without one
    // it replaces the text. Either way it raises the change handling once, and the text
    // equals docText, so no step is kept.
    m_editor.showBuffer(in.docBuffer);
    m_editor.setTextFrom(in.docText);
    m_editor.setSelStart(in.docSelStart);
    m_editor.setSelLength(in.docSellength);
    m_editor.setScrollPos(in.docScrollPos); // after the selection, which may scroll
    SelectDocumentTab(slot);
    in.docTextChanged = wasChanged;
    ShowChangedMark(slot);
    m_status.setText(1, wasChanged ? QStringLiteral("X") : QString());
    m_status.setText(3, gCurrentFile);
    ShowEncoding();
    emit documentSwitched();
}

void DocumentClsHandler::SelectDocumentTab(int slot) {
    const int index = m_tabs.indexOfKey(TabKey(slot));
    if (index >= 0) m_tabs.select(index);
}

int DocumentClsHandler::slotOfTab(int index) const {
    if (index < 0 || index >= m_tabs.count()) return -1;
    bool ok = false;
    const int slot = m_tabs.at(index).key.mid(1).toInt(&ok);
    return ok ? slot : -1;
}

void DocumentClsHandler::CloseDocument(int slot) {
    clsDocument& d = *gDocs.at(slot);
    d.ClearStack();
    d.docExtension.clear();
    d.docFileName = clsDocument::ClosedMark;
    d.docFileNameFull.clear();
    d.docText = TextSnapshot();
    d.docSellength = 0;
    d.docSelStart = 0;
    d.docTextChanged = false;
    d.docFormat = TextFormat();
    d.docStamp = d.docAnswered = FileStamp();
    d.docFileMissing = false;
    emit changesSettled(slot);
    m_tabs.removeKey(TabKey(slot));
    // With no tab left (Refresh from file on the only tab) the closed slot stays current
    // until the caller creates the next document, which reuses it.
    const int next = slotOfTab(m_tabs.selectedIndex());
    if (next >= 0) SwitchToDocument(next);
    if (slot != gCurrentDoc && d.docBuffer) {
        m_editor.releaseBuffer(d.docBuffer);
        d.docBuffer = 0;
    }
    ShowEncoding();
}

void DocumentClsHandler::ShowEncoding() {
    const TextFormat& format = current().docFormat;
    m_status.setEncoding(TextFile::encodingName(format));
    m_status.setLineBreaks(TextFile::lineBreakName(format.lineBreaks));
}

void DocumentClsHandler::SetCurrentChanged(bool changed) {
    clsDocument& d = *gDocs.at(gCurrentDoc);
    const bool settled = d.docTextChanged && !changed;
    d.docTextChanged = changed;
    ShowChangedMark(gCurrentDoc);
    if (settled) emit changesSettled(gCurrentDoc);
}

int DocumentClsHandler::SwitchAndAskSave(int slot) {
    SwitchToDocument(slot);
    gCurrentFile = gDocs.at(gCurrentDoc)->docFileNameFull;
    if (IsCurrentChanged() && checkForSave) return checkForSave();
    return AnswerNo;
}

void DocumentClsHandler::CloseCurrentTab() {
    int answer = AnswerNo;
    if (IsCurrentChanged() && checkForSave) answer = checkForSave();
    if (answer == AnswerYes && IsCurrentChanged() && checkForSave) {
        // The save was cancelled or failed: ask once more. Only an explicit No lets the
        // unsaved text go; anything else keeps the tab.
        answer = checkForSave();
        if (answer != AnswerNo && IsCurrentChanged()) answer = AnswerCancel;
    }
    if (answer == AnswerYes || answer == AnswerNo) {
        const int selected = slotOfTab(m_tabs.selectedIndex());
        if (selected >= 0) SwitchToDocument(selected);
        CloseDocument(gCurrentDoc);
    }
    m_editor.setFocus();
}

bool DocumentClsHandler::CloseTab(int index) {
    if (m_tabs.count() <= 1 || index < 0 || index >= m_tabs.count()) return false;
    const QString key = m_tabs.at(index).key;
    const QString shown = m_tabs.selectedKey();
    m_tabs.select(index);
    CloseCurrentTab();
    const bool closed = m_tabs.indexOfKey(key) < 0;
    // Closing another tab than the one in view leaves that one in view.
    if (closed && shown != key) SelectDocumentTab(slotOfTab(m_tabs.indexOfKey(shown)));
    return closed;
}

void DocumentClsHandler::CloseOtherTabs(int index) {
    if (index < 0 || index >= m_tabs.count()) return;
    const QString kept = m_tabs.at(index).key;
    for (const QString& key : m_tabs.otherKeys(index))
        if (!CloseTab(m_tabs.indexOfKey(key))) break;
    SelectDocumentTab(slotOfTab(m_tabs.indexOfKey(kept)));
}

void DocumentClsHandler::ShowChangedMark(int slot) {
    if (slot < 0 || slot >= slotCount()) return;
    m_tabs.setChanged(m_tabs.indexOfKey(TabKey(slot)), gDocs.at(slot)->docTextChanged);
}

void DocumentClsHandler::AddUndoStep() {
    gDocs.at(gCurrentDoc)->AddToUndoStack(m_editor);
}

void DocumentClsHandler::UndoCurrent() {
    gDocs.at(gCurrentDoc)->Undo(m_editor);
}

void DocumentClsHandler::RedoCurrent() {
    gDocs.at(gCurrentDoc)->Redo(m_editor);
}

void DocumentClsHandler::tabClicked() {
    const int slot = slotOfTab(m_tabs.selectedIndex());
    if (slot < 0) return;
    SwitchToDocument(slot);
    const QString path = gDocs.at(gCurrentDoc)->docFileNameFull;
    m_status.setText(3, path.isEmpty() ? QStringLiteral("<none>") : path);
    m_editor.setFocus();
}

} // namespace tavo
