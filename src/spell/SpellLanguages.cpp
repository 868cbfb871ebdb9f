/*
 * Finds the spell checker's languages: the built-in English entry plus every file in the word-list
 * folder that passes isWordList. Those same checks also decide isInstalled and wordListPath, so a
 * language list() offers is one those calls accept. isSafeName keeps a language name from forming
 * a path outside the folders it is joined to. languageOf turns a list's file name into a readable
 * language for caption().
 */
#include "spell/SpellLanguages.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace tavo {

QString SpellLanguage::caption() const {
    // "ngerman" with language "German" gives "ngerman (German)"; English, with no language, is
    // just "English".
    return language.isEmpty() ? name : name + QStringLiteral(" (") + language + QLatin1Char(')');
}

const QString& SpellLanguages::English() {
    static const QString name = QStringLiteral("English");
    return name;
}

QString SpellLanguages::systemFolder() {
    // An unset and a set-but-empty variable both fall back to the default folder.
    const QString folder = qEnvironmentVariable(FolderVariable);
    return folder.isEmpty() ? QStringLiteral("/usr/share/dict") : folder;
}

SpellLanguages::SpellLanguages(QString folder) : m_folder(std::move(folder)) {}

namespace {

// Files of the folder that are no word lists of their own: "words" is the system's
// default list (a link to one of the others), the rest are notes and leftovers.
bool isWordList(const QFileInfo& file) {
    const QString name = file.fileName();
    // A file named English is skipped so it cannot appear beside the shipped entry. isSafeName
    // also drops every name holding a dot, space or other punctuation, such as "words.txt".
    return file.isFile() && file.isReadable() && name != QLatin1String("words") &&
           !name.startsWith(QLatin1String("README"), Qt::CaseInsensitive) &&
           name != SpellLanguages::English() && SpellLanguages::isSafeName(name);
}

} // namespace

QList<SpellLanguage> SpellLanguages::list() const {
    // English comes first and is present even when there is no folder.
    QList<SpellLanguage> languages{{English(), QString()}};
    if (m_folder.isEmpty()) return languages;
    const QFileInfoList files =
        QDir(m_folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& file : files) {
        if (isWordList(file)) languages.append({file.fileName(), languageOf(file.fileName())});
    }
    return languages;
}

QStringList SpellLanguages::names() const {
    QStringList names;
    for (const SpellLanguage& language : list())
        names.append(language.name);
    return names;
}

bool SpellLanguages::isInstalled(const QString& name) const {
    // English counts as installed whatever the folder holds.
    return name == English() || !wordListPath(name).isEmpty();
}

QString SpellLanguages::wordListPath(const QString& name) const {
    // The name is checked before it is joined to the folder, so "../x" never becomes a path;
    // "English" gives "" because isWordList rejects it.
    if (m_folder.isEmpty() || !isSafeName(name)) return {};
    const QFileInfo file(QDir(m_folder).filePath(name));
    return isWordList(file) ? file.filePath() : QString();
}

bool SpellLanguages::isSafeName(const QString& name) {
    // The 100-character cap keeps the derived dictionary file names short.
    return !name.isEmpty() && name.size() <= 100 &&
           std::all_of(name.begin(), name.end(), [](QChar c) {
               const char16_t u = c.unicode();
               return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                      (u >= u'0' && u <= u'9') || u == u'-' || u == u'_' || u == u'+';
           });
}

QString SpellLanguages::dictionaryFileName(const QString& name) {
    // English keeps its own file name; every other name must pass isSafeName first.
    if (name == English()) return QStringLiteral("dictionary.dat");
    if (!isSafeName(name)) return {};
    return QStringLiteral("dictionary-") + name + QStringLiteral(".dat");
}

QString SpellLanguages::languageOf(const QString& name) {
    // Debian's word-list packages and the names their lists take.
    static const QHash<QString, QString> languages{
        {QStringLiteral("american-english"), QStringLiteral("American English")},
        {QStringLiteral("british-english"), QStringLiteral("British English")},
        {QStringLiteral("canadian-english"), QStringLiteral("Canadian English")},
        {QStringLiteral("ngerman"), QStringLiteral("German")},
        {QStringLiteral("ogerman"), QStringLiteral("German, old spelling")},
        {QStringLiteral("swiss"), QStringLiteral("Swiss German")},
        {QStringLiteral("french"), QStringLiteral("French")},
        {QStringLiteral("spanish"), QStringLiteral("Spanish")},
        {QStringLiteral("italian"), QStringLiteral("Italian")},
        {QStringLiteral("portuguese"), QStringLiteral("Portuguese")},
        {QStringLiteral("brazilian"), QStringLiteral("Brazilian Portuguese")},
        {QStringLiteral("catalan"), QStringLiteral("Catalan")},
        {QStringLiteral("galician-minimos"), QStringLiteral("Galician")},
        {QStringLiteral("dutch"), QStringLiteral("Dutch")},
        {QStringLiteral("danish"), QStringLiteral("Danish")},
        {QStringLiteral("swedish"), QStringLiteral("Swedish")},
        {QStringLiteral("bokmaal"), QStringLiteral("Norwegian Bokmål")},
        {QStringLiteral("nynorsk"), QStringLiteral("Norwegian Nynorsk")},
        {QStringLiteral("faroese"), QStringLiteral("Faroese")},
        {QStringLiteral("polish"), QStringLiteral("Polish")},
        {QStringLiteral("ukrainian"), QStringLiteral("Ukrainian")},
        {QStringLiteral("bulgarian"), QStringLiteral("Bulgarian")},
        {QStringLiteral("irish"), QStringLiteral("Irish")},
        {QStringLiteral("manx"), QStringLiteral("Manx")},
    };
    // An exact package name wins before any size suffix is tried.
    const auto found = languages.constFind(name);
    if (found != languages.constEnd()) return *found;
    // The larger and smaller English lists: american-english-huge, british-english-small, ...
    for (const char* size : {"-small", "-large", "-huge", "-insane"}) {
        const QString suffix = QString::fromLatin1(size);
        // "american-english-huge" loses "-huge" and gives "American English". A stem the table
        // lacks gives "" through value()'s default.
        if (name.endsWith(suffix)) return languages.value(name.chopped(suffix.size()));
    }
    // Unknown names show only the file name in the caption.
    return {};
}

} // namespace tavo
