/*
 * Keeps the chosen spelling language in the settings store and gets that language's dictionary
 * file, building it while a progress display runs.
 */
#include "shell/SpellLanguageChoice.h"

#include "core/InputMessageBox.h"
#include "core/Progress.h"
#include "core/UiPort.h"
#include "shell/Settings.h"
#include "spell/LanguageDictionary.h"

namespace tavo {

SpellLanguageChoice::SpellLanguageChoice(Registry& registry, UiPort& ui, SpellLanguages languages)
    : m_registry(registry), m_ui(ui), m_languages(std::move(languages)) {}

QString SpellLanguageChoice::current() const {
    // A fresh Settings on the shared Registry on each call, so a name stored by choose is seen at
    // once.
    const QString stored = Settings(m_registry).read(Settings::SpellingLanguage);
    // A name edited by hand into "../x" must never become a file name.
    if (stored.isEmpty() || !SpellLanguages::isSafeName(stored))
        return Settings::SpellingLanguage.fallback();
    return stored;
}

void SpellLanguageChoice::choose(const QString& name) {
    // An unsafe name is ignored, which leaves the stored choice as it was.
    if (!SpellLanguages::isSafeName(name)) return;
    Settings(m_registry).write(Settings::SpellingLanguage, name);
}

QString SpellLanguageChoice::dictionaryPath(const QString& dataFolder) {
    const QString name = current();
    Progress progress;
    PreparedDictionary prepared;
    m_ui.runWithProgress(QStringLiteral("Making the %1 dictionary").arg(name), progress, [&] {
        prepared = LanguageDictionary::prepare(m_languages, name, dataFolder, &progress);
    });
    // A cancel leaves no path but shows nothing; only a failure is reported.
    if (prepared.path.isEmpty() && !prepared.cancelled)
        ShowMessageBox(
            m_ui,
            QStringLiteral("Can't make the dictionary for \"%1\":\r\n%2").arg(name, prepared.error),
            48, QString());
    return prepared.path;
}

} // namespace tavo
