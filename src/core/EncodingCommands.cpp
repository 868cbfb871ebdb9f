/*
 * Switches the current document's encoding and line breaks, and keeps a per-path memory of chosen
 * formats that ruleFor hands to file reading. Reopening records the choice and then reloads
 * through the disk-change commands. Saving in an encoding changes the document's format and then
 * saves through the file commands. Each step that fails puts the previous choice or format back.
 */
#include "core/EncodingCommands.h"

#include "core/DiskChangeCommands.h"
#include "core/DocumentClsHandler.h"
#include "core/Editor.h"
#include "core/EncodingList.h"
#include "core/FileCommands.h"
#include "core/StatusPanels.h"

namespace tavo {

EncodingCommands::EncodingCommands(DocumentClsHandler& docs, Editor& editor, StatusPanels& status,
                                   FileCommands& files, DiskChangeCommands& diskChanges)
    : m_docs(docs), m_editor(editor), m_status(status), m_files(files), m_diskChanges(diskChanges) {
}

ReadRule EncodingCommands::ruleFor(const QString& path) const {
    // A format remembered for this path wins; every other path gets the shared otherFiles rule.
    if (const std::optional<TextFormat> chosen = memory.chosen(path))
        return ReadRule{*chosen, true, false};
    return otherFiles;
}

QString EncodingCommands::chosenName() {
    const std::optional<TextFormat> chosen = memory.chosen(m_docs.current().docFileNameFull);
    return chosen ? TextFile::encodingName(*chosen) : Automatic;
}

bool EncodingCommands::reopenWith(const QString& name) {
    const clsDocument& d = m_docs.current();
    const QString path = d.docFileNameFull;
    if (d.isClosed() || path.isEmpty()) return false;
    std::optional<TextFormat> encoding;
    if (name != Automatic) {
        const std::optional<EncodingList::Entry> entry = EncodingList::find(name);
        if (!entry) return false;
        encoding = entry->format;
    }
    // The earlier choice is kept so that a reload returning false (for example, declined over
    // unsaved changes) leaves the memory as it was.
    const std::optional<TextFormat> before = memory.chosen(path);
    if (encoding)
        memory.choose(path, *encoding);
    else
        memory.forget(path);
    if (m_diskChanges.reload()) return true;
    if (before)
        memory.choose(path, *before);
    else
        memory.forget(path);
    return false;
}

bool EncodingCommands::saveWith(const QString& name) {
    const std::optional<EncodingList::Entry> entry = EncodingList::find(name);
    if (!entry || m_docs.current().isClosed()) return false;
    const int slot = m_docs.currentSlot();
    // Only the encoding and codec change, and the line-break style stays. The whole format is
    // copied first so a failed or cancelled save restores it and the status bar shows it again.
    const TextFormat before = m_docs.doc(slot).docFormat;
    TextFormat& format = m_docs.doc(slot).docFormat;
    format.encoding = entry->format.encoding;
    format.codec = entry->format.codec;
    if (!m_files.FileSave()) {
        m_docs.doc(slot).docFormat = before;
        m_docs.ShowEncoding();
        return false;
    }
    // The path is read after the save, so the choice is stored under the name the file was saved
    // as.
    memory.choose(m_docs.doc(slot).docFileNameFull, m_docs.doc(slot).docFormat);
    return true;
}

void EncodingCommands::setLineBreaks(LineBreakStyle style) {
    clsDocument& d = m_docs.current();
    if (d.isClosed()) return;
    // A text with no breaks counts as Lf. Choosing Lf for it only stores the style and returns,
    // without marking the document changed.
    const LineBreakStyle now = d.docFormat.lineBreaks == LineBreakStyle::None
                                   ? LineBreakStyle::Lf
                                   : d.docFormat.lineBreaks;
    if (now == style) {
        d.docFormat.lineBreaks = style;
        return;
    }
    if (d.docFormat.lineBreaks == LineBreakStyle::Mixed) {
        // The text still holds each break as the file had it. Written through the change
        // handling like any edit: the mixed text stays one Undo away.
        const int caret = m_editor.selStart();
        const QPoint view = m_editor.scrollPos();
        m_editor.setText(TextFile::withCrLfBreaks(m_editor.text()));
        m_editor.setSelStart(caret);
        m_editor.setScrollPos(view);
    }
    m_docs.current().docFormat.lineBreaks = style;
    m_docs.SetCurrentChanged(true);
    m_status.setText(1, QStringLiteral("X"));
    m_docs.ShowEncoding();
}

void EncodingCommands::documentSaved(const QString& oldPath, const QString& path) {
    const TextFormat& format = m_docs.current().docFormat;
    // Carried to the new path when the old path had a remembered choice or the format names a
    // codec, so a later read uses the same format.
    if (memory.chosen(oldPath) || format.encoding == TextEncoding::Codec)
        memory.choose(path, format);
}

} // namespace tavo
