#include "core/TextSnapshot.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tavo {

// Walks the pieces from the start, a stretch at a time.
struct TextSnapshot::Forward {
    const QList<Chunk>& chunks;
    qsizetype c = 0, i = 0, o = 0; // chunk, piece in it, units of the piece already taken
    bool atEnd() const { return c >= chunks.size(); }
    bool atChunkStart() const { return i == 0 && o == 0; }
    const Chunk& chunk() const { return chunks[c]; }
    const Piece& piece() const { return chunks[c].pieces[i]; }
    qsizetype left() const { return piece().size - o; }
    void skip(qsizetype n) {
        o += n;
        if (o < piece().size) return;
        o = 0;
        if (++i == chunks[c].pieces.size()) i = 0, ++c;
    }
    void skipChunk() { ++c; }
};

// Walks the pieces from the end, a stretch at a time.
struct TextSnapshot::Backward {
    const QList<Chunk>& chunks;
    qsizetype c, i, r = 0; // chunk, piece in it, units taken from the end of the piece
    explicit Backward(const QList<Chunk>& list)
        : chunks(list), c(list.size() - 1), i(list.isEmpty() ? 0 : list.back().pieces.size() - 1) {}
    bool atEnd() const { return c < 0; }
    bool atChunkEnd() const { return i == chunks[c].pieces.size() - 1 && r == 0; }
    const Chunk& chunk() const { return chunks[c]; }
    const Piece& piece() const { return chunks[c].pieces[i]; }
    qsizetype left() const { return piece().size - r; }
    qsizetype end() const { return piece().size - r; } // units of the piece not yet taken
    void skip(qsizetype n) {
        r += n;
        if (r < piece().size) return;
        r = 0;
        if (--i < 0) skipChunk();
    }
    void skipChunk() {
        if (--c >= 0) i = chunks[c].pieces.size() - 1;
        r = 0;
    }
};

TextSnapshot::TextSnapshot(const QString& text) : m_size(text.size()) {
    QList<Piece> pieces;
    appendSplit(pieces, text);
    appendChunks(std::move(pieces));
}

TextSnapshot TextSnapshot::fromLatin1(const QByteArray& latin1) {
    TextSnapshot t;
    t.m_size = latin1.size();
    QList<Piece> pieces;
    appendSplit(pieces, latin1);
    t.appendChunks(std::move(pieces));
    return t;
}

namespace {

// Near-equal pieces of a text of `total` units: with two or more, each holds more than half
// of `most`. Calls add(from, size) for each.
template <typename Add> void split(qsizetype total, qsizetype most, Add add) {
    if (total == 0) return;
    const qsizetype count = (total + most - 1) / most;
    qsizetype from = 0;
    for (qsizetype k = 1; k <= count; ++k) {
        const qsizetype to = total * k / count;
        add(from, to - from);
        from = to;
    }
}

} // namespace

void TextSnapshot::appendSplit(QList<Piece>& out, const QString& text) {
    split(text.size(), PieceSize, [&](qsizetype from, qsizetype size) {
        out.append(Piece{text, {}, from, size, false});
    });
}

void TextSnapshot::appendSplit(QList<Piece>& out, const QByteArray& latin1) {
    split(latin1.size(), PieceSize, [&](qsizetype from, qsizetype size) {
        out.append(Piece{{}, latin1, from, size, true});
    });
}

namespace {

// Calls f with a pointer to the piece's unit `i`: bytes when it is narrow, else UTF-16.
template <typename Piece, typename F> qsizetype withUnits(const Piece& p, qsizetype i, F f) {
    if (p.narrow) return f(reinterpret_cast<const uchar*>(p.latin1.constData()) + p.from + i);
    return f(p.text.utf16() + p.from + i);
}

constexpr auto sameUnit = [](auto x, auto y) { return char16_t(x) == char16_t(y); };

} // namespace

qsizetype TextSnapshot::sameForward(const Piece& a, qsizetype i, const Piece& b, qsizetype j,
                                    qsizetype n) {
    return withUnits(a, i, [&](auto p) {
        return withUnits(b, j, [&](auto q) {
            return qsizetype(std::mismatch(p, p + n, q, sameUnit).first - p);
        });
    });
}

qsizetype TextSnapshot::sameBackward(const Piece& a, qsizetype i, const Piece& b, qsizetype j,
                                     qsizetype n) {
    return withUnits(a, i, [&](auto p) {
        return withUnits(b, j, [&](auto q) {
            const auto rp = std::make_reverse_iterator(p);
            return qsizetype(
                std::mismatch(rp, rp + n, std::make_reverse_iterator(q), sameUnit).first - rp);
        });
    });
}

void TextSnapshot::appendChunk(Chunk chunk) {
    m_pieceCount += chunk.pieces.size();
    m_chunks.append(std::move(chunk));
}

