// The spell check's engines: finding the words a dictionary lacks, scoring dictionary
// words as suggestions, and replacing a word wherever it stands as a whole word.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavo {

class Dictionary;

// Told the advance of a long pass, 0 to 100; called only when the value changes.
using SpellProgress = std::function<void(int percent)>;

// Every distinct word of three or more characters that the dictionary lacks, once each,
// sorted. Pieces made only of digits are numbers, not words, and are never listed.
QStringList FindMisspelledWords(const QString& text, const Dictionary& dictionary,
                                const SpellProgress& progress = {});

struct Suggestion {
    QString word;
    int score = 0;
    friend bool operator==(const Suggestion&, const Suggestion&) = default;
};

struct Suggestions {
    QList<Suggestion> items; // sorted by word
    int selected = -1;       // the first item with the best score; -1 when there is none
};

// Half the length, halves to the even neighbour, at least 2: how many shared letter
// pairs a suggestion needs to beat.
int SuggestionLimit(qsizetype length);

// How many of the first min(len(word), len(entry)) letter pairs of word + " " occur
// anywhere in entry + " ".
int PairScore(const QString& word, const QString& entry);

// The dictionary entries that share enough letter pairs with the word, whose length
// differs from the word's by at most 2. No suggestions for a word (trimmed of spaces,
// lower case) shorter than 3 characters or holding a character that is not a word
// character.
Suggestions GetSuggestions(const QString& word, const Dictionary& dictionary,
                           const SpellProgress& progress = {});

// Every occurrence of word, in any letter case, that is not part of a longer word (no
// word character right before or after it) replaced by replacement exactly as given.
QString ReplaceWholeWord(const QString& text, const QString& word, const QString& replacement);

} // namespace tavo
