#include "core/TextFile.h"

#include "core/EncodingDetector.h"
#include "core/EncodingList.h"
#include "core/HugePages.h"
#include "core/Progress.h"
#include "core/SafeFile.h"

#include <memory>

#include <QFileDevice>
#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tavo {

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

// The byte-order mark a file in this encoding starts with (none for UTF-8 without one and
// for Windows-1252).
QByteArrayView markOf(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QByteArrayView(kBom, 3);
    case TextEncoding::Utf16Le:
        return QByteArrayView("\xFF\xFE", 2);
    case TextEncoding::Utf16Be:
        return QByteArrayView("\xFE\xFF", 2);
    case TextEncoding::Utf32Le:
        return QByteArrayView("\xFF\xFE\0\0", 4);
    case TextEncoding::Utf32Be:
        return QByteArrayView("\0\0\xFE\xFF", 4);
    case TextEncoding::Utf8:
    case TextEncoding::Windows1252:
    case TextEncoding::Codec:
        break;
    }
    return {};
}

// Bytes 80..9F of Windows-1252. The five bytes the code page leaves undefined read as the
// C1 control of the same number, so every byte has a character and reading is reversible.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The Windows-1252 byte for a character, or -1 when the code page has none.
int cp1252Byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c) return 0x80 + i;
    return -1;
}

bool isContinuation(uchar c) {
    return (c & 0xC0) == 0x80;
}

struct BreakCounts {
    qsizetype crLf = 0;
    qsizetype lf = 0; // LF not preceded by CR
    qsizetype cr = 0; // CR not followed by LF
};

// CR and LF are single bytes in both encodings and never part of a longer UTF-8 sequence,
// so the breaks can be counted on the raw bytes.
BreakCounts countBreaks(const char* begin, const char* end) {
    BreakCounts n;
    qsizetype allLf = 0;
    for (const char* p = begin; p < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!p) break;
        ++allLf;
    }
    for (const char* p = begin; p < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, '\r', size_t(end - p)));
        if (!p) break;
        if (p + 1 < end && p[1] == '\n')
            ++n.crLf;
        else
            ++n.cr;
    }
    n.lf = allLf - n.crLf;
    return n;
}

LineBreakStyle styleOf(const BreakCounts& n) {
    const int kinds = (n.crLf > 0) + (n.lf > 0) + (n.cr > 0);
    if (kinds == 0) return LineBreakStyle::None;
    if (kinds > 1) return LineBreakStyle::Mixed;
    if (n.lf > 0) return LineBreakStyle::Lf;
    if (n.cr > 0) return LineBreakStyle::Cr;
    return LineBreakStyle::CrLf;
}

// The decoders below write into a buffer of (input bytes + breaks to widen) units. Neither
// ever writes more units than it has read bytes plus breaks widened so far, so while 16
// bytes of input remain there is room for 16 units: the ASCII copy may store a whole block
// and count only its clean part.

// Copies plain ASCII bytes other than `brk` from p to o and returns how many it copied.
// With no break byte (0) it also stops at NUL, which the caller then copies itself.
inline qsizetype copyAscii(const uchar* p, const uchar* end, char16_t* o, uchar brk) {
    const uchar* const start = p;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i breakByte = _mm_set1_epi8(char(brk));
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, zero));
        const unsigned stop = unsigned(_mm_movemask_epi8(v)) |
                              unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, breakByte)));
        if (stop) return (p - start) + std::countr_zero(stop);
        p += 16;
        o += 16;
    }
#endif
    while (p < end && *p < 0x80 && *p != brk)
        *o++ = *p++;
    return p - start;
}

// Strict UTF-8 to UTF-16, each `brk` byte (0: none) becoming CR LF. Returns the end of the
// output, or nullptr at the first overlong form, encoded surrogate, value above U+10FFFF or
// cut-off sequence.
char16_t* decodeUtf8(const uchar* p, const uchar* end, char16_t* o, uchar brk) {
    while (p < end) {
        const uchar c = *p;
        if (c < 0x80) {
            if (brk && c == brk) {
                *o++ = u'\r';
                *o++ = u'\n';
                ++p;
            } else if (const qsizetype run = copyAscii(p, end, o, brk)) {
                p += run;
                o += run;
            } else { // NUL, where copyAscii stops when there is no break byte
                *o++ = c;
                ++p;
            }
            continue;
        }
        if (c < 0xC2) return nullptr; // stray continuation byte or overlong two-byte form
        if (c < 0xE0) {
            if (end - p < 2 || !isContinuation(p[1])) return nullptr;
            *o++ = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
            continue;
        }
        if (c < 0xF0) {
            if (end - p < 3) return nullptr;
            const uchar c1 = p[1];
            const bool ok1 = c == 0xE0   ? (c1 >= 0xA0 && c1 <= 0xBF) // overlong
                             : c == 0xED ? (c1 >= 0x80 && c1 <= 0x9F) // surrogates
                                         : isContinuation(c1);
            if (!ok1 || !isContinuation(p[2])) return nullptr;
            *o++ = char16_t(((c & 0x0F) << 12) | ((c1 & 0x3F) << 6) | (p[2] & 0x3F));
            p += 3;
            continue;
        }
        if (c < 0xF5) {
            if (end - p < 4) return nullptr;
            const uchar c1 = p[1];
            const bool ok1 = c == 0xF0   ? (c1 >= 0x90 && c1 <= 0xBF) // overlong
                             : c == 0xF4 ? (c1 >= 0x80 && c1 <= 0x8F) // above U+10FFFF
                                         : isContinuation(c1);
            if (!ok1 || !isContinuation(p[2]) || !isContinuation(p[3])) return nullptr;
            const char32_t u = (char32_t(c & 0x07) << 18) | (char32_t(c1 & 0x3F) << 12) |
                               (char32_t(p[2] & 0x3F) << 6) | char32_t(p[3] & 0x3F);
            *o++ = QChar::highSurrogate(u);
            *o++ = QChar::lowSurrogate(u);
            p += 4;
            continue;
        }
        return nullptr;
    }
    return o;
}

