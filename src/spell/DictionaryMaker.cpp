/*
 * Builds the dictionary string line by line, keeping each new valid word once. It then picks the
 * file's encoding by checking whether the Windows-1252 bytes decode back to the same string.
 */
#include "spell/DictionaryMaker.h"

#include "core/TextFile.h"
#include "spell/SeparatorTable.h"

#include <QSet>

#include <algorithm>

namespace tavo {

bool DictionaryMaker::isDictionaryWord(const QString& word) {
    return !word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) {
        return SeparatorTable::isWordCharacter(c) && c != QLatin1Char(';') && c.unicode() != 8;
    });
}

DictionaryMaker::Result DictionaryMaker::make(const QString& listText, Encoding encoding,
                                              const Step& step) {
    Result result;
    QSet<QString> seen;
    QString dictionary = QStringLiteral(";");
    bool fits1252 = true;
    const qsizetype total = listText.size();
    qsizetype start = 0;
    qsizetype sinceStep = 0;
    while (start < total) {
        qsizetype end = listText.indexOf(QLatin1Char('\n'), start);
        if (end < 0) end = total;
        // trimmed also drops the CR of a CR LF line break.
        const QString word =
            QStringView(listText).mid(start, end - start).trimmed().toString().toLower();
        // Progress is counted in characters, line breaks included. About every 64K characters the
        // step is told the position; a false return leaves ok false and bytes empty.
        sinceStep += end + 1 - start;
        start = end + 1;
        if (step && sinceStep >= 64 * 1024) {
            sinceStep = 0;
            if (!step(start, total)) return result;
        }
        // Duplicates are judged after lower-casing: "Apple" and "apple" give one entry.
        if (!isDictionaryWord(word) || seen.contains(word)) continue;
        if (!TextFile::canEncode(word, TextEncoding::Windows1252)) {
            if (encoding == Encoding::Windows1252Only) continue;
            // Only under Utf8WhenNeeded does a word outside Windows-1252 get in, and that rules
            // the Windows-1252 encoding out.
            fits1252 = false;
        }
        seen.insert(word);
        dictionary += word + QLatin1Char(';');
        ++result.words;
    }
    // Read back, Windows-1252 bytes that happen to form valid UTF-8 would be read as other
    // words: such a list goes out as UTF-8, which reads back as it is.
    if (fits1252) {
        const QByteArray bytes =
            TextFile::encode(dictionary, {TextEncoding::Windows1252, LineBreakStyle::CrLf});
        if (TextFile::decode(bytes).text == dictionary) {
            result.bytes = bytes;
            result.ok = true;
            return result;
        }
    }
    result.bytes = dictionary.toUtf8();
    result.utf8 = true;
    result.ok = true;
    return result;
}

} // namespace tavo
