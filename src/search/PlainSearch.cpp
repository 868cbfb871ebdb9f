/*
 * Case-insensitive plain search upper-cases both the text and the find string with
 * SimpleUpperCase. That function writes exactly one UTF-16 unit per input unit, so a hit's offset
 * in the upper-cased copy is its offset in the original. ReplacePlainAll and CountPlain then scan
 * that copy from left to right, resuming after each hit.
 */
#include "search/PlainSearch.h"

namespace tavo {

QString SimpleUpperCase(const QString& text) {
    QString out(text.size(), Qt::Uninitialized);
    const char16_t* in = reinterpret_cast<const char16_t*>(text.utf16());
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        // ASCII takes a direct path: only a to z shift by 0x20.
        if (c < 0x80) {
            o[i] = (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            const char32_t u = QChar::toUpper(QChar::surrogateToUcs4(c, in[i + 1]));
            // A pair whose upper case falls in the BMP keeps its original two units, so the length
            // cannot shrink.
            if (QChar::requiresSurrogates(u)) {
                o[i] = QChar::highSurrogate(u);
                o[i + 1] = QChar::lowSurrogate(u);
            } else {
                o[i] = c;
                o[i + 1] = in[i + 1];
            }
            ++i;
        } else {
            const char32_t u = QChar::toUpper(char32_t(c));
            // A BMP character whose upper case would need a pair stays as it is, for the same
            // reason.
            o[i] = QChar::requiresSurrogates(u) ? c : char16_t(u);
        }
    }
    return out;
}

QString ReplacePlainAll(const QString& text, const QString& find, const QString& replacement,
                        bool matchCase, int* count) {
    if (count) *count = 0;
    if (find.isEmpty()) return text;
    // Searching happens in the upper-cased copy; the pieces come from the text itself.
    const QString upper = matchCase ? QString() : SimpleUpperCase(text);
    const QString key = matchCase ? find : SimpleUpperCase(find);
    const QStringView haystack = matchCase ? QStringView(text) : QStringView(upper);
    qsizetype hit = haystack.indexOf(key);
    if (hit < 0) return text;
    QString out;
    // Room for the text and some growth; append doubles beyond that, so the pass stays linear.
    out.reserve(text.size() + (replacement.size() > find.size() ? text.size() / 8 : 0));
    qsizetype copied = 0;
    int n = 0;
    while (hit >= 0) {
        out.append(QStringView(text).mid(copied, hit - copied));
        out.append(replacement);
        // find.size() equals key.size() because upper-casing keeps the length. For text "aXa",
        // find "x" and replacement "yy", the hit is at 1, the output so far is "ayy" and copied is
        // 2; no further hit gives "ayya" with a count of 1.
        copied = hit + find.size();
        ++n;
        hit = haystack.indexOf(key, copied);
    }
    out.append(QStringView(text).mid(copied));
    if (count) *count = n;
    return out;
}

qint64 CountPlain(const QString& text, const QString& find, bool matchCase) {
    if (find.isEmpty()) return 0;
    const QString upper = matchCase ? QString() : SimpleUpperCase(text);
    const QString key = matchCase ? find : SimpleUpperCase(find);
    const QStringView haystack = matchCase ? QStringView(text) : QStringView(upper);
    qint64 n = 0;
    for (qsizetype hit = haystack.indexOf(key); hit >= 0;
         hit = haystack.indexOf(key, hit + key.size()))
        ++n;
    return n;
}

} // namespace tavo
