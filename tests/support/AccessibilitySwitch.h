// Switches Qt's accessibility on and off in a process that no assistive technology talks to.
//
// Qt counts accessibility as active (QAccessible::isActive) only once its platform object says
// so, which on Linux happens when a screen reader connects over AT-SPI; QAccessible::setActive
// merely tells observers, and an update handler alone does not count either. The offscreen
// platform has Qt's generic platform object, whose switch is reached here through two functions
// Qt exports for its platform plugins. Used by tests and benchmarks only.
#pragma once

#include <QAccessible>

class QPlatformAccessibility {
public:
    void setActive(bool active);
};

class QPlatformIntegration {
public:
    // Qt's generic implementation, which the offscreen platform keeps.
    QPlatformAccessibility* accessibility() const;
};

class QGuiApplicationPrivate {
public:
    static QPlatformIntegration* platform_integration;
};

// Returns whether Qt now reports the wanted state.
inline bool setAccessibilityActive(bool active) {
    if (QPlatformIntegration* integration = QGuiApplicationPrivate::platform_integration)
        if (QPlatformAccessibility* accessibility = integration->accessibility())
            accessibility->setActive(active);
    return QAccessible::isActive() == active;
}