// One character per byte, each `brk` byte (0: none) becoming CR LF.
char16_t* decodeCp1252(const uchar* p, const uchar* end, char16_t* o, uchar brk) {
    while (p < end) {
        const uchar c = *p;
        if (brk && c == brk) {
            *o++ = u'\r';
            *o++ = u'\n';
            ++p;
        } else if (const qsizetype run = c < 0x80 ? copyAscii(p, end, o, brk) : 0) {
            p += run;
            o += run;
        } else {
            *o++ = (c >= 0x80 && c < 0xA0) ? kCp1252High[c - 0x80] : char16_t(c);
            ++p;
        }
    }
    return o;
}

// ---- UTF-16 and UTF-32: W bytes a unit, big-endian or not ------------------------------------

template <int W, bool BE> inline char32_t readUnit(const uchar* p) {
    if constexpr (W == 2)
        return BE ? char32_t(p[0] << 8 | p[1]) : char32_t(p[1] << 8 | p[0]);
    else
        return BE ? char32_t(p[0]) << 24 | char32_t(p[1]) << 16 | char32_t(p[2]) << 8 | p[3]
                  : char32_t(p[3]) << 24 | char32_t(p[2]) << 16 | char32_t(p[1]) << 8 | p[0];
}

template <int W, bool BE> inline void writeUnit(char* o, char32_t u) {
    for (int i = 0; i < W; ++i)
        o[BE ? W - 1 - i : i] = char(uchar(u >> (8 * i)));
}

// The breaks among whole units (end - p a multiple of W).
template <int W, bool BE> BreakCounts countWideBreaks(const uchar* p, const uchar* end) {
    BreakCounts n;
    for (; p < end; p += W) {
        const char32_t u = readUnit<W, BE>(p);
        if (u == u'\n') {
            ++n.lf;
        } else if (u == u'\r') {
            if (end - p >= 2 * W && readUnit<W, BE>(p + W) == u'\n') {
                ++n.crLf;
                p += W;
            } else {
                ++n.cr;
            }
        }
    }
    return n;
}

// Whole units to the program's UTF-16, each `brk` unit (0: none) becoming CR LF. Returns the
// end of the output, or nullptr at an unpaired surrogate or, in UTF-32, a value that is no
// character.
template <int W, bool BE>
char16_t* decodeWide(const uchar* p, const uchar* end, char16_t* o, uchar brk) {
    for (; p < end; p += W) {
        const char32_t u = readUnit<W, BE>(p);
        if (brk && u == brk) {
            *o++ = u'\r';
            *o++ = u'\n';
        } else if (u < 0xD800) {
            *o++ = char16_t(u);
        } else if constexpr (W == 2) {
            if (QChar::isLowSurrogate(u)) return nullptr;
            if (QChar::isHighSurrogate(u)) {
                if (end - p < 4 || !QChar::isLowSurrogate(readUnit<2, BE>(p + 2))) return nullptr;
                *o++ = char16_t(u);
                p += 2;
                *o++ = char16_t(readUnit<2, BE>(p));
            } else {
                *o++ = char16_t(u);
            }
        } else {
            if (u <= 0xDFFF || u > 0x10FFFF) return nullptr;
            if (u >= 0x10000) {
                *o++ = QChar::highSurrogate(u);
                *o++ = QChar::lowSurrogate(u);
            } else {
                *o++ = char16_t(u);
            }
        }
    }
    return o;
}

// The program's text to units: each CR LF becomes `brk` (0: kept), a surrogate pair one
// UTF-32 unit, and an unpaired surrogate '?' with *clean cleared.
template <int W, bool BE> char* encodeWide(QStringView text, char16_t brk, char* o, bool* clean) {
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p < end) {
        char32_t u = *p++;
        if (u == u'\r' && brk && p < end && *p == u'\n') {
            u = brk;
            ++p;
        } else if (QChar::isHighSurrogate(u) && p < end && QChar::isLowSurrogate(*p)) {
            if constexpr (W == 4) {
                u = QChar::surrogateToUcs4(char16_t(u), *p++);
            } else {
                writeUnit<W, BE>(o, u);
                o += W;
                u = *p++;
            }
        } else if (QChar::isSurrogate(u)) {
            *clean = false;
            u = u'?';
        }
        writeUnit<W, BE>(o, u);
        o += W;
    }
    return o;
}

