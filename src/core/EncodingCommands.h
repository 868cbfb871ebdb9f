// The commands that name a document's encoding and line breaks: File > "Reopen with
// Encoding", "Save with Encoding" and "Line Breaks"; what files without a choice are read as
// (Options > "Encoding of Other Files"); and the choices remembered for files.
#pragma once

#include "core/EncodingMemory.h"
#include "core/TextFile.h"

#include <QString>

namespace tavo {

class DiskChangeCommands;
class DocumentClsHandler;
class Editor;
class FileCommands;
class StatusPanels;

class EncodingCommands {
public:
    EncodingCommands(DocumentClsHandler& docs, Editor& editor, StatusPanels& status,
                     FileCommands& files, DiskChangeCommands& diskChanges);

    // The first item of "Reopen with Encoding": the reading rule without a choice.
    static inline const QString Automatic = QStringLiteral("Automatic");

    // What a file that is not UTF-8 (and has no mark) is read as when no encoding was chosen
    // for it. Its `forced` is never set.
    ReadRule otherFiles;
    EncodingMemory memory;

    // How a file is read: in the encoding chosen for it, else by otherFiles.
    ReadRule ruleFor(const QString& path) const;
    // The encoding chosen for the current document's file, or Automatic.
    QString chosenName();

    // Reads the current document's file again in the named encoding (or Automatic) as one
    // step that Undo takes back, asking first over unsaved changes, and remembers the
    // choice. Bytes that are not valid in that encoding are refused with a message and the
    // document stays as it was. False when nothing was read.
    bool reopenWith(const QString& name);
    // Saves the current document in the named encoding ("UTF-8 with BOM" too), with Save's
    // question when the encoding cannot hold every character, and remembers the choice.
    // On a refusal or failure the document keeps its encoding.
    bool saveWith(const QString& name);
    // Gives the current document this line-break style (CrLf, Lf or Cr) and marks it
    // changed. A document of mixed breaks has them all made that style, one Undo step.
    void setLineBreaks(LineBreakStyle style);

    // After a save of the current document from `oldPath` to `path`: a choice made for the
    // old name, or an encoding reading would not find by itself, goes with the file.
    void documentSaved(const QString& oldPath, const QString& path);

private:
    DocumentClsHandler& m_docs;
    Editor& m_editor;
    StatusPanels& m_status;
    FileCommands& m_files;
    DiskChangeCommands& m_diskChanges;
};

} // namespace tavo
