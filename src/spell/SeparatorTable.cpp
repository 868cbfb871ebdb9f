#include "spell/SeparatorTable.h"

#include "core/TextFile.h"

namespace tavo {

SeparatorTable::SeparatorTable() {
    m_table.reserve(256);
    for (int code = 0; code < 256; ++code) {
        // ASCII is itself; a single high byte is never valid UTF-8, so the one decoder
        // of the program reads it as Windows-1252.
        m_table.append(code < 0x80 ? QChar(code)
                                   : TextFile::decode(QByteArray(1, char(code))).text.at(0));
    }
    // Letters beyond ASCII are part of words: "café" is one word, never "caf".
    for (const QChar c : std::as_const(m_table))
        if (!InCharacterSet(c) && !(c.unicode() >= 0x80 && c.isLetter()))
            m_separator.set(c.unicode());
}

const SeparatorTable& SeparatorTable::shared() {
    static const SeparatorTable table;
    return table;
}

const QString& SeparatorTable::CharacterSet() {
    static const QString set = QStringLiteral("1234567890abcdefghijklmnopqrstuvwxyz';") + QChar(8);
    return set;
}

bool SeparatorTable::InCharacterSet(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'\'' || u == u';' ||
           u == 8;
}

QString SeparatorTable::ToWordList(const QString& text) const {
    QString list = text.toLower();
    char16_t* p = reinterpret_cast<char16_t*>(list.data());
    char16_t* const end = p + list.size();
    for (; p < end; ++p)
        if (m_separator[*p]) *p = u';';
    return list;
}

QString SeparatorTable::decode(const QByteArray& bytes) const {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* o = text.data();
    for (const char b : bytes)
        *o++ = m_table.at(uchar(b));
    return text;
}

bool SeparatorTable::encode(const QString& text, QByteArray* bytes) {
    // Kept as CR LF: the text goes out exactly as it is, line breaks included.
    const TextFormat format{TextEncoding::Windows1252, LineBreakStyle::CrLf};
    bool lossless = true;
    QByteArray out = TextFile::encode(text, format, &lossless);
    if (!lossless) return false;
    *bytes = std::move(out);
    return true;
}

} // namespace tavo
