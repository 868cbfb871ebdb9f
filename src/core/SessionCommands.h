// "Reopen Files at Start": the files open at a normal exit are stored, and a start without
// file names opens them again as they were. Untitled documents are not part of it (the
// recovery copies keep those).
#pragma once

#include "core/SessionList.h"

#include <QString>

namespace tavo {

class DocumentClsHandler;
class Editor;
class FileCommands;
class TabStrip;
class UiPort;

class SessionCommands {
public:
    SessionCommands(DocumentClsHandler& docs, Editor& editor, TabStrip& tabs, UiPort& ui,
                    FileCommands& files);

    // Where the list is kept; "" (the default) keeps none. Only the instance that holds the
    // single-instance lock sets it.
    void setFile(const QString& path) { m_file = path; }
    const QString& file() const { return m_file; }
    // $XDG_STATE_HOME/tavo/session.
    static QString defaultFile();

    // The open files as they are now.
    SessionList capture();
    // Writes capture() through the safe writer; false when it could not be written.
    bool store();
    // Opens the stored files (see reopen(list)). Returns how many were opened.
    int reopen();
    // Opens the listed files in their tab order, each with its selection and view, and
    // selects the tab that was current. Files that are gone are skipped and named in one
    // message.
    int reopen(const SessionList& list);

private:
    DocumentClsHandler& m_docs;
    Editor& m_editor;
    TabStrip& m_tabs;
    UiPort& m_ui;
    FileCommands& m_files;
    QString m_file;
};

} // namespace tavo