char* encodeWideInto(QStringView text, char16_t brk, TextEncoding encoding, char* o, bool* clean) {
    switch (encoding) {
    case TextEncoding::Utf16Le:
        return encodeWide<2, false>(text, brk, o, clean);
    case TextEncoding::Utf16Be:
        return encodeWide<2, true>(text, brk, o, clean);
    case TextEncoding::Utf32Le:
        return encodeWide<4, false>(text, brk, o, clean);
    default:
        return encodeWide<4, true>(text, brk, o, clean);
    }
}

// The file's own line break for a style: what each CR LF of the text becomes (0: kept).
char16_t fileBreak(LineBreakStyle style) {
    switch (style) {
    case LineBreakStyle::Lf:
    case LineBreakStyle::None:
        return u'\n';
    case LineBreakStyle::Cr:
        return u'\r';
    case LineBreakStyle::CrLf:
    case LineBreakStyle::Mixed:
        break;
    }
    return 0;
}

// Bytes a text of n characters can need at most (a character of UTF-16 gives up to three
// bytes of UTF-8; a surrogate pair, two units, gives four; UTF-32 gives four for every unit
// that is a character of its own).
qsizetype maxEncodedSize(qsizetype n, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Windows1252:
        return n;
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
        return 2 * n;
    case TextEncoding::Utf32Le:
    case TextEncoding::Utf32Be:
        return 4 * n;
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
    case TextEncoding::Codec: // not encoded here (see encodeWithCodec)
        break;
    }
    return 3 * n;
}

// One pass from the program's text to the file's bytes, written from `o` on into a buffer
// of at least maxEncodedSize: each CR LF becomes `brk` (0: kept), characters are encoded,
// and anything the encoding cannot hold becomes '?' with *clean cleared. Returns the end
// of what was written. Replacing break by break, or converting in several passes, costs
// many times more on large files. (No byte-order mark: the caller writes it.)
char* encodeInto(QStringView text, char16_t brk, TextEncoding encoding, char* o, bool* clean) {
    if (!TextFile::isByteWise(encoding)) return encodeWideInto(text, brk, encoding, o, clean);
    const bool utf8 = encoding != TextEncoding::Windows1252;
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p < end) {
#ifdef __SSE2__
        // Eight plain ASCII characters other than CR at a time.
        const __m128i high = _mm_set1_epi16(short(0xFF80));
        const __m128i cr = _mm_set1_epi16(u'\r');
        const __m128i zero = _mm_setzero_si128();
        while (end - p >= 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const unsigned ascii =
                unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), zero)));
            const unsigned isCr = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(v, cr)));
            if ((ascii & ~isCr) != 0xFFFF) break;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(v, v));
            p += 8;
            o += 8;
        }
        if (p == end) break;
#endif
        const char16_t c = *p;
        if (c < 0x80) {
            if (c == u'\r' && brk && p + 1 < end && p[1] == u'\n') {
                *o++ = char(brk);
                p += 2;
            } else {
                *o++ = char(c);
                ++p;
            }
            continue;
        }
        ++p;
        if (!utf8) {
            int b = cp1252Byte(c);
            if (b < 0) {
                *clean = false;
                b = '?';
            }
            *o++ = char(b);
        } else if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
            const char32_t u = QChar::surrogateToUcs4(c, *p++);
            *o++ = char(0xF0 | (u >> 18));
            *o++ = char(0x80 | ((u >> 12) & 0x3F));
            *o++ = char(0x80 | ((u >> 6) & 0x3F));
            *o++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            *clean = false;
            *o++ = '?';
        } else {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        }
    }
    return o;
}

// The text with each CR LF made `brk` (0: kept), for the converters, which know nothing of
// the program's breaks.
QString withFileBreaks(QStringView text, char16_t brk) {
    QString out = text.toString();
    if (brk) out.replace(QStringLiteral("\r\n"), QString(QChar(brk)));
    return out;
}

// Through Qt's converter; a character it cannot hold clears *clean.
QByteArray encodeWithCodec(QStringEncoder& encoder, QStringView text, char16_t brk, bool* clean) {
    QByteArray out = encoder.encode(withFileBreaks(text, brk));
    if (encoder.hasError()) *clean = false;
    return out;
}

QByteArray encodeText(QStringView text, char16_t brk, const TextFormat& format, bool* clean) {
    if (format.encoding == TextEncoding::Codec) {
        QStringEncoder encoder(format.codec.constData(), QStringEncoder::Flag::Stateless);
        if (!encoder.isValid()) {
            *clean = false;
            return {};
        }
        return encodeWithCodec(encoder, text, brk, clean);
    }
    const TextEncoding encoding = format.encoding;
    const QByteArrayView mark = markOf(encoding);
    QByteArray out(mark.size() + maxEncodedSize(text.size(), encoding), Qt::Uninitialized);
    if (!mark.isEmpty()) std::memcpy(out.data(), mark.data(), size_t(mark.size()));
    char* const end = encodeInto(text, brk, encoding, out.data() + mark.size(), clean);
    out.truncate(end - out.constData());
    // Shrinking a large buffer in place is cheap; keeping three times the text is not.
    if (out.capacity() - out.size() > out.size() / 4) out.squeeze();
    return out;
}

