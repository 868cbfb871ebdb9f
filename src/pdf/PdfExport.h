// File > "Save As PDF" without the window: the entries the dialog opens with, the output
// file it asks for and the writing of the PDF, with the backup and the error message.
#pragma once

#include "pdf/SaveAsPdfChoices.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace tavo {

class DocumentClsHandler;
class Editor;
class FileCommands;
class UiPort;

class PdfExport {
public:
    PdfExport(DocumentClsHandler& docs, Editor& editor, UiPort& ui, FileCommands& files);

    // The entries the dialog opens with: those of a save that failed, else the defaults;
    // the title comes from the current document's file name when it has one.
    SaveAsPdfEntries OpeningEntries() const;
    // Asks for the output file, proposing the document's name with ".pdf". "" when the
    // user cancels (the dialog then stays open).
    QString AskOutputName();
    // Converts the editor's whole text on the UI port's worker (with progress and Cancel)
    // and writes it to path, first keeping the old file as path + ".bak" when backups are
    // on; then says how many characters were written as "?", if any. On failure shows
    // "Can't save file: ", keeps the entries for the next opening and returns false; the
    // old file stays as it was. A cancelled conversion writes nothing and keeps the entries.
    bool SaveTo(const QString& path, const SaveAsPdfEntries& entries);
    // The dialog was closed with CANCEL: the next opening starts afresh.
    void Cancelled() { m_kept.reset(); }

    // The creation date written into the file (tests fix it).
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

private:
    bool fail(const QString& path, int systemError, const QString& error,
              const SaveAsPdfEntries& entries);

    DocumentClsHandler& m_docs;
    Editor& m_editor;
    UiPort& m_ui;
    FileCommands& m_files;
    std::optional<SaveAsPdfEntries> m_kept;
};

} // namespace tavo
