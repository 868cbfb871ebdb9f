// tavo-text: runs Tavo's text handling on standard input and writes standard output.
// Input is read like a file Tavo opens (UTF-8 or Windows-1252, any line breaks) and written
// back in the same encoding and line-break style.
#include "core/TextFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                .arg(TAVO_VERSION_MAJOR)
                                                .arg(TAVO_VERSION_MINOR)
                                                .arg(TAVO_VERSION_PATCH));
    const QStringList args = app.arguments().mid(1);
    if (args.contains(QStringLiteral("--version"))) {
        std::printf("tavo-text %s\n", qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    if (!args.isEmpty()) {
        std::fprintf(stderr, "usage: tavo-text [--version] < input > output\n"
                             "No transform is available yet; the text passes through unchanged.\n");
        return args.contains(QStringLiteral("--help")) ? 0 : 2;
    }
    QFile in;
    QFile out;
    if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly)) return 1;
    const tavo::LoadedText loaded = tavo::TextFile::decode(in.readAll());
    const QByteArray bytes = tavo::TextFile::encode(loaded.text, loaded.format);
    return out.write(bytes) == bytes.size() ? 0 : 1;
}
