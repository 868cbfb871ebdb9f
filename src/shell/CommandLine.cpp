/*
 * Splits a command line into file names. Text without quotes is one name; otherwise each quoted
 * run and each space-separated word gives a name through OpenCommandLineName, which drops empty
 * ones. CommandLineFromArguments builds the reverse form, with each argument quoted and joined by
 * spaces.
 */
#include "shell/CommandLine.h"

namespace tavo {

namespace {

// Plain collects an unquoted word, Quoted a run inside quotes, and Gap skips the spaces between
// names.
enum class State { Plain, Quoted, Gap };

const QChar Quote = QLatin1Char('"');
const QChar Space = QLatin1Char(' ');

} // namespace

QString OpenCommandLineName(const QString& text) {
    QString name = text;
    // Every quote is removed wherever it stands, not only at the ends.
    name.remove(Quote);
    // Only spaces are trimmed: a tab is part of the name.
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && name.at(begin) == Space)
        ++begin;
    while (end > begin && name.at(end - 1) == Space)
        --end;
    return name.mid(begin, end - begin);
}

QStringList ParseCommandLine(const QString& commandLine) {
    QStringList names;
    auto take = [&names](const QString& p) {
        const QString name = OpenCommandLineName(p);
        if (!name.isEmpty()) names.append(name);
    };

    // Without any quote, spaces do not split: the whole line, trimmed, is one name.
    if (!commandLine.contains(Quote)) {
        take(commandLine);
        return names;
    }

    QString p;
    State state = State::Plain;
    const qsizetype count = commandLine.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QChar c = commandLine.at(i);
        const bool last = i == count - 1;
        switch (state) {
        case State::Plain:
            // A quote right after a word ends it: a"b c" gives a and b c.
            if (c == Quote) {
                take(p);
                p.clear();
                state = State::Quoted;
            } else if (c == Space) {
                take(p);
                p.clear();
                state = State::Gap;
            } else {
                p += c;
                // A word that ends the line is taken here, since no later character would close
                // it.
                if (last) take(p);
            }
            break;
        case State::Quoted:
            if (c == Quote) {
                take(p);
                p.clear();
                state = State::Plain;
            } else {
                p += c;
                // A name still open at the very end counts, unless the line ends in a space.
                if (last && c != Space) take(p);
            }
            break;
        case State::Gap:
            if (c == Quote) {
                state = State::Quoted;
            } else if (c != Space) {
                p = c;
                state = State::Plain;
                if (last) take(p);
            }
            break;
        }
    }
    return names;
}

QString CommandLineFromArguments(const QStringList& arguments) {
    QStringList quoted;
    for (QString argument : arguments) {
        argument.remove(Quote);
        if (!argument.isEmpty()) quoted.append(Quote + argument + Quote);
    }
    return quoted.join(Space);
}

} // namespace tavo