// The file's bytes, encoded a slice at a time into one small buffer while they are being
// written: a large text never needs its whole encoded copy in memory, whose fresh pages
// cost more than the encoding itself.
SafeFile::ByteSource encodingSource(const QString& text, const TextFormat& format,
                                    bool* unencodable) {
    constexpr qsizetype Slice = 1 << 20;
    auto buffer = std::make_shared<QByteArray>();
    auto pos = std::make_shared<qsizetype>(0);
    const QByteArrayView mark = markOf(format.encoding);
    auto bomDue = std::make_shared<bool>(!mark.isEmpty());
    const char16_t brk = fileBreak(format.lineBreaks);
    if (format.encoding == TextEncoding::Codec) {
        return [=, &text]() -> std::optional<QByteArrayView> {
            if (*pos >= text.size()) return QByteArrayView();
            const qsizetype end = TextFile::sliceEnd(text, *pos, Slice);
            // Each slice complete in itself: a converter with shift states (ISO-2022-JP)
            // returns to its first state at the slice's end, as at the end of a file.
            QStringEncoder encoder(format.codec.constData(), QStringEncoder::Flag::Stateless);
            bool clean = encoder.isValid();
            *buffer = clean ? encodeWithCodec(encoder, QStringView(text).sliced(*pos, end - *pos),
                                              brk, &clean)
                            : QByteArray();
            if (!clean) {
                *unencodable = true;
                return std::nullopt;
            }
            *pos = end;
            return QByteArrayView(*buffer);
        };
    }
    return [=, &text]() -> std::optional<QByteArrayView> {
        if (*pos >= text.size() && !*bomDue) return QByteArrayView();
        const qsizetype end = TextFile::sliceEnd(text, *pos, Slice);
        if (buffer->isEmpty())
            buffer->resize(4 + maxEncodedSize(qMin(Slice + 1, text.size()), format.encoding));
        char* o = buffer->data();
        if (*bomDue) {
            std::memcpy(o, mark.data(), size_t(mark.size()));
            o += mark.size();
            *bomDue = false;
        }
        bool clean = true;
        o = encodeInto(QStringView(text).sliced(*pos, end - *pos), brk, format.encoding, o, &clean);
        // A '?' in place of a character is damage, never a save.
        if (!clean) {
            *unencodable = true;
            return std::nullopt;
        }
        *pos = end;
        return QByteArrayView(buffer->constData(), o - buffer->constData());
    };
}

bool isUtf8Clean(QStringView text) {
    const char16_t* p = text.utf16();
    const char16_t* end = p + text.size();
    for (; p < end; ++p) {
        if (!QChar::isSurrogate(*p)) continue;
        if (QChar::isHighSurrogate(*p) && p + 1 < end && QChar::isLowSurrogate(p[1])) {
            ++p;
            continue;
        }
        return false;
    }
    return true;
}

SaveResult cannotStore(const TextFormat& format) {
    return {false,
            QStringLiteral("The text holds characters that %1 cannot store.")
                .arg(TextFile::encodingName(format)),
            int(QFileDevice::WriteError)};
}

} // namespace

SaveResult TextFile::writeBytes(const QString& path, const QByteArray& bytes) {
    const FileResult r = SafeFile::write(path, bytes);
    return {r.ok, r.error, r.errorCode, r.systemError};
}