void TextSnapshot::appendChunks(QList<Piece>&& pieces) {
    const qsizetype n = pieces.size();
    const qsizetype count = (n + ChunkPieces - 1) / ChunkPieces;
    if (count == 1) { // the usual case after a key: the list becomes the chunk as it is
        Chunk chunk;
        for (const Piece& piece : pieces)
            chunk.size += piece.size;
        chunk.pieces = std::move(pieces);
        appendChunk(std::move(chunk));
        return;
    }
    qsizetype from = 0;
    for (qsizetype k = 1; k <= count; ++k) {
        const qsizetype to = n * k / count;
        Chunk chunk;
        chunk.pieces = QList<Piece>(pieces.cbegin() + from, pieces.cbegin() + to);
        for (const Piece& piece : chunk.pieces)
            chunk.size += piece.size;
        appendChunk(std::move(chunk));
        from = to;
    }
}

QList<TextSnapshot::Piece> TextSnapshot::splice(const QList<Piece>& pieces, qsizetype size,
                                                qsizetype prefix, const QString& middle,
                                                qsizetype suffix, bool& leftShort,
                                                bool& rightShort) {
    const qsizetype n = pieces.size();
    const qsizetype suffixStart = size - suffix;

    // Pieces [0, first) lie wholly in the prefix, pieces [last, n) wholly in the suffix.
    qsizetype first = 0, firstStart = 0;
    while (first < n && firstStart + pieces[first].size <= prefix)
        firstStart += pieces[first++].size;
    qsizetype last = n, lastStart = size;
    while (last > 0 && lastStart - pieces[last - 1].size >= suffixStart)
        lastStart -= pieces[--last].size;

    // The seam: what the cut piece keeps of the prefix, the middle, what the cut piece keeps
    // of the suffix (both cuts may fall in the same piece; at a piece boundary they are empty).
    const qsizetype headSize = first < n ? prefix - firstStart : 0;
    const qsizetype tailFrom = last > 0 ? suffixStart - (lastStart - pieces[last - 1].size) : 0;
    const qsizetype tailSize = last > 0 ? pieces[last - 1].size - tailFrom : 0;

    // Keep the number of pieces bounded by the size: a seam shorter than half a piece takes
    // its whole neighbours in. Then every piece but one is at least half full.
    constexpr qsizetype half = PieceSize / 2;
    qsizetype seamSize = headSize + middle.size() + tailSize;
    qsizetype left = first, right = last; // pieces [0, left) and [right, n) are kept whole
    while (left > 0 && seamSize < half)
        seamSize += pieces[--left].size;
    while (right < n && seamSize < half)
        seamSize += pieces[right++].size;
    leftShort = left == 0 && seamSize < half;
    rightShort = right == n && seamSize < half;

    QString seam;
    if (left == first && right == last && headSize == 0 && tailSize == 0) {
        seam = middle; // nothing to join: the middle's own memory is used
    } else {
        seam.reserve(seamSize);
        for (qsizetype k = left; k < first; ++k)
            pieces[k].appendTo(seam, 0, pieces[k].size);
        if (headSize > 0) pieces[first].appendTo(seam, 0, headSize);
        seam.append(middle);
        if (tailSize > 0) pieces[last - 1].appendTo(seam, tailFrom, tailSize);
        for (qsizetype k = last; k < right; ++k)
            pieces[k].appendTo(seam, 0, pieces[k].size);
    }

    // Each piece copied counts a reference up on the text it shares: copied once, not via
    // lists in between.
    QList<Piece> result;
    result.reserve(left + (n - right) + seamSize / half + 1);
    for (qsizetype k = 0; k < left; ++k)
        result.append(pieces[k]);
    appendSplit(result, seam);
    for (qsizetype k = right; k < n; ++k)
        result.append(pieces[k]);
    return result;
}

TextSnapshot::TextSnapshot(const TextSnapshot& base, qsizetype prefix, const QString& middle,
                           qsizetype suffix)
    : m_size(prefix + middle.size() + suffix) {
    Q_ASSERT(prefix >= 0 && suffix >= 0 && prefix + suffix <= base.m_size);
    const QList<Chunk>& chunks = base.m_chunks;
    const qsizetype n = chunks.size();
    if (n == 0) {
        QList<Piece> pieces;
        appendSplit(pieces, middle);
        appendChunks(std::move(pieces));
        return;
    }
    const qsizetype suffixStart = base.m_size - suffix;

    // Chunk a holds the prefix's last unit (or is the first), chunk b the suffix's first unit
    // (or is the last); the chunks between them lie wholly in the stretch the edit removes.
    qsizetype a = 0, aStart = 0;
    while (a + 1 < n && aStart + chunks[a].size < prefix)
        aStart += chunks[a++].size;
    qsizetype b = n - 1, bEnd = base.m_size;
    while (b > a && bEnd - chunks[b].size > suffixStart)
        bEnd -= chunks[b--].size;

    // The edit is made in chunks [lo, a] and [b, hi], widened while the seam wants more
    // neighbours than they hold or the result would make a small chunk.
    qsizetype lo = a, loStart = aStart, hi = b, hiEnd = bEnd;
    QList<Piece> rebuilt;
    for (;;) {
        QList<Piece> window;
        qsizetype windowSize = 0;
        const auto take = [&](qsizetype from, qsizetype to) {
            for (qsizetype c = from; c <= to; ++c) {
                if (window.isEmpty())
                    window = chunks[c].pieces; // shared, not copied
                else
                    window.append(chunks[c].pieces);
                windowSize += chunks[c].size;
            }
        };
        take(lo, a);
        take(std::max(b, a + 1), hi);
        bool leftShort = false, rightShort = false;
        rebuilt = splice(window, windowSize, prefix - loStart, middle,
                         suffix - (base.m_size - hiEnd), leftShort, rightShort);
        const bool small = rebuilt.size() < ChunkPieces / 2;
        if ((leftShort || small) && lo > 0) {
            loStart -= chunks[--lo].size;
        } else if ((rightShort || small) && hi + 1 < n) {
            hiEnd += chunks[++hi].size;
        } else {
            break;
        }
    }

    m_chunks.reserve(lo + (n - hi) + rebuilt.size() / (ChunkPieces / 2) + 1);
    for (qsizetype c = 0; c < lo; ++c)
        appendChunk(chunks[c]);
    appendChunks(std::move(rebuilt));
    for (qsizetype c = hi + 1; c < n; ++c)
        appendChunk(chunks[c]);
}

