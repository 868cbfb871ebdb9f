// Which characters make up words for the spell checker and which separate them. Word
// boundaries are decided on the 256 characters of Windows-1252: everything there that is
// neither in the character set nor a letter (é, ü, ß, ñ, ...) separates words, while
// characters the code page lacks (Greek, Cyrillic, CJK, ...) never do, so they stay inside
// the word they touch. A word is thus never cut at an accented letter.
#pragma once

#include <QString>

#include <bitset>

namespace tavo {

class SeparatorTable {
public:
    // Builds the table from the code page's 256 characters, codes 0 to 255 in order.
    SeparatorTable();

    // The one table every spell check shares; it never changes.
    static const SeparatorTable& shared();

    // "1234567890abcdefghijklmnopqrstuvwxyz';" and backspace: backspace only so that the
    // correction box takes the Backspace key.
    static const QString& CharacterSet();
    static bool InCharacterSet(QChar c);

    // The code page's characters, codes 0 to 255.
    const QString& characters() const { return m_table; }
    bool isSeparator(QChar c) const { return m_separator[c.unicode()]; }
    // Whether c (in either letter case) belongs to the word it touches.
    static bool isWordCharacter(QChar c) { return !shared().isSeparator(c.toLower()); }

    // The text in lower case with every separator turned into ";". Split at ";", it
    // gives the words of the text (with empty and short pieces the caller skips).
    QString ToWordList(const QString& text) const;

    // Bytes in the code page, one character per byte, and back. `encode` returns false
    // (and nothing) when a character has no byte in the code page.
    QString decode(const QByteArray& bytes) const;
    static bool encode(const QString& text, QByteArray* bytes);

private:
    QString m_table;
    std::bitset<65536> m_separator;
};

} // namespace tavo
