/*
 * Holds key/value texts in a slot list whose slot 0 is never used, with a hash from upper-cased
 * key to slot so that lookups ignore case. LoadTuples clears the store, binds it to the file and
 * feeds each line through SetTuple, so a later line with a repeated key overwrites the earlier
 * slot's value. DeleteTuple only blanks a slot and SaveTuples skips blank slots, so slot ids stay
 * stable until the next load. A file whose last load failed is never written by SaveTuples.
 */
#include "cliplib/clsTuple.h"

#include "core/FileErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavo {

namespace {
const QString CrLf = QStringLiteral("\r\n");
const QString CrLfMark = QStringLiteral("{CRLF}");
const QString BraceMark = QStringLiteral("{{}");
const QChar Bom(0xFEFF);

// Only U+0020 is trimmed, so a tab at either end stays part of the text.
QString trimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

// A folder, or anything that cannot be read as a file, counts as no file.
bool fileExists(const QString& path) {
    return QFileInfo(path).isFile();
}
} // namespace

const QString clsTuple::Separator = QStringLiteral("<@#$%>");

clsTuple::clsTuple(const QString& folder) : m_folder(folder) {}

QString clsTuple::pathOf(const QString& fileName) const {
    if (m_folder.isEmpty() || QDir::isAbsolutePath(fileName)) return fileName;
    return QDir(m_folder).filePath(fileName);
}

QString clsTuple::GetTupleFileName() const {
    QString name = m_fileName;
    // Every occurrence is removed, case-sensitively: "a.lib.lib" gives "a", while "a.LIB" is
    // returned unchanged.
    return name.remove(QStringLiteral(".lib"), Qt::CaseSensitive);
}

int clsTuple::TupleCount() const {
    // Slot 0 is the placeholder put in by Clear, so three added pairs give size 4 and count 3;
    // deleted slots still count.
    return m_slots.isEmpty() ? 0 : int(m_slots.size()) - 1;
}

QString clsTuple::GetTuple(const QString& key) const {
    const int id = ScanTuples(key);
    return id < 0 ? QString() : m_slots.at(id).value;
}

QString clsTuple::GetTupleKeyByID(int id) const {
    if (id < 0 || id >= m_slots.size()) return {};
    return m_slots.at(id).key;
}

QString clsTuple::GetTupleByID(int id) const {
    if (id < 0 || id >= m_slots.size()) return {};
    return m_slots.at(id).value;
}

void clsTuple::DeleteTuple(const QString& key) {
    const int id = ScanTuples(key);
    if (id < 0) return;
    Tuple& slot = m_slots[id];
    if (!slot.key.isEmpty()) m_index.remove(slot.key.toUpper());
    slot.key.clear();
    slot.value.clear();
    // Deleted slots are indexed under "", keeping the highest: operator[] starts it at 0, so
    // deleting slot 3 and then slot 1 leaves it at 3.
    int& emptyHighest = m_index[QString()];
    emptyHighest = qMax(emptyHighest, id);
}

void clsTuple::SetTuple(const QString& key, const QString& value) {
    // Cleaning before the lookup makes " Foo " find the slot of "foo".
    const QString cleaned = CleanKey(key);
    const int id = ScanTuples(cleaned);
    if (id < 0) {
        AddTuple(cleaned, value);
        return;
    }
    // Same key ignoring case: the slot takes the new spelling, so the index stays.
    m_slots[id].key = cleaned;
    m_slots[id].value = value;
}

void clsTuple::SetTupleByID(int id, const QString& value) {
    if (id < 0 || id >= m_slots.size()) return;
    m_slots[id].value = value;
}

int clsTuple::ScanTuples(const QString& key) const {
    const auto found = m_index.constFind(key.toUpper());
    return found == m_index.constEnd() ? -1 : found.value();
}

void clsTuple::Clear() {
    m_slots = QList<Tuple>(1);
    m_index.clear();
}

QString clsTuple::storeError(const QString& key, const QString& value) {
    if (key.contains(Separator))
        return QStringLiteral("A clip name can't hold \"") + Separator + QStringLiteral("\".");
    if (value.contains(Separator))
        return QStringLiteral("A clip text can't hold \"") + Separator + QStringLiteral("\".");
    return {};
}

QString clsTuple::withCrLf(const QString& text) {
    if (!text.contains(u'\r')) return text;
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text.at(i);
        // "a\rb\r" becomes "a\r\nb\r\n", while an existing "\r\n" is copied unchanged because its
        // CR is followed by LF.
        if (text.at(i) == u'\r' && (i + 1 == text.size() || text.at(i + 1) != u'\n')) out += u'\n';
    }
    return out;
}

SaveResult clsTuple::DeleteTupleFile() {
    if (!m_fileName.isEmpty()) {
        QFile file(pathOf(m_fileName));
        // A file that is already gone is not an error; only a failed remove returns early, leaving
        // the slots and the binding as they were.
        if (fileExists(file.fileName()) && !file.remove())
            return {false, file.errorString(), int(file.error())};
    }
    Clear();
    m_fileName.clear();
    m_loadError.clear();
    return {true, QString(), 0};
}

