#include "search/SearchEngine.h"

#include "core/Editor.h"
#include "core/InputMessageBox.h"
#include "core/LeadingNumber.h"
#include "core/SafeFile.h"
#include "search/PlainSearch.h"
#include "search/RegExp.h"
#include "search/TextBoxFuncs.h"

#include <QLocale>

namespace tavo {

SearchEngine::SearchEngine(Editor& editor, UiPort& ui) : m_editor(editor), m_ui(ui) {}

void SearchEngine::FindIt() {
    const int sel = m_editor.selStart();
    // After a hit the selection starts at it, so a repeated search moves past it; after
    // the caret moved, or on a first search, the caret itself may start a hit.
    const int offset = (sel == gCurPos && !gFirstTime) ? 1 : 0;
    const QString text = m_editor.text();
    const QString hay = gFindCase ? text : SimpleUpperCase(text);
    const QString needle = gFindCase ? gFindString : SimpleUpperCase(gFindString);

    qsizetype hit = -1;
    if (gFindDirection == 1) {
        if (sel + offset <= hay.size()) hit = hay.indexOf(needle, sel + offset);
    } else if (sel >= 1) {
        // The last occurrence that begins before the selection start.
        hit = hay.lastIndexOf(needle, sel - 1);
    }

    if (hit >= 0) {
        m_editor.setSelStart(int(hit));
        m_editor.setSelLength(int(gFindString.size()));
    } else {
        ShowMessageBox(m_ui, QStringLiteral("Cannot find \"") + gFindString + u'"', 64, QString());
    }
    gCurPos = m_editor.selStart();
    gFirstTime = false;
    m_editor.setFocus();
}

bool SearchEngine::reportEngineError(const QString& pattern, const RegExp& re) {
    if (!re.hasError()) return false;
    // A rejected pattern or a search the engine gave up on must not look like "no match".
    const QString what =
        re.isValid() ? QStringLiteral("RegEx search stopped:") : QStringLiteral("Invalid RegEx:");
    ShowMessageBox(m_ui, what + pattern + QStringLiteral("\r\n") + re.errorString(), 48, QString());
    return true;
}

void SearchEngine::FindItRegEx(const QString& rPattern, bool IgnoreCase, bool Multiples,
                               const QString& ReplacementText) {
    if (rPattern.isEmpty()) return;
    QString pattern = u'(' + rPattern + u')';
    if (ReplacementText.isEmpty()) m_editor.setSelStart(m_editor.selStart() + m_editor.selLength());
    const int start = m_editor.selStart();
    pattern.remove(QStringLiteral("\r\n"));

    RegExp re(pattern, {.ignoreCase = IgnoreCase, .global = Multiples, .multiline = false});

    if (!ReplacementText.isEmpty() && Multiples) {
        int count = 0;
        re.setResultLimit(resultLimit());
        const QString result = re.replace(m_editor.text(), ReplacementText, &count);
        if (reportEngineError(pattern, re)) return;
        // Nothing matched: the text stays as it is, and so does its changed mark.
        if (count > 0) m_editor.setText(result);
        return;
    }

    // The searched string begins at the caret, so ^ matches there and nowhere else.
    const QString searched = m_editor.text().mid(start);
    RegExpMatch m;
    if (!re.exec(searched, 0, &m)) {
        if (!reportEngineError(pattern, re)) {
            if (gFirstTime)
                ShowMessageBox(m_ui, QStringLiteral("Cannot find RegEx:") + pattern, 64, QString());
            else
                m_editor.setSelStart(0);
        }
    } else {
        m_editor.setSelStart(start + m.index);
        m_editor.setSelLength(int(m.group(1).size()));
        if (!ReplacementText.isEmpty()) {
            const int s = m_editor.selStart();
            m_editor.setSelText(ReplacementText);
            m_editor.setSelStart(s + int(ReplacementText.size()));
            FindItRegEx(rPattern, IgnoreCase, Multiples, QString());
        }
    }
    gCurPos = m_editor.selStart();
    gFirstTime = false;
    m_editor.setFocus();
}

qint64 SearchEngine::resultLimit() const {
    return m_resultLimit >= 0 ? m_resultLimit : SafeFile::maxReadSize();
}

void SearchEngine::ReplaceAllPlain(const QString& find, const QString& replacement,
                                   bool matchCase) {
    if (find.isEmpty()) return;
    const QString text = m_editor.text();
    // A long replacement for a short find string can outgrow what a document may hold (and
    // the memory): when the most it could make is too much, count first.
    const qint64 limit = resultLimit();
    const qint64 growth = qint64(replacement.size()) - find.size();
    if (growth > 0 && text.size() + text.size() / find.size() * growth > limit) {
        const qint64 length = text.size() + CountPlain(text, find, matchCase) * growth;
        if (length > limit) {
            const QLocale english(QLocale::English);
            ShowMessageBox(m_ui,
                           QStringLiteral("The result would be %1 characters long, more than "
                                          "the %2 a text may have.")
                               .arg(english.toString(length), english.toString(limit)),
                           48, QString());
            return;
        }
    }
    int count = 0;
    const QString result = ReplacePlainAll(text, find, replacement, matchCase, &count);
    if (count > 0) m_editor.setText(result);
}

void SearchEngine::FindNext() {
    if (gFindString.isEmpty()) {
        if (openFindDialog) openFindDialog();
        return;
    }
    FindIt();
}

void SearchEngine::SkipToLine() {
    const QString answer = ShowInputBox(m_ui, QStringLiteral("Skip to line #"), QString(),
                                        QString(), -1, -1, QString(), -1, true);
    const int line = RoundHalfEven(LeadingNumber(answer));
    if (line < 1) return;
    // A number beyond the last line goes to the last line.
    GotoLine(m_editor, line - 1);
}

} // namespace tavo
