// A language's dictionary file in the data folder: "dictionary.dat" for English, else
// "dictionary-<name>.dat", made from the installed word list the first time it is used
// (see DictionaryMaker) and from then on the file words are added to.
#pragma once

#include <QString>

namespace tavo {

class SpellLanguages;
struct Progress;

struct PreparedDictionary {
    QString path;  // "" when there is none (error says why, or it was cancelled)
    QString error; // what went wrong, for a message
    bool made = false;
    bool cancelled = false;
};

class LanguageDictionary {
public:
    // The file's path in dataFolder, "" for a name that could reach outside it.
    static QString pathIn(const QString& dataFolder, const QString& name);

    // The language's file, made when it does not exist yet. With `progress` it can run on a
    // worker thread, counts the word list's characters and stops when cancelled (leaving no
    // file behind).
    static PreparedDictionary prepare(const SpellLanguages& languages, const QString& name,
                                      const QString& dataFolder, Progress* progress = nullptr);
};

} // namespace tavo
