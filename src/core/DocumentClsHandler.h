// The document table: every open document in one table of records, which one is
// current, and the tab strip kept in step with it. The one door through which the rest
// of the program marks the current document changed, records undo steps and runs Undo
// and Redo.
#pragma once

#include "core/clsDocument.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace tavo {

class Editor;
class StatusPanels;
class TabStrip;
class UiPort;

class DocumentClsHandler : public QObject {
    Q_OBJECT
public:
    DocumentClsHandler(Editor& editor, UiPort& ui, TabStrip& tabs, StatusPanels& status,
                       QObject* parent = nullptr);

    // The table: slot 0 is a placeholder; closed slots are reused, highest first.
    int slotCount() const { return int(gDocs.size()); }
    clsDocument& doc(int slot) { return *gDocs.at(slot); }
    clsDocument& current() { return *gDocs.at(gCurrentDoc); }
    int currentSlot() const { return gCurrentDoc; }

    QString gCurrentFile;
    QString gCurrentExt;

    void InitDocuments();
    // With `loaded`, the file was read already (the caller checked it could be).
    void NewDocument(const QString& fullPath, const LoadedText* loaded = nullptr);
    int FindFreeSlot();
    int FindOpenDocument(const QString& fullPath) const;
    void SwitchToDocument(int slot);
    void SelectDocumentTab(int slot);
    void CloseDocument(int slot);
    // Makes the slot current and, while it is changed, asks whether to save it: the answer,
    // or AnswerNo when there was nothing to ask.
    int SwitchAndAskSave(int slot);
    bool IsCurrentChanged() const { return gDocs.at(gCurrentDoc)->docTextChanged; }
    void SetCurrentChanged(bool changed);
    void AddUndoStep();
    void UndoCurrent();
    void RedoCurrent();
    bool CanUndoCurrent() const { return gDocs.at(gCurrentDoc)->CanUndo(); }
    bool CanRedoCurrent() const { return gDocs.at(gCurrentDoc)->CanRedo(); }
    // How many whole-text snapshots each document's history keeps (the "undo" setting).
    int snapshotLimit() const { return m_snapshotLimit; }
    void setSnapshotLimit(int limit);

    // Names the current document's encoding and line-break style in the status bar.
    void ShowEncoding();

    // The close button: asks to save a changed document, then closes the current tab.
    void CloseCurrentTab();
    // Ctrl+W, a middle click and the tab's menu: the tab at `index` is shown and closed as
    // the close button closes it, question and all; the tab in view before comes back when
    // it was another. There is no button, and nothing to close, while only one tab is open.
    // True when the tab went.
    bool CloseTab(int index);
    // Close Other Tabs: closes every other tab in turn, each with the close button's
    // question; a tab the user keeps (Cancel) stops the rest. The tab at `index` is shown.
    void CloseOtherTabs(int index);
    // Shows on the slot's tab whether its document holds unsaved changes.
    void ShowChangedMark(int slot);

    static QString TabKey(int slot) { return QStringLiteral("k") + QString::number(slot); }
    int slotOfTab(int index) const;

    // The one-document save prompt (6 Yes, 7 No, 2 Cancel), provided by the file commands.
    std::function<int()> checkForSave;

signals:
    // After every switch of the current document: the main window refreshes its counters.
    void documentSwitched();
    // The document in `slot` holds no unsaved change any more: it was saved, closed (the
    // changes kept or dropped) or read again. Its recovery copy has had its day.
    void changesSettled(int slot);
    // A new document is about to take the view from this slot's document; the editor still
    // shows it, caret and selection included.
    void leavingForNew(int slot);

private:
    void tabClicked();

    Editor& m_editor;
    UiPort& m_ui;
    TabStrip& m_tabs;
    StatusPanels& m_status;
    std::vector<std::unique_ptr<clsDocument>> gDocs;
    int gCurrentDoc = 0;
    int m_snapshotLimit = clsDocument::MaxSnapshots;
};

} // namespace tavo
