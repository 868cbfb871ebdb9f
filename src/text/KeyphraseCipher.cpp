#include "text/KeyphraseCipher.h"

#include <QStringView>

#include <array>

namespace tavo {

const QString CipherAlphabet =
    QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                   " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\t");

namespace {

constexpr int AlphabetSize = 96;

const QString LineBreakMarker = QStringLiteral("}CR{");
// Tells a "}CR{" that was in the text itself from a line break: the DELs that follow a
// marker are doubled, and one more follows a marker from the text. DEL is outside the
// alphabet, so texts made of the alphabet and CR LF encode as they always have.
constexpr char16_t MarkerTag = 0x7F;

// Position (1 to 96) of every character below 128, 0 for the rest.
const std::array<int, 128>& positions() {
    static const std::array<int, 128> table = [] {
        std::array<int, 128> t{};
        for (qsizetype i = 0; i < CipherAlphabet.size(); ++i)
            t[CipherAlphabet[i].unicode()] = int(i) + 1;
        return t;
    }();
    return table;
}

int position(QChar c) {
    return c.unicode() < 128 ? positions()[c.unicode()] : 0;
}

bool markerAt(QStringView s, qsizetype i) {
    return s.sliced(i).startsWith(LineBreakMarker);
}

qsizetype tagsAt(QStringView s, qsizetype i) {
    qsizetype n = 0;
    while (i + n < s.size() && s[i + n] == QChar(MarkerTag))
        ++n;
    return n;
}

// CR LF becomes the marker; a marker in the text becomes the marker with an odd number of
// tags after it (see MarkerTag).
QString markLineBreaks(const QString& text) {
    if (!text.contains(QLatin1Char('\r')) && !text.contains(LineBreakMarker)) return text;
    QString s;
    s.reserve(text.size() + text.size() / 8);
    qsizetype i = 0;
    while (i < text.size()) {
        const bool lineBreak =
            text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n');
        if (!lineBreak && !markerAt(text, i)) {
            s += text[i++];
            continue;
        }
        i += lineBreak ? 2 : LineBreakMarker.size();
        const qsizetype tags = tagsAt(text, i);
        i += tags;
        s += LineBreakMarker;
        s += QString(2 * tags + (lineBreak ? 0 : 1), QChar(MarkerTag));
    }
    return s;
}

QString unmarkLineBreaks(const QString& s) {
    if (!s.contains(LineBreakMarker)) return s;
    QString text;
    text.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        if (!markerAt(s, i)) {
            text += s[i++];
            continue;
        }
        i += LineBreakMarker.size();
        const qsizetype tags = tagsAt(s, i);
        i += tags;
        text += tags % 2 ? LineBreakMarker : QStringLiteral("\r\n");
        text += QString(tags / 2, QChar(MarkerTag));
    }
    return text;
}

} // namespace

QString KeyphraseCipher(const QString& text, const QString& keyphrase, bool decode) {
    Q_ASSERT(CipherAlphabet.size() == AlphabetSize);
    // Without a keyphrase there is nothing to shift by (and no way to repeat it).
    if (keyphrase.isEmpty()) return text;
    const QString s = decode ? text : markLineBreaks(text);

    QString out(s.size(), Qt::Uninitialized);
    const qsizetype keyLength = keyphrase.size();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const int p = position(s[i]);
        if (p == 0) {
            out[i] = s[i];
            continue;
        }
        // A keyphrase character outside the alphabet (0) or the tab (96) shifts by nothing.
        int k = position(keyphrase[i % keyLength]);
        if (decode) k = AlphabetSize - k;
        int q = p + k;
        if (q > AlphabetSize) q -= AlphabetSize;
        out[i] = CipherAlphabet[q - 1];
    }

    return decode ? unmarkLineBreaks(out) : out;
}

} // namespace tavo
