/*
 * Provides spell and suggest. Both use loadDictionary to pick and load a dictionary from
 * --dictionary, --language or the default places. loadDictionary takes its options out of run.args
 * first, so each command's own argument check sees only what is left. The helpers report failure
 * by returning false and writing an exit status to *status, which the commands return as is. spell
 * writes each misspelled word on its own line through writeText. suggest writes one line per
 * suggestion: a selection mark, the word and its score.
 */
#include "cli/SpellCommands.h"

#include "shell/DataFolder.h"
#include "spell/Dictionary.h"
#include "spell/DictionaryMaker.h"
#include "spell/LanguageDictionary.h"
#include "spell/SpellFuncs.h"
#include "spell/SpellLanguages.h"

#include <QDir>
#include <QFileInfo>

namespace tavo::cli {

namespace {

const QString DictionaryName = QStringLiteral("dictionary.dat");

// The dictionary of --language NAME: the data folder's "dictionary-NAME.dat", made from
// the installed word list on first use as the window does. Where the data folder cannot
// take it, the list is made for this run only. False (after the message) when it cannot
// be had.
bool loadLanguage(CliRun& run, const QString& name, Dictionary* dictionary, int* status) {
    const SpellLanguages languages;
    const QString folder = UserDataFolder();
    // The path a prepared dictionary for this name would have; an empty path counts as not made.
    const QString made = LanguageDictionary::pathIn(folder, name);
    // A list made once stays usable after its package has gone.
    const bool known =
        SpellLanguages::isSafeName(name) &&
        (languages.isInstalled(name) || (!made.isEmpty() && QFileInfo(made).isFile()));
    // isSafeName is tested first, so the installed and on-disk checks only ever see names it
    // accepts.
    if (!known) {
        *status = run.reject(QStringLiteral("unknown language \"%1\"; installed: %2")
                                 .arg(name, languages.names().join(QStringLiteral(", "))));
        return false;
    }
    // A non-empty path means the dictionary file is there to load; an empty one comes with an
    // error text, and the list is then built in memory instead.
    const PreparedDictionary prepared = LanguageDictionary::prepare(languages, name, folder);
    if (!prepared.path.isEmpty()) {
        *dictionary = Dictionary(prepared.path);
    } else {
        run.message(prepared.error + QStringLiteral(" The dictionary is made for this run only."));
        // The word list is read like a document, so ok and error tell whether the read worked.
        const LoadedText list = TextFile::load(languages.wordListPath(name));
        if (!list.ok) {
            *status = run.reject(QStringLiteral("can't read word list \"%1\": %2")
                                     .arg(languages.wordListPath(name), list.error));
            return false;
        }
        *dictionary = Dictionary();
        // The made dictionary's bytes are decoded back to text and handed to setText, so this
        // fallback writes nothing to the data folder.
        dictionary->setText(
            TextFile::decode(
                DictionaryMaker::make(list.text, DictionaryMaker::Encoding::Utf8WhenNeeded).bytes)
                .text);
    }
    return true;
}

// The dictionary named by --dictionary or --language, else the user's (the one Tavo adds
// words to), else the shipped one. False (after the message) on a bad option.
bool loadDictionary(CliRun& run, Dictionary* dictionary, int* status) {
    bool missing = false;
    const std::optional<QString> option = run.takeOption(QStringLiteral("--dictionary"), &missing);
    // Checked right after each option, so a missing --language value is never blamed on
    // --dictionary.
    if (missing) {
        *status = run.reject(QStringLiteral("--dictionary needs a file name"));
        return false;
    }
    const std::optional<QString> language = run.takeOption(QStringLiteral("--language"), &missing);
    if (missing) {
        *status = run.reject(QStringLiteral("--language needs a word list's name"));
        return false;
    }
    // Giving both options is an error, and it is reported before either one is checked further.
    if (option && language) {
        *status = run.reject(QStringLiteral("--dictionary and --language do not go together"));
        return false;
    }
    QString path;
    if (option) {
        // A mistyped name would otherwise report every word as misspelled.
        path = QDir::current().absoluteFilePath(*option);
        // A relative name is resolved against the working directory before it is tested.
        if (!QFileInfo(path).isFile()) {
            *status = run.reject(QStringLiteral("no dictionary file \"%1\"").arg(*option));
            return false;
        }
        *dictionary = Dictionary(path);
    } else if (language && *language != SpellLanguages::English()) {
        // English does not take this branch: --language English loads the same default dictionary
        // as no option at all.
        if (!loadLanguage(run, *language, dictionary, status)) return false;
    } else {
        // The user's dictionary in the data folder wins over the shipped one; with no data folder,
        // the search goes straight to FindDefaultFile.
        const QString folder = UserDataFolder();
        if (!folder.isEmpty() && QFileInfo(QDir(folder).filePath(DictionaryName)).isFile())
            path = QDir(folder).filePath(DictionaryName);
        else
            path = FindDefaultFile(DictionaryName);
        // This is a warning, not a rejection: the run goes on with the empty path.
        if (path.isEmpty())
            run.message(QStringLiteral("No dictionary.dat found: every word is unknown."));
        *dictionary = Dictionary(path);
    }
    // Checked against an empty list instead, every word would be listed as misspelled.
    if (!dictionary->LoadDictionary()) {
        *status = run.reject(QStringLiteral("can't read dictionary \"%1\": %2")
                                 .arg(dictionary->path(), dictionary->loadError()));
        return false;
    }
    return true;
}

// The dictionary options are taken before the argument check, so an unexpected argument is
// reported only after a dictionary has loaded.
int spell(CliRun& run) {
    Dictionary dictionary;
    int status = 0;
    if (!loadDictionary(run, &dictionary, &status)) return status;
    if (!run.args.isEmpty())
        return run.reject(QStringLiteral("unexpected argument \"%1\"").arg(run.args.first()));
    const QStringList words = FindMisspelledWords(run.inputText(), dictionary);
    // Nothing is written when every word is known; each word ends with CR LF, which writeText
    // turns into the output's style, e.g. "teh" and "wrod" give "teh\r\nwrod\r\n".
    if (!words.isEmpty())
        run.writeText(words.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    return 0;
}

int suggest(CliRun& run) {
    Dictionary dictionary;
    int status = 0;
    if (!loadDictionary(run, &dictionary, &status)) return status;
    // The dictionary options are already gone from args, so exactly WORD must remain.
    if (run.args.size() != 1)
        return run.reject(run.args.isEmpty() ? QStringLiteral("suggest needs a WORD")
                                             : QStringLiteral("suggest takes one WORD"));
    const Suggestions suggestions = GetSuggestions(run.args.first(), dictionary);
    QStringList lines;
    for (qsizetype i = 0; i < suggestions.items.size(); ++i) {
        const Suggestion& s = suggestions.items.at(i);
        // Each line is a mark, the word and the score, separated by spaces: '*' marks the index
        // equal to selected, otherwise a space keeps the columns aligned, e.g. "* the 5" for a
        // selected "the" scoring 5.
        lines << QStringLiteral("%1 %2 %3")
                     .arg(i == suggestions.selected ? QStringLiteral("*") : QStringLiteral(" "),
                          s.word)
                     .arg(s.score);
    }
    // The lines are written in UTF-8 with an LF after each unless the options give another
    // encoding or style.
    run.writeLines(lines);
    return 0;
}

} // namespace

// spell and suggest take the same dictionary options, since both go through loadDictionary.
void addSpellCommands(CliCommands& commands) {
    commands.append(
        {QStringLiteral("spell"), QStringLiteral("[--language NAME] [--dictionary FILE]"),
         QStringLiteral("lists the misspelled words, once each, sorted; --language checks "
                        "against an installed word list (English or a name from "
                        "/usr/share/dict), --dictionary against a dictionary file"),
         spell});
    commands.append({QStringLiteral("suggest"),
                     QStringLiteral("WORD [--language NAME] [--dictionary FILE]"),
                     QStringLiteral("suggestions for WORD with their scores; * marks the "
                                    "one selected"),
                     suggest});
}

} // namespace tavo::cli
