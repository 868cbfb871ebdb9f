#include "cli/CliCommand.h"

#include "core/SafeFile.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tavo::cli {

namespace {
bool isRegularFile(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

const LoadedText& CliRun::input() {
    if (!m_input) m_input = TextFile::decode(readInputBytes());
    return *m_input;
}

QByteArray CliRun::readInputBytes() {
    // A file given with "<" is read in one go at its known size; a pipe bit by bit.
    const FileResult whole =
        isRegularFile(0) ? SafeFile::read(QStringLiteral("/dev/stdin")) : FileResult();
    if (whole.ok) return whole.bytes;
    QFile in;
    return in.open(stdin, QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

void CliRun::setInput(const QByteArray& bytes, bool follows) {
    m_input = follows ? TextFile::decodeFollowing(bytes) : TextFile::decode(bytes);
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

void CliRun::writeText(const QString& text) {
    const TextFormat format = m_input ? m_input->format : TextFormat{};
    bool lossless = true;
    output += TextFile::encode(text, format, &lossless);
    if (!lossless)
        message(QStringLiteral("Some characters could not be stored in the input's encoding "
                               "and were written as '?'."));
}

void CliRun::writeLines(const QStringList& lines) {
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

bool CliRun::takeFlag(const QString& name) {
    return args.removeAll(name) > 0;
}

bool parseInt(const QString& word, int* value) {
    bool ok = false;
    const int v = word.trimmed().toInt(&ok);
    if (ok) *value = v;
    return ok;
}

} // namespace tavo::cli
