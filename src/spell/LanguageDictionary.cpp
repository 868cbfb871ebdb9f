/*
 * Finds or makes a language's dictionary file in the data folder. pathIn keeps the path inside
 * that folder. prepare returns an existing or shipped file at once; otherwise it reads the
 * installed word list, builds the dictionary with DictionaryMaker while reporting to Progress, and
 * writes the bytes. Each failure sets error and leaves the path empty, while a stop sets cancelled
 * instead.
 */
#include "spell/LanguageDictionary.h"

#include "core/Progress.h"
#include "core/TextFile.h"
#include "spell/DictionaryMaker.h"
#include "spell/SpellLanguages.h"

#include <QDir>
#include <QFileInfo>

namespace tavo {

QString LanguageDictionary::pathIn(const QString& dataFolder, const QString& name) {
    const QString fileName = SpellLanguages::dictionaryFileName(name);
    if (dataFolder.isEmpty() || fileName.isEmpty()) return {};
    const QDir folder(dataFolder);
    const QString path = folder.absoluteFilePath(fileName);
    // The name is checked already; this keeps the promise even if that check ever widens.
    if (QFileInfo(path).absolutePath() != folder.absolutePath()) return {};
    return path;
}

PreparedDictionary LanguageDictionary::prepare(const SpellLanguages& languages, const QString& name,
                                               const QString& dataFolder, Progress* progress) {
    PreparedDictionary result;
    const QString path = pathIn(dataFolder, name);
    if (path.isEmpty()) {
        result.error = dataFolder.isEmpty()
                           ? QStringLiteral("There is no data folder to keep the dictionary in.")
                           : QStringLiteral("\"%1\" is no word list's name.").arg(name);
        return result;
    }
    // English is the shipped list; a list made once keeps the words added to it, even
    // after its package is removed.
    const QFileInfo existing(path);
    // English is not checked on disk here. An existing file, even a dangling symbolic link, is
    // returned without being rebuilt.
    if (name == SpellLanguages::English() || existing.exists() || existing.isSymLink()) {
        result.path = path;
        return result;
    }
    const QString listPath = languages.wordListPath(name);
    if (listPath.isEmpty()) {
        result.error = QStringLiteral("The word list \"%1\" is not installed in %2.")
                           .arg(name, QDir::toNativeSeparators(languages.folder()));
        return result;
    }
    const LoadedText list = TextFile::load(listPath);
    if (!list.ok) {
        result.error = listPath + QStringLiteral(": ") + list.error;
        return result;
    }
    // total and done both count the list's characters, which matches what make reports.
    if (progress) progress->total = list.text.size();
    const DictionaryMaker::Result made =
        DictionaryMaker::make(list.text, DictionaryMaker::Encoding::Utf8WhenNeeded,
                              [progress](qsizetype done, qsizetype) {
                                  if (!progress) return true;
                                  progress->done = done;
                                  return !progress->cancelled();
                              });
    // make fails only when the step returned false, so this is a cancel and nothing is written.
    if (!made.ok) {
        result.cancelled = true;
        return result;
    }
    // The folder is created first so that a first write has somewhere to go.
    QDir().mkpath(dataFolder);
    const SaveResult saved = TextFile::writeBytes(path, made.bytes);
    if (!saved.ok) {
        result.error = path + QStringLiteral(": ") + saved.error;
        return result;
    }
    result.path = path;
    result.made = true;
    return result;
}

} // namespace tavo