namespace {

// Runs a decoder over [p, end) in slices, so that progress shows and Cancel is seen.
// `unit` bytes make one unit (1 for UTF-8 and Windows-1252), and a slice never ends inside a
// character: not before UTF-8 continuation bytes, nor after the first half of a UTF-16
// surrogate pair. So each slice decodes as it would in one piece. Returns the end of the
// output, nullptr where the decoder failed, and leaves *cancelled set when stopped.
template <typename Decoder>
char16_t* decodeInSlices(Decoder decoder, int unit, bool bigEndian, const uchar* p,
                         const uchar* end, char16_t* o, uchar brk, Progress* progress,
                         bool* cancelled) {
    if (!progress) return decoder(p, end, o, brk);
    constexpr qsizetype Slice = qsizetype(8) << 20; // a whole number of units of every size
    const qint64 before = progress->done;
    const uchar* const start = p;
    while (p < end) {
        if (progress->cancelled()) {
            *cancelled = true;
            return nullptr;
        }
        const uchar* stop = end - p > Slice ? p + Slice : end;
        if (unit == 1) {
            for (int back = 0; back < 3 && stop < end && (*stop & 0xC0) == 0x80; ++back)
                --stop;
        } else if (unit == 2 && stop < end) {
            const char16_t last =
                bigEndian ? readUnit<2, true>(stop - 2) : readUnit<2, false>(stop - 2);
            if (QChar::isHighSurrogate(last)) stop -= 2;
        }
        o = decoder(p, stop, o, brk);
        if (!o) return nullptr;
        p = stop;
        progress->done = before + (p - start);
    }
    return o;
}

// The break byte or unit to widen to CR LF for a style (0: none), and how many there are.
uchar widenedBreak(const BreakCounts& breaks, LineBreakStyle style, qsizetype* widened) {
    *widened = 0;
    if (style == LineBreakStyle::Lf) {
        *widened = breaks.lf;
        return '\n';
    }
    if (style == LineBreakStyle::Cr) {
        *widened = breaks.cr;
        return '\r';
    }
    return 0;
}

// What a decoding attempt gives: a text, a failure (the bytes are not in that form), or a
// stop by the user.
struct Attempt {
    enum { Done, Failed, Cancelled } outcome = Failed;
    LoadedText loaded;
};

Attempt finish(QString&& text, char16_t* out, char16_t* outEnd, TextFormat format, bool cancelled) {
    Attempt a;
    if (cancelled) {
        a.outcome = Attempt::Cancelled;
        return a;
    }
    if (!outEnd) return a;
    text.resize(outEnd - out);
    if (text.capacity() - text.size() > text.size() / 4) text.squeeze();
    a.outcome = Attempt::Done;
    a.loaded.ok = true;
    a.loaded.text = std::move(text);
    a.loaded.format = format;
    return a;
}

// The bytes after a UTF-16 or UTF-32 mark, when they are valid in that form.
template <int W, bool BE>
Attempt decodeWideText(const QByteArray& bytes, TextEncoding encoding, Progress* progress) {
    const qsizetype mark = markOf(encoding).size();
    if ((bytes.size() - mark) % W != 0) return {};
    const auto* const p = reinterpret_cast<const uchar*>(bytes.constData()) + mark;
    const uchar* const end = p + (bytes.size() - mark);
    const BreakCounts breaks = countWideBreaks<W, BE>(p, end);
    const LineBreakStyle style = styleOf(breaks);
    qsizetype widened = 0;
    const uchar brk = widenedBreak(breaks, style, &widened);
    // A unit gives one character of UTF-16, a UTF-32 unit at most two.
    QString text((end - p) / 2 + widened, Qt::Uninitialized);
    adviseHugePages(text.data(), text.size() * qsizetype(sizeof(QChar)));
    auto* const out = reinterpret_cast<char16_t*>(text.data());
    bool cancelled = false;
    char16_t* const outEnd =
        decodeInSlices(decodeWide<W, BE>, W, BE, p, end, out, brk, progress, &cancelled);
    return finish(std::move(text), out, outEnd, {encoding, style, {}}, cancelled);
}

Attempt decodeWideText(const QByteArray& bytes, TextEncoding encoding, Progress* progress) {
    switch (encoding) {
    case TextEncoding::Utf16Le:
        return decodeWideText<2, false>(bytes, encoding, progress);
    case TextEncoding::Utf16Be:
        return decodeWideText<2, true>(bytes, encoding, progress);
    case TextEncoding::Utf32Le:
        return decodeWideText<4, false>(bytes, encoding, progress);
    default:
        return decodeWideText<4, true>(bytes, encoding, progress);
    }
}

// The UTF-16 and UTF-32 forms the bytes' mark names, most likely first: FF FE 00 00 is the
// UTF-32 LE mark, or the UTF-16 LE one followed by U+0000.
QList<TextEncoding> wideCandidates(QByteArrayView bytes) {
    if (bytes.startsWith(markOf(TextEncoding::Utf32Be))) return {TextEncoding::Utf32Be};
    if (bytes.startsWith(markOf(TextEncoding::Utf32Le)))
        return {TextEncoding::Utf32Le, TextEncoding::Utf16Le};
    if (bytes.startsWith(markOf(TextEncoding::Utf16Be))) return {TextEncoding::Utf16Be};
    if (bytes.startsWith(markOf(TextEncoding::Utf16Le))) return {TextEncoding::Utf16Le};
    return {};
}

// UTF-8 when `utf8` and the bytes are valid in it, else Windows-1252 when `cp1252`: both
// read byte by byte.
Attempt decodeByteWise(const QByteArray& bytes, Progress* progress, bool utf8, bool cp1252) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const uchar* const end = data + bytes.size();

    const BreakCounts breaks = countBreaks(bytes.constData(), bytes.constData() + bytes.size());
    const LineBreakStyle style = styleOf(breaks);
    qsizetype widened = 0;
    const uchar brk = widenedBreak(breaks, style, &widened);

