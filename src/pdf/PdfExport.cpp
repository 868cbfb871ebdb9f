#include "pdf/PdfExport.h"

#include "core/DocumentClsHandler.h"
#include "core/Editor.h"
#include "core/FileCommands.h"
#include "core/FileErrorText.h"
#include "core/InputMessageBox.h"
#include "core/Progress.h"
#include "core/SafeFile.h"
#include "core/TextFile.h"
#include "core/UiPort.h"

#include <QFile>
#include <QFileInfo>

namespace tavo {

PdfExport::PdfExport(DocumentClsHandler& docs, Editor& editor, UiPort& ui, FileCommands& files)
    : m_docs(docs), m_editor(editor), m_ui(ui), m_files(files) {}

SaveAsPdfEntries PdfExport::OpeningEntries() const {
    SaveAsPdfEntries entries = m_kept.value_or(SaveAsPdfEntries());
    if (!m_docs.gCurrentFile.isEmpty())
        entries.title = SaveAsPdfChoices::TitleFor(m_docs.gCurrentFile);
    return entries;
}

QString PdfExport::AskOutputName() {
    return m_files.AskFileName(QStringLiteral("PDF Files (*.pdf)"), QStringLiteral("*.pdf"), true,
                               SaveAsPdfChoices::DefaultOutputName(m_docs.gCurrentFile));
}

bool PdfExport::SaveTo(const QString& path, const SaveAsPdfEntries& entries) {
    PdfOptions options = SaveAsPdfChoices::OptionsFor(entries);
    options.creationDate = clock();
    // The conversion runs on a worker with progress and Cancel: a large text takes seconds,
    // and its copy keeps the worker away from the editor.
    const QString text = m_editor.text();
    Progress progress;
    PdfReport report;
    QByteArray bytes;
    m_ui.setBusyCursor(true);
    m_ui.runWithProgress(QStringLiteral("Saving ") + QFileInfo(path).fileName(), progress, [&] {
        bytes = PdfWriter::ConvertToPDF(text, options, &progress, &report);
    });
    m_ui.setBusyCursor(false);
    if (report.cancelled) {
        // Nothing was written; the next opening offers the same entries again.
        m_kept = entries;
        return false;
    }

    // The old file stays in its place until the new one is whole.
    const FileResult result = SafeFile::write(
        path, bytes, m_files.gCreateBakFiles ? SafeFile::Backup::Keep : SafeFile::Backup::None);
    if (!result.ok) return fail(path, result.systemError, result.error, entries);
    m_kept.reset();
    const QStringList notes = report.notes();
    if (!notes.isEmpty()) ShowMessageBox(m_ui, notes.join(QStringLiteral("\r\n")), 64, QString());
    return true;
}

bool PdfExport::fail(const QString& path, int systemError, const QString& error,
                     const SaveAsPdfEntries& entries) {
    ShowMessageBox(m_ui,
                   QStringLiteral("Can't save file: ") + path + QStringLiteral("\r\n") +
                       FileErrorText(systemError, error),
                   64, QString());
    m_kept = entries;
    return false;
}

} // namespace tavo
