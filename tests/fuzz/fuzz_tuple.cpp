// Tuple files (clip libraries, clipboard history): any file loads; what is loaded is saved
// and loaded again unchanged, and saving that gives the same bytes; any keys and values set
// through the store (line breaks, "{CRLF}", braces, a byte-order mark included) come back
// from the file as the store holds them, or the save is refused with nothing written.
#include "FuzzInput.h"
#include "cliplib/clsTuple.h"

#include <QFile>
#include <QTemporaryDir>

using namespace tavo;

namespace {

const QString& folder() {
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

QByteArray readBytes(const QString& name) {
    QFile f(folder() + u'/' + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every slot with a key, as key and value.
QList<std::pair<QString, QString>> pairs(const clsTuple& t) {
    QList<std::pair<QString, QString>> out;
    for (int id = 1; id <= t.TupleCount(); ++id)
        if (!t.GetTupleKeyByID(id).isEmpty())
            out.append({t.GetTupleKeyByID(id), t.GetTupleByID(id)});
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput in(data, size);
    const uint8_t mode = in.byte();
    QFile::remove(folder() + QStringLiteral("/a.lib"));
    QFile::remove(folder() + QStringLiteral("/b.lib"));

    clsTuple store(folder());
    if (mode & 1) {
        QFile f(folder() + QStringLiteral("/a.lib"));
        FUZZ_CHECK(f.open(QIODevice::WriteOnly) && f.write(in.rest()) >= 0, "the file is made");
        f.close();
        FUZZ_CHECK(store.LoadTuples(QStringLiteral("a.lib")), "any file loads");
    } else {
        while (!in.atEnd()) {
            const QString key = in.text();
            store.SetTuple(key, in.text());
        }
    }

    const SaveResult saved = store.SaveTuples(QStringLiteral("b.lib"));
    bool storable = true;
    for (const auto& [key, value] : pairs(store))
        if (!clsTuple::storeError(key, value).isEmpty()) storable = false;
    FUZZ_CHECK(saved.ok == storable, "a save is refused exactly when a separator is held");
    if (!saved.ok) {
        FUZZ_CHECK(!QFile::exists(folder() + QStringLiteral("/b.lib")), "nothing is written");
        return 0;
    }

    clsTuple loaded(folder());
    FUZZ_CHECK(loaded.LoadTuples(QStringLiteral("b.lib")), "a saved file loads");
    QList<std::pair<QString, QString>> expected;
    for (const auto& [key, value] : pairs(store))
        expected.append({key, clsTuple::withCrLf(value)});
    FUZZ_CHECK(pairs(loaded) == expected, "keys and values come back from the file");
    for (const auto& [key, value] : expected)
        FUZZ_CHECK(loaded.GetTuple(key) == value, "every key finds its value");

    const QByteArray first = readBytes(QStringLiteral("b.lib"));
    FUZZ_CHECK(loaded.SaveTuples(QStringLiteral("b.lib")).ok, "a loaded store saves");
    FUZZ_CHECK(readBytes(QStringLiteral("b.lib")) == first, "saving again gives the same bytes");
    return 0;
}
