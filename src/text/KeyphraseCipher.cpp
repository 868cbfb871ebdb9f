#include "text/KeyphraseCipher.h"

#include <array>

namespace tavo {

const QString CipherAlphabet =
    QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                   " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\t");

namespace {

constexpr int AlphabetSize = 96;

const QString LineBreak = QStringLiteral("\r\n");
const QString LineBreakMarker = QStringLiteral("}CR{");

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

} // namespace

QString KeyphraseCipher(const QString& text, const QString& keyphrase, bool decode) {
    Q_ASSERT(CipherAlphabet.size() == AlphabetSize);
    // Without a keyphrase there is nothing to shift by (and no way to repeat it).
    if (keyphrase.isEmpty()) return text;
    QString s = text;
    if (!decode) s.replace(LineBreak, LineBreakMarker);

    QString out(s.size(), Qt::Uninitialized);
    const qsizetype keyLength = keyphrase.size();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const int p = position(s[i]);
        int k = position(keyphrase[i % keyLength]);
        if (decode) k = AlphabetSize - k;
        int q = p + k;
        if (q > AlphabetSize) q -= AlphabetSize;
        // q is 0 only for a text character outside the alphabet with nothing added to it
        // (a keyphrase character outside it, or a tab when decoding): keep it as it is.
        out[i] = q == 0 ? s[i] : CipherAlphabet[q - 1];
    }

    if (decode) out.replace(LineBreakMarker, LineBreak);
    return out;
}

} // namespace tavo
