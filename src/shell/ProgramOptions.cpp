/*
 * Turns the program's arguments into the names to open and one action. Help wins over version, and
 * version over an unknown option; with none of these, action keeps its default. After "--" every
 * argument, "--help" too, is a name. The text functions give the output for each action.
 */
#include "shell/ProgramOptions.h"

namespace tavo {

ProgramOptions ProgramOptions::parse(const QStringList& arguments) {
    ProgramOptions options;
    bool help = false, version = false, optionsEnded = false;
    for (const QString& argument : arguments) {
        // "-" alone is a name, as for most programs.
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument.size() == 1) {
            options.names.append(argument);
        } else if (argument == QLatin1String("--")) {
            // A later "--" is taken as a name, since optionsEnded is tested first.
            optionsEnded = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            help = true;
        } else if (argument == QLatin1String("--version")) {
            version = true;
        } else if (options.unknown.isEmpty()) {
            // Only the first unrecognised option is kept: "-x -y" reports "-x".
            options.unknown = argument;
        }
    }
    // Example: "--bogus --version" gives Version, though unknown still holds "--bogus".
    if (help)
        options.action = Action::Help;
    else if (version)
        options.action = Action::Version;
    else if (!options.unknown.isEmpty())
        options.action = Action::Unknown;
    return options;
}

QString ProgramOptions::helpText() {
    return QStringLiteral(
        "Usage: tavo [OPTION]... [--] [FILE]...\n"
        "Opens each FILE in a tab of its own (a FILE ending in .tavo is a list of files to\n"
        "open). When Tavo is running already, it opens them in its window instead.\n"
        "\n"
        "  -h, --help     show this help and end\n"
        "      --version  show the version and end\n"
        "      --         end of the options: every argument after it is a FILE, even one\n"
        "                 starting with \"-\"\n");
}

QString ProgramOptions::versionText(const QString& version) {
    return QStringLiteral("tavo %1\n").arg(version);
}

QString ProgramOptions::unknownText() const {
    return QStringLiteral("tavo: unknown option \"%1\" (see tavo --help; a file whose name "
                          "starts with \"-\" goes after \"--\")\n")
        .arg(unknown);
}

} // namespace tavo
