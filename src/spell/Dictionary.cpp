#include "spell/Dictionary.h"

#include "spell/SeparatorTable.h"

#include <QFileInfo>

namespace tavo {

namespace {
const QChar Semicolon = QLatin1Char(';');
}

Dictionary::Dictionary(QString path) : m_path(std::move(path)) {}

void Dictionary::setText(const QString& text) {
    m_text = text;
    reindex();
}

bool Dictionary::LoadDictionary() {
    m_loadFailed = false;
    m_loadError.clear();
    if (m_path.isEmpty()) return true;
    const QFileInfo info(m_path);
    if (!info.exists() && !info.isSymLink()) return true; // no word added yet
    const LoadedText loaded = TextFile::load(m_path);
    if (!loaded.ok) {
        m_loadFailed = true;
        m_loadError = loaded.error;
        return false;
    }
    m_format = loaded.format;
    QString text = loaded.text.toLower();
    if (!text.startsWith(Semicolon)) text.prepend(Semicolon);
    if (!text.endsWith(Semicolon)) text.append(Semicolon);
    setText(text);
    return true;
}

SaveResult Dictionary::SaveDictionary() const {
    if (m_path.isEmpty()) return {false, QStringLiteral("The dictionary has no file."), 0};
    if (m_loadFailed)
        return {false,
                QStringLiteral("The dictionary could not be read, so it is not written: ") +
                    m_loadError,
                0};
    // A word the file's code page lacks moves the whole file to UTF-8 rather than being
    // written as '?' or dropped; reading tells the two encodings apart.
    TextFormat format = m_format;
    if (format.encoding == TextEncoding::Windows1252 &&
        !TextFile::canEncode(m_text, TextEncoding::Windows1252))
        format.encoding = TextEncoding::Utf8;
    // Lower-casing or a word added can turn the bytes into valid UTF-8 (say "Ã©" from a
    // file read as Windows-1252), which the next load would read as other words: such a
    // list is written as UTF-8, which reads back as it is.
    if (format.encoding == TextEncoding::Windows1252 &&
        TextFile::decode(TextFile::encode(m_text, format)).text != m_text)
        format.encoding = TextEncoding::Utf8;
    return TextFile::save(m_path, m_text, format);
}

void Dictionary::AddToDictionary(const QString& text) {
    const QString words = SeparatorTable::shared().ToWordList(text);
    if (m_text.contains(Semicolon + words + Semicolon)) return;
    // An empty dictionary starts with the semicolon every entry needs in front of it, so
    // the first word added is known at once and not only after the next load.
    if (m_text.isEmpty()) m_text = Semicolon;
    m_text += words + Semicolon;
    reindex();
}

bool Dictionary::lookup(QStringView word) const {
    // Entries never hold a semicolon; a "word" that does can only be found in the string.
    if (word.contains(Semicolon)) {
        return m_text.contains(Semicolon + word.toString() + Semicolon);
    }
    return m_known.contains(word);
}

const QStringList& Dictionary::entries() const {
    if (!m_entriesValid) {
        m_entries = m_text.split(Semicolon);
        m_entriesValid = true;
    }
    return m_entries;
}

void Dictionary::reindex() {
    m_entriesValid = false;
    m_known.clear();
    // Only pieces with a ";" on both sides are found by searching for ";word;": not the
    // piece before the first semicolon nor the one after the last.
    const qsizetype first = m_text.indexOf(Semicolon);
    const qsizetype last = m_text.lastIndexOf(Semicolon);
    if (first < 0 || first == last) return;
    m_known.reserve(m_text.count(Semicolon));
    qsizetype start = first + 1;
    while (start <= last) {
        const qsizetype end = m_text.indexOf(Semicolon, start);
        m_known.insert(QStringView(m_text).mid(start, end - start));
        start = end + 1;
    }
}

} // namespace tavo
