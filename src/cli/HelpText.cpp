/*
 * Builds the --help text from a fixed usage block, the options every command takes, the names of
 * the writable encodings, and each command's name, arguments and description. Every paragraph goes
 * through filled, which wraps words greedily into lines of at most Width columns. The first line
 * gets one indent and the lines after it get another. Synopses are split first by synopsisWords,
 * so a bracketed option is never broken across lines.
 */
#include "cli/HelpText.h"

#include "core/EncodingList.h"

#include <QStringList>

namespace tavo::cli {

namespace {

// Columns are counted as QString length, the way filled measures line.size().
constexpr int Width = 80;
constexpr int SynopsisIndent = 2;
constexpr int SynopsisContinuationIndent = 4;
constexpr int DescriptionIndent = 8;

// The words of a synopsis: "[--size POINTS]" stays whole, so a line never breaks inside
// an option.
QStringList synopsisWords(const QString& synopsis) {
    QStringList words;
    QString word;
    // A space splits words only at bracket depth 0; a stray ']' never drives depth below 0, and an
    // unclosed '[' keeps the rest of the synopsis as one word. Example: "WORD [--language NAME]
    // [--dictionary FILE]" gives "WORD", "[--language NAME]", "[--dictionary FILE]".
    int depth = 0;
    for (const QChar c : synopsis) {
        if (c == QLatin1Char('[')) ++depth;
        if (c == QLatin1Char(']') && depth > 0) --depth;
        if (c == QLatin1Char(' ') && depth == 0) {
            // Runs of spaces yield no empty words.
            if (!word.isEmpty()) words << word;
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty()) words << word;
    return words;
}

// The words filled into lines of at most Width columns; a word longer than a line gets one
// of its own.
QString filled(const QStringList& words, int firstIndent, int nextIndent) {
    QString text;
    QString line(firstIndent, QLatin1Char(' '));
    bool lineEmpty = true;
    for (const QString& word : words) {
        // A line breaks before a word only when it already holds one, so an over-long word stays
        // on its own line past Width: with indent 8, a 75-character word makes an 83-column line.
        if (!lineEmpty && line.size() + 1 + word.size() > Width) {
            text += line + QLatin1Char('\n');
            line = QString(nextIndent, QLatin1Char(' '));
            lineEmpty = true;
        }
        if (!lineEmpty) line += QLatin1Char(' ');
        line += word;
        lineEmpty = false;
    }
    // The last line is always added, so an empty word list still yields one indent-only line.
    return text + line + QLatin1Char('\n');
}

QStringList words(const QString& text) {
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

QString HelpText(const CliCommands& commands) {
    QString text =
        QStringLiteral("usage: tavo-text COMMAND [ARGUMENTS] [OPTIONS] < input > output\n"
                       "       tavo-text --help | --version\n\n");
    text += filled(words(QStringLiteral("Reads standard input like a file Tavo opens and writes "
                                        "the result in the same encoding and line-break "
                                        "style.")),
                   0, 0);
    text += QStringLiteral("\nOptions of every command:\n");
    // The option cell is a one-element list handed whole to filled, so an option name is never
    // wrapped; only the description is split into words.
    const QStringList options[][2] = {
        {{QStringLiteral("--input-encoding NAME")},
         {QStringLiteral("reads the input in that encoding instead of UTF-8 or Windows-1252 "
                         "(exit 2 when it is not valid in it)")}},
        {{QStringLiteral("--output-encoding NAME")},
         {QStringLiteral("writes the result in that encoding; a character it cannot hold "
                         "exits 2 with a message naming it and its line, and nothing is "
                         "written")}},
        {{QStringLiteral("--line-breaks crlf|lf|cr")},
         {QStringLiteral("writes every line break as CR LF, LF or CR")}},
    };
    for (const auto& [option, description] : options) {
        text += filled(option, SynopsisIndent, SynopsisContinuationIndent);
        text += filled(words(description.first()), DescriptionIndent, DescriptionIndent);
    }
    QStringList names;
    // Only writable encodings are listed, though other names the system's converters know are
    // accepted.
    for (const EncodingList::Entry& entry : EncodingList::writable())
        names << entry.name;
    text += QLatin1Char('\n') +
            filled(words(QStringLiteral("NAME is one of: ") + names.join(QStringLiteral(", ")) +
                         QStringLiteral(" (letter case, spaces and '-' do not matter), or another "
                                        "name the system's converters know.")),
                   0, 0);
    text += QStringLiteral("\nCommands:\n");
    for (const CliCommand& c : commands) {
        // For a command with no arguments, the trailing space after the name adds no empty word,
        // since synopsisWords drops empty words.
        text += filled(synopsisWords(c.name + QLatin1Char(' ') + c.arguments), SynopsisIndent,
                       SynopsisContinuationIndent);
        text += filled(words(c.description), DescriptionIndent, DescriptionIndent);
    }
    return text;
}

} // namespace tavo::cli
