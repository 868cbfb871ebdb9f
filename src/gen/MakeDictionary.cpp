// Build-time tool: turns a word list with one word per line (Debian's
// /usr/share/dict/american-english) into Tavo's "dictionary.dat": every word in lower
// case, only words made of the spell checker's word characters ("café" too), each once, in
// the order of the list, in the file's own ";word;word;...;" form.
//
// usage: tavo-make-dictionary WORDLIST OUTPUT
#include "core/TextFile.h"
#include "spell/SeparatorTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cstdio>

namespace {

// Made of the spell checker's word characters (letters, accented ones too, digits and the
// apostrophe), so that it can match a word of a document: a semicolon would split the word
// in two, and backspace is a word character only for the sake of the correction box. The
// file is written in Windows-1252, so a word it cannot hold is left out.
bool isDictionaryWord(const QString& word) {
    if (word.isEmpty() || !std::all_of(word.begin(), word.end(), [](QChar c) {
            return tavo::SeparatorTable::isWordCharacter(c) && c != QLatin1Char(';') &&
                   c.unicode() != 8;
        }))
        return false;
    QByteArray bytes;
    return tavo::SeparatorTable::encode(word, &bytes);
}

} // namespace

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
    QSet<QString> seen;
    QString dictionary = QStringLiteral(";");
    int count = 0;
    for (const QString& line : list.text.split(QStringLiteral("\r\n"))) {
        const QString word = line.trimmed().toLower();
        if (!isDictionaryWord(word) || seen.contains(word)) continue;
        seen.insert(word);
        dictionary += word + QLatin1Char(';');
        ++count;
    }
    QByteArray bytes;
    if (!tavo::SeparatorTable::encode(dictionary, &bytes)) {
        std::fprintf(stderr, "tavo-make-dictionary: the words do not fit Windows-1252\n");
        return 1;
    }
    QDir().mkpath(QFileInfo(args.at(2)).absolutePath());
    const tavo::SaveResult saved = tavo::TextFile::writeBytes(args.at(2), bytes);
    if (!saved.ok) {
        std::fprintf(stderr, "tavo-make-dictionary: %s: %s\n", qPrintable(args.at(2)),
                     qPrintable(saved.error));
        return 1;
    }
    std::printf("%d words\n", count);
    return 0;
}
