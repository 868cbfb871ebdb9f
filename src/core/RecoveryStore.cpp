#include "core/RecoveryStore.h"

#include "core/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

#include <memory>

namespace tavo {

namespace {

const QByteArray Magic = QByteArrayLiteral("TAVO-RECOVERY 1\n");
const QByteArray EndTag = QByteArrayLiteral("END ");
constexpr qsizetype SliceUnits = 256 * 1024;

// "codec": another encoding, named in the field "codec".
const char* const EncodingNames[] = {"utf-8",    "utf-8-bom", "windows-1252", "utf-16le",
                                     "utf-16be", "utf-32le",  "utf-32be",     "codec"};
const char* const BreakNames[] = {"none", "crlf", "lf", "cr", "mixed"};

template <typename E, size_t N>
bool enumFromName(const QString& name, const char* const (&names)[N], E* out) {
    for (size_t i = 0; i < N; ++i)
        if (name == QLatin1String(names[i])) {
            *out = E(i);
            return true;
        }
    return false;
}

// Fletcher-style sums of the bytes: far cheaper than a cryptographic hash on 100 MB, and a
// cut, changed or moved byte changes them. The rename is what keeps a copy whole; this only
// catches a copy damaged afterwards.
struct Checksum {
    quint64 a = 1;
    quint64 b = 0;
    void add(QByteArrayView bytes) {
        for (const char c : bytes) {
            a += uchar(c);
            b += a;
        }
    }
    QByteArray text() const { return QByteArray::number(a, 16) + '-' + QByteArray::number(b, 16); }
};

QByteArray headerOf(const RecoveryRecord& r) {
    QJsonObject o;
    o[QStringLiteral("path")] = r.path;
    o[QStringLiteral("encoding")] = QLatin1String(EncodingNames[int(r.format.encoding)]);
    o[QStringLiteral("lineBreaks")] = QLatin1String(BreakNames[int(r.format.lineBreaks)]);
    if (r.format.encoding == TextEncoding::Codec)
        o[QStringLiteral("codec")] = QString::fromLatin1(r.format.codec);
    o[QStringLiteral("selStart")] = r.selStart;
    o[QStringLiteral("selLength")] = r.selLength;
    o[QStringLiteral("tab")] = r.tabIndex;
    if (r.stamp.known) {
        // As text: JSON numbers are doubles, which would round nanoseconds and inodes.
        QJsonObject s;
        s[QStringLiteral("exists")] = r.stamp.exists;
        s[QStringLiteral("regular")] = r.stamp.regular;
        s[QStringLiteral("size")] = QString::number(r.stamp.size);
        s[QStringLiteral("mtimeNs")] = QString::number(r.stamp.modifiedNs);
        s[QStringLiteral("device")] = QString::number(r.stamp.device);
        s[QStringLiteral("inode")] = QString::number(r.stamp.inode);
        o[QStringLiteral("stamp")] = s;
    }
    // Qt's JSON reader drops a U+FEFF that starts a string; written as an escape it stays.
    QByteArray json = QJsonDocument(o).toJson(QJsonDocument::Compact);
    json.replace("\xEF\xBB\xBF", "\\ufeff");
    return Magic + json + '\n';
}

// The copy's bytes piece by piece: header, the text a slice at a time (never splitting a
// surrogate pair), then the trailer with the length and checksum counted on the way.
SafeFile::ByteSource copySource(const RecoveryRecord& record, const TextSnapshot& text) {
    struct State {
        QByteArray header;
        TextSnapshot text;
        QByteArray buffer;
        qsizetype pos = 0;
        qint64 bytes = 0;
        int stage = 0; // 0 header, 1 text, 2 trailer, 3 done
        Checksum sum;
    };
    auto s = std::make_shared<State>();
    s->header = headerOf(record);
    s->text = text;
    return [s]() -> std::optional<QByteArrayView> {
        if (s->stage == 0) {
            s->stage = 1;
            return s->header;
        }
        if (s->stage == 1 && s->pos < s->text.size()) {
            qsizetype end = qMin(s->pos + SliceUnits, s->text.size());
            if (end < s->text.size() && s->text.at(end - 1).isHighSurrogate()) ++end;
            s->buffer = s->text.mid(s->pos, end - s->pos).toUtf8();
            s->pos = end;
            s->bytes += s->buffer.size();
            s->sum.add(s->buffer);
            return s->buffer;
        }
        if (s->stage == 1) {
            s->stage = 2;
            s->buffer = '\n' + EndTag + QByteArray::number(s->bytes) + ' ' + s->sum.text() + '\n';
            return s->buffer;
        }
        s->stage = 3;
        return QByteArrayView();
    };
}

// A stamp as headerOf writes it; not known when absent (a copy of an older build) or not
// readable, which makes a save ask before writing over the file.
FileStamp stampOf(const QJsonValue& value) {
    FileStamp stamp;
    if (!value.isObject()) return stamp;
    const QJsonObject s = value.toObject();
    bool ok[4] = {};
    stamp.exists = s.value(QStringLiteral("exists")).toBool();
    stamp.regular = s.value(QStringLiteral("regular")).toBool(true);
    stamp.size = s.value(QStringLiteral("size")).toString().toLongLong(&ok[0]);
    stamp.modifiedNs = s.value(QStringLiteral("mtimeNs")).toString().toLongLong(&ok[1]);
    stamp.device = s.value(QStringLiteral("device")).toString().toULongLong(&ok[2]);
    stamp.inode = s.value(QStringLiteral("inode")).toString().toULongLong(&ok[3]);
    if (!(ok[0] && ok[1] && ok[2] && ok[3])) return FileStamp();
    stamp.known = true;
    return stamp;
}

RecoveryCopy fail(const QString& id, const QString& error) {
    RecoveryCopy c;
    c.id = id;
    c.error = error;
    return c;
}

} // namespace

QString RecoveryStore::defaultFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // Relative values are invalid by the base-directory rules and are ignored.
    if (state.isEmpty() || QFileInfo(state).isRelative())
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state + QStringLiteral("/tavo/recovery"));
}

