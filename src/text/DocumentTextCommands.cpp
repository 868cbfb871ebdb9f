#include "text/DocumentTextCommands.h"

#include "core/Editor.h"
#include "text/HtmlTransforms.h"
#include "text/KeyphraseCipher.h"
#include "text/NumberWords.h"
#include "text/ReadabilityReport.h"
#include "tools/InputMessageBox.h"

namespace tavo {

namespace {
const QString CrLf = QStringLiteral("\r\n");
} // namespace

DocumentTextCommands::DocumentTextCommands(Editor& editor, UiPort& ui)
    : m_editor(editor), m_ui(ui) {}

template <typename Transform>
qsizetype DocumentTextCommands::transformSelectionOrAll(Transform transform) {
    const QString selected = m_editor.selText();
    if (!selected.isEmpty()) {
        m_editor.setSelText(transform(selected));
        return selected.size();
    }
    const QString all = m_editor.text();
    m_editor.setText(transform(all));
    return all.size();
}

void DocumentTextCommands::StripHTMLCommand() {
    transformSelectionOrAll(StripHTML);
}

void DocumentTextCommands::CompressHTMLCommand() {
    qsizetype after = 0;
    const qsizetype before = transformSelectionOrAll([&after](const QString& text) {
        const QString result = CompressHTML(text);
        after = result.size();
        return result;
    });
    const QString message = CompressHTMLMessage(before, after);
    if (!message.isEmpty()) ShowMessageBox(m_ui, message, 0, QString());
}

void DocumentTextCommands::NumbersToTextCommand() {
    transformSelectionOrAll(NumbersToWords);
}

void DocumentTextCommands::ReadabilityCommand() {
    const QString selected = m_editor.selText();
    const QString report = ReadabilityReport(selected.isEmpty() ? m_editor.text() : selected);
    const QString titled = ReadabilityTitle + CrLf + report;
    ShowMessageBox(m_ui, titled, 0, QString());
    if (ShowMessageBox(m_ui, QStringLiteral("Add readability information to bottom of text?"), 36,
                       QString()) == AnswerYes)
        m_editor.setText(m_editor.text() + CrLf + CrLf + titled);
}

QString DocumentTextCommands::askKeyphrase() {
    return ShowInputBox(m_ui, QStringLiteral("Keyphrase"), QString(), QString());
}

void DocumentTextCommands::EncodeCommand() {
    const QString keyphrase = askKeyphrase();
    if (keyphrase.isEmpty()) return;
    m_editor.setText(KeyphraseCipher(m_editor.text(), keyphrase, false));
    ShowMessageBox(m_ui,
                   QStringLiteral("Do not loose your keyphrase, this will be the only way to "
                                  "recover the text.") +
                       CrLf + QLatin1Char('"') + keyphrase + QLatin1Char('"'),
                   64, QString());
}

void DocumentTextCommands::DecodeCommand() {
    const QString keyphrase = askKeyphrase();
    if (keyphrase.isEmpty()) return;
    m_editor.setText(KeyphraseCipher(m_editor.text(), keyphrase, true));
}

} // namespace tavo
