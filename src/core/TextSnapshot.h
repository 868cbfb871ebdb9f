// An immutable whole text that shares its memory with the texts it was made from.
//
// The undo history keeps several versions of a document that differ only around the edits
// between them. A snapshot is a list of pieces, each a range of an implicitly shared QString;
// a new version made by splicing an edit into an older one reuses every piece the edit did
// not touch, so it costs the size of the edit plus the number of chunks of pieces, not the
// whole text. A text with no unit above U+00FF can be held one byte per unit (fromLatin1):
// half the memory of a large document's history.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace tavo {

class TextSnapshot {
public:
    // Longest piece, in UTF-16 units. All pieces but one hold at least half of it, which
    // bounds the number of pieces by the text's size.
    static constexpr qsizetype PieceSize = 8 * 1024;
    // The pieces are held in chunks of at most this many, all but one at least half full. A
    // chunk's list is implicitly shared, so a splice copies one entry per chunk and builds
    // anew only the chunks the edit falls in: far less than copying every piece.
    static constexpr qsizetype ChunkPieces = 128;

    TextSnapshot() = default;
    // Shares the string's memory: no copy is made.
    TextSnapshot(const QString& text); // NOLINT(google-explicit-constructor): a text is a snapshot
    // The text whose units are these bytes (Latin-1), sharing their memory.
    static TextSnapshot fromLatin1(const QByteArray& latin1);
    // The first `prefix` units of `base`, then `middle`, then the last `suffix` units of
    // `base` (prefix + suffix must not exceed base.size()). Only the pieces the seam cuts
    // are copied; all others are shared with `base`.
    TextSnapshot(const TextSnapshot& base, qsizetype prefix, const QString& middle,
                 qsizetype suffix);

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    int pieceCount() const { return int(m_pieceCount); }
    int chunkCount() const { return int(m_chunks.size()); }

    // The whole text; no copy when it is still the string it was made from.
    QString toString() const;

    // The stretch of `from` that must be replaced to make `to`: `to` is the first `start`
    // units of `from`, then `inserted`, then what follows the `removed` units after them.
    // Stretches shared by both are skipped without being looked at, so the cost follows the
    // size of the change. The cut never splits a surrogate pair or a CR LF.
    struct Difference {
        qsizetype start = 0;
        qsizetype removed = 0;
        QString inserted;
        bool isEmpty() const { return removed == 0 && inserted.isEmpty(); }
    };
    static Difference difference(const TextSnapshot& from, const TextSnapshot& to);

    // The unit at `index` (0 <= index < size()).
    QChar at(qsizetype index) const;
    // `length` units from `from`, copied.
    QString mid(qsizetype from, qsizetype length) const;

    // Same units as QString's ==: only the parts not shared by both are compared.
    friend bool operator==(const TextSnapshot& a, const TextSnapshot& b);
    friend bool operator!=(const TextSnapshot& a, const TextSnapshot& b) { return !(a == b); }

private:
    // Units [from, from + size) of `text`, or of `latin1` (one byte per unit) when narrow.
    struct Piece {
        QString text; // never written through: the pieces are shared
        QByteArray latin1;
        qsizetype from = 0;
        qsizetype size = 0;
        bool narrow = false;
        QChar at(qsizetype i) const {
            return narrow ? QChar(uchar(latin1.at(from + i))) : text.at(from + i);
        }
        // Appends `n` units from the piece's unit `i` on.
        void appendTo(QString& out, qsizetype i, qsizetype n) const {
            if (narrow)
                out.append(QLatin1StringView(latin1.constData() + from + i, n));
            else
                out.append(QStringView(text).sliced(from + i, n));
        }
        // The address of unit `i`, to tell shared memory: bytes and UTF-16 never share.
        const void* address(qsizetype i) const {
            return narrow ? static_cast<const void*>(latin1.constData() + from + i)
                          : static_cast<const void*>(text.constData() + from + i);
        }
    };
    // How many of the `n` units from a's unit `i` and b's unit `j` on are equal, counted
    // from the start (or, backwards, from just before those units, towards the start).
    static qsizetype sameForward(const Piece& a, qsizetype i, const Piece& b, qsizetype j,
                                 qsizetype n);
    static qsizetype sameBackward(const Piece& a, qsizetype i, const Piece& b, qsizetype j,
                                  qsizetype n);

    struct Chunk {
        QList<Piece> pieces;
        qsizetype size = 0; // units
    };
    struct Forward;
    struct Backward;

    // How many units at the start (the end) of both are equal, at most `limit`.
    static qsizetype commonPrefix(const TextSnapshot& a, const TextSnapshot& b);
    static qsizetype commonSuffix(const TextSnapshot& a, const TextSnapshot& b, qsizetype limit);

    // Appends `text` split into pieces of near-equal size, all sharing its memory.
    static void appendSplit(QList<Piece>& out, const QString& text);
    static void appendSplit(QList<Piece>& out, const QByteArray& latin1);
    // The first `prefix` units of `pieces` (which hold `size`), `middle`, the last `suffix`.
    // `leftShort` (`rightShort`): the seam would take in more pieces on that side than
    // `pieces` has.
    static QList<Piece> splice(const QList<Piece>& pieces, qsizetype size, qsizetype prefix,
                               const QString& middle, qsizetype suffix, bool& leftShort,
                               bool& rightShort);
    // Appends `pieces` in chunks of near-equal counts.
    void appendChunks(QList<Piece>&& pieces);
    void appendChunk(Chunk chunk);

    QList<Chunk> m_chunks;
    qsizetype m_size = 0;
    qsizetype m_pieceCount = 0;
};

} // namespace tavo
