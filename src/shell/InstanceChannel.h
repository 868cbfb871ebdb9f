// How a second start of Tavo reaches the running one. The app implements it on a
// per-user local socket; the start-up logic only sees this interface.
#pragma once

#include "shell/HandOff.h"

#include <QObject>

namespace tavo {

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~InstanceChannel() override = default;

    // True when this process is to run a main window: no other instance is running,
    // or the channel cannot be set up and Tavo runs on its own. False only when a
    // running instance was found and should receive the hand-off.
    virtual bool tryBecomePrimary() = 0;

    // Delivers the hand-off to the running instance; false when it could not.
    virtual bool sendToPrimary(const HandOff& handOff) = 0;

signals:
    // In the running instance, once per hand-off, on its user-interface thread.
    void received(const tavo::HandOff& handOff);
};

} // namespace tavo
