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
        ids.removeAll(desktopId);
        ids.prepend(desktopId);
        setEntries(group, mimeType, ids);
        changed = true;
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
        QStringList ids = splitIds(line.text.mid(line.text.indexOf(QLatin1Char('=')) + 1));
        if (ids.removeAll(desktopId) == 0) {
            ++i;
            continue;
        }
        changed = true;
        if (ids.isEmpty()) {
            m_lines.removeAt(i);
            continue;
        }
        line.text = mimeType + QLatin1Char('=') + ids.join(QLatin1Char(';')) + QLatin1Char(';');
        ++i;
    }
    return changed;
}

} // namespace tavo
