// Turns a word list with one word per line (Debian's lists under /usr/share/dict) into the
// spell checker's dictionary string ";word;word;...;" and its file's bytes: every word in
// lower case, only words made of the spell checker's word characters ("café", "straße",
// "слово" too), each once, in the order of the list. Used by the build tool that makes the
// shipped list and by the program when it makes a language's list on first use.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace tavo {

class DictionaryMaker {
public:
    enum class Encoding {
        // Every word in Windows-1252; a word it cannot hold stays out (the shipped list).
        Windows1252Only,
        // Windows-1252 when every word fits, else UTF-8 with every word.
        Utf8WhenNeeded,
    };

    // Told how many of the list's characters have been read; returns false to stop.
    using Step = std::function<bool(qsizetype done, qsizetype total)>;

    struct Result {
        bool ok = false; // false only when stopped
        QByteArray bytes;
        int words = 0;
        bool utf8 = false;
    };

    // Whether a word (already in lower case) can stand in a dictionary: made only of word
    // characters, no semicolon (which would split it) and no backspace (a word character
    // only for the sake of the correction box).
    static bool isDictionaryWord(const QString& word);

    // listText: the word list as read (line breaks CR LF or LF).
    static Result make(const QString& listText, Encoding encoding, const Step& step = {});
};

} // namespace tavo
