/*
 * Helpers of a CliRun: taking options out of args, reading and decoding standard input once, and
 * turning text into the bytes gathered in output, with messages gathered in errors. The encoding
 * and line-break options must be taken before input() or writeText is used, because readRule and
 * writeIn read inputEncoding, outputEncoding and lineBreaks. input() decodes standard input on its
 * first call and keeps the result in m_input, which setInput replaces. When converts() is false,
 * writeIn writes unencodable characters as '?' with a note; otherwise it writes nothing and sets
 * m_outputRefused.
 */
#include "cli/CliCommand.h"

#include "core/EncodingList.h"
#include "core/SafeFile.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tavo::cli {

namespace {
// Only a regular file, such as one redirected with "<", is read whole; a pipe, a terminal or a
// failed fstat reads through the stream.
bool isRegularFile(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

// Without --input-encoding the rule keeps ReadRule's defaults; a given encoding is forced.
ReadRule CliRun::readRule() const {
    ReadRule rule;
    if (inputEncoding) {
        rule.encoding = *inputEncoding;
        rule.forced = true;
    }
    return rule;
}

// Standard input is consumed on the first call only; later calls return the same decoded text.
const LoadedText& CliRun::input() {
    if (!m_input) m_input = TextFile::decode(readInputBytes(), readRule());
    return *m_input;
}

// Each option is removed from args as it is taken, so later parsing does not see it. The input
// encoding is taken before the output one, and a missing or unknown name returns Rejected before
// the next option is looked at.
int CliRun::takeEncodingOptions() {
    for (const bool output : {false, true}) {
        const QString option =
            output ? QStringLiteral("--output-encoding") : QStringLiteral("--input-encoding");
        bool missing = false;
        const std::optional<QString> name = takeOption(option, &missing);
        if (missing) return reject(QStringLiteral("%1 needs an encoding's name.").arg(option));
        if (!name) continue;
        const std::optional<EncodingList::Entry> entry = EncodingList::find(*name);
        if (!entry)
            return reject(QStringLiteral("tavo-text: unknown encoding \"%1\" (see tavo-text "
                                         "--help).")
                              .arg(*name));
        (output ? outputEncoding : inputEncoding) = entry->format;
    }
    bool missing = false;
    const std::optional<QString> style = takeOption(QStringLiteral("--line-breaks"), &missing);
    // Example: "--line-breaks crlf" sets CrLf, while "--line-breaks CRLF" is refused, since the
    // comparison is case-sensitive.
    if (missing || (style && *style != QLatin1String("crlf") && *style != QLatin1String("lf") &&
                    *style != QLatin1String("cr")))
        return reject(QStringLiteral("--line-breaks takes crlf, lf or cr."));
    if (style)
        lineBreaks = *style == QLatin1String("crlf") ? LineBreakStyle::CrLf
                     : *style == QLatin1String("lf") ? LineBreakStyle::Lf
                                                     : LineBreakStyle::Cr;
    // With an input encoding given, standard input is decoded here, so a decoding error is
    // reported before any command runs.
    if (inputEncoding && !input().ok) return reject(QStringLiteral("tavo-text: ") + input().error);
    return 0;
}

QByteArray CliRun::readInputBytes() {
    // A file given with "<" is read in one go at its known size; a pipe bit by bit.
    const FileResult whole =
        isRegularFile(0) ? SafeFile::read(QStringLiteral("/dev/stdin")) : FileResult();
    // When the whole read fails, the stream is read instead; a stream that cannot be opened gives
    // no bytes.
    if (whole.ok) return whole.bytes;
    QFile in;
    return in.open(stdin, QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// follows picks decodeFollowing instead of the rule set by the options.
void CliRun::setInput(const QByteArray& bytes, bool follows) {
    m_input = follows ? TextFile::decodeFollowing(bytes) : TextFile::decode(bytes, readRule());
}

bool CliRun::writeNow(const char* data, qsizetype size) {
    // Straight to the file: large blocks gain nothing from the stream's small buffer.
    if (size > 0 && std::fflush(stdout) != 0) return false;
    while (size > 0) {
        const ssize_t n = ::write(1, data, size_t(size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

// Before any input has been read, the text is written in a default TextFormat.
void CliRun::writeText(const QString& text) {
    writeIn(text, m_input ? m_input->format : TextFormat{});
}

void CliRun::writeIn(const QString& text, TextFormat format) {
    if (outputEncoding) {
        format.encoding = outputEncoding->encoding;
        format.codec = outputEncoding->codec;
    }
    // A text of mixed breaks holds them as they came: one style makes them all alike.
    const QString& out = lineBreaks ? TextFile::withCrLfBreaks(text) : text;
    if (lineBreaks) format.lineBreaks = *lineBreaks;
    if (!converts()) {
        // The input's own encoding, as before the options: what it lacks becomes '?', said.
        bool lossless = true;
        output += TextFile::encode(out, format, &lossless);
        if (!lossless)
            message(QStringLiteral("Some characters could not be stored in the input's encoding "
                                   "and were written as '?'."));
        return;
    }
    if (!TextFile::canEncode(out, format)) {
        message(QStringLiteral("tavo-text: %1 cannot hold the character %2; nothing was written.")
                    .arg(TextFile::encodingName(format), TextFile::unencodableNote(out, format)));
        m_outputRefused = true;
        return;
    }
    output += TextFile::encode(out, format);
}

// With neither option each line goes out as UTF-8 followed by "\n". With either one, the lines are
// joined with CRLF and passed through writeIn from a UTF-8, LF format, so the options apply as
// they do in writeText.
void CliRun::writeLines(const QStringList& lines) {
    if (outputEncoding || lineBreaks) {
        writeIn(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"),
                {TextEncoding::Utf8, LineBreakStyle::Lf, {}});
        return;
    }
    for (const QString& line : lines) {
        output += line.toUtf8();
        output += '\n';
    }
}

void CliRun::message(const QString& text) {
    errors += text.toUtf8();
    errors += '\n';
}

int CliRun::reject(const QString& text) {
    message(text);
    return Rejected;
}

// Takes out only the first occurrence of name and its value: {"--x", "a", "b"} gives "a" and
// leaves {"b"}. A trailing "--x" is removed, sets *missing and returns nullopt, and a later repeat
// stays in args.
std::optional<QString> CliRun::takeOption(const QString& name, bool* missing) {
    const int i = args.indexOf(name);
    if (i < 0) return std::nullopt;
    if (i + 1 >= args.size()) {
        if (missing) *missing = true;
        args.removeAt(i);
        return std::nullopt;
    }
    const QString value = args.at(i + 1);
    args.remove(i, 2);
    return value;
}

// Every occurrence is removed, so a repeated flag counts once.
bool CliRun::takeFlag(const QString& name) {
    return args.removeAll(name) > 0;
}

// Spaces around the number are allowed; on failure *value is left as it was.
bool parseInt(const QString& word, int* value) {
    bool ok = false;
    const int v = word.trimmed().toInt(&ok);
    if (ok) *value = v;
    return ok;
}

} // namespace tavo::cli
