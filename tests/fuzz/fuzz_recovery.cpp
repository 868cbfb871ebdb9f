// Recovery copies: any file in the folder is read or refused with a reason, never half
// read; a copy read is the same when written again; any document (path, caret, format and
// well-formed text, a byte-order mark or NULs included) comes back from its copy exactly.
#include "FuzzInput.h"
#include "core/RecoveryStore.h"

#include <QFile>
#include <QTemporaryDir>

using namespace tavo;

namespace {

const RecoveryStore& store() {
    static QTemporaryDir dir;
    static const RecoveryStore s(dir.path());
    return s;
}

bool writeCopy(const QString& id, const QByteArray& bytes) {
    QFile f(store().filePath(id));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput in(data, size);
    const uint8_t mode = in.byte();
    const QString id = QStringLiteral("fuzz-copy");

    if (mode & 1) {
        // Any bytes as a copy.
        const QByteArray bytes = in.rest();
        FUZZ_CHECK(writeCopy(id, bytes), "the copy is written");
        const RecoveryCopy copy = store().read(id);
        if (!copy.ok) {
            FUZZ_CHECK(!copy.error.isEmpty(), "a refused copy says why");
            return 0;
        }
        const QByteArray again = RecoveryStore::encode(copy.record, copy.text);
        FUZZ_CHECK(writeCopy(id, again), "the copy is written");
        const RecoveryCopy reread = store().read(id);
        FUZZ_CHECK(reread.ok && reread.record == copy.record && reread.text == copy.text,
                   "a copy read is the same when written again");
        return 0;
    }

    RecoveryRecord record;
    record.format.encoding = TextEncoding(in.byte() % 7);
    record.format.lineBreaks = LineBreakStyle(in.byte() % 4);
    record.selStart = int(in.number(0)) - 16;
    record.selLength = int(in.number(0)) - 16;
    record.tabIndex = in.number(64);
    record.path = in.text();
    const QString text = in.text();
    if (!QStringView(record.path).isValidUtf16() || !QStringView(text).isValidUtf16()) return 0;

    // Through the writer, as the program makes copies.
    const SaveResult written = store().write(id, record, TextSnapshot(text));
    FUZZ_CHECK(written.ok, "a copy is written");
    const RecoveryCopy copy = store().read(id);
    FUZZ_CHECK(copy.ok, "a written copy reads back");
    FUZZ_CHECK(copy.record == record, "the record comes back");
    FUZZ_CHECK(copy.text == text, "the text comes back exactly");
    QFile file(store().filePath(id));
    FUZZ_CHECK(file.open(QIODevice::ReadOnly) &&
                   file.readAll() == RecoveryStore::encode(record, text),
               "the writer, a slice at a time, writes what encode makes of the whole");
    return 0;
}
