#include "shell/HandOff.h"

#include <QtEndian>

namespace tavo {

namespace {

constexpr char Tag[4] = {'T', 'V', 'H', '1'};
constexpr char TagWithToken[4] = {'T', 'V', 'H', '2'};

void appendField(QByteArray& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    char size[4];
    qToBigEndian(quint32(utf8.size()), size);
    out.append(size, 4);
    out.append(utf8);
}

// Reads one field at pos; false when it is cut off or not valid UTF-8.
bool readField(const QByteArray& in, qsizetype& pos, QString& text) {
    if (in.size() - pos < 4) return false;
    const quint32 size = qFromBigEndian<quint32>(in.constData() + pos);
    pos += 4;
    if (quint64(size) > quint64(in.size() - pos)) return false;
    const QByteArrayView utf8(in.constData() + pos, size);
    text = QString::fromUtf8(utf8);
    // Invalid or cut-off sequences come back as replacement characters, which do not
    // encode to the same bytes.
    if (text.toUtf8() != utf8) return false;
    pos += size;
    return true;
}

} // namespace

QByteArray HandOff::toBytes() const {
    const bool withToken = !activationToken.isEmpty();
    QByteArray out(withToken ? TagWithToken : Tag, 4);
    appendField(out, workingFolder);
    appendField(out, commandLine);
    if (withToken) appendField(out, activationToken);
    return out;
}

std::optional<HandOff> HandOff::fromBytes(const QByteArray& bytes) {
    if (bytes.size() > MaxMessageSize || bytes.size() < 4) return std::nullopt;
    const QByteArrayView tag(bytes.constData(), 4);
    const bool withToken = tag == QByteArrayView(TagWithToken, 4);
    if (!withToken && tag != QByteArrayView(Tag, 4)) return std::nullopt;
    HandOff handOff;
    qsizetype pos = 4;
    if (!readField(bytes, pos, handOff.workingFolder) ||
        !readField(bytes, pos, handOff.commandLine))
        return std::nullopt;
    // A token field is never empty: that is the form without one.
    if (withToken &&
        (!readField(bytes, pos, handOff.activationToken) || handOff.activationToken.isEmpty()))
        return std::nullopt;
    if (pos != bytes.size()) return std::nullopt;
    return handOff;
}

} // namespace tavo
