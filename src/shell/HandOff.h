// What a second start hands to the running instance: its command line, unsplit, and
// the folder it was started in, against which relative names are resolved.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavo {

struct HandOff {
    QString workingFolder;
    QString commandLine;

    // Nothing bigger is accepted from another process.
    static constexpr qsizetype MaxMessageSize = 1024 * 1024;

    // A tagged, length-prefixed UTF-8 form of both fields.
    QByteArray toBytes() const;
    // nullopt for anything that is not exactly what toBytes() writes.
    static std::optional<HandOff> fromBytes(const QByteArray& bytes);

    friend bool operator==(const HandOff&, const HandOff&) = default;
};

} // namespace tavo
