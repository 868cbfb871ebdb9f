#include "cli/SpellCommands.h"

#include "shell/DataFolder.h"
#include "spell/Dictionary.h"
#include "spell/SpellFuncs.h"

#include <QDir>
#include <QFileInfo>

namespace tavo::cli {

namespace {

const QString DictionaryName = QStringLiteral("dictionary.dat");

// The dictionary named by --dictionary, else the user's (the one Tavo adds words to),
// else the shipped one. False (after the message) on a bad --dictionary.
bool loadDictionary(CliRun& run, Dictionary* dictionary, int* status) {
    bool missing = false;
    const std::optional<QString> option = run.takeOption(QStringLiteral("--dictionary"), &missing);
    if (missing) {
        *status = run.reject(QStringLiteral("--dictionary needs a file name"));
        return false;
    }
    QString path;
    if (option) {
        // A mistyped name would otherwise report every word as misspelled.
        path = QDir::current().absoluteFilePath(*option);
        if (!QFileInfo(path).isFile()) {
            *status = run.reject(QStringLiteral("no dictionary file \"%1\"").arg(*option));
            return false;
        }
    } else {
        const QString folder = UserDataFolder();
        if (!folder.isEmpty() && QFileInfo(QDir(folder).filePath(DictionaryName)).isFile())
            path = QDir(folder).filePath(DictionaryName);
        else
            path = FindDefaultFile(DictionaryName);
        if (path.isEmpty())
            run.message(QStringLiteral("No dictionary.dat found: every word is unknown."));
    }
    *dictionary = Dictionary(path);
    // Checked against an empty list instead, every word would be listed as misspelled.
    if (!dictionary->LoadDictionary()) {
        *status = run.reject(
            QStringLiteral("can't read dictionary \"%1\": %2").arg(path, dictionary->loadError()));
        return false;
    }
    return true;
}

int spell(CliRun& run) {
    Dictionary dictionary;
    int status = 0;
    if (!loadDictionary(run, &dictionary, &status)) return status;
    if (!run.args.isEmpty())
        return run.reject(QStringLiteral("unexpected argument \"%1\"").arg(run.args.first()));
    const QStringList words = FindMisspelledWords(run.inputText(), dictionary);
    if (!words.isEmpty())
        run.writeText(words.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    return 0;
}

int suggest(CliRun& run) {
    Dictionary dictionary;
    int status = 0;
    if (!loadDictionary(run, &dictionary, &status)) return status;
    if (run.args.size() != 1)
        return run.reject(run.args.isEmpty() ? QStringLiteral("suggest needs a WORD")
                                             : QStringLiteral("suggest takes one WORD"));
    const Suggestions suggestions = GetSuggestions(run.args.first(), dictionary);
    QStringList lines;
    for (qsizetype i = 0; i < suggestions.items.size(); ++i) {
        const Suggestion& s = suggestions.items.at(i);
        lines << QStringLiteral("%1 %2 %3")
                     .arg(i == suggestions.selected ? QStringLiteral("*") : QStringLiteral(" "),
                          s.word)
                     .arg(s.score);
    }
    run.writeLines(lines);
    return 0;
}

} // namespace

void addSpellCommands(CliCommands& commands) {
    commands.append({QStringLiteral("spell"), QStringLiteral("[--dictionary FILE]"),
                     QStringLiteral("lists the misspelled words, once each, sorted"), spell});
    commands.append({QStringLiteral("suggest"), QStringLiteral("WORD [--dictionary FILE]"),
                     QStringLiteral("suggestions for WORD with their scores; * marks the "
                                    "one selected"),
                     suggest});
}

} // namespace tavo::cli
