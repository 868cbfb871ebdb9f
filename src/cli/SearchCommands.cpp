#include "cli/SearchCommands.h"

#include "search/PlainSearch.h"
#include "search/RegExp.h"

namespace tavo::cli {

namespace {

// The Replace dialog's Replace All on the whole input. Letters match either case unless
// --match-case is given.
int replaceAll(CliRun& run) {
    const bool regex = run.takeFlag(QStringLiteral("--regex"));
    const bool matchCase = run.takeFlag(QStringLiteral("--match-case"));
    if (run.args.size() != 2)
        return run.reject(QStringLiteral(
            "usage: tavo-text replace-all FIND REPLACEMENT [--regex] [--match-case]"));
    const QString find = run.args[0];
    const QString replacement = run.args[1];
    const QString text = run.inputText();
    if (find.isEmpty()) {
        run.writeText(text);
        return 0;
    }
    if (!regex) {
        run.writeText(ReplacePlainAll(text, find, replacement, matchCase));
        return 0;
    }
    // As in the dialog: the whole pattern is group 1, so $1 is the match and the
    // pattern's own groups start at $2. An empty replacement deletes the matches.
    QString pattern = u'(' + find + u')';
    pattern.remove(QStringLiteral("\r\n"));
    const RegExp re(pattern, {.ignoreCase = !matchCase, .global = true});
    if (!re.isValid())
        return run.reject(QStringLiteral("invalid regular expression ") + find +
                          QStringLiteral(": ") + re.errorString());
    const QString result = re.replace(text, replacement);
    if (re.hasError()) {
        run.message(QStringLiteral("search stopped: ") + re.errorString());
        return 1;
    }
    run.writeText(result);
    return 0;
}

} // namespace

void addSearchCommands(CliCommands& commands) {
    commands.append({QStringLiteral("replace-all"),
                     QStringLiteral("FIND REPLACEMENT [--regex] [--match-case]"),
                     QStringLiteral("replaces every occurrence (or regular-expression match, "
                                    "$1 being the whole match); case ignored unless "
                                    "--match-case"),
                     replaceAll});
}

} // namespace tavo::cli
