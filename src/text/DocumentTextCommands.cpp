/*
 * Runs the HTML, numbers-to-text, readability and keyphrase commands through
 * EditCommands::applyTransform, which picks the target text and writes the result back. A command
 * whose notice follows its write passes that notice to afterWrite. afterWrite runs it at once when
 * the transform ran here, or waits for transformFinished when the transform went to the worker.
 */
#include "text/DocumentTextCommands.h"

#include "core/Editor.h"
#include "core/InputMessageBox.h"
#include "text/EditCommands.h"
#include "text/HtmlTransforms.h"
#include "text/KeyphraseCipher.h"
#include "text/NumberWords.h"
#include "text/ReadabilityReport.h"

#include <memory>

namespace tavo {

namespace {
using Target = EditCommands::Target;
const QString CrLf = QStringLiteral("\r\n");
} // namespace

DocumentTextCommands::DocumentTextCommands(EditCommands& edit, Editor& editor, UiPort& ui,
                                           QObject* parent)
    : QObject(parent), m_edit(edit), m_editor(editor), m_ui(ui) {}

void DocumentTextCommands::afterWrite(std::function<void()> notice) {
    // This is reached only after applyTransform returned true, so not busy means the transform ran
    // here and its result is already written.
    if (!m_edit.isBusy()) {
        notice();
        return;
    }
    // The connection is held in a shared pointer so that the lambda can disconnect itself on the
    // first finish; later transforms' signals then never reach this notice.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(&m_edit, &EditCommands::transformFinished, this,
                          [connection, notice = std::move(notice)](bool written) {
                              QObject::disconnect(*connection);
                              if (written) notice();
                          });
}

void DocumentTextCommands::StripHTMLCommand() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return StripHTML(s); });
}

void DocumentTextCommands::CompressHTMLCommand() {
    if (m_edit.isBusy()) return;
    // Filled in by the transform, which may run on the worker thread; read only after it.
    struct Lengths {
        qsizetype before = 0;
        qsizetype after = 0;
    };
    // Shared so that the values outlive this call when the transform finishes on the worker. When
    // CompressHTMLMessage gives empty text, nothing is shown.
    auto lengths = std::make_shared<Lengths>();
    if (!m_edit.applyTransform(Target::S, [lengths](const QString& s) {
            QString result = CompressHTML(s);
            lengths->before = s.size();
            lengths->after = result.size();
            return result;
        }))
        return;
    afterWrite([this, lengths] {
        const QString message = CompressHTMLMessage(lengths->before, lengths->after);
        if (!message.isEmpty()) ShowMessageBox(m_ui, message, 0, QString());
    });
}

void DocumentTextCommands::NumbersToTextCommand() {
    m_edit.applyTransform(Target::S, [](const QString& s) { return NumbersToWords(s); });
}

void DocumentTextCommands::ReadabilityCommand() {
    if (m_edit.isBusy()) return;
    // Counts the selection when there is one, else the whole text; the report is computed here,
    // whatever the length.
    const QString target = m_editor.selLength() > 0 ? m_editor.selText() : m_editor.text();
    const QString titled = ReadabilityTitle + CrLf + ReadabilityReport(target);
    ShowMessageBox(m_ui, titled, 0, QString());
    // Only a Yes answer goes on, and the same titled report shown above is appended.
    if (ShowMessageBox(m_ui, QStringLiteral("Add readability information to bottom of text?"), 36,
                       QString()) != AnswerYes)
        return;
    // Appended to the whole text, also when only the selection was counted.
    m_edit.applyTransform(Target::W,
                          [titled](const QString& s) { return s + CrLf + CrLf + titled; });
}

QString DocumentTextCommands::askKeyphrase() {
    return ShowInputBox(m_ui, QStringLiteral("Keyphrase"), QString(), QString());
}

void DocumentTextCommands::EncodeCommand() {
    if (m_edit.isBusy()) return;
    const QString keyphrase = askKeyphrase();
    // An empty answer stops the command before any text is read.
    if (keyphrase.isEmpty()) return;
    if (!m_edit.applyTransform(Target::W, [keyphrase](const QString& s) {
            return KeyphraseCipher(s, keyphrase, false);
        }))
        return;
    // The keyphrase is shown back only once the encoded text is written; a dropped worker result
    // shows nothing.
    afterWrite([this, keyphrase] {
        ShowMessageBox(m_ui,
                       QStringLiteral("Do not loose your keyphrase, this will be the only way "
                                      "to recover the text.") +
                           CrLf + QLatin1Char('"') + keyphrase + QLatin1Char('"'),
                       64, QString());
    });
}

void DocumentTextCommands::DecodeCommand() {
    if (m_edit.isBusy()) return;
    const QString keyphrase = askKeyphrase();
    if (keyphrase.isEmpty()) return;
    // No notice follows decoding, so the return value is not needed.
    m_edit.applyTransform(
        Target::W, [keyphrase](const QString& s) { return KeyphraseCipher(s, keyphrase, true); });
}

} // namespace tavo
