#include "search/StreamedReplace.h"

#include "core/TextFile.h"
#include "search/PlainSearch.h"

#include <algorithm>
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
    if (m_asciiOnly && !TextFile::isPlainAscii(bytes)) return WholeText;
    const char* haystack = bytes.data();
    if (m_fold) {
        if (m_folded.size() < size) m_folded.resize(size);
        foldAscii(bytes.data(), size, m_folded.data());
        haystack = m_folded.constData();
    }
    const qsizetype keyLength = m_key.size();
    qsizetype copied = 0;
    while (size - copied >= keyLength) {
        const void* found = ::memmem(haystack + copied, size_t(size - copied), m_key.constData(),
                                     size_t(keyLength));
        if (!found) break;
        const qsizetype hit = static_cast<const char*>(found) - haystack;
        out.append(bytes.data() + copied, hit - copied);
        out.append(m_replacement);
        copied = hit + keyLength;
    }
    // No occurrence starts before the last keyLength - 1 bytes without ending inside them.
    const qsizetype used = last ? size : std::max(copied, size - (keyLength - 1));
    out.append(bytes.data() + copied, used - copied);
    return used;
}

} // namespace tavo
