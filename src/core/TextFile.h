// Loading and saving a document's text file: the one place that turns bytes into the
// program's text (lines separated by CR LF) and back, keeping the file's encoding and
// line-break style.
#pragma once

#include "core/SafeFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tavo {

// The UTF-16 and UTF-32 forms are known only by their byte-order mark, which is not part of
// the text. Bytes that start with such a mark but are not valid in that form (an odd byte
// count, an unpaired surrogate, a value beyond U+10FFFF) are read as Windows-1252 like any
// other invalid text, so nothing is lost and saving gives the same bytes.
enum class TextEncoding {
    Utf8,        // valid UTF-8 without a byte-order mark (also every new document)
    Utf8Bom,     // valid UTF-8 starting with EF BB BF; the mark is not part of the text
    Windows1252, // anything else: one character per byte
    Utf16Le,     // FF FE, then little-endian UTF-16
    Utf16Be,     // FE FF, then big-endian UTF-16
    Utf32Le,     // FF FE 00 00, then little-endian UTF-32 (else UTF-16 LE is tried)
    Utf32Be,     // 00 00 FE FF, then big-endian UTF-32
    Codec,       // another encoding, named in TextFormat::codec and converted by Qt's
                 // QStringDecoder/QStringEncoder (on Debian through ICU); never read
                 // unless the user chose it (see ReadRule)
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
    QByteArray codec{}; // the converter's name ("ISO-8859-2") when encoding is Codec, else ""

    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

// How a file's bytes are read. With `forced`, they are read as `encoding` and nothing else
// (Reopen with Encoding, --input-encoding); bytes that are not valid in it are refused.
// Otherwise a byte-order mark or valid UTF-8 decides; other bytes are read as what the
// detector names when `detect` is on and it is sure, else as `encoding` when they are valid
// in it, else as Windows-1252, which never fails.
struct ReadRule {
    TextFormat encoding{TextEncoding::Windows1252}; // its lineBreaks are not used
    bool forced = false;
    bool detect = false;
};

struct LoadedText {
    bool ok = false;
    QString text;
    TextFormat format;
    QString error;          // the file layer's description when !ok
    int errorCode = 0;      // the file layer's number (QFileDevice::FileError) when !ok
    bool cancelled = false; // !ok because the user stopped it
    int systemError = 0;    // the system's errno when it gave one (see FileErrorText)
};

struct SaveResult {
    bool ok = false;
    QString error;                 // the file layer's description when !ok
    int errorCode = 0;             // the file layer's number (QFileDevice::FileError) when !ok
    int systemError = 0;           // the system's errno when it gave one (see FileErrorText)
    bool changedMeanwhile = false; // see FileResult
    bool restored = false;         // see FileResult
};

class Progress;

class TextFile {
public:
    // Never fails: bytes that are neither strict UTF-8 nor valid in the form their
    // UTF-16/UTF-32 mark names are read as Windows-1252. With `progress`, it counts the bytes
    // decoded on top of what is already done, and stops (cancelled, not ok) when asked to.
    static LoadedText decode(const QByteArray& bytes, Progress* progress = nullptr);
    // As decode, under a rule. A forced encoding the bytes are not valid in gives !ok with
    // a description.
    static LoadedText decode(const QByteArray& bytes, const ReadRule& rule,
                             Progress* progress = nullptr);
    // Decodes bytes that come after plain ASCII already handled on its own (a stream): as
    // decode, except that UTF-16 and UTF-32 marks are characters there, for only the first
    // bytes of a whole input can be one.
    static LoadedText decodeFollowing(const QByteArray& bytes);
    // True when bytes start with a UTF-16 or UTF-32 byte-order mark. How such an input reads
    // depends on all of its bytes, so shortcuts that take plain ASCII bytes as characters of
    // their own leave it whole to decode.
    static bool startsWithWideMark(QByteArrayView bytes);
    // False for UTF-16 and UTF-32, whose characters are two or four bytes each.
    static bool isByteWise(TextEncoding encoding);
    // The encoding's name for messages and the status bar ("UTF-16 LE", "Windows-1252").
    static QString encodingName(TextEncoding encoding);
    // The same for a whole format: a converter's own name for Codec, "UTF-8 with BOM".
    static QString encodingName(const TextFormat& format);
    // The bytes a text is saved as. Characters the encoding cannot hold become '?' and
    // *lossless turns false; callers check canEncode first so that never happens silently.
    static QByteArray encode(const QString& text, const TextFormat& format,
                             bool* lossless = nullptr);
    // Windows-1252 holds only the 256 characters its bytes read as; UTF-8, UTF-16 and UTF-32
    // hold everything but unpaired surrogates.
    static bool canEncode(const QString& text, TextEncoding encoding);
    // As canEncode, for any format: a converter's encoding holds the text when encoding and
    // decoding it again gives the same text.
    static bool canEncode(const QString& text, const TextFormat& format);
    // Where the first character the format's encoding cannot hold starts (-1: none).
    static qsizetype firstUnencodable(const QString& text, const TextFormat& format);
    // "“→” (U+2192) on line 3": the first character the format cannot hold, for messages
    // ("" when there is none).
    static QString unencodableNote(const QString& text, const TextFormat& format);
    // True when Qt has a converter by that name on this machine, both ways.
    static bool hasCodec(const QByteArray& name);
    // The text with every break (CR LF, lone CR, lone LF) made CR LF: what a document of
    // mixed breaks becomes when it is given one style.
    static QString withCrLfBreaks(const QString& text);
    // The name of a line-break style for the status bar: "CR LF", "LF", "CR", "Mixed" (a
    // text without breaks is saved with LF, so it is "LF").
    static QString lineBreakName(LineBreakStyle style);
    // True when no byte is 0x80 or above: plain ASCII reads the same in every encoding.
    static bool isPlainAscii(QByteArrayView bytes);
    // The line-break style decode finds in bytes read byte-wise (UTF-8 or Windows-1252).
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
    static LoadedText load(const QString& path, const ReadRule& rule, Progress* progress = nullptr);
    // Replaces the file with exactly these bytes, never leaving it damaged (SafeFile::write).
    static SaveResult writeBytes(const QString& path, const QByteArray& bytes);
    // Saves the text in the given format through SafeFile::write. With makeBackup, an
    // existing file becomes path + ".bak" with its permissions (SafeFile::Backup::Keep); a
    // failed backup fails the save. A text the encoding cannot hold (see canEncode) is refused with
    // an error rather than written with '?'.
    static SaveResult save(const QString& path, const QString& text, const TextFormat& format,
                           bool makeBackup = false);
    // The same with everything a document's save asks of the writer (SafeFile::Options).
    static SaveResult save(const QString& path, const QString& text, const TextFormat& format,
                           const SafeFile::Options& options);
};

} // namespace tavo
