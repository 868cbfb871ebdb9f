#include "cli/SearchCommands.h"

#include "cli/InputSlices.h"
#include "search/PlainSearch.h"
#include "search/RegExp.h"
#include "search/StreamedReplace.h"

namespace tavo::cli {

namespace {

// Replace All of a plain text that StreamedReplace can do on the bytes: the input streams
// through a slice at a time, and only if it has to does the rest go the whole-text way.
int replaceStreamed(CliRun& run, const QString& find, const QString& replacement, bool matchCase) {
    if (run.converts()) {
        run.writeText(ReplacePlainAll(run.inputText(), find, replacement, matchCase));
        return 0;
    }
    StreamedReplace replacer(find, replacement, matchCase);
    InputSlices input;
    QByteArray out;
    qsizetype streamed = 0; // input bytes replaced and written already
    for (qsizetype keep = 0;;) {
        const bool more = input.next(keep);
        const qsizetype used = replacer.replace(input.bytes(), !more, out);
        if (used == StreamedReplace::WholeText) {
            run.setInput(input.rest(0), streamed > 0);
            run.writeText(ReplacePlainAll(run.inputText(), find, replacement, matchCase));
            return 0;
        }
        if (!run.writeNow(out.constData(), out.size())) return 1;
        out.resize(0);
        if (!more) return 0;
        keep = input.size() - used;
        streamed += used;
    }
}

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
    // An empty find string replaces nothing: the input comes back as it was.
    if (find.isEmpty()) return replaceStreamed(run, QString(), QString(), true);
    if (!regex && StreamedReplace::canStream(find, replacement))
        return replaceStreamed(run, find, replacement, matchCase);
    const QString text = run.inputText();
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
