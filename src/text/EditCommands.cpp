#include "text/EditCommands.h"

#include "core/DocumentClsHandler.h"
#include "core/Editor.h"
#include "core/FileCommands.h"
#include "core/FileErrorText.h"
#include "core/FileFuncs.h"
#include "core/InputMessageBox.h"
#include "core/TextFile.h"
#include "core/UiPort.h"
#include "text/TransformRefused.h"

#include <utility>

namespace tavo {

namespace {
const QString TextFilter = QStringLiteral("Text Files (*.txt)");
const QString TextPattern = QStringLiteral("*.txt");
const QString CrLf = QStringLiteral("\r\n");
constexpr int KeyTab = 9;
constexpr int KeyV = 86;
} // namespace

EditCommands::EditCommands(Editor& editor, UiPort& ui, DocumentClsHandler& docs,
                           FileCommands& files, QObject* parent)
    : QObject(parent), m_editor(editor), m_ui(ui), m_docs(docs), m_files(files) {
    connect(&editor, &Editor::keyDown, this, &EditCommands::onKeyDown);
    connect(&m_runner, &TransformRunner::finished, this, &EditCommands::onTransformFinished);
}

// ---- The frame ------------------------------------------------------------------------------

bool EditCommands::applyTransform(Target target, Transform transform) {
    if (isBusy()) return false;
    bool whole = false;
    switch (target) {
    case Target::S:
        whole = m_editor.selLength() <= 0;
        break;
    case Target::L:
        whole = m_editor.selLength() <= 0;
        if (!whole) SelectWholeLines();
        break;
    case Target::W:
        whole = true;
        break;
    case Target::C: {
        const std::optional<QString> result = runHere(transform, QString());
        if (!result) return false;
        write(false, *result);
        return true;
    }
    }
    const QString input = whole ? m_editor.text() : m_editor.selText();
    if (input.size() < m_asyncThreshold) {
        const std::optional<QString> result = runHere(transform, input);
        if (!result) return false;
        write(whole, *result);
        return true;
    }

    const clsDocument& doc = m_docs.current();
    m_pending = {whole,
                 m_docs.currentSlot(),
                 doc.docFileNameFull,
                 doc.docBuffer,
                 m_editor.textSnapshot(),
                 m_editor.selStart(),
                 m_editor.selLength()};
    m_runner.start(input, std::move(transform));
    m_ui.setBusyCursor(true);
    emit busyChanged(true);
    return true;
}

std::optional<QString> EditCommands::runHere(const Transform& transform, const QString& input) {
    try {
        return transform(input);
    } catch (const TransformRefused& refused) {
        showFailure(refused.message());
    } catch (...) {
        // Out of memory, most likely: the text stays as it was, and the program goes on.
        showFailure(QString());
    }
    return std::nullopt;
}

void EditCommands::showFailure(const QString& refusal) {
    const QString unchanged = QStringLiteral("The text was not changed.");
    ShowMessageBox(m_ui,
                   refusal.isEmpty()
                       ? QStringLiteral("The command could not be completed. ") + unchanged
                       : refusal + CrLf + unchanged,
                   64, QString());
}

void EditCommands::write(bool whole, const QString& result) {
    // Each write raises one change notification: one undo step per command.
    if (whole)
        m_editor.setText(result);
    else
        m_editor.setSelText(result);
}

void EditCommands::onTransformFinished(bool ok, const QString& result, const QString& refusal) {
    m_ui.setBusyCursor(false);
    emit busyChanged(false);
    const Pending pending = std::exchange(m_pending, Pending());
    if (!ok) {
        showFailure(refusal);
        emit transformFinished(false);
        return;
    }
    // The result belongs to the document it was computed from, while that text is still as
    // it was: written anywhere else it would be lost. Which tab is in view meanwhile does
    // not matter.
    const int shown = m_docs.currentSlot();
    const bool inView = shown == pending.slot;
    const clsDocument& doc = m_docs.doc(pending.slot);
    const bool same = !doc.isClosed() && doc.docFileNameFull == pending.fileName &&
                      doc.docBuffer == pending.buffer &&
                      (inView ? m_editor.textSnapshot() : doc.docText) == pending.text;
    if (!same) {
        ShowMessageBox(m_ui,
                       QStringLiteral("The text was changed while the command was running, so "
                                      "its result was not written."),
                       64, QString());
        emit transformFinished(false);
        return;
    }
    // Another tab in view: its document is put aside while the result is written, as a
    // switch of tabs does, so that the write is one step of the right document's history.
    if (!inView) {
        m_editor.setRedraw(false);
        m_docs.SwitchToDocument(pending.slot);
    }
    if (!pending.whole) {
        m_editor.setSelStart(pending.selStart);
        m_editor.setSelLength(pending.selLength);
    }
    write(pending.whole, result);
    if (!inView) {
        m_docs.SwitchToDocument(shown);
        m_editor.setRedraw(true);
    }
    emit transformFinished(true);
}

void EditCommands::SelectWholeLines() {
    const TextRange range =
        WholeLinesRange(m_editor.text(), m_editor.selStart(), m_editor.selLength());
    m_editor.setSelStart(range.start);
    m_editor.setSelLength(range.length);
}

// ---- Keys and indentation -------------------------------------------------------------------

void EditCommands::onKeyDown(int key, int shift, bool* swallow) {
    if (key == KeyV && shift == CtrlKey) {
        PasteText();
        *swallow = true;
        return;
    }
    // Ctrl+Tab and Ctrl+Shift+Tab belong to the window (the next and previous tab), and
    // Alt+Tab to the desktop: only Tab and Shift+Tab are the editor's.
    if (key != KeyTab || (shift & ~ShiftKey) != 0) return;
    TabKey(shift);
    *swallow = true;
}

void EditCommands::TabKey(int shift) {
    if (m_editor.selLength() <= 0) {
        m_editor.setSelText(QStringLiteral("\t"));
        return;
    }
    SelectWholeLines();
    const int start = m_editor.selStart();
    const QString block = IndentLines(m_editor.selText(), shift != ShiftKey);
    m_editor.setSelText(block);
    // The lines stay selected so that the next press indents them further.
    m_editor.setSelStart(start);
    m_editor.setSelLength(int(block.size()));
}

// ---- Clipboard ------------------------------------------------------------------------------

void EditCommands::PasteText() {
    if (!m_ui.clipboardHasText()) return;
    // Text copied here comes back exactly as it was copied, a lone CR or LF of a file kept
    // with mixed breaks included. Another program's text gets CR LF breaks for the document
    // only: the clipboard belongs to the desktop, and keeps the desktop's breaks.
    const bool own = m_ui.clipboardTextIsOwn();
    const QString text = m_ui.clipboardText();
    m_editor.setSelText(own ? text : DecodeFileText(text));
}

void EditCommands::EditCopyProc() {
    // Copying nothing would empty the clipboard.
    if (m_editor.selLength() <= 0) return;
    const QString text = m_editor.selText();
    m_ui.setClipboardText(text);
    if (copied) copied(text);
}

void EditCommands::EditCutProc() {
    if (m_editor.selLength() <= 0) return;
    EditCopyProc();
    m_editor.setSelText(QString());
}

EditMenuState EditCommands::menuState() const {
    return EditMenuStateFor(m_ui.clipboardHasText(), m_editor.selLength());
}

// ---- Delete and Select All ------------------------------------------------------------------

void EditCommands::Delete() {
    const int start = m_editor.selStart();
    if (start >= m_editor.textLength()) return;
    if (m_editor.selLength() <= 0) {
        // A line break and a character outside the basic plane go as one. Only those two
        // units are looked at: a copy of the whole text made every press of the key cost a
        // quarter of a second in a 100 MB document.
        const TextSnapshot text = m_editor.textSnapshot();
        int length = 1;
        if (start + 1 < text.size()) {
            const QChar first = text.at(start), second = text.at(start + 1);
            if ((first == u'\r' && second == u'\n') ||
                (first.isHighSurrogate() && second.isLowSurrogate()))
                length = 2;
        }
        m_editor.setSelLength(length);
    }
    m_editor.setSelText(QString());
}

void EditCommands::SelectAll() {
    m_editor.setSelStart(0);
    m_editor.setSelLength(m_editor.textLength());
}

// ---- Files ----------------------------------------------------------------------------------

void EditCommands::CopyTo() {
    const QString path = m_files.AskFileName(TextFilter, TextPattern, true, QString());
    if (path.isEmpty()) return;
    const QString content = m_editor.selLength() <= 0 ? m_editor.text() : m_editor.selText();

    // Written the way the document itself is saved: its encoding and line-break style.
    TextFormat format = m_docs.current().docFormat;
    if (!TextFile::canEncode(content, format)) {
        const int answer =
            ShowMessageBox(m_ui, FileCommands::unencodableQuestion(content, format), 36, QString());
        if (answer != AnswerYes) return;
        format.encoding = TextEncoding::Utf8;
        format.codec.clear();
    }
    const SaveResult result = TextFile::save(path, content, format, m_files.gCreateBakFiles);
    if (!result.ok)
        ShowMessageBox(m_ui,
                       QStringLiteral("Can't save file: ") + path + CrLf +
                           FileErrorText(result.systemError, result.error),
                       64, QString());
}

void EditCommands::InsertFromFile() {
    if (isBusy()) return;
    const QString path = m_files.AskFileName(TextFilter, TextPattern, false, QString());
    if (path.isEmpty()) return;
    const QString text = ReadTextFile(m_ui, path);
    m_editor.setSelText(DecodeFileText(text));
    m_docs.SetCurrentChanged(true);
}

} // namespace tavo
