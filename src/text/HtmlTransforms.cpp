#include "text/HtmlTransforms.h"

#include "core/TextFile.h"
#include "text/Characters.h"
#include "text/LineStripping.h"

#include <vector>

namespace tavo {

namespace {

const QString CrLf = QStringLiteral("\r\n");

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Removes the comments of a text, keeping server directives ("<!--#..."). Each comment
// found is the first "<!--" not yet kept, closed by the first "-->" at or after it; a
// removal can join the characters before it into a new "<!--", which counts too.
//
// The text is held as `out` (done, never searched again but for its last few characters)
// followed by the rest of the input from `in`, so every removal costs only the characters
// it moves rather than a copy of the whole text.
class CommentRemover {
public:
    explicit CommentRemover(const QString& text) : m_s(text) { m_out.reserve(text.size()); }

    QString run() {
        qsizetype from = 0;
        for (;;) {
            const qsizetype start = findOpen(from);
            if (start < 0) break;
            const qsizetype end = findClose(start);
            if (end < 0) break; // an unclosed comment and everything after it stay
            if (bodyStartsWithHash(start + 4, end)) {
                keep(start);
                from = start + 1;
            } else {
                remove(start, end + 3);
                from = std::max<qsizetype>(0, start - 3);
            }
        }
        m_out += QStringView(m_s).mid(m_in);
        return m_out;
    }

private:
    qsizetype outSize() const { return m_out.size(); }
    qsizetype size() const { return outSize() + m_s.size() - m_in; }
    QChar at(qsizetype p) const { return p < outSize() ? m_out[p] : m_s[m_in + p - outSize()]; }
    bool matchesAt(qsizetype p, QLatin1StringView needle) const {
        if (p + needle.size() > size()) return false;
        for (qsizetype k = 0; k < needle.size(); ++k)
            if (at(p + k) != QLatin1Char(needle[k])) return false;
        return true;
    }
    // The first position at or after `from` where `needle` starts (not on a kept "<").
    qsizetype find(qsizetype from, QLatin1StringView needle, bool skipKept) const {
        for (qsizetype p = from; p < outSize(); ++p)
            if (matchesAt(p, needle) && !(skipKept && m_kept[size_t(p)])) return p;
        const qsizetype j = m_s.indexOf(needle, m_in + std::max<qsizetype>(0, from - outSize()));
        return j < 0 ? -1 : outSize() + j - m_in;
    }
    qsizetype findOpen(qsizetype from) const { return find(from, QLatin1StringView("<!--"), true); }
    qsizetype findClose(qsizetype start) const {
        return find(start, QLatin1StringView("-->"), false);
    }
    bool bodyStartsWithHash(qsizetype first, qsizetype end) const {
        qsizetype p = first;
        while (p < end && at(p) == QLatin1Char(' '))
            ++p;
        return p < end && at(p) == QLatin1Char('#');
    }
    // Moves the input up to position p (exclusive) into out.
    void advanceTo(qsizetype p) {
        if (p <= outSize()) return;
        const qsizetype count = p - outSize();
        m_out += QStringView(m_s).mid(m_in, count);
        m_kept.resize(size_t(m_out.size()), 0);
        m_in += count;
    }
    void keep(qsizetype p) {
        advanceTo(p + 1);
        m_kept[size_t(p)] = 1;
    }
    void remove(qsizetype start, qsizetype end) {
        advanceTo(start);
        if (end <= outSize()) {
            m_out.remove(start, end - start);
            m_kept.erase(m_kept.begin() + start, m_kept.begin() + end);
        } else {
            m_in += end - outSize();
            m_out.truncate(start);
            m_kept.resize(size_t(start));
        }
    }

    const QString& m_s;
    qsizetype m_in = 0;
    QString m_out;
    std::vector<char> m_kept; // one flag per character of out: a kept directive's "<"
};

} // namespace

QString UrlDecode(const QString& text) {
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('+')) {
            out += QLatin1Char(' ');
        } else if (c == QLatin1Char('%')) {
            // The escape always takes two characters, whether or not both are hex digits; a
            // surrogate pair is one character.
            const CharacterSpan escape = FirstCharacters(QStringView(text).sliced(i + 1), 2);
            int value = 0;
            for (qsizetype k = 0; k < escape.units; ++k) {
                const int digit = hexValue(text[i + 1 + k]);
                if (digit < 0) break;
                value = value * 16 + digit;
            }
            out += TextFile::cp1252Char(uchar(value));
            i += escape.units;
        } else {
            out += c;
        }
    }
    return out;
}

QString StripHTML(const QString& text) {
    QString s = UrlDecode(text);
    s.replace(QStringLiteral("&nbsp"), QStringLiteral(" "), Qt::CaseInsensitive);
    s.remove(CrLf);
    s.replace(QStringLiteral("<BR>"), CrLf, Qt::CaseInsensitive);
    s.replace(QStringLiteral("<TR>"), CrLf, Qt::CaseInsensitive);
    s.replace(QStringLiteral("<TD>"), QStringLiteral("\t"), Qt::CaseInsensitive);
    s.replace(QStringLiteral("<HR>"), CrLf + QStringLiteral("__________") + CrLf,
              Qt::CaseInsensitive);

    QString out;
    out.reserve(s.size());
    bool copying = true;
    for (const QChar c : s) {
        if (c == QLatin1Char('<')) {
            copying = false;
        } else if (!copying) {
            if (c == QLatin1Char('>')) copying = true;
        } else {
            out += c;
        }
    }
    return out;
}

QString CompressHTML(const QString& text) {
    QString s = StripBlankLines(text);
    s.replace(CrLf, QStringLiteral(" "));
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    s = CollapseRuns(s, QStringLiteral(" "));
    s.replace(QStringLiteral("> <"), QStringLiteral("><"));

    // Comments. A kept directive is passed over by remembering where it is, rather than by
    // overwriting its "<", so no character already in the text is taken for a marker.
    return CommentRemover(s).run();
}

QString CompressHTMLMessage(qsizetype before, qsizetype after) {
    if (after >= before || before <= 0) return QString();
    // after / before x 100, rounded to a whole number with halves to the even neighbour,
    // in whole numbers so that an exact half is seen as one.
    const qint64 scaled = qint64(after) * 100;
    qint64 p = scaled / before;
    const qint64 twiceRest = 2 * (scaled % before);
    if (twiceRest > before || (twiceRest == before && p % 2 != 0)) ++p;
    return QStringLiteral("HTML compressed to ") + QString::number(p) + QStringLiteral("%") + CrLf +
           QStringLiteral("of it's original size.");
}

} // namespace tavo
