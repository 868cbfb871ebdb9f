// Options > "Spelling Language": the languages to choose from, the one chosen (kept in the
// settings store, English when none is) and the dictionary file a spell check uses, made
// from the word list on first use while the window shows its progress.
#pragma once

#include "spell/SpellLanguages.h"

#include <QList>
#include <QString>

namespace tavo {

class Registry;
class UiPort;

class SpellLanguageChoice {
public:
    SpellLanguageChoice(Registry& registry, UiPort& ui,
                        SpellLanguages languages = SpellLanguages());

    const SpellLanguages& languages() const { return m_languages; }
    // What the menu lists (read anew each time: packages come and go while Tavo runs).
    QList<SpellLanguage> choices() const { return m_languages.list(); }

    // The stored name; English when none is stored or it could not be a list's name.
    QString current() const;
    void choose(const QString& name);

    // The current language's dictionary file in dataFolder, made first when needed (with
    // its progress shown once it takes a while). "" when it cannot be had: the reason has
    // been shown, or the user cancelled.
    QString dictionaryPath(const QString& dataFolder);

private:
    Registry& m_registry;
    UiPort& m_ui;
    SpellLanguages m_languages;
};

} // namespace tavo