SaveResult clsTuple::SaveTuples(const QString& fileName) {
    const QString target = fileName.isEmpty() ? m_fileName : fileName;
    if (target.isEmpty()) return {true, QString(), 0};
    // What could not be read is never replaced by what was (not) read from it.
    if (loadFailed() && target == m_fileName)
        return {false,
                QStringLiteral("The library could not be read, so it is not written: ") +
                    m_loadError,
                0};
    QString text;
    for (const Tuple& slot : std::as_const(m_slots)) {
        if (slot.key.isEmpty()) continue;
        if (const QString error = storeError(slot.key, slot.value); !error.isEmpty())
            return {false, error + QStringLiteral(" (\"") + slot.key + QStringLiteral("\")"), 0};
        // After withCrLf every CR belongs to a CR LF, which the encoding turns into {CRLF}, so no
        // CR can end the line early; a lone LF is written as is and read back as part of the line.
        const QString value = withCrLf(slot.value);
        text += slot.key;
        text += Separator;
        // A value holding the literal text {CRLF} would come back as a line break, so it takes the
        // escaped form: "x{CRLF}" is written as "x{{}CRLF}" followed by the separator.
        if (value.contains(CrLfMark)) {
            text += EncodeEscaped(value);
            text += Separator;
        } else {
            text += EncodeLineBreaks(value);
        }
        text += CrLf;
    }
    QByteArray bytes = text.toUtf8();
    // Reading takes a leading EF BB BF for a byte-order mark: a first key that starts
    // with U+FEFF keeps it behind one.
    if (text.startsWith(Bom)) bytes.prepend("\xEF\xBB\xBF");
    // The whole file is replaced at once: a failed write leaves the old library whole.
    return TextFile::writeBytes(pathOf(target), bytes);
}

bool clsTuple::LoadTuples(const QString& fileName) {
    Clear();
    // An empty name clears the store but keeps the old binding.
    if (fileName.isEmpty()) return true;
    const QString path = pathOf(fileName);
    if (!fileExists(path)) return true;
    // A file that exists is bound even if the read then fails, so SaveTuples refuses to write over
    // it.
    m_fileName = fileName;
    m_loadError.clear();
    const LoadedText loaded = TextFile::load(path);
    if (!loaded.ok) {
        m_loadError = FileErrorText(loaded.systemError, loaded.error);
        return false;
    }

    // A line ends at a carriage return, with or without a line feed after it; a lone
    // line feed belongs to the line.
    const QString& text = loaded.text;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\r', start);
        qsizetype next = end;
        if (end < 0) {
            end = text.size();
            next = end;
        } else {
            next = end + 1;
            // A CR followed by LF is consumed as one break, so no empty line appears between them.
            if (next < text.size() && text.at(next) == u'\n') ++next;
        }
        // Empty lines, such as two breaks in a row, are skipped, and a line without the separator
        // is ignored.
        if (end > start) {
            const QString line = text.mid(start, end - start);
            const qsizetype split = line.indexOf(Separator);
            if (split >= 0) {
                const qsizetype valueStart = split + Separator.size();
                const qsizetype valueEnd = line.indexOf(Separator, valueStart);
                const QString value = valueEnd < 0 ? line.mid(valueStart)
                                                   : line.mid(valueStart, valueEnd - valueStart);
                // Only a second separator that ends the line marks the escaped form; with text
                // after it, the value stops at that separator and the rest is dropped.
                const bool escaped = valueEnd >= 0 && valueEnd + Separator.size() == line.size();
                SetTuple(line.left(split),
                         escaped ? DecodeEscaped(value) : DecodeLineBreaks(value));
            }
        }
        start = next;
    }
    return true;
}

void clsTuple::AddTuple(const QString& key, const QString& value) {
    const QString cleaned = CleanKey(key);
    // A store that was never cleared has no slots, so slot 0 is created first and the first pair
    // gets id 1.
    if (m_slots.isEmpty()) m_slots.append(Tuple());
    m_slots.append(Tuple{cleaned, value});
    const int id = int(m_slots.size()) - 1;
    int& highest = m_index[cleaned.toUpper()];
    highest = qMax(highest, id);
}

QString clsTuple::CleanKey(const QString& key) {
    QString cleaned = trimSpaces(key);
    const qsizetype cr = cleaned.indexOf(u'\r');
    // Everything from the first CR on is dropped: " ab \r\ncd" gives "ab".
    if (cr >= 0) cleaned = trimSpaces(cleaned.left(cr));
    return cleaned.remove(CrLf);
}

QString clsTuple::EncodeLineBreaks(const QString& text) {
    QString encoded = text;
    return encoded.replace(CrLf, CrLfMark);
}

QString clsTuple::DecodeLineBreaks(const QString& text) {
    // A plain replace, which is why a value holding a literal {CRLF} is stored in the escaped
    // form.
    QString decoded = text;
    return decoded.replace(CrLfMark, CrLf);
}

QString clsTuple::EncodeEscaped(const QString& text) {
    // Braces first, so that every "{" of the result starts "{{}" or "{CRLF}".
    QString encoded = text;
    encoded.replace(QLatin1Char('{'), BraceMark);
    return encoded.replace(CrLf, CrLfMark);
}

QString clsTuple::DecodeEscaped(const QString& text) {
    QString decoded;
    decoded.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QStringView rest = QStringView(text).mid(i);
        // Marks are matched left to right, so "{{}CRLF}" decodes to the text "{CRLF}": "{{}" is
        // matched at its brace before "{CRLF}" can be.
        if (rest.startsWith(BraceMark)) {
            decoded += QLatin1Char('{');
            i += BraceMark.size();
        } else if (rest.startsWith(CrLfMark)) {
            decoded += CrLf;
            i += CrLfMark.size();
        } else {
            decoded += text.at(i++);
        }
    }
    return decoded;
}

} // namespace tavo
