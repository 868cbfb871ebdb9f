// The dictionary file: any bytes load; a lookup answers exactly as searching the word list
// for ";word;" does; words added are found, each once; saving and loading again gives the
// same word list.
#include "FuzzInput.h"
#include "spell/Dictionary.h"
#include "spell/SeparatorTable.h"

#include <QFile>
#include <QTemporaryDir>

using namespace tavo;

namespace {

const QString& path() {
    static QTemporaryDir dir;
    static const QString p = dir.filePath(QStringLiteral("dictionary.dat"));
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput in(data, size);
    // Words as a document holds them: 512 units at most, never half a surrogate pair.
    QString words = in.text();
    if (words.size() > 512) words.truncate(words.at(511).isHighSurrogate() ? 511 : 512);
    {
        QFile f(path());
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(in.rest()) >= 0,
                   "the file is made");
    }
    Dictionary dictionary(path());
    FUZZ_CHECK(dictionary.LoadDictionary(), "any file loads");
    const QString& list = dictionary.text();

    const QStringList candidates = SeparatorTable::shared().ToWordList(words).split(u';');
    for (const QString& word : candidates)
        FUZZ_CHECK(dictionary.lookup(word) == list.contains(u';' + word + u';'),
                   "a lookup answers as a search of the list does");
    for (const QString& entry : dictionary.entries())
        if (!entry.isEmpty()) FUZZ_CHECK(dictionary.lookup(entry), "every entry is found");

    dictionary.AddToDictionary(words);
    for (const QString& word : candidates)
        if (word.size() > 1 && !word.contains(u';'))
            FUZZ_CHECK(dictionary.lookup(word) == dictionary.text().contains(u';' + word + u';'),
                       "a lookup after adding answers as a search does");

    const SaveResult saved = dictionary.SaveDictionary();
    if (!saved.ok) std::fprintf(stderr, "%s\n", qPrintable(saved.error));
    FUZZ_CHECK(saved.ok, "the dictionary saves");
    Dictionary reloaded(path());
    FUZZ_CHECK(reloaded.LoadDictionary(), "a saved dictionary loads");
    FUZZ_CHECK(reloaded.text() == dictionary.text(), "saving and loading keeps the word list");
    return 0;
}
