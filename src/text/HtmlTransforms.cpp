#include "text/HtmlTransforms.h"

#include "core/TextFile.h"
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

bool startsWithHash(QStringView body) {
    qsizetype i = 0;
    while (i < body.size() && body[i] == QLatin1Char(' '))
        ++i;
    return i < body.size() && body[i] == QLatin1Char('#');
}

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
            // The escape always takes two characters, whether or not both are hex digits.
            int value = 0;
            qsizetype taken = 0;
            for (; taken < 2 && i + 1 + taken < n; ++taken) {
                const int digit = hexValue(text[i + 1 + taken]);
                if (digit < 0) break;
                value = value * 16 + digit;
            }
            out += TextFile::cp1252Char(uchar(value));
            i += std::min<qsizetype>(2, n - 1 - i);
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

    // Comments. A kept directive is flagged in `kept` (one flag per character, moved along
    // with every deletion) so that the next search passes over it; flagging instead of
    // overwriting its "<" leaves any character already in the text alone.
    const QString open = QStringLiteral("<!--");
    const QString close = QStringLiteral("-->");
    std::vector<char> kept(size_t(s.size()), 0);
    qsizetype from = 0;
    for (;;) {
        qsizetype start = s.indexOf(open, from);
        while (start >= 0 && kept[size_t(start)])
            start = s.indexOf(open, start + 1);
        if (start < 0) break;
        const qsizetype end = s.indexOf(close, start);
        if (end < 0) break; // an unclosed comment and everything after it stay
        const qsizetype bodyStart = start + open.size();
        const QStringView body =
            end > bodyStart ? QStringView(s).mid(bodyStart, end - bodyStart) : QStringView();
        if (startsWithHash(body)) {
            kept[size_t(start)] = 1;
        } else {
            const qsizetype length = end + close.size() - start;
            s.remove(start, length);
            kept.erase(kept.begin() + start, kept.begin() + start + length);
        }
        // Deleting a comment can join the characters before it into a new "<!--".
        from = std::max<qsizetype>(0, start - (open.size() - 1));
    }
    return s;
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
