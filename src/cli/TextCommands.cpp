/*
 * Registers the Text menu's transforms as tavo-text commands, each one a name, a usage, a
 * description and a function that takes a CliRun. Every command first checks its arguments and
 * answers a wrong count or a bad value through run.reject. It then reads the input as text and
 * writes one result with writeText. Upper, lower and toggle case and sort-lines can skip decoding
 * while the input is plain ASCII, and those paths hand the input back through setInput as soon as
 * it turns out not to be. Commands whose result can grow ask TransformRefused for a refusal
 * message before they build it.
 */
#include "cli/TextCommands.h"

#include "cli/InputSlices.h"
#include "shell/DataFolder.h"
#include "text/CaseTransforms.h"
#include "text/LineLayout.h"
#include "text/LineStripping.h"
#include "text/TransformRefused.h"
#include "text/VulgarWordList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <functional>

namespace tavo::cli {

namespace {

using Transform = std::function<QString(const QString&)>;

// A command without arguments that runs transform over the whole input.
CliCommand plain(const char* name, const char* description, Transform transform) {
    // The name is converted once and captured by value, so the error message and the registered
    // name are the same string.
    const QString commandName = QString::fromLatin1(name);
    return {commandName, QString(), QString::fromLatin1(description),
            [commandName, transform](CliRun& run) {
                // Any leftover argument is refused, so a misspelled option never runs the
                // transform silently.
                if (!run.args.isEmpty())
                    return run.reject(QStringLiteral("%1 takes no arguments.").arg(commandName));
                run.writeText(transform(run.inputText()));
                return 0;
            }};
}

// Upper, lower and toggle case change every character on its own and never touch a line
// break, and plain ASCII reads the same in UTF-8 and Windows-1252. So while the input is
// plain ASCII it streams through in slices changed in place, which keeps a large input out
// of memory; from the first other byte on, the rest is read whole and changed as a
// document. Whether the whole input is UTF-8 depends on that rest alone. An input that
// starts with a UTF-16 or UTF-32 mark never streams (UTF-32 BE starts with two NULs).
CliCommand caseCommand(const char* name, const char* description, CaseChange change,
                       Transform transform) {
    const QString commandName = QString::fromLatin1(name);
    return {commandName, QString(), QString::fromLatin1(description),
            [commandName, change, transform](CliRun& run) {
                if (!run.args.isEmpty())
                    return run.reject(QStringLiteral("%1 takes no arguments.").arg(commandName));
                // While the run converts, streaming is skipped and the whole input goes through
                // the document transform.
                if (run.converts()) {
                    run.writeText(transform(run.inputText()));
                    return 0;
                }
                InputSlices input;
                // first is true only for the first slice, so only the very start of the input is
                // checked for a wide mark.
                for (bool first = true; input.next(); first = false) {
                    // changed is the count of leading bytes changed in place; a first slice that
                    // starts with a UTF-16 or UTF-32 mark counts 0, so nothing of it is changed or
                    // written here.
                    const qsizetype changed =
                        first && TextFile::startsWithWideMark(input.bytes())
                            ? 0
                            : ChangeAsciiCase(input.data(), input.size(), change);
                    // Each changed prefix is written at once; a failed write ends the command with
                    // status 1.
                    if (!run.writeNow(input.data(), changed)) return 1;
                    // A slice that was not changed to its end holds the first non-ASCII byte, or
                    // starts with a wide mark.
                    if (changed < input.size()) {
                        // The flag is false only when nothing at all came before this rest, as
                        // with a wide mark at offset 0; then the rest is the whole input.
                        run.setInput(input.rest(changed), !first || changed > 0);
                        run.writeText(transform(run.inputText()));
                        return 0;
                    }
                }
                // Every slice was plain ASCII and has been written, so nothing is left to
                // transform.
                return 0;
            }};
}

// The user's copy of a data file when there is one, else the shipped default ("" when
// neither exists). The window keeps its data under the company's and program's names,
// so the folder is looked up under those.
QString dataFile(const QString& name) {
    // QStandardPaths builds AppDataLocation from the application's organization and application
    // names, so these are swapped for the window's names only for that one lookup.
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName(QStringLiteral("Oskarn"));
    QCoreApplication::setApplicationName(QStringLiteral("Tavo"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The command line's own names are put back at once, so nothing after this sees the window's
    // names.
    QCoreApplication::setOrganizationName(organization);
    QCoreApplication::setApplicationName(application);
    // An empty folder yields no user path, which skips straight to the shipped copy.
    const QString user = folder.isEmpty() ? QString() : QDir(folder).filePath(name);
    if (!user.isEmpty() && QFileInfo(user).isFile()) return user;
    const QString defaults = FindDefaultsFolder();
    const QString shipped = defaults.isEmpty() ? QString() : QDir(defaults).filePath(name);
    // The user's copy wins over the shipped one; with neither, the caller gets an empty path.
    if (!shipped.isEmpty() && QFileInfo(shipped).isFile()) return shipped;
    return {};
}

// Checks that a command got exactly the arguments it names.
bool hasArguments(CliRun& run, const QString& command, const QString& usage, int count,
                  int* status) {
    // On a wrong count, status receives the reject code and the caller returns it. For example,
    // "wrap" with no argument gives "wrap needs WIDTH.", and with two gives "wrap takes only
    // WIDTH.".
    if (run.args.size() == count) return true;
    *status = run.reject(run.args.size() < count
                             ? QStringLiteral("%1 needs %2.").arg(command, usage)
                             : QStringLiteral("%1 takes only %2.").arg(command, usage));
    return false;
}

int maskVulgar(CliRun& run) {
    bool missing = false;
    // missing is set when --list is given with no FILE after it; the option and its value are
    // taken out of args before the count check below.
    const std::optional<QString> list = run.takeOption(QStringLiteral("--list"), &missing);
    if (missing) return run.reject(QStringLiteral("--list needs a FILE."));
    if (!run.args.isEmpty())
        return run.reject(QStringLiteral("mask-vulgar takes only --list FILE."));
    QString path;
    if (list) {
        path = *list;
        // A list named on the command line must exist, while a missing default list is passed on
        // as an empty path.
        if (!QFileInfo(path).isFile())
            return run.reject(QStringLiteral("Can't read word list: %1").arg(path));
    } else {
        path = dataFile(VulgarWordList::fileName());
    }
    VulgarWordList words(path);
    run.writeText(MaskVulgarWords(run.inputText(), words));
    return 0;
}

int wrap(CliRun& run) {
    int status = 0;
    if (!hasArguments(run, QStringLiteral("wrap"), QStringLiteral("WIDTH"), 1, &status))
        return status;
    // An unusable WIDTH gives no value; the description promises 10 or more.
    const std::optional<int> width = WrapWidthFromAnswer(run.args.at(0));
    if (!width) return run.reject(WrapWidthRejected());
    run.writeText(WrapLines(run.inputText(), *width));
    return 0;
}

int insertAtColumn(CliRun& run) {
    int status = 0;
    if (!hasArguments(run, QStringLiteral("insert-at-column"), QStringLiteral("TEXT COLUMN"), 2,
                      &status))
        return status;
    const QString insert = run.args.at(0);
    // An empty TEXT is refused here, before any line is looked at.
    if (insert.isEmpty()) return run.reject(QStringLiteral("TEXT must not be empty."));
    // A blank COLUMN gets its own message; anything else unusable is reported as being below 0.
    if (run.args.at(1).trimmed().isEmpty())
        return run.reject(QStringLiteral("COLUMN must not be empty."));
    const std::optional<int> column = InsertColumnFromAnswer(run.args.at(1));
    if (!column) return run.reject(QStringLiteral("COLUMN must be 0 or more."));
    const QString text = run.inputText();
    // The result's length is worked out from the input, TEXT and COLUMN without building it; an
    // empty message means the length is acceptable.
    const QString tooLong =
        TransformRefused::lengthRejected(InsertAtColumnLength(text, insert, *column));
    if (!tooLong.isEmpty()) return run.reject(tooLong);
    run.writeText(InsertAtColumn(text, insert, *column));
    return 0;
}

// Right and center pad every line to the longest one: a result too long is refused before
// it is built.
CliCommand justify(const char* name, const char* description, JustifyMode mode) {
    const QString commandName = QString::fromLatin1(name);
    return {
        commandName, QString(), QString::fromLatin1(description), [commandName, mode](CliRun& run) {
            if (!run.args.isEmpty())
                return run.reject(QStringLiteral("%1 takes no arguments.").arg(commandName));
            const QString text = run.inputText();
            // The padded length is measured first, so a result that would be refused is never
            // built.
            const QString tooLong = TransformRefused::lengthRejected(JustifiedLength(text, mode));
            if (!tooLong.isEmpty()) return run.reject(tooLong);
            run.writeText(JustifyLines(text, mode));
            return 0;
        }};
}

// Both line filters share this builder: keep decides whether the lines holding TEXT stay or go,
// and TEXT is the single required argument.
CliCommand filter(const char* name, const char* description, KeepLines keep) {
    const QString commandName = QString::fromLatin1(name);
    return {commandName, QStringLiteral("TEXT"), QString::fromLatin1(description),
            [commandName, keep](CliRun& run) {
                int status = 0;
                if (!hasArguments(run, commandName, QStringLiteral("TEXT"), 1, &status))
                    return status;
                run.writeText(FilterLines(run.inputText(), run.args.at(0), keep));
                return 0;
            }};
}

int stripColumns(CliRun& run) {
    int status = 0;
    if (!hasArguments(run, QStringLiteral("strip-columns"), QStringLiteral("FIRST LAST"), 2,
                      &status))
        return status;
    // Both answers are parsed together and give no range when either one is 0; the description
    // lets LAST be -1 for the end of the line.
    const auto range = StripColumnsFromAnswers(run.args.at(0), run.args.at(1));
    if (!range) return run.reject(QStringLiteral("FIRST and LAST must not be 0."));
    run.writeText(StripColumns(run.inputText(), range->first, range->second));
    return 0;
}

int stripLeading(CliRun& run) {
    int status = 0;
    if (!hasArguments(run, QStringLiteral("strip-leading"), QStringLiteral("PREFIX"), 1, &status))
        return status;
    // An empty PREFIX is refused before the lines are stripped.
    if (run.args.at(0).isEmpty()) return run.reject(QStringLiteral("PREFIX must not be empty."));
    run.writeText(StripLeadingText(run.inputText(), run.args.at(0)));
    return 0;
}

// Plain ASCII is sorted as it is, without decoding and encoding it, in half the memory;
// any other input is sorted as a document.
int sortLines(CliRun& run) {
    // As with every command here, run.args holds only what is left after the encoding options.
    if (!run.args.isEmpty()) return run.reject(QStringLiteral("sort-lines takes no arguments."));
    if (run.converts()) {
        run.writeText(SortLines(run.inputText()));
        return 0;
    }
    // Reading the bytes loads the whole input, because sorting needs all of its lines.
    const QByteArray bytes = run.readInputBytes();
    if (!TextFile::isPlainAscii(bytes)) {
        // Input that is not plain ASCII is handed back, so inputText decodes it as a document.
        run.setInput(bytes);
        run.writeText(SortLines(run.inputText()));
        return 0;
    }
    // The ASCII lines are sorted as bytes and written as they are, with no decoding or encoding
    // step.
    run.writeBytes(SortAsciiLines(bytes));
    return 0;
}

} // namespace

// Commands are appended in this order; main picks the first whose name matches. Upper, lower and
// toggle case take the streaming builder, while proper and clown case take the plain one.
void addTextCommands(CliCommands& commands) {
    commands.append(
        caseCommand("upper-case", "every letter upper case", CaseChange::Upper, UpperCase));
    commands.append(
        caseCommand("lower-case", "every letter lower case", CaseChange::Lower, LowerCase));
    commands.append(
        plain("proper-case", "first letter of every word upper case, the rest lower", ProperCase));
    commands.append(
        caseCommand("toggle-case", "case of every letter swapped", CaseChange::Toggle, ToggleCase));
    commands.append(
        plain("clown-case", "odd positions upper case, even positions lower case", ClownCase));
    commands.append(plain("scramble", "the same characters in random order",
                          [](const QString& t) { return ScrambleText(t); }));
    commands.append(plain("reverse", "characters in reverse order, line breaks kept", ReverseText));
    commands.append(plain("special-characters", "(c), (r) and (tm) replaced by their symbols",
                          SpecialCharacters));
    commands.append(plain("tabs-to-spaces", "every tab replaced by three spaces", TabsToSpaces));
    commands.append(
        {QStringLiteral("mask-vulgar"), QStringLiteral("[--list FILE]"),
         QStringLiteral("listed words replaced by asterisks (default list: vulgar.txt)"),
         maskVulgar});
    commands.append(justify("justify-left", "lines trimmed, tabs made spaces", JustifyLeft));
    commands.append(
        justify("justify-right", "lines trimmed and aligned on the right", JustifyRight));
    commands.append(justify("justify-center", "lines trimmed and centred", JustifyCenter));
    commands.append({QStringLiteral("wrap"), QStringLiteral("WIDTH"),
                     QStringLiteral("lines broken to at most WIDTH characters (10 or more)"),
                     wrap});
    commands.append(plain("unwrap", "lines joined into paragraphs", UnwrapLines));
    commands.append({QStringLiteral("insert-at-column"), QStringLiteral("TEXT COLUMN"),
                     QStringLiteral("TEXT inserted after COLUMN characters of every line"),
                     insertAtColumn});
    commands.append(plain("double-spacing", "every line break doubled", DoubleSpacing));
    commands.append(plain("join-lines", "every line break removed", JoinLines));
    commands.append(
        plain("strip-blank-lines", "empty and all-space lines removed", StripBlankLines));
    commands.append(filter("strip-lines-containing", "lines containing TEXT removed (any case)",
                           KeepLines::WithoutContent));
    commands.append(filter("strip-lines-not-containing",
                           "lines not containing TEXT removed (any case)", KeepLines::WithContent));
    commands.append(
        {QStringLiteral("strip-columns"), QStringLiteral("FIRST LAST"),
         QStringLiteral("columns FIRST to LAST cut from every line (LAST -1: to the end)"),
         stripColumns});
    commands.append(plain("strip-tabs", "every tab replaced by one space", StripTabs));
    commands.append(plain("strip-trailing-spaces", "spaces at the end of every line removed",
                          StripTrailingSpaces));
    commands.append({QStringLiteral("strip-leading"), QStringLiteral("PREFIX"),
                     QStringLiteral("PREFIX removed from the start of every line, repeatedly"),
                     stripLeading});
    commands.append(plain("compress-spaces", "every run of spaces shrunk to one",
                          [](const QString& t) { return CollapseRuns(t, QStringLiteral(" ")); }));
    commands.append(plain("compress-tabs", "every run of tabs shrunk to one",
                          [](const QString& t) { return CollapseRuns(t, QStringLiteral("\t")); }));
    commands.append({QStringLiteral("sort-lines"), QString(),
                     QStringLiteral("lines sorted by character code"), sortLines});
}

} // namespace tavo::cli
