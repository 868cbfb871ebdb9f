// Replace All streamed over a file's bytes a slice at a time gives exactly the bytes of the
// whole-text path (decode, replace, encode), whatever the slices and the input.
#include "FuzzInput.h"
#include "core/TextFile.h"
#include "search/PlainSearch.h"
#include "search/StreamedReplace.h"

using namespace tavo;

namespace {

QByteArray wholeText(const QByteArray& input, const QString& find, const QString& replacement,
                     bool matchCase, bool follows = false) {
    const LoadedText loaded = follows ? TextFile::decodeFollowing(input) : TextFile::decode(input);
    return TextFile::encode(ReplacePlainAll(loaded.text, find, replacement, matchCase),
                            loaded.format);
}

QString asciiLine(const QByteArray& bytes) {
    QString out;
    for (const char c : bytes)
        if (uchar(c) < 0x80 && c != '\r' && c != '\n') out += QLatin1Char(c);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput in(data, size);
    const uint8_t flags = in.byte();
    const bool matchCase = flags & 1;
    const qsizetype slice = 1 + (flags >> 1) % 16;
    const QString find = asciiLine(in.bytes()).left(8);
    const QString replacement = asciiLine(in.bytes()).left(8);
    const QByteArray input = in.rest();
    if (find.isEmpty() || !StreamedReplace::canStream(find, replacement)) return 0;

    // The same loop as the command's, over slices of the input in memory.
    StreamedReplace replacer(find, replacement, matchCase);
    QByteArray out;
    qsizetype from = 0;   // the first byte of the current slice
    qsizetype filled = 0; // the end of what has been "read"
    for (;;) {
        const qsizetype next = std::min<qsizetype>(input.size(), filled + slice);
        const bool more = next > filled;
        filled = next;
        const QByteArrayView bytes(input.constData() + from, filled - from);
        const qsizetype used = replacer.replace(bytes, !more, out);
        if (used == StreamedReplace::WholeText) {
            out += wholeText(input.mid(from), find, replacement, matchCase, from > 0);
            break;
        }
        FUZZ_CHECK(used >= 0 && used <= bytes.size(), "a slice uses at most its bytes");
        from += used;
        if (!more) break;
    }
    FUZZ_CHECK(out == wholeText(input, find, replacement, matchCase),
               "streamed bytes equal the whole-text path's");
    return 0;
}
