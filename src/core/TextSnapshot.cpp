#include "core/TextSnapshot.h"

#include <algorithm>
#include <iterator>

namespace tavo {

TextSnapshot::TextSnapshot(const QString& text) : m_size(text.size()) {
    appendSplit(text);
}

void TextSnapshot::appendSplit(const QString& text) {
    const qsizetype total = text.size();
    if (total == 0) return;
    // Near-equal pieces: with two or more, each holds more than half of PieceSize.
    const qsizetype count = (total + PieceSize - 1) / PieceSize;
    qsizetype from = 0;
    for (qsizetype k = 1; k <= count; ++k) {
        const qsizetype to = total * k / count;
        m_pieces.append(Piece{text, from, to - from});
        from = to;
    }
}

TextSnapshot::TextSnapshot(const TextSnapshot& base, qsizetype prefix, const QString& middle,
                           qsizetype suffix)
    : m_size(prefix + middle.size() + suffix) {
    Q_ASSERT(prefix >= 0 && suffix >= 0 && prefix + suffix <= base.m_size);
    const QList<Piece>& pieces = base.m_pieces;
    const qsizetype n = pieces.size();
    const qsizetype suffixStart = base.m_size - suffix;

    // Pieces [0, first) lie wholly in the prefix, pieces [last, n) wholly in the suffix.
    qsizetype first = 0, firstStart = 0;
    while (first < n && firstStart + pieces[first].size <= prefix)
        firstStart += pieces[first++].size;
    qsizetype last = n, lastStart = base.m_size;
    while (last > 0 && lastStart - pieces[last - 1].size >= suffixStart)
        lastStart -= pieces[--last].size;

    // The seam: what the cut piece keeps of the prefix, the middle, what the cut piece keeps
    // of the suffix (both cuts may fall in the same piece; at a piece boundary they are empty).
    const QStringView head =
        first < n ? pieces[first].view().first(prefix - firstStart) : QStringView();
    const QStringView tail =
        last > 0 ? pieces[last - 1].view().sliced(suffixStart - (lastStart - pieces[last - 1].size))
                 : QStringView();

    // Keep the number of pieces bounded by the size: a seam shorter than half a piece takes
    // its whole neighbours in. Then every piece but one is at least half full.
    constexpr qsizetype half = PieceSize / 2;
    qsizetype seamSize = head.size() + middle.size() + tail.size();
    qsizetype left = first, right = last; // pieces [0, left) and [right, n) are kept whole
    while (left > 0 && seamSize < half)
        seamSize += pieces[--left].size;
    while (right < n && seamSize < half)
        seamSize += pieces[right++].size;

    QString seam;
    if (left == first && right == last && head.isEmpty() && tail.isEmpty()) {
        seam = middle; // nothing to join: the middle's own memory is used
    } else {
        seam.reserve(seamSize);
        for (qsizetype k = left; k < first; ++k)
            seam.append(pieces[k].view());
        seam.append(head);
        seam.append(middle);
        seam.append(tail);
        for (qsizetype k = last; k < right; ++k)
            seam.append(pieces[k].view());
    }

    m_pieces.reserve(left + (n - right) + seamSize / half + 1);
    m_pieces.append(QList<Piece>(pieces.cbegin(), pieces.cbegin() + left));
    appendSplit(seam);
    m_pieces.append(QList<Piece>(pieces.cbegin() + right, pieces.cend()));
}

QString TextSnapshot::toString() const {
    if (m_pieces.isEmpty()) return QString();
    // Still exactly the string it was made from (pieces in order, covering all of it).
    const QString& whole = m_pieces.front().text;
    if (whole.size() == m_size) {
        qsizetype at = 0;
        for (const Piece& piece : m_pieces) {
            if (piece.text.constData() != whole.constData() || piece.from != at) break;
            at += piece.size;
        }
        if (at == m_size) return whole;
    }
    QString result;
    result.reserve(m_size);
    for (const Piece& piece : m_pieces)
        result.append(piece.view());
    return result;
}

QChar TextSnapshot::at(qsizetype index) const {
    for (const Piece& piece : m_pieces) {
        if (index < piece.size) return piece.text.at(piece.from + index);
        index -= piece.size;
    }
    return QChar();
}

QString TextSnapshot::mid(qsizetype from, qsizetype length) const {
    QString result;
    result.reserve(length);
    for (const Piece& piece : m_pieces) {
        if (length <= 0) break;
        if (from >= piece.size) {
            from -= piece.size;
            continue;
        }
        const qsizetype n = std::min(piece.size - from, length);
        result.append(piece.view().sliced(from, n));
        length -= n;
        from = 0;
    }
    return result;
}

qsizetype TextSnapshot::commonPrefix(const TextSnapshot& a, const TextSnapshot& b) {
    qsizetype done = 0, ia = 0, oa = 0, ib = 0, ob = 0;
    while (ia < a.m_pieces.size() && ib < b.m_pieces.size()) {
        const Piece& pa = a.m_pieces[ia];
        const Piece& pb = b.m_pieces[ib];
        const qsizetype n = std::min(pa.size - oa, pb.size - ob);
        const QChar* x = pa.view().data() + oa;
        const QChar* y = pb.view().data() + ob;
        if (x != y) { // not the same memory: look
            const qsizetype same = std::mismatch(x, x + n, y).first - x;
            if (same < n) return done + same;
        }
        done += n;
        oa += n;
        ob += n;
        if (oa == pa.size) ++ia, oa = 0;
        if (ob == pb.size) ++ib, ob = 0;
    }
    return done;
}

qsizetype TextSnapshot::commonSuffix(const TextSnapshot& a, const TextSnapshot& b,
                                     qsizetype limit) {
    // ra, rb: units already taken from the end of pieces ia, ib.
    qsizetype done = 0, ia = a.m_pieces.size() - 1, ra = 0, ib = b.m_pieces.size() - 1, rb = 0;
    while (ia >= 0 && ib >= 0 && done < limit) {
        const Piece& pa = a.m_pieces[ia];
        const Piece& pb = b.m_pieces[ib];
        const qsizetype n = std::min({pa.size - ra, pb.size - rb, limit - done});
        const QChar* xEnd = pa.view().data() + pa.size - ra;
        const QChar* yEnd = pb.view().data() + pb.size - rb;
        if (xEnd != yEnd) {
            const auto rx = std::make_reverse_iterator(xEnd);
            const qsizetype same =
                std::mismatch(rx, rx + n, std::make_reverse_iterator(yEnd)).first - rx;
            if (same < n) return done + same;
        }
        done += n;
        ra += n;
        rb += n;
        if (ra == pa.size) --ia, ra = 0;
        if (rb == pb.size) --ib, rb = 0;
    }
    return done;
}

TextSnapshot::Difference TextSnapshot::difference(const TextSnapshot& from,
                                                  const TextSnapshot& to) {
    qsizetype prefix = commonPrefix(from, to);
    if (prefix == from.size() && prefix == to.size()) return {prefix, 0, QString()};
    qsizetype suffix = commonSuffix(from, to, std::min(from.size(), to.size()) - prefix);
    // The units beside each cut are shared by both texts; stepping back over one keeps a
    // character or a line break whole (an editor counting bytes cannot cut inside either).
    if (prefix > 0) {
        const QChar c = from.at(prefix - 1);
        if (c.isHighSurrogate() || c == u'\r') --prefix;
    }
    if (suffix > 0) {
        const QChar c = from.at(from.size() - suffix);
        if (c.isLowSurrogate() || c == u'\n') --suffix;
    }
    return {prefix, from.size() - prefix - suffix, to.mid(prefix, to.size() - prefix - suffix)};
}

bool operator==(const TextSnapshot& a, const TextSnapshot& b) {
    if (a.m_size != b.m_size) return false;
    // Walk both piece lists side by side; a stretch that is the same memory in both (a shared
    // piece) is equal without looking at it.
    qsizetype ia = 0, oa = 0, ib = 0, ob = 0;
    while (ia < a.m_pieces.size() && ib < b.m_pieces.size()) {
        const TextSnapshot::Piece& pa = a.m_pieces[ia];
        const TextSnapshot::Piece& pb = b.m_pieces[ib];
        const qsizetype n = std::min(pa.size - oa, pb.size - ob);
        const QStringView va = pa.view().sliced(oa, n);
        const QStringView vb = pb.view().sliced(ob, n);
        if (va.data() != vb.data() && va != vb) return false;
        oa += n;
        ob += n;
        if (oa == pa.size) ++ia, oa = 0;
        if (ob == pb.size) ++ib, ob = 0;
    }
    return true;
}

} // namespace tavo
