// One spell check of the editor's whole text: the list of misspelled words, the
// suggestions for the selected one, the correction box and what Correct, Skip, Add to
// dict. and Done do. The dialog shows this state and forwards its events here.
#pragma once

#include "spell/Dictionary.h"
#include "spell/SpellFuncs.h"

#include <QObject>
#include <QStringList>

namespace tavo {

class Editor;
class UiPort;

class SpellCheck : public QObject {
    Q_OBJECT
public:
    // dictionaryPath: the "dictionary.dat" to check against and to add words to.
    // Loads the dictionary.
    SpellCheck(Editor& editor, UiPort& ui, const QString& dictionaryPath,
               QObject* parent = nullptr);

    Dictionary& dictionary() { return m_dictionary; }

    // Lists the words the dictionary lacks and selects the first; with nothing to report
    // it says so and the spell check is done. A dictionary file that could not be read is
    // named first.
    void FindMisspelledWords();

    const QStringList& words() const { return m_words; }
    int selectedWord() const { return m_selectedWord; }
    QString selectedWordText() const { return m_words.value(m_selectedWord); }
    // Selecting a word fills the suggestions and puts the word into the correction box.
    void selectWord(int index);

    const QList<Suggestion>& suggestions() const { return m_suggestions.items; }
    int selectedSuggestion() const { return m_suggestions.selected; }
    // A click on a suggestion puts it into the correction box.
    void clickSuggestion(int index);

    // The correction box.
    const QString& current() const { return m_current; }
    void setCurrent(const QString& text);
    // Whether a typed character is taken by the correction box: the word characters
    // (letters of either case, accented ones too, digits, apostrophe, semicolon) and
    // Backspace.
    static bool AcceptsKey(QChar c);

    // Replaces every whole-word occurrence of the selected word in the editor's text by
    // the correction box's text, as one edit; then moves on.
    void Correct();
    void Skip();
    // Adds the correction box's words to the dictionary; then moves on. Not while the
    // dictionary file could not be read (canAdd() is false).
    void Add();
    bool canAdd() const;
    void Done();
    // The dialog closes, whichever way: the dictionary is saved (a failure is shown) and
    // the check ends.
    void Close();

    bool isDone() const { return m_done; }

signals:
    void wordsChanged();
    void wordSelected(int index);
    void suggestionsChanged();
    void currentChanged(const QString& text);
    void progressShown(bool shown);
    void progressChanged(int percent);
    // The done flag was set: the dialog closes.
    void done();

private:
    void GetSuggestions(const QString& word);
    void advance();
    void setDone();

    Editor& m_editor;
    UiPort& m_ui;
    Dictionary m_dictionary;
    QStringList m_words;
    int m_selectedWord = -1;
    Suggestions m_suggestions;
    QString m_current;
    bool m_done = false;
    bool m_loadFailureShown = false;
};

} // namespace tavo
