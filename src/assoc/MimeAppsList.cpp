#include "assoc/MimeAppsList.h"

#include <QStringDecoder>

namespace tavo {

namespace {
QStringList splitIds(const QString& value) {
    QStringList ids;
    for (const QString& id : value.split(QLatin1Char(';')))
        if (!id.trimmed().isEmpty()) ids.append(id.trimmed());
    return ids;
}

// Where a key=value line's value starts.
qsizetype valueStart(const QString& line) {
    return line.indexOf(QLatin1Char('=')) + 1;
}

// The line without any mention of `id`, everything else as it was: the entry goes with the
// ';' after it, or with the one before it when it is the last one and has none after it.
// So a line Tavo put itself at the front of ends as it began.
QString withoutId(const QString& line, const QString& id) {
    const qsizetype start = valueStart(line);
    QString value = line.mid(start);
    qsizetype from = 0;
    while (from <= value.size()) {
        qsizetype end = value.indexOf(QLatin1Char(';'), from);
        const bool last = end < 0;
        if (last) end = value.size();
        if (QStringView(value).mid(from, end - from).trimmed() != id) {
            from = end + 1;
            continue;
        }
        if (!last) {
            value.remove(from, end + 1 - from);
        } else {
            // From the ';' before it; a line's closing white space (a CR) stays.
            qsizetype keep = end;
            while (keep > from && value.at(keep - 1).isSpace())
                --keep;
            const qsizetype cut = from > 0 ? from - 1 : 0;
            value.remove(cut, keep - cut);
            break;
        }
    }
    return line.left(start) + value;
}
} // namespace

MimeAppsList::MimeAppsList(const QByteArray& content) {
    // A byte-order mark is no part of the first line, but it is written back.
    static const QByteArray Bom = "\xEF\xBB\xBF";
    m_bom = content.startsWith(Bom);
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8(m_bom ? content.mid(Bom.size()) : content);
    // Only bytes that come back exactly as they were may be edited: a sequence cut off at
    // the end decodes to nothing without an error.
    if (utf8.hasError() || (m_bom ? Bom : QByteArray()) + text.toUtf8() != content) {
        m_valid = false;
        return;
    }
    if (text.isEmpty()) return;
    m_finalBreak = text.endsWith(QLatin1Char('\n'));
    QStringList rows = text.split(QLatin1Char('\n'));
    if (m_finalBreak) rows.removeLast();
    QString group;
    for (const QString& row : rows) {
        Line line{row, group, QString()};
        const QString t = row.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char('#'))) {
        } else if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            group = t.mid(1, t.size() - 2);
            line.group = group;
        } else if (const qsizetype eq = t.indexOf(QLatin1Char('=')); eq > 0) {
            line.key = t.left(eq).trimmed();
        } else {
            m_valid = false;
        }
        m_lines.append(line);
    }
}

QByteArray MimeAppsList::toBytes() const {
    QString out;
    for (int i = 0; i < m_lines.size(); ++i) {
        out += m_lines[i].text;
        if (i + 1 < m_lines.size() || m_finalBreak) out += QLatin1Char('\n');
    }
    return (m_bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + out.toUtf8();
}

int MimeAppsList::findLine(const QString& group, const QString& key) const {
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].group == group && m_lines[i].key == key) return i;
    return -1;
}

QStringList MimeAppsList::entries(const QString& group, const QString& mimeType) const {
    const int i = findLine(group, mimeType);
    if (i < 0) return {};
    const QString& text = m_lines[i].text;
    return splitIds(text.mid(text.indexOf(QLatin1Char('=')) + 1));
}

QString MimeAppsList::defaultApplication(const QString& mimeType) const {
    return entries(DefaultGroup, mimeType).value(0);
}

void MimeAppsList::setEntries(const QString& group, const QString& key, const QStringList& ids) {
    const int i = findLine(group, key);
    if (ids.isEmpty()) {
        if (i >= 0) m_lines.removeAt(i);
        return;
    }
    const QString text = key + QLatin1Char('=') + ids.join(QLatin1Char(';')) + QLatin1Char(';');
    if (i >= 0) {
        m_lines[i].text = text;
        return;
    }
    // A new key goes at the end of its group; a missing group is added at the end.
    int last = -1;
    for (int j = 0; j < m_lines.size(); ++j)
        if (m_lines[j].group == group) last = j;
    if (last < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().text.trimmed().isEmpty())
            m_lines.append({QString(), m_lines.last().group, QString()});
        m_lines.append({QLatin1Char('[') + group + QLatin1Char(']'), group, QString()});
        last = int(m_lines.size()) - 1;
    } else {
        // Before the blank lines that close the group.
        while (last > 0 && m_lines[last].text.trimmed().isEmpty() &&
               m_lines[last - 1].group == group)
            --last;
    }
    m_lines.insert(last + 1, {text, group, key});
    m_finalBreak = true;
}

bool MimeAppsList::associate(const QString& mimeType, const QString& desktopId) {
    bool changed = false;
    for (const QString& group : {DefaultGroup, AddedGroup}) {
        QStringList ids = entries(group, mimeType);
        if (ids.value(0) == desktopId) continue;
        changed = true;
        const int i = findLine(group, mimeType);
        if (i < 0 || ids.isEmpty()) {
            setEntries(group, mimeType, {desktopId});
            continue;
        }
        // The other applications' part of the line stays as it was written, so taking
        // Tavo off again gives back the very same line.
        const QString rest = withoutId(m_lines[i].text, desktopId);
        const qsizetype start = valueStart(rest);
        m_lines[i].text = rest.left(start) + desktopId + QLatin1Char(';') + rest.mid(start);
    }
    return changed;
}

bool MimeAppsList::dissociate(const QString& mimeType, const QString& desktopId) {
    bool changed = false;
    // Every line of the type: when a group lists it twice, the second line shows once the
    // first is gone.
    for (qsizetype i = 0; i < m_lines.size();) {
        Line& line = m_lines[i];
        if (line.key != mimeType || (line.group != DefaultGroup && line.group != AddedGroup)) {
            ++i;
            continue;
        }
        if (!splitIds(line.text.mid(valueStart(line.text))).contains(desktopId)) {
            ++i;
            continue;
        }
        changed = true;
        line.text = withoutId(line.text, desktopId);
        if (splitIds(line.text.mid(valueStart(line.text))).isEmpty()) {
            m_lines.removeAt(i);
            continue;
        }
        ++i;
    }
    return changed;
}

} // namespace tavo
