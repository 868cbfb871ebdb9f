/*
 * Adds the document commands to the table: HTML stripping and compression, spelled-out numbers,
 * the readability report, and the keyphrase encode and decode pair. Two helpers build the entries.
 * Their run lambdas capture the name and behaviour by value, so each entry stays valid after the
 * helper returns. Every run checks its arguments first and rejects before any input is read. It
 * then reads the whole input as text and writes the result through writeText, which keeps the
 * input's encoding and line-break style.
 */
#include "cli/DocumentCommands.h"

#include "text/HtmlTransforms.h"
#include "text/KeyphraseCipher.h"
#include "text/NumberWords.h"
#include "text/ReadabilityReport.h"

namespace tavo::cli {

namespace {

// A command that turns the whole input into its output and takes no arguments.
CliCommand textCommand(const QString& name, const QString& description,
                       QString (*transform)(const QString&)) {
    // The name is captured by value so the reject message names the right command; transform is a
    // plain function pointer, so only stateless functions fit here.
    return {name, QString(), description, [name, transform](CliRun& run) {
                if (!run.args.isEmpty())
                    return run.reject(name + QStringLiteral(" takes no arguments"));
                // inputText has CR LF breaks inside, and writeText turns them back into the
                // input's own style.
                run.writeText(transform(run.inputText()));
                return 0;
            }};
}

// decode picks the cipher's direction: false for encode, true for decode, behind one shared
// argument check.
CliCommand cipherCommand(const QString& name, const QString& description, bool decode) {
    return {name, QStringLiteral("KEYPHRASE"), description, [name, decode](CliRun& run) {
                // Exactly one argument is allowed, so a keyphrase with spaces must be quoted as a
                // single word; an empty one never reaches KeyphraseCipher.
                if (run.args.size() != 1 || run.args.first().isEmpty())
                    return run.reject(name + QStringLiteral(" needs one non-empty KEYPHRASE"));
                run.writeText(KeyphraseCipher(run.inputText(), run.args.first(), decode));
                return 0;
            }};
}

} // namespace

// Commands are appended in the order --help lists them.
void addDocumentCommands(CliCommands& commands) {
    commands.append(textCommand(QStringLiteral("strip-html"),
                                QStringLiteral("HTML or URL-encoded text to plain text"),
                                StripHTML));
    commands.append({QStringLiteral("compress-html"), QString(),
                     QStringLiteral("drops blank lines, line breaks, runs of white space and "
                                    "comments from HTML; tells how much smaller it got"),
                     [](CliRun& run) {
                         if (!run.args.isEmpty())
                             return run.reject(QStringLiteral("compress-html takes no arguments"));
                         const QString text = run.inputText();
                         const QString compressed = CompressHTML(text);
                         run.writeText(compressed);
                         const QString message =
                             CompressHTMLMessage(text.size(), compressed.size());
                         // An empty message prints nothing; otherwise its CR LF breaks become LF
                         // for standard error.
                         if (!message.isEmpty())
                             run.message(QString(message).replace(QStringLiteral("\r\n"),
                                                                  QStringLiteral("\n")));
                         return 0;
                     }});
    commands.append(textCommand(QStringLiteral("numbers-to-words"),
                                QStringLiteral("spells out every number in lower-case words"),
                                NumbersToWords));
    commands.append({QStringLiteral("readability"), QString(),
                     QStringLiteral("word, sentence and syllable counts and the "
                                    "Flesch-Kincaid grade level"),
                     [](CliRun& run) {
                         if (!run.args.isEmpty())
                             return run.reject(QStringLiteral("readability takes no arguments"));
                         run.writeText(ReadabilityReport(run.inputText()));
                         return 0;
                     }});
    commands.append(
        cipherCommand(QStringLiteral("encode"),
                      QStringLiteral("encodes the text with a keyphrase (line breaks into one "
                                     "line; characters outside printable ASCII "
                                     "and tab kept as they are)"),
                      false));
    commands.append(cipherCommand(QStringLiteral("decode"),
                                  QStringLiteral("decodes a text encoded with the keyphrase"),
                                  true));
}

} // namespace tavo::cli
