#include "core/SegmentRuns.h"

#include <algorithm>
#include <cstring>

namespace tavo {

namespace {

bool isContinuation(char byte) {
    return (uchar(byte) & 0xC0) == 0x80;
}

} // namespace

qsizetype SegmentRuns::runEnd(QByteArrayView utf8, qsizetype start) {
    const qsizetype size = utf8.size();
    qsizetype end = std::min(start + MaxBytes, size);
    // A space ends a run: words recur, so most segments are ones the control has measured.
    if (const auto* space =
            static_cast<const char*>(std::memchr(utf8.data() + start, ' ', size_t(end - start))))
        return space - utf8.data() + 1;
    while (end < size && end > start && isContinuation(utf8[end]))
        --end;
    if (end > start) return end;
    // A character longer than a run (only malformed text has one): it stays whole.
    end = start + 1;
    while (end < size && isContinuation(utf8[end]))
        ++end;
    return end;
}

QByteArray SegmentRuns::styles(QByteArrayView utf8, int before, int after) {
    QByteArray result(utf8.size(), Qt::Uninitialized);
    char style = before == 0 ? 1 : 0;
    qsizetype lastStart = 0;
    for (qsizetype at = 0; at < utf8.size();) {
        const qsizetype end = runEnd(utf8, at);
        std::memset(result.data() + at, style, end - at);
        lastStart = at;
        style ^= 1;
        at = end;
    }
    if (utf8.isEmpty() || after < 0 || result.back() != char(after)) return result;
    // The last run would merge with the one after it: give its second half the other style,
    // when it has a character boundary inside.
    const qsizetype middle = lastStart + (utf8.size() - lastStart) / 2;
    qsizetype cut = middle;
    while (cut > lastStart && isContinuation(utf8[cut]))
        --cut;
    if (cut == lastStart) {
        cut = middle;
        while (cut < utf8.size() && isContinuation(utf8[cut]))
            ++cut;
    }
    if (cut > lastStart && cut < utf8.size())
        std::memset(result.data() + cut, char(after) ^ 1, utf8.size() - cut);
    return result;
}

} // namespace tavo
