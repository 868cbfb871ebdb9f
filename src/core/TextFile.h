// Loading and saving a document's text file: the one place that turns bytes into the
// program's text (lines separated by CR LF) and back, keeping the file's encoding and
// line-break style.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tavo {

enum class TextEncoding {
    Utf8,        // valid UTF-8 without a byte-order mark (also every new document)
    Utf8Bom,     // valid UTF-8 starting with EF BB BF; the mark is not part of the text
    Windows1252, // anything else: one character per byte
};

enum class LineBreakStyle {
    None,  // no line break in the file: saved with LF, like a new document
    CrLf,  // every break CR LF: kept as is
    Lf,    // every break LF: CR LF inside the program, LF again on saving
    Cr,    // every break CR: CR LF inside the program, CR again on saving
    Mixed, // more than one kind: kept exactly as it is
};

struct TextFormat {
    TextEncoding encoding = TextEncoding::Utf8;
    LineBreakStyle lineBreaks = LineBreakStyle::None;
};

struct LoadedText {
    bool ok = false;
    QString text;
    TextFormat format;
    QString error;          // the file layer's description when !ok
    int errorCode = 0;      // the file layer's number (QFileDevice::FileError) when !ok
    bool cancelled = false; // !ok because the user stopped it
};

struct SaveResult {
    bool ok = false;
    QString error;     // the file layer's description when !ok
    int errorCode = 0; // the file layer's number (QFileDevice::FileError) when !ok
};

struct Progress;

class TextFile {
public:
    // Never fails: bytes that are not strict UTF-8 are read as Windows-1252. With `progress`,
    // it counts the bytes decoded on top of what is already done, and stops (cancelled,
    // not ok) when asked to.
    static LoadedText decode(const QByteArray& bytes, Progress* progress = nullptr);
    // The bytes a text is saved as. Characters the encoding cannot hold become '?' and
    // *lossless turns false; callers check canEncode first so that never happens silently.
    static QByteArray encode(const QString& text, const TextFormat& format,
                             bool* lossless = nullptr);
    // Windows-1252 holds only the 256 characters its bytes read as; UTF-8 holds everything
    // but unpaired surrogates.
    static bool canEncode(const QString& text, TextEncoding encoding);
    // True when no byte is 0x80 or above: plain ASCII reads the same in every encoding.
    static bool isPlainAscii(QByteArrayView bytes);
    // The line-break style decode finds in bytes (the same in either encoding).
    static LineBreakStyle lineBreakStyle(QByteArrayView bytes);
    // The character a single byte reads as in Windows-1252 (the 8-bit code page).
    static QChar cp1252Char(uchar byte);

    // Where a slice of at most about `size` units that starts at `at` ends, so that text
    // handled slice by slice reads as it does whole: never between the two halves of a
    // surrogate pair or of a CR LF.
    static qsizetype sliceEnd(QStringView text, qsizetype at, qsizetype size);

    // Reads a regular file (see SafeFile::read: pipes, devices, folders and files too large
    // to hold are refused with a description). With `progress` (reading and decoding count
    // half each), it can run on a worker thread and be cancelled.
    static LoadedText load(const QString& path, Progress* progress = nullptr);
    // Replaces the file with exactly these bytes, never leaving it damaged (SafeFile::write).
    static SaveResult writeBytes(const QString& path, const QByteArray& bytes);
    // Saves the text in the given format through SafeFile::write. With makeBackup, an
    // existing file becomes path + ".bak" with its permissions (SafeFile::Backup::Keep); a
    // failed backup fails the save. A text the encoding cannot hold (see canEncode) is refused with
    // an error rather than written with '?'.
    static SaveResult save(const QString& path, const QString& text, const TextFormat& format,
                           bool makeBackup = false);
};

} // namespace tavo