bool RecoveryStore::isValidId(const QString& id) {
    // Room for the kept mark in front of the longest id older builds wrote.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9-]{1,80}$"));
    return pattern.match(id).hasMatch();
}

QString RecoveryStore::filePath(const QString& id) const {
    return QDir(m_folder).filePath(id + Suffix);
}

bool RecoveryStore::prepare(QString* error) const {
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder)) {
        if (error) *error = QStringLiteral("The folder %1 cannot be created.").arg(m_folder);
        return false;
    }
    // Unsaved text is nobody else's business.
    QFile::setPermissions(m_folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

SaveResult RecoveryStore::write(const QString& id, const RecoveryRecord& record,
                                const TextSnapshot& text) const {
    if (!isValidId(id)) return {false, QStringLiteral("Not a recovery copy name."), 0};
    QString error;
    if (!prepare(&error)) return {false, error, int(QFileDevice::OpenError)};
    const QString path = filePath(id);
    const FileResult r = SafeFile::write(path, copySource(record, text));
    if (!r.ok) return {false, r.error, r.errorCode, r.systemError};
    // A new file gets the usual mode; a replaced one keeps this one.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return {true, QString(), 0};
}

QByteArray RecoveryStore::encode(const RecoveryRecord& record, const QString& text) {
    const SafeFile::ByteSource source = copySource(record, text);
    QByteArray out;
    for (std::optional<QByteArrayView> piece = source(); piece && !piece->isEmpty();
         piece = source())
        out += *piece;
    return out;
}

QStringList RecoveryStore::ids() const {
    if (m_folder.isEmpty()) return {};
    QStringList out;
    const QStringList names = QDir(m_folder).entryList({QStringLiteral("*") + Suffix},
                                                       QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const QString id = name.chopped(Suffix.size());
        if (isValidId(id)) out.append(id);
    }
    return out;
}

RecoveryCopy RecoveryStore::read(const QString& id) const {
    if (!isValidId(id)) return fail(id, QStringLiteral("Not a recovery copy name."));
    const FileResult file = SafeFile::read(filePath(id));
    if (!file.ok) return fail(id, file.error);
    const QByteArray& bytes = file.bytes;
    const QString damaged = QStringLiteral("The copy is incomplete or damaged.");
    if (!bytes.startsWith(Magic) || !bytes.endsWith('\n')) return fail(id, damaged);

    const qsizetype headerEnd = bytes.indexOf('\n', Magic.size());
    const qsizetype trailerStart = bytes.lastIndexOf('\n', bytes.size() - 2) + 1;
    if (headerEnd < 0 || trailerStart <= headerEnd + 1) return fail(id, damaged);
    const QByteArray trailer = bytes.mid(trailerStart, bytes.size() - 1 - trailerStart);
    const QList<QByteArray> fields = trailer.split(' ');
    bool lengthOk = false;
    const qint64 length = fields.size() == 3 ? fields.at(1).toLongLong(&lengthOk) : -1;
    const qsizetype textStart = headerEnd + 1;
    // The text is followed by exactly one '\n' before the trailer. Compared against what the
    // file holds, so a huge stated length cannot overflow the sum.
    if (!trailer.startsWith(EndTag) || !lengthOk || length < 0 ||
        length != qint64(trailerStart - 1 - textStart))
        return fail(id, damaged);
    const QByteArrayView text(bytes.constData() + textStart, length);
    Checksum sum;
    sum.add(text);
    if (sum.text() != fields.at(2)) return fail(id, damaged);

    QJsonParseError parseError;
    const QJsonDocument header =
        QJsonDocument::fromJson(bytes.mid(Magic.size(), headerEnd - Magic.size()), &parseError);
    if (parseError.error != QJsonParseError::NoError || !header.isObject())
        return fail(id, damaged);
    const QJsonObject o = header.object();
    RecoveryCopy copy;
    copy.id = id;
    copy.record.path = o.value(QStringLiteral("path")).toString();
    if (!enumFromName(o.value(QStringLiteral("encoding")).toString(), EncodingNames,
                      &copy.record.format.encoding) ||
        !enumFromName(o.value(QStringLiteral("lineBreaks")).toString(), BreakNames,
                      &copy.record.format.lineBreaks))
        return fail(id, damaged);
    if (copy.record.format.encoding == TextEncoding::Codec) {
        // A converter this machine lacks cannot save the text as it was: UTF-8 keeps it all.
        copy.record.format.codec = o.value(QStringLiteral("codec")).toString().toLatin1();
        if (!TextFile::hasCodec(copy.record.format.codec))
            copy.record.format = {TextEncoding::Utf8, copy.record.format.lineBreaks, {}};
    }
    copy.record.selStart = o.value(QStringLiteral("selStart")).toInt();
    copy.record.selLength = o.value(QStringLiteral("selLength")).toInt();
    copy.record.tabIndex = o.value(QStringLiteral("tab")).toInt();
    copy.record.stamp = stampOf(o.value(QStringLiteral("stamp")));
    // A byte-order mark at the start is the text's first character, not a marker to drop.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    copy.text = utf8(text);
    copy.ok = true;
    return copy;
}

bool RecoveryStore::remove(const QString& id) const {
    if (!isValidId(id) || m_folder.isEmpty()) return false;
    const QString path = filePath(id);
    return QFile::remove(path) || !QFileInfo::exists(path);
}

bool RecoveryStore::holdsText(const QByteArray& bytes, const RecoveryCopy& copy) {
    bool lossless = true;
    return TextFile::encode(copy.text, copy.record.format, &lossless) == bytes && lossless;
}

bool RecoveryStore::isSaved(const RecoveryCopy& copy) {
    if (!copy.ok || copy.record.path.isEmpty()) return false;
    const FileResult file = SafeFile::read(copy.record.path);
    return file.ok && holdsText(file.bytes, copy);
}

QString RecoveryStore::markKept(const QString& id) const {
    if (!isValidId(id) || m_folder.isEmpty()) return {};
    if (isKept(id)) return id;
    const QString kept = KeptPrefix + id;
    if (!isValidId(kept)) return {};
    return QFile::rename(filePath(id), filePath(kept)) ? kept : QString();
}

int RecoveryStore::removeLeftovers() const {
    if (m_folder.isEmpty()) return 0;
    QDir dir(m_folder);
    int removed = 0;
    const QStringList names = dir.entryList(
        {QStringLiteral("*") + Suffix + SafeFile::temporaryPrefix(QString()) + QStringLiteral("*")},
        QDir::Files | QDir::Hidden);
    for (const QString& name : names)
        if (dir.remove(name)) ++removed;
    return removed;
}

} // namespace tavo
