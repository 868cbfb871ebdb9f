// One tavo-text command: its name, its usage line, what it does, and the function that runs
// it. Each subsystem keeps its commands in a file of its own and adds them to the table in
// main.cpp.
#pragma once

#include "core/TextFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavo::cli {

// Exit status of a rejected value: nothing is written to standard output.
constexpr int Rejected = 2;

// What a running command reads and writes. Output is collected and written only when the
// command succeeds, so a rejected value never leaves half an output behind.
class CliRun {
public:
    explicit CliRun(QStringList args) : args(std::move(args)) {}

    QStringList args; // the words after the command's name

    // The options every command takes: the input's encoding (instead of the reading rule),
    // the output's encoding and line-break style (instead of the input's).
    std::optional<TextFormat> inputEncoding;
    std::optional<TextFormat> outputEncoding;
    std::optional<LineBreakStyle> lineBreaks;
    // Takes those options out of args; Rejected (with a message) for an unknown encoding or
    // style, or an input that is not valid in the encoding given for it, else 0.
    int takeEncodingOptions();
    // True when one of them was given: the input is then read and written as a whole, never
    // streamed as its own bytes.
    bool converts() const { return inputEncoding || outputEncoding || lineBreaks; }
    // True when writeText met a character the output encoding cannot hold: the command
    // fails and nothing is written.
    bool outputRefused() const { return m_outputRefused; }

    // Standard input read like a document file: CR LF line breaks inside, the file's
    // encoding and line-break style kept for writeText. Read once, on first use.
    const LoadedText& input();
    // The input text, for commands that only look at the text.
    QString inputText() { return input().text; }
    // Standard input's bytes as they are, for a command that looks at them first; it passes
    // them to setInput when it wants them read as a document after all.
    QByteArray readInputBytes();
    // Takes bytes as the input instead of standard input, for a command that has read
    // some of standard input itself. With `follows`, the bytes come after plain ASCII the
    // command has already handled (see TextFile::decodeFollowing).
    void setInput(const QByteArray& bytes, bool follows = false);

    // Writes text in the input's encoding and line-break style (UTF-8 and LF when the
    // command never read its input), or those the options give. A character the encoding
    // cannot hold is named with its line on standard error and refuses the output.
    void writeText(const QString& text);
    // Writes text as UTF-8 lines, one LF after each (or in the output encoding and style
    // the options give).
    void writeLines(const QStringList& lines);
    void writeBytes(const QByteArray& bytes) { output += bytes; }
    // Writes to standard output at once, ahead of the collected output: only for a command
    // that streams and has nothing left to reject. False when writing failed.
    bool writeNow(const char* data, qsizetype size);
    // A message on standard error (a line break is added).
    void message(const QString& text);
    // Prints the message and returns Rejected.
    int reject(const QString& text);

    // Parses "--name VALUE" out of args, removing both; nullopt when absent. A flag that
    // lacks its value sets *missing.
    std::optional<QString> takeOption(const QString& name, bool* missing = nullptr);
    // Removes "--name" from args; true when it was there.
    bool takeFlag(const QString& name);

    QByteArray output;
    QByteArray errors;

private:
    ReadRule readRule() const;
    // Writes text in `format`, or in what the options give instead.
    void writeIn(const QString& text, TextFormat format);

    std::optional<LoadedText> m_input;
    bool m_outputRefused = false;
};

struct CliCommand {
    QString name;
    QString arguments;   // usage after the name, e.g. "WIDTH"
    QString description; // one line for --help
    std::function<int(CliRun&)> run;
};

using CliCommands = QList<CliCommand>;

// Reads "WIDTH"-like whole-number arguments; false when the word is not an integer.
bool parseInt(const QString& word, int* value);

} // namespace tavo::cli
