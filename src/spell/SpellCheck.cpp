/*
 * Runs one spell check against a Dictionary loaded in the constructor. FindMisspelledWords resets
 * the lists, runs the free search function while forwarding its percentages as signals, and
 * selects the first word found. Selecting a word fills the suggestions and the correction box.
 * Correct, Skip and Add each end in advance, which drops the selected word and selects its
 * neighbour until none are left. setDone emits done at most once, and Close saves the dictionary
 * only when it was read.
 */
#include "spell/SpellCheck.h"

#include "core/Editor.h"
#include "core/FileErrorText.h"
#include "core/InputMessageBox.h"
#include "core/TextFile.h"
#include "core/UiPort.h"
#include "spell/SeparatorTable.h"

namespace tavo {

namespace {
const QString CrLf = QStringLiteral("\r\n");
}

SpellCheck::SpellCheck(Editor& editor, UiPort& ui, const QString& dictionaryPath, QObject* parent)
    : QObject(parent), m_editor(editor), m_ui(ui), m_dictionary(dictionaryPath) {
    // A failed load stays recorded in m_dictionary and is reported by the next
    // FindMisspelledWords, not here.
    m_dictionary.LoadDictionary();
}

void SpellCheck::FindMisspelledWords() {
    if (m_dictionary.loadFailed() && !m_loadFailureShown) {
        // Said once per check; the file is left alone until it can be read again.
        m_loadFailureShown = true;
        ShowMessageBox(m_ui,
                       QStringLiteral("Can't read the dictionary: ") + CrLf + m_dictionary.path() +
                           CrLf + m_dictionary.loadError() + CrLf + CrLf +
                           QStringLiteral("Every word is checked against an empty word list, "
                                          "and no word can be added to the dictionary."),
                       48, QString());
    }
    // The old results are cleared and announced before the search, so the dialog never shows stale
    // words while the progress bar runs.
    m_words.clear();
    m_selectedWord = -1;
    m_suggestions = {};
    emit wordsChanged();
    emit suggestionsChanged();
    setCurrent(QString());

    emit progressShown(true);
    // Qualified so it calls the free function of the same name rather than this member.
    const QStringList found = tavo::FindMisspelledWords(
        m_editor.text(), m_dictionary, [this](int percent) { emit progressChanged(percent); });
    if (!found.isEmpty()) {
        m_words = found;
        emit wordsChanged();
        // Progress is hidden before selectWord, because GetSuggestions shows it again for its own
        // pass.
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
    // The suggestions are computed before the box changes. The box gets the misspelled word
    // itself, not the selected best suggestion.
    GetSuggestions(m_words.at(index));
    setCurrent(m_words.at(index));
}

void SpellCheck::GetSuggestions(const QString& word) {
    // Emptied and announced first, so the previous word's suggestions are not shown during the
    // long scoring pass.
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
    // Equal text emits nothing, so clearing an already empty box is silent.
    if (text == m_current) return;
    m_current = text;
    emit currentChanged(text);
}

bool SpellCheck::AcceptsKey(QChar c) {
    // isWordCharacter lowers c first, so "É" is accepted like "é". Backspace (code 8) is in the
    // character set, so it is never a separator.
    return SeparatorTable::isWordCharacter(c);
}

void SpellCheck::Correct() {
    // Without a selected word there is nothing to replace, and the list does not move on.
    if (m_selectedWord < 0) return;
    // One write of the whole text: one undo step, one change mark.
    m_editor.setText(ReplaceWholeWord(m_editor.text(), selectedWordText(), m_current));
    advance();
}

void SpellCheck::Skip() {
    advance();
}

bool SpellCheck::canAdd() const {
    return !m_dictionary.loadFailed();
}

void SpellCheck::Add() {
    if (!canAdd()) return;
    // A word no file encoding can hold (an unpaired surrogate) would make the whole
    // dictionary unsavable: only that word is refused.
    if (!TextFile::canEncode(m_current, TextEncoding::Utf8)) {
        ShowMessageBox(m_ui,
                       QStringLiteral("Can't add \"") + m_current +
                           QStringLiteral("\" to the dictionary: it holds a character no file "
                                          "can store."),
                       48, QString());
        return;
    }
    // m_current may be edited text, so a corrected spelling can be added instead of the listed
    // word.
    m_dictionary.AddToDictionary(m_current);
    advance();
}

void SpellCheck::Done() {
    setDone();
}

void SpellCheck::Close() {
    // An unread dictionary is never written: that would replace the user's word list.
    if (!m_dictionary.loadFailed()) {
        const SaveResult saved = m_dictionary.SaveDictionary();
        if (!saved.ok)
            ShowMessageBox(m_ui,
                           QStringLiteral("Can't save the dictionary: ") + CrLf +
                               m_dictionary.path() + CrLf +
                               FileErrorText(saved.systemError, saved.error) + CrLf + CrLf +
                               QStringLiteral("The words added in this spell check are lost."),
                           48, QString());
    }
    setDone();
}

void SpellCheck::advance() {
    const int index = m_selectedWord;
    setCurrent(QString());
    // With no selection (-1) nothing is removed. min(-1, size - 1) then gives -1, which selectWord
    // ignores.
    if (index >= 0 && index < m_words.size()) m_words.removeAt(index);
    m_selectedWord = -1;
    emit wordsChanged();
    if (m_words.isEmpty()) {
        m_suggestions = {};
        emit suggestionsChanged();
        setDone();
        return;
    }
    // Stays at the same position, or falls back to the new last word. For example, [a, b, c] with
    // c selected drops c and selects b, while a selected drops a and selects b at index 0.
    selectWord(std::min(index, int(m_words.size()) - 1));
}

void SpellCheck::setDone() {
    // Done, Close and an emptied list can all reach this, but done() is emitted only once.
    if (m_done) return;
    m_done = true;
    emit done();
}

} // namespace tavo
