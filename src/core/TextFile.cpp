#include "core/TextFile.h"

#include "core/HugePages.h"
#include "core/Progress.h"
#include "core/SafeFile.h"

#include <memory>

#include <QFileDevice>

#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tavo {

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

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
// bytes of UTF-8; a surrogate pair, two units, gives four).
qsizetype maxEncodedSize(qsizetype n, TextEncoding encoding) {
    return encoding == TextEncoding::Windows1252 ? n : 3 * n;
}

// One pass from the program's text to the file's bytes, written from `o` on into a buffer
// of at least maxEncodedSize: each CR LF becomes `brk` (0: kept), characters are encoded,
// and anything the encoding cannot hold becomes '?' with *clean cleared. Returns the end
// of what was written. Replacing break by break, or converting in several passes, costs
// many times more on large files. (No byte-order mark: the caller writes it.)
char* encodeInto(QStringView text, char16_t brk, TextEncoding encoding, char* o, bool* clean) {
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

QByteArray encodeText(QStringView text, char16_t brk, TextEncoding encoding, bool* clean) {
    const qsizetype bom = encoding == TextEncoding::Utf8Bom ? 3 : 0;
    QByteArray out(bom + maxEncodedSize(text.size(), encoding), Qt::Uninitialized);
    std::memcpy(out.data(), kBom, size_t(bom));
    char* const end = encodeInto(text, brk, encoding, out.data() + bom, clean);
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
    auto bomDue = std::make_shared<bool>(format.encoding == TextEncoding::Utf8Bom);
    const char16_t brk = fileBreak(format.lineBreaks);
    return [=, &text]() -> std::optional<QByteArrayView> {
        if (*pos >= text.size() && !*bomDue) return QByteArrayView();
        const qsizetype end = TextFile::sliceEnd(text, *pos, Slice);
        if (buffer->isEmpty())
            buffer->resize(3 + maxEncodedSize(qMin(Slice + 1, text.size()), format.encoding));
        char* o = buffer->data();
        if (*bomDue) {
            std::memcpy(o, kBom, 3);
            o += 3;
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

QString encodingName(TextEncoding encoding) {
    return encoding == TextEncoding::Windows1252 ? QStringLiteral("Windows-1252")
                                                 : QStringLiteral("UTF-8");
}

SaveResult cannotStore(TextEncoding encoding) {
    return {false,
            QStringLiteral("The text holds characters that %1 cannot store.")
                .arg(encodingName(encoding)),
            int(QFileDevice::WriteError)};
}

} // namespace

SaveResult TextFile::writeBytes(const QString& path, const QByteArray& bytes) {
    const FileResult r = SafeFile::write(path, bytes);
    return {r.ok, r.error, r.errorCode};
}

namespace {

// Runs a decoder over [p, end) in slices, so that progress shows and Cancel is seen. A slice
// never ends inside a UTF-8 sequence (it ends before continuation bytes), so each decodes as
// it would in one piece. Returns the end of the output, nullptr where the decoder failed,
// and leaves *cancelled set when stopped.
template <typename Decoder>
char16_t* decodeInSlices(Decoder decoder, const uchar* p, const uchar* end, char16_t* o, uchar brk,
                         Progress* progress, bool* cancelled) {
    if (!progress) return decoder(p, end, o, brk);
    constexpr qsizetype Slice = qsizetype(8) << 20;
    const qint64 before = progress->done;
    const uchar* const start = p;
    while (p < end) {
        if (progress->cancelled()) {
            *cancelled = true;
            return nullptr;
        }
        const uchar* stop = end - p > Slice ? p + Slice : end;
        for (int back = 0; back < 3 && stop < end && (*stop & 0xC0) == 0x80; ++back)
            --stop;
        o = decoder(p, stop, o, brk);
        if (!o) return nullptr;
        p = stop;
        progress->done = before + (p - start);
    }
    return o;
}

} // namespace

LoadedText TextFile::decode(const QByteArray& bytes, Progress* progress) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const uchar* const end = data + bytes.size();

    const BreakCounts breaks = countBreaks(bytes.constData(), bytes.constData() + bytes.size());
    const LineBreakStyle style = styleOf(breaks);
    uchar brk = 0;
    qsizetype widened = 0;
    if (style == LineBreakStyle::Lf) {
        brk = '\n';
        widened = breaks.lf;
    } else if (style == LineBreakStyle::Cr) {
        brk = '\r';
        widened = breaks.cr;
    }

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
    char16_t* outEnd = decodeInSlices(decodeUtf8, start, end, out, brk, progress, &cancelled);
    if (!outEnd && !cancelled) {
        encoding = TextEncoding::Windows1252;
        if (progress) progress->done = doneBefore;
        outEnd = decodeInSlices(decodeCp1252, data, end, out, brk, progress, &cancelled);
    }
    if (cancelled) {
        LoadedText stopped;
        stopped.cancelled = true;
        stopped.error = QStringLiteral("Cancelled.");
        return stopped;
    }
    text.resize(outEnd - out);
    if (text.capacity() - text.size() > text.size() / 4) text.squeeze();

    LoadedText result;
    result.ok = true;
    result.text = std::move(text);
    result.format = {encoding, style};
    return result;
}

QByteArray TextFile::encode(const QString& text, const TextFormat& format, bool* lossless) {
    bool clean = true;
    QByteArray out = encodeText(text, fileBreak(format.lineBreaks), format.encoding, &clean);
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

LoadedText TextFile::load(const QString& path, Progress* progress) {
    FileResult r = SafeFile::read(path, progress);
    if (!r.ok) return {false, QString(), TextFormat(), r.error, r.errorCode, r.cancelled};
    if (progress) {
        // Reading was the first half; decoding is the second.
        progress->total = 2 * r.bytes.size();
        progress->done = r.bytes.size();
    }
    const QByteArray bytes = std::move(r.bytes);
    return decode(bytes, progress);
}

SaveResult TextFile::save(const QString& path, const QString& text, const TextFormat& format,
                          bool makeBackup) {
    if (!canEncode(text, format.encoding)) return cannotStore(format.encoding);
    bool unencodable = false;
    const FileResult r =
        SafeFile::write(path, encodingSource(text, format, &unencodable),
                        makeBackup ? SafeFile::Backup::Keep : SafeFile::Backup::None);
    if (unencodable) return cannotStore(format.encoding);
    return {r.ok, r.error, r.errorCode};
}

} // namespace tavo
