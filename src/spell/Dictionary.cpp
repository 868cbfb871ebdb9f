#include "spell/Dictionary.h"

#include "core/TextFile.h"
#include "spell/SeparatorTable.h"

#include <QFile>

namespace tavo {

namespace {
const QChar Semicolon = QLatin1Char(';');
}

Dictionary::Dictionary(QString path) : m_path(std::move(path)) {}

void Dictionary::setText(const QString& text) {
    m_text = text;
    reindex();
}

void Dictionary::LoadDictionary() {
    QFile file(m_path);
    if (m_path.isEmpty() || !file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return;
    QString text = SeparatorTable::shared().decode(bytes).toLower();
    if (!text.startsWith(Semicolon)) text.prepend(Semicolon);
    if (!text.endsWith(Semicolon)) text.append(Semicolon);
    setText(text);
}

bool Dictionary::SaveDictionary() const {
    // A word with a character outside the code page cannot be stored; writing it as '?'
    // would quietly turn it into another word, so the file is left as it was instead.
    QByteArray bytes;
    if (m_path.isEmpty() || !SeparatorTable::encode(m_text, &bytes)) return false;
    return TextFile::writeBytes(m_path, bytes).ok;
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