QString TextSnapshot::toString() const {
    if (m_chunks.isEmpty()) return QString();
    // Still exactly the string it was made from (pieces in order, covering all of it).
    const QString& whole = m_chunks.front().pieces.front().text;
    if (!m_chunks.front().pieces.front().narrow && whole.size() == m_size) {
        qsizetype at = 0;
        bool same = true;
        for (const Chunk& chunk : m_chunks) {
            for (const Piece& piece : chunk.pieces) {
                if (piece.narrow || piece.text.constData() != whole.constData() ||
                    piece.from != at) {
                    same = false;
                    break;
                }
                at += piece.size;
            }
            if (!same) break;
        }
        if (same && at == m_size) return whole;
    }
    QString result;
    result.reserve(m_size);
    for (const Chunk& chunk : m_chunks)
        for (const Piece& piece : chunk.pieces)
            piece.appendTo(result, 0, piece.size);
    return result;
}

QChar TextSnapshot::at(qsizetype index) const {
    for (const Chunk& chunk : m_chunks) {
        if (index >= chunk.size) {
            index -= chunk.size;
            continue;
        }
        for (const Piece& piece : chunk.pieces) {
            if (index < piece.size) return piece.at(index);
            index -= piece.size;
        }
    }
    return QChar();
}

QString TextSnapshot::mid(qsizetype from, qsizetype length) const {
    QString result;
    result.reserve(length);
    for (const Chunk& chunk : m_chunks) {
        if (length <= 0) break;
        if (from >= chunk.size) {
            from -= chunk.size;
            continue;
        }
        for (const Piece& piece : chunk.pieces) {
            if (length <= 0) break;
            if (from >= piece.size) {
                from -= piece.size;
                continue;
            }
            const qsizetype n = std::min(piece.size - from, length);
            piece.appendTo(result, from, n);
            length -= n;
            from = 0;
        }
    }
    return result;
}

qsizetype TextSnapshot::commonPrefix(const TextSnapshot& a, const TextSnapshot& b) {
    qsizetype done = 0;
    Forward x{a.m_chunks}, y{b.m_chunks};
    while (!x.atEnd() && !y.atEnd()) {
        // A chunk both share is equal without looking at it.
        if (x.atChunkStart() && y.atChunkStart() &&
            x.chunk().pieces.constData() == y.chunk().pieces.constData()) {
            done += x.chunk().size;
            x.skipChunk();
            y.skipChunk();
            continue;
        }
        const qsizetype n = std::min(x.left(), y.left());
        if (x.piece().address(x.o) != y.piece().address(y.o)) { // not the same memory: look
            const qsizetype same = sameForward(x.piece(), x.o, y.piece(), y.o, n);
            if (same < n) return done + same;
        }
        done += n;
        x.skip(n);
        y.skip(n);
    }
    return done;
}

qsizetype TextSnapshot::commonSuffix(const TextSnapshot& a, const TextSnapshot& b,
                                     qsizetype limit) {
    qsizetype done = 0;
    Backward x(a.m_chunks), y(b.m_chunks);
    while (!x.atEnd() && !y.atEnd() && done < limit) {
        if (x.atChunkEnd() && y.atChunkEnd() &&
            x.chunk().pieces.constData() == y.chunk().pieces.constData() &&
            x.chunk().size <= limit - done) {
            done += x.chunk().size;
            x.skipChunk();
            y.skipChunk();
            continue;
        }
        const qsizetype n = std::min({x.left(), y.left(), limit - done});
        if (x.piece().address(x.end()) != y.piece().address(y.end())) {
            const qsizetype same = sameBackward(x.piece(), x.end(), y.piece(), y.end(), n);
            if (same < n) return done + same;
        }
        done += n;
        x.skip(n);
        y.skip(n);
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
    // The walk skips what both share (a chunk or a piece) without looking at it.
    return a.m_size == b.m_size && TextSnapshot::commonPrefix(a, b) == a.m_size;
}

} // namespace tavo