    // Room for the Windows-1252 reading, the longest possible; UTF-8 needs at most as much.
    QString text(bytes.size() + widened, Qt::Uninitialized);
    adviseHugePages(text.data(), text.size() * qsizetype(sizeof(QChar)));
    auto* const out = reinterpret_cast<char16_t*>(text.data());
    TextEncoding encoding = TextEncoding::Utf8;
    const uchar* start = data;
    if (bytes.startsWith(kBom)) {
        encoding = TextEncoding::Utf8Bom;
        start += 3;
    }
    bool cancelled = false;
    const qint64 doneBefore = progress ? progress->done.load() : 0;
    char16_t* outEnd =
        utf8 ? decodeInSlices(decodeUtf8, 1, false, start, end, out, brk, progress, &cancelled)
             : nullptr;
    if (!outEnd && !cancelled && cp1252) {
        encoding = TextEncoding::Windows1252;
        if (progress) progress->redoFrom(doneBefore);
        outEnd = decodeInSlices(decodeCp1252, 1, false, data, end, out, brk, progress, &cancelled);
    }
    return finish(std::move(text), out, outEnd, {encoding, style, {}}, cancelled);
}

// The breaks of a decoded text, counted as countBreaks counts bytes.
BreakCounts countTextBreaks(QStringView text) {
    BreakCounts n;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            ++n.lf;
        } else if (text[i] == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                ++n.crLf;
                ++i;
            } else {
                ++n.cr;
            }
        }
    }
    return n;
}

// Through Qt's converter by that name; bytes that are not valid in it fail.
Attempt decodeWithCodec(const QByteArray& bytes, const QByteArray& codec, Progress* progress) {
    // Stateless: a sequence cut off at the end is an error, not a state kept for more bytes.
    QStringDecoder decoder(codec.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid()) return {};
    if (progress && progress->cancelled()) return {Attempt::Cancelled, {}};
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return {};
    const LineBreakStyle style = styleOf(countTextBreaks(text));
    if (style == LineBreakStyle::Lf || style == LineBreakStyle::Cr)
        text.replace(QChar(style == LineBreakStyle::Lf ? u'\n' : u'\r'), QStringLiteral("\r\n"));
    Attempt a;
    a.outcome = Attempt::Done;
    a.loaded.ok = true;
    a.loaded.text = std::move(text);
    a.loaded.format = {TextEncoding::Codec, style, codec};
    return a;
}

// The bytes read as one encoding and nothing else.
Attempt decodeAs(const QByteArray& bytes, const TextFormat& encoding, Progress* progress) {
    switch (encoding.encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
        return decodeByteWise(bytes, progress, true, false);
    case TextEncoding::Windows1252:
        return decodeByteWise(bytes, progress, false, true);
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
    case TextEncoding::Utf32Le:
    case TextEncoding::Utf32Be: {
        if (bytes.startsWith(markOf(encoding.encoding)))
            return decodeWideText(bytes, encoding.encoding, progress);
        // Without its mark the form can only be named: saving keeps it without one.
        static const char* const Unmarked[] = {"UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE"};
        return decodeWithCodec(bytes, Unmarked[int(encoding.encoding) - int(TextEncoding::Utf16Le)],
                               progress);
    }
    case TextEncoding::Codec:
        break;
    }
    return decodeWithCodec(bytes, encoding.codec, progress);
}

// What the detector names, when it names an encoding the bytes may be in besides UTF-8.
std::optional<TextFormat> detected(const QByteArray& bytes) {
    const QByteArray name = EncodingDetector::detect(bytes);
    if (name.isEmpty()) return std::nullopt;
    const std::optional<EncodingList::Entry> entry = EncodingList::find(QString::fromLatin1(name));
    if (!entry || entry->format.encoding == TextEncoding::Utf8 ||
        entry->format.encoding == TextEncoding::Utf8Bom)
        return std::nullopt;
    return entry->format;
}

LoadedText decodeText(const QByteArray& bytes, Progress* progress, bool wideMarks,
                      const ReadRule& rule = ReadRule()) {
    const qint64 doneBefore = progress ? progress->done.load() : 0;
    const auto restart = [&] {
        if (progress && progress->done != doneBefore) progress->redoFrom(doneBefore);
    };
    Attempt attempt;
    if (rule.forced) {
        attempt = decodeAs(bytes, rule.encoding, progress);
        if (attempt.outcome == Attempt::Failed) {
            LoadedText refused;
            refused.error = QStringLiteral("The file is not valid %1.")
                                .arg(TextFile::encodingName(rule.encoding));
            refused.errorCode = int(QFileDevice::ReadError);
            return refused;
        }
    }
    const QList<TextEncoding> candidates =
        wideMarks && !rule.forced ? wideCandidates(bytes) : QList<TextEncoding>();
    for (const TextEncoding encoding : candidates) {
        restart();
        attempt = decodeWideText(bytes, encoding, progress);
        if (attempt.outcome != Attempt::Failed) break;
    }
    if (attempt.outcome == Attempt::Failed) {
        // Windows-1252 at once when nothing else is wanted: the common case costs one pass.
        const bool plain = rule.encoding.encoding == TextEncoding::Windows1252 && !rule.detect;
        restart();
        attempt = decodeByteWise(bytes, progress, true, plain);
        if (attempt.outcome == Attempt::Failed && rule.detect)
            if (const std::optional<TextFormat> guess = detected(bytes)) {
                restart();
                attempt = decodeAs(bytes, *guess, progress);
            }
        if (attempt.outcome == Attempt::Failed && !plain) {
            restart();
            attempt = decodeAs(bytes, rule.encoding, progress);
        }
        if (attempt.outcome == Attempt::Failed) {
            restart();
            attempt = decodeByteWise(bytes, progress, false, true);
        }
    }
    // The byte-order mark, which no decoder counted, is done too.
    if (progress && attempt.outcome == Attempt::Done) progress->done = doneBefore + bytes.size();
    if (attempt.outcome == Attempt::Cancelled) {
        LoadedText stopped;
        stopped.cancelled = true;
        stopped.error = QStringLiteral("Cancelled.");
        return stopped;
    }
    return std::move(attempt.loaded);
}

} // namespace

