// What a second start hands to the running instance: its command line, unsplit, the
// folder it was started in, against which relative names are resolved, and the activation
// token the desktop gave it (Wayland's XDG_ACTIVATION_TOKEN), with which the running window
// may come to the front.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavo {

struct HandOff {
    QString workingFolder;
    QString commandLine;
    QString activationToken; // "" when the start had none

    // Nothing bigger is accepted from another process.
    static constexpr qsizetype MaxMessageSize = 1024 * 1024;

    // A tagged, length-prefixed UTF-8 form of the fields; without a token the form of
    // earlier versions, which a running instance of such a version still reads.
    QByteArray toBytes() const;
    // nullopt for anything that is not exactly what toBytes() writes.
    static std::optional<HandOff> fromBytes(const QByteArray& bytes);

    friend bool operator==(const HandOff&, const HandOff&) = default;
};

} // namespace tavo
