// tavo-text: runs Tavo's text engines on standard input and writes standard output.
// Input is read like a file Tavo opens (UTF-8, UTF-16 or UTF-32 with a mark, or Windows-1252;
// any line breaks) and written back in the same encoding and line-break style.
#include "cli/CliCommand.h"
#include "cli/DocumentCommands.h"
#include "cli/HelpText.h"
#include "cli/InputSlices.h"
#include "cli/PdfCommands.h"
#include "cli/SearchCommands.h"
#include "cli/SpellCommands.h"
#include "cli/TextCommands.h"
#include "cli/ToolCommands.h"
#include "text/TransformRefused.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <new>

using namespace tavo::cli;

namespace {

CliCommands allCommands() {
    CliCommands commands;
    commands.append({QStringLiteral("pass"), QString(),
                     QStringLiteral("writes the input unchanged (encoding and line breaks kept)"),
                     [](CliRun& run) {
                         if (!run.args.isEmpty())
                             return run.reject(QStringLiteral("pass takes no arguments."));
                         // Reading the input as a document and writing it back gives its
                         // own bytes whatever its encoding and line breaks, so they stream.
                         if (run.converts()) {
                             run.writeText(run.inputText());
                             return 0;
                         }
                         InputSlices input;
                         while (input.next())
                             if (!run.writeNow(input.data(), input.size())) return 1;
                         return 0;
                     }});
    addPdfCommands(commands);
    addSearchCommands(commands);
    addSpellCommands(commands);
    addTextCommands(commands);
    addToolCommands(commands);
    addDocumentCommands(commands);
    return commands;
}

bool writeAll(FILE* stream, const QByteArray& bytes) {
    return bytes.isEmpty() ||
           std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                .arg(TAVO_VERSION_MAJOR)
                                                .arg(TAVO_VERSION_MINOR)
                                                .arg(TAVO_VERSION_PATCH));
    const QStringList args = app.arguments().mid(1);
    const CliCommands commands = allCommands();
    if (args.isEmpty()) {
        writeAll(stderr, HelpText(commands).toUtf8());
        return Rejected;
    }
    const QString& name = args.first();
    if (name == QLatin1String("--version")) {
        std::printf("tavo-text %s\n", qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        writeAll(stdout, HelpText(commands).toUtf8());
        return 0;
    }
    for (const CliCommand& command : commands) {
        if (command.name != name) continue;
        CliRun run(args.mid(1));
        int status = 0;
        try {
            status = run.takeEncodingOptions();
            if (status == 0) status = command.run(run);
            if (status == 0 && run.outputRefused()) status = Rejected;
        } catch (const tavo::TransformRefused& refused) {
            status = run.reject(refused.message());
        } catch (const std::bad_alloc&) {
            // The output is only written at the end, so nothing half-made reaches it.
            run.message(QStringLiteral("tavo-text: not enough memory for %1; nothing was "
                                       "written.")
                            .arg(name));
            status = 1;
        }
        writeAll(stderr, run.errors);
        if (status != 0) return status;
        return writeAll(stdout, run.output) && std::fflush(stdout) == 0 ? 0 : 1;
    }
    std::fprintf(stderr, "tavo-text: unknown command \"%s\" (see tavo-text --help)\n",
                 qPrintable(name));
    return Rejected;
}