LoadedText TextFile::decode(const QByteArray& bytes, Progress* progress) {
    return decodeText(bytes, progress, true);
}

LoadedText TextFile::decode(const QByteArray& bytes, const ReadRule& rule, Progress* progress) {
    return decodeText(bytes, progress, true, rule);
}

LoadedText TextFile::decodeFollowing(const QByteArray& bytes) {
    return decodeText(bytes, nullptr, false);
}

bool TextFile::startsWithWideMark(QByteArrayView bytes) {
    return !wideCandidates(bytes).isEmpty();
}

bool TextFile::isByteWise(TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8Bom ||
           encoding == TextEncoding::Windows1252;
}

QString TextFile::encodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Windows1252:
        return QStringLiteral("Windows-1252");
    case TextEncoding::Utf16Le:
        return QStringLiteral("UTF-16 LE");
    case TextEncoding::Utf16Be:
        return QStringLiteral("UTF-16 BE");
    case TextEncoding::Utf32Le:
        return QStringLiteral("UTF-32 LE");
    case TextEncoding::Utf32Be:
        return QStringLiteral("UTF-32 BE");
    case TextEncoding::Codec:
        return QStringLiteral("(another)");
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
        break;
    }
    return QStringLiteral("UTF-8");
}

QString TextFile::encodingName(const TextFormat& format) {
    if (format.encoding == TextEncoding::Utf8Bom) return QStringLiteral("UTF-8 with BOM");
    if (format.encoding != TextEncoding::Codec) return encodingName(format.encoding);
    // The list's spelling where it has the encoding ("Windows-1250" for "windows-1250").
    for (const EncodingList::Entry& entry : EncodingList::readable())
        if (entry.format.codec.compare(format.codec, Qt::CaseInsensitive) == 0) return entry.name;
    return QString::fromLatin1(format.codec);
}

QString TextFile::lineBreakName(LineBreakStyle style) {
    switch (style) {
    case LineBreakStyle::CrLf:
        return QStringLiteral("CR LF");
    case LineBreakStyle::Cr:
        return QStringLiteral("CR");
    case LineBreakStyle::Mixed:
        return QStringLiteral("Mixed");
    case LineBreakStyle::None:
    case LineBreakStyle::Lf:
        break;
    }
    return QStringLiteral("LF");
}

bool TextFile::hasCodec(const QByteArray& name) {
    return !name.isEmpty() && QStringDecoder(name.constData()).isValid() &&
           QStringEncoder(name.constData()).isValid();
}

