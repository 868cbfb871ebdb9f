#include "spell/SpellCheck.h"

#include "core/Editor.h"
#include "core/InputMessageBox.h"
#include "core/UiPort.h"
#include "spell/SeparatorTable.h"

namespace tavo {

SpellCheck::SpellCheck(Editor& editor, UiPort& ui, const QString& dictionaryPath, QObject* parent)
    : QObject(parent), m_editor(editor), m_ui(ui), m_dictionary(dictionaryPath) {
    m_dictionary.LoadDictionary();
}

void SpellCheck::FindMisspelledWords() {
    m_words.clear();
    m_selectedWord = -1;
    m_suggestions = {};
    emit wordsChanged();
    emit suggestionsChanged();
    setCurrent(QString());

    emit progressShown(true);
    const QStringList found = tavo::FindMisspelledWords(
        m_editor.text(), m_dictionary, [this](int percent) { emit progressChanged(percent); });
    if (!found.isEmpty()) {
        m_words = found;
        emit wordsChanged();
        emit progressShown(false);
        selectWord(0);
        return;
    }
    ShowMessageBox(m_ui, QStringLiteral("Spell check complete.\r\n\r\nNo misspelled words."), 64,
                   QString());
    setDone();
}

void SpellCheck::selectWord(int index) {
    if (index < 0 || index >= m_words.size()) return;
    m_selectedWord = index;
    emit wordSelected(index);
    GetSuggestions(m_words.at(index));
    setCurrent(m_words.at(index));
}

void SpellCheck::GetSuggestions(const QString& word) {
    m_suggestions = {};
    emit suggestionsChanged();
    emit progressShown(true);
    m_suggestions = tavo::GetSuggestions(word, m_dictionary,
                                         [this](int percent) { emit progressChanged(percent); });
    emit progressShown(false);
    emit suggestionsChanged();
}

void SpellCheck::clickSuggestion(int index) {
    if (index < 0 || index >= m_suggestions.items.size()) return;
    m_suggestions.selected = index;
    setCurrent(m_suggestions.items.at(index).word);
}

void SpellCheck::setCurrent(const QString& text) {
    if (text == m_current) return;
    m_current = text;
    emit currentChanged(text);
}

bool SpellCheck::AcceptsKey(QChar c) {
    return SeparatorTable::InCharacterSet(c.toLower());
}

void SpellCheck::Correct() {
    if (m_selectedWord < 0) return;
    // One write of the whole text: one undo step, one change mark.
    m_editor.setText(ReplaceWholeWord(m_editor.text(), selectedWordText(), m_current));
    advance();
}

void SpellCheck::Skip() {
    advance();
}

void SpellCheck::Add() {
    m_dictionary.AddToDictionary(m_current);
    advance();
}

void SpellCheck::Done() {
    setDone();
}

void SpellCheck::Close() {
    m_dictionary.SaveDictionary();
    setDone();
}

void SpellCheck::advance() {
    const int index = m_selectedWord;
    setCurrent(QString());
    if (index >= 0 && index < m_words.size()) m_words.removeAt(index);
    m_selectedWord = -1;
    emit wordsChanged();
    if (m_words.isEmpty()) {
        m_suggestions = {};
        emit suggestionsChanged();
        setDone();
        return;
    }
    selectWord(std::min(index, int(m_words.size()) - 1));
}

void SpellCheck::setDone() {
    if (m_done) return;
    m_done = true;
    emit done();
}

} // namespace tavo
