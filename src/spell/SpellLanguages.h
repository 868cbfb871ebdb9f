// The languages the spell checker can check: English (the shipped list, "dictionary.dat")
// and every word list installed in the system's word-list folder (/usr/share/dict, one word
// per line, from Debian's word-list packages), named by the list's file name. A list's
// dictionary is "dictionary-<name>.dat" in the data folder.
#pragma once

#include <QList>
#include <QString>

namespace tavo {

struct SpellLanguage {
    QString name;     // the word list's file name, or English
    QString language; // the language, "" where it is not known
    // What the Options menu shows: "ngerman (German)".
    QString caption() const;
    friend bool operator==(const SpellLanguage&, const SpellLanguage&) = default;
};

class SpellLanguages {
public:
    // The shipped list's name.
    static const QString& English();
    // The environment variable that names another word-list folder (tests use their own).
    static constexpr const char* FolderVariable = "TAVO_DICT_DIR";
    // $TAVO_DICT_DIR when set, else /usr/share/dict.
    static QString systemFolder();

    explicit SpellLanguages(QString folder = systemFolder());

    const QString& folder() const { return m_folder; }

    // English first, then every installed list by name.
    QList<SpellLanguage> list() const;
    // The names of list(), for messages.
    QStringList names() const;
    // English, or a list installed under that name.
    bool isInstalled(const QString& name) const;
    // The installed word list's path, "" when there is none by that name.
    QString wordListPath(const QString& name) const;

    // A name that can become part of a file name in the data folder: letters, digits, "-",
    // "_" and "+" only, so that no name ("../x", "a/b", ".hidden") reaches outside it.
    static bool isSafeName(const QString& name);
    // "dictionary.dat" for English, "dictionary-<name>.dat" for a list, "" for an unsafe name.
    static QString dictionaryFileName(const QString& name);
    // The language of a Debian word list's name ("ngerman" is German), "" when not known.
    static QString languageOf(const QString& name);

private:
    QString m_folder;
};

} // namespace tavo
