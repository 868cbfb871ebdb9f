// Build-time tool: turns a word list with one word per line (Debian's
// /usr/share/dict/american-english) into Tavo's "dictionary.dat" (see DictionaryMaker), in
// Windows-1252: a word it cannot hold stays out.
//
// usage: tavo-make-dictionary WORDLIST OUTPUT
#include "core/TextFile.h"
#include "spell/DictionaryMaker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: tavo-make-dictionary WORDLIST OUTPUT\n");
        return 2;
    }
    const tavo::LoadedText list = tavo::TextFile::load(args.at(1));
    if (!list.ok) {
        std::fprintf(stderr, "tavo-make-dictionary: %s: %s\n", qPrintable(args.at(1)),
                     qPrintable(list.error));
        return 1;
    }
    const tavo::DictionaryMaker::Result made =
        tavo::DictionaryMaker::make(list.text, tavo::DictionaryMaker::Encoding::Windows1252Only);
    QDir().mkpath(QFileInfo(args.at(2)).absolutePath());
    const tavo::SaveResult saved = tavo::TextFile::writeBytes(args.at(2), made.bytes);
    if (!saved.ok) {
        std::fprintf(stderr, "tavo-make-dictionary: %s: %s\n", qPrintable(args.at(2)),
                     qPrintable(saved.error));
        return 1;
    }
    std::printf("%d words\n", made.words);
    return 0;
}
