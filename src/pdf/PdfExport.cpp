#include "pdf/PdfExport.h"

#include "core/DocumentClsHandler.h"
#include "core/Editor.h"
#include "core/FileCommands.h"
#include "core/FileErrorText.h"
#include "core/InputMessageBox.h"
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
    m_ui.setBusyCursor(true);
    const QByteArray bytes = PdfWriter::ConvertToPDF(m_editor.text(), options);
    m_ui.setBusyCursor(false);

    // The old file stays in its place until the new one is whole.
    const FileResult result = SafeFile::write(
        path, bytes, m_files.gCreateBakFiles ? SafeFile::Backup::Keep : SafeFile::Backup::None);
    if (!result.ok) return fail(path, result.systemError, result.error, entries);
    m_kept.reset();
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
