// Splitting a command line into the names to open. Start-up and the hand-off from a
// second start both go through ParseCommandLine.
#pragma once

#include <QString>
#include <QStringList>

namespace tavo {

// The names in the order they are opened: double quotes removed, spaces trimmed,
// empty names left out. Without any double quote the whole line is one name.
QStringList ParseCommandLine(const QString& commandLine);

// The cleaned-up name for one piece, "" when nothing is left to open.
QString OpenCommandLineName(const QString& text);

// One command line from separate arguments. Every argument is quoted, so several
// arguments stay several names (an unquoted line would be one name). A double quote
// inside an argument cannot be carried and is dropped when the line is parsed.
QString CommandLineFromArguments(const QStringList& arguments);

} // namespace tavo
