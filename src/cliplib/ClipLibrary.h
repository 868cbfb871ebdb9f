// The clip-library side panel without widgets: which library the chooser shows, the
// clip names listed, the clip commands of the "Library" menu, inserting a clip and the
// history of copied texts. Library files live in one folder (the data folder); no name
// typed by the user or taken from a document reaches outside it.
#pragma once

#include "cliplib/clsTuple.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavo {

class DocumentClsHandler;
class Editor;
class UiPort;

class ClipLibrary : public QObject {
    Q_OBJECT
public:
    static const QString ClipboardEntry;       // "<clipboard>"
    static const QString SelectionMark;        // "<%SEL%>"
    static constexpr int ExpandedWidth = 2500; // twips
    static constexpr int CollapsedWidth = 360; // twice the toggle's left offset + its width

    ClipLibrary(Editor& editor, UiPort& ui, DocumentClsHandler& docs, QObject* parent = nullptr);

    // The library shown and the history of copied texts.
    clsTuple tpClipLib;
    clsTuple tpClipboard;

    // The folder of the library files; "" keeps every library command away from files.
    QString folder() const { return m_folder; }
    void setFolder(const QString& folder);

    // Why a library name cannot be used, "" when it can.
    static QString libraryNameError(const QString& name);

    // What the panel shows.
    bool expanded() const { return m_expanded; }
    int panelWidth() const { return m_expanded ? ExpandedWidth : CollapsedWidth; }
    QString toggleToolTip() const;
    QStringList comboItems() const { return m_comboItems; }
    int comboIndex() const { return m_comboIndex; }
    QString comboText() const;
    QStringList listItems() const { return m_listItems; }
    int listIndex() const { return m_listIndex; }
    QString selectedItem() const;
    bool clipCommandsEnabled() const { return m_clipCommandsEnabled; }

    void ToggleClipPanel();
    void RefreshLibraryList();
    // "" means the chooser's selected entry.
    void ShowClipList(const QString& name = QString());
    void SwitchLibrary(const QString& fileName);
    void ListClipboardHistory();
    // Shows the library named after the current document's extension, if there is one.
    void GetCurrentClipList();

    // The user picks an entry of the chooser or of the list.
    void selectLibrary(int index);
    void selectClip(int row);
    // Double-click on the list.
    void InsertClip();

    // The "Library" menu.
    void CreateNewLibrary();
    void DeleteLibrary();
    void AddClip();
    void EditClip();
    void DeleteClip();
    void ClipEdit(const QString& ClipName, const QString& ClipText, bool AddMode);

    // Copy and Cut hand over the text they put on the clipboard.
    void recordCopied(const QString& text);

    // The clip editor: starts with *name and *text, returns true on OK with the new ones.
    std::function<bool(QString* name, QString* text)> editClipDialog;

signals:
    void panelToggled();
    void comboChanged();
    void listChanged();
    void clipCommandsChanged(bool enabled);
    void focusChooserRequested();

private:
    void setListItems(QStringList items, int index);
    void setClipCommandsEnabled(bool enabled);
    QStringList libraryNames() const;
    bool saveLibrary();
    void reportFileError(const QString& what, const QString& fileName, const SaveResult& result);

    Editor& m_editor;
    UiPort& m_ui;
    DocumentClsHandler& m_docs;
    QString m_folder;
    bool m_expanded = true; // the design width; start-up collapses it
    QStringList m_comboItems;
    int m_comboIndex = -1;
    QStringList m_listItems;
    int m_listIndex = -1;
    bool m_clipCommandsEnabled = true;
    // tpClipLib holds clip edits its file does not have yet. Only these are written when
    // another library is chosen, so a store that merely failed to load is never written
    // over a library.
    bool m_dirty = false;
};

} // namespace tavo