QString TextFile::withCrLfBreaks(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            out += QStringLiteral("\r\n");
            if (i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
        } else if (c == u'\n') {
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray TextFile::encode(const QString& text, const TextFormat& format, bool* lossless) {
    bool clean = true;
    QByteArray out = encodeText(text, fileBreak(format.lineBreaks), format, &clean);
    if (lossless) *lossless = clean;
    return out;
}

bool TextFile::isPlainAscii(QByteArrayView bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
#ifdef __SSE2__
    for (; end - p >= 64; p += 64) {
        const auto* v = reinterpret_cast<const __m128i*>(p);
        const __m128i any =
            _mm_or_si128(_mm_or_si128(_mm_loadu_si128(v), _mm_loadu_si128(v + 1)),
                         _mm_or_si128(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3)));
        if (_mm_movemask_epi8(any)) return false;
    }
#endif
    for (; p < end; ++p)
        if (uchar(*p) >= 0x80) return false;
    return true;
}

LineBreakStyle TextFile::lineBreakStyle(QByteArrayView bytes) {
    return styleOf(countBreaks(bytes.data(), bytes.data() + bytes.size()));
}

qsizetype TextFile::sliceEnd(QStringView text, qsizetype at, qsizetype size) {
    const qsizetype end = qMin(at + size, text.size());
    if (end <= at || end >= text.size()) return end;
    // Only the two units on either side of the cut matter: one step on always lands after
    // the pair, so nothing before the cut can carry it into the next pair.
    const QChar before = text.at(end - 1);
    const QChar after = text.at(end);
    const bool splitsBreak = before == u'\r' && after == u'\n';
    const bool splitsPair = before.isHighSurrogate() && after.isLowSurrogate();
    return splitsBreak || splitsPair ? end + 1 : end;
}

QChar TextFile::cp1252Char(uchar byte) {
    return QChar((byte >= 0x80 && byte < 0xA0) ? kCp1252High[byte - 0x80] : char16_t(byte));
}

bool TextFile::canEncode(const QString& text, TextEncoding encoding) {
    if (encoding != TextEncoding::Windows1252) return isUtf8Clean(text);
    for (const QChar c : text)
        if (cp1252Byte(c.unicode()) < 0) return false;
    return true;
}

namespace {
// True when the converter gives the piece back as it was: a converter may write a
// substitute or a look-alike for a character it lacks without saying so.
bool codecHolds(QStringView piece, const QByteArray& codec) {
    QStringEncoder encoder(codec.constData(), QStringEncoder::Flag::Stateless);
    const QByteArray bytes = encoder.encode(piece);
    if (!encoder.isValid() || encoder.hasError()) return false;
    QStringDecoder decoder(codec.constData(), QStringDecoder::Flag::Stateless);
    const QString back = decoder.decode(bytes);
    return !decoder.hasError() && back == piece;
}
} // namespace

bool TextFile::canEncode(const QString& text, const TextFormat& format) {
    if (format.encoding != TextEncoding::Codec) return canEncode(text, format.encoding);
    return isUtf8Clean(text) && codecHolds(text, format.codec);
}

qsizetype TextFile::firstUnencodable(const QString& text, const TextFormat& format) {
    if (canEncode(text, format)) return -1;
    // Line by line, then character by character in the first line that fails: only the
    // failing line is converted a character at a time.
    qsizetype lineStart = 0;
    while (lineStart <= text.size()) {
        qsizetype lineEnd = text.indexOf(u'\n', lineStart);
        if (lineEnd < 0) lineEnd = text.size();
        const QString line = text.mid(lineStart, lineEnd - lineStart);
        if (!canEncode(line, format)) {
            for (qsizetype i = 0; i < line.size();) {
                const qsizetype n = line.at(i).isHighSurrogate() && i + 1 < line.size() &&
                                            line.at(i + 1).isLowSurrogate()
                                        ? 2
                                        : 1;
                if (!canEncode(line.mid(i, n), format)) return lineStart + i;
                i += n;
            }
            return lineStart; // only the line as a whole fails (a stateful converter)
        }
        lineStart = lineEnd + 1;
    }
    return -1;
}

QString TextFile::unencodableNote(const QString& text, const TextFormat& format) {
    const qsizetype at = firstUnencodable(text, format);
    if (at < 0) return QString();
    const char32_t c =
        at + 1 < text.size() && text.at(at).isHighSurrogate() && text.at(at + 1).isLowSurrogate()
            ? QChar::surrogateToUcs4(text.at(at), text.at(at + 1))
            : char32_t(text.at(at).unicode());
    // Lines counted as the status bar counts them: every CR LF, CR or LF ends one.
    const QString before = withCrLfBreaks(text.left(at));
    const qsizetype line = before.count(QStringLiteral("\r\n")) + 1;
    const QString shown =
        QChar::isPrint(c) && !QChar::isSurrogate(c) ? QString::fromUcs4(&c, 1) : QString();
    return (shown.isEmpty() ? QString() : QStringLiteral("\u201C%1\u201D ").arg(shown)) +
           QStringLiteral("(U+%1) on line %2")
               .arg(QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'))
               .arg(line);
}

LoadedText TextFile::load(const QString& path, Progress* progress) {
    // Reading is the first half of the figure; decoding is the second.
    if (progress) progress->beginPart(50, 0);
    FileResult r = SafeFile::read(path, progress);
    if (!r.ok)
        return {false, QString(), TextFormat(), r.error, r.errorCode, r.cancelled, r.systemError};
    if (progress) progress->beginPart(100, r.bytes.size());
    const QByteArray bytes = std::move(r.bytes);
    return decode(bytes, progress);
}

LoadedText TextFile::load(const QString& path, const ReadRule& rule, Progress* progress) {
    FileResult r = SafeFile::read(path, progress);
    if (!r.ok) return {false, QString(), TextFormat(), r.error, r.errorCode, r.cancelled};
    if (progress) {
        progress->total = 2 * r.bytes.size();
        progress->done = r.bytes.size();
    }
    const QByteArray bytes = std::move(r.bytes);
    return decode(bytes, rule, progress);
}

SaveResult TextFile::save(const QString& path, const QString& text, const TextFormat& format,
                          bool makeBackup) {
    SafeFile::Options options;
    options.backup = makeBackup ? SafeFile::Backup::Keep : SafeFile::Backup::None;
    return save(path, text, format, options);
}

SaveResult TextFile::save(const QString& path, const QString& text, const TextFormat& format,
                          const SafeFile::Options& options) {
    if (!canEncode(text, format)) return cannotStore(format);
    bool unencodable = false;
    const FileResult r = SafeFile::write(path, encodingSource(text, format, &unencodable), options);
    if (unencodable) return cannotStore(format);
    return {r.ok, r.error, r.errorCode, r.systemError, r.changedMeanwhile, r.restored};
}

} // namespace tavo
