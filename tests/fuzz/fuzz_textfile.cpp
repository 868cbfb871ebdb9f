// Text files: any bytes decode, and encoding the text again in the format found gives the
// same bytes back; the text written as UTF-16 or UTF-32 instead reads back as the same text
// with the same line breaks; cutting the text into slices by the slice rule converts it as
// one piece.
#include "FuzzInput.h"
#include "core/TextFile.h"

using namespace tavo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const LoadedText loaded = TextFile::decode(bytes);
    FUZZ_CHECK(loaded.ok, "decoding never fails");
    FUZZ_CHECK(TextFile::canEncode(loaded.text, loaded.format.encoding),
               "a decoded text fits its own encoding");
    bool lossless = false;
    const QByteArray again = TextFile::encode(loaded.text, loaded.format, &lossless);
    FUZZ_CHECK(lossless, "encoding a decoded text loses nothing");
    FUZZ_CHECK(again == bytes, "decode then encode gives the bytes back");

    // UTF-16 LE text starting with U+0000 begins like the UTF-32 LE mark, and may read as
    // UTF-32 LE: the one form whose mark is not always its own.
    for (const TextEncoding wide : {TextEncoding::Utf16Le, TextEncoding::Utf16Be,
                                    TextEncoding::Utf32Le, TextEncoding::Utf32Be}) {
        if (wide == TextEncoding::Utf16Le && loaded.text.startsWith(QChar(0))) continue;
        const TextFormat format{wide, loaded.format.lineBreaks};
        bool clean = false;
        const LoadedText back = TextFile::decode(TextFile::encode(loaded.text, format, &clean));
        FUZZ_CHECK(clean, "UTF-16 and UTF-32 hold every decoded text");
        FUZZ_CHECK(back.format.encoding == wide, "the mark tells the encoding");
        FUZZ_CHECK(back.text == loaded.text, "the text reads back the same");
        FUZZ_CHECK(back.format.lineBreaks == loaded.format.lineBreaks,
                   "the line breaks read back the same");
    }

    const QString& text = loaded.text;
    const qsizetype step = size ? 1 + data[size - 1] % 5 : 1;
    QByteArray pieces;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype end = TextFile::sliceEnd(text, at, step);
        FUZZ_CHECK(end > at && end <= text.size(), "a slice is never empty");
        pieces += QStringView(text).sliced(at, end - at).toUtf8();
        at = end;
    }
    FUZZ_CHECK(pieces == text.toUtf8(), "slices convert as the whole text does");
    return 0;
}
