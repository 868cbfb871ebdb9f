// Replace All of a plain text done on a file's bytes a slice at a time, so that a large
// input never has to be held whole.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tavo {

// For a find string and replacement that canStream accepts, the bytes it gives are exactly
// those of decoding the whole input as a document, ReplacePlainAll and encoding the result
// again: plain ASCII reads the same in UTF-8 and Windows-1252 and is never part of a longer
// UTF-8 sequence, an occurrence without CR or LF never touches a line break, and every byte
// outside the occurrences comes back unchanged. Ignoring case, the only characters beyond
// ASCII whose simple upper case is ASCII are U+0131 (I) and U+017F (S); whether bytes are
// those characters depends on the encoding of the whole input, so a key holding I or S
// streams only while the input is plain ASCII. An input that starts with a UTF-16 or UTF-32
// mark is not read byte by byte at all, and never streams.
class StreamedReplace {
public:
    // What replace returns when the input from its bytes on must be replaced as one text.
    static constexpr qsizetype WholeText = -1;

    // Find and replacement plain ASCII without CR or LF.
    static bool canStream(const QString& find, const QString& replacement);

    StreamedReplace(const QString& find, const QString& replacement, bool matchCase);

    // Replaces in bytes, the input from where the previous call stopped, appends the
    // finished output to out and returns how many bytes it used. The bytes left could begin
    // an occurrence that goes on in the following ones, so they lead the next call; with
    // last (the end of the input) all are used. Returns WholeText, using none, when the
    // rest of the input has to go through the whole-text path.
    qsizetype replace(QByteArrayView bytes, bool last, QByteArray& out);

private:
    QByteArray m_key; // upper case when case is ignored
    QByteArray m_replacement;
    bool m_fold = false;      // compare through the upper case of ASCII letters
    bool m_asciiOnly = false; // U+0131 or U+017F could match: stream plain ASCII only
    QByteArray m_folded;      // the upper-cased copy of the bytes searched
    bool m_started = false;   // the input's first four bytes were seen
};

} // namespace tavo
