// Making a dictionary from a word list: any list gives a file that reads back (as every data
// file is read) as exactly the words made, each a word the checker can find, in lower case
// and once; every word of the list that can stand in a dictionary is there; the shipped
// list's form keeps only words Windows-1252 can hold.
#include "FuzzInput.h"
#include "core/TextFile.h"
#include "spell/DictionaryMaker.h"

#include <QSet>

using namespace tavo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput in(data, size);
    const bool shipped = in.byte() & 1;
    const QString list = TextFile::decode(in.rest()).text;
    const auto encoding = shipped ? DictionaryMaker::Encoding::Windows1252Only
                                  : DictionaryMaker::Encoding::Utf8WhenNeeded;
    const DictionaryMaker::Result made = DictionaryMaker::make(list, encoding);
    FUZZ_CHECK(made.ok, "a list without a step is always made");

    const QString text = TextFile::decode(made.bytes).text;
    FUZZ_CHECK(text.startsWith(u';') && text.endsWith(u';'), "the file has the list's form");
    const QStringList entries = text.mid(1, text.size() - 2).split(u';');
    QSet<QString> seen;
    int words = 0;
    for (const QString& entry : entries) {
        if (text.size() == 1) break; // no word at all
        FUZZ_CHECK(DictionaryMaker::isDictionaryWord(entry), "every entry is a word");
        FUZZ_CHECK(entry == entry.toLower(), "every entry is in lower case");
        FUZZ_CHECK(!seen.contains(entry), "every entry is there once");
        if (shipped)
            FUZZ_CHECK(TextFile::canEncode(entry, TextEncoding::Windows1252),
                       "the shipped form holds Windows-1252 words only");
        seen.insert(entry);
        ++words;
    }
    FUZZ_CHECK(words == made.words, "the count is the words written");

    for (const QString& line : list.split(u'\n')) {
        const QString word = line.trimmed().toLower();
        if (!DictionaryMaker::isDictionaryWord(word)) continue;
        if (shipped && !TextFile::canEncode(word, TextEncoding::Windows1252)) continue;
        FUZZ_CHECK(seen.contains(word), "every word of the list is made");
    }
    return 0;
}
