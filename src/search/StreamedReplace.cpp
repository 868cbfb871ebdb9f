#include "search/StreamedReplace.h"

#include "core/TextFile.h"
#include "search/PlainSearch.h"

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tavo {

namespace {

bool isStreamable(QStringView text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x80 && c != u'\r' && c != u'\n'; });
}

// ASCII letters upper-cased into out; every other byte, 0x80 and above too, copied as is.
void foldAscii(const char* in, qsizetype size, char* out) {
    qsizetype i = 0;
#ifdef __SSE2__
    // Bytes of 0x80 and above compare as negative, below 'a', so they stay as they are.
    const __m128i before = _mm_set1_epi8('a' - 1);
    const __m128i after = _mm_set1_epi8('z' + 1);
    const __m128i caseBit = _mm_set1_epi8(0x20);
    for (; size - i >= 16; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(v, before), _mm_cmplt_epi8(v, after));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_xor_si128(v, _mm_and_si128(letter, caseBit)));
    }
#endif
    for (; i < size; ++i) {
        const auto c = uchar(in[i]);
        out[i] = char(uchar(c - 'a') < 26 ? c ^ 0x20 : c);
    }
}

// The first occurrence of key (n bytes, n > 0) in text[from, size), or -1. Sixteen
// starting places at a time are tried on the key's first and last bytes, and only those
// that pass are compared in full: much quicker than a library search restarted after each
// of a text's many occurrences.
qsizetype findKey(const char* text, qsizetype from, qsizetype size, const char* key, qsizetype n) {
    const auto matchesAt = [&](qsizetype at) {
        for (qsizetype k = 1; k + 1 < n; ++k)
            if (text[at + k] != key[k]) return false;
        return true;
    };
    const qsizetype lastStart = size - n;
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i first = _mm_set1_epi8(key[0]);
    const __m128i last = _mm_set1_epi8(key[n - 1]);
    for (; lastStart - i >= 15; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + n - 1));
        for (auto mask = unsigned(_mm_movemask_epi8(
                 _mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
             mask; mask &= mask - 1) {
            const qsizetype at = i + std::countr_zero(mask);
            if (matchesAt(at)) return at;
        }
    }
#endif
    for (; i <= lastStart; ++i)
        if (text[i] == key[0] && text[i + n - 1] == key[n - 1] && matchesAt(i)) return i;
    return -1;
}

} // namespace

bool StreamedReplace::canStream(const QString& find, const QString& replacement) {
    return isStreamable(find) && isStreamable(replacement);
}

StreamedReplace::StreamedReplace(const QString& find, const QString& replacement, bool matchCase)
    : m_key((matchCase ? find : SimpleUpperCase(find)).toLatin1()),
      m_replacement(replacement.toLatin1()), m_fold(!matchCase),
      m_asciiOnly(!matchCase && (m_key.contains('I') || m_key.contains('S'))) {}

qsizetype StreamedReplace::replace(QByteArrayView bytes, bool last, QByteArray& out) {
    const qsizetype size = bytes.size();
    if (m_key.isEmpty()) {
        out.append(bytes);
        return size;
    }
    if (!m_started) {
        // The first four bytes tell whether the input is read byte by byte at all.
        if (bytes.size() < 4 && !last) return 0;
        m_started = true;
        if (TextFile::startsWithWideMark(bytes)) return WholeText;
    }
    if (m_asciiOnly && !TextFile::isPlainAscii(bytes)) return WholeText;
    const char* haystack = bytes.data();
    if (m_fold) {
        if (m_folded.size() < size) m_folded.resize(size);
        foldAscii(bytes.data(), size, m_folded.data());
        haystack = m_folded.constData();
    }
    const qsizetype keyLength = m_key.size();
    const qsizetype replacementLength = m_replacement.size();
    // Output goes straight into out, grown when a piece would not fit.
    qsizetype at = out.size();
    out.resize(at + size + size / 8);
    char* o = out.data();
    const auto put = [&](const char* data, qsizetype n) {
        if (n == 0) return; // an empty view may have no data at all
        if (out.size() - at < n) {
            out.resize(std::max(at + n, 2 * out.size()));
            o = out.data();
        }
        std::memcpy(o + at, data, size_t(n));
        at += n;
    };
    qsizetype copied = 0;
    for (qsizetype hit;
         (hit = findKey(haystack, copied, size, m_key.constData(), keyLength)) >= 0;) {
        put(bytes.data() + copied, hit - copied);
        put(m_replacement.constData(), replacementLength);
        copied = hit + keyLength;
    }
    // No occurrence starts before the last keyLength - 1 bytes without ending inside them.
    const qsizetype used = last ? size : std::max(copied, size - (keyLength - 1));
    put(bytes.data() + copied, used - copied);
    out.truncate(at);
    return used;
}

} // namespace tavo
